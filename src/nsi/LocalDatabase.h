#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "nsi/MemTable.h"

struct sqlite3;
struct sqlite3_stmt;

namespace flk::nsi {

// A failure of the local SQL engine, with the engine's own message.
class SqlError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The refusal of a statement that would change a read-only copy.
inline constexpr const char* kWritesRefused = "Запросы на изменение данных не выполняются";

// The first rows of a query and how many rows it has in all.
struct QueryPage {
  MemTable rows;
  std::size_t total = 0;
};

// Named input parameters of a query: the name as written in the SQL (":CODE_MO" or "CODE_MO")
// and its text value. Values are always bound, never pasted into the statement.
using SqlParams = std::vector<std::pair<std::string, std::string>>;

// The in-memory SQLite database over the registered memory tables. Column names compare without
// regard to case; now() gives the current date-time as a day number; dates are stored as day
// numbers (days since 1899-12-30).
class LocalDatabase {
 public:
  LocalDatabase();
  ~LocalDatabase();
  LocalDatabase(const LocalDatabase&) = delete;
  LocalDatabase& operator=(const LocalDatabase&) = delete;

  // Copies the table into the database under its name, replacing a table of that name.
  void registerTable(const MemTable& table);
  void registerTable(const MemTable& table, std::string_view name);

  // Runs a query and returns its rows as a table whose fields are the result columns in select
  // order. Throws SqlError.
  MemTable query(std::string_view sql, const SqlParams& params = {}) const;
  // Runs statements that return no rows. Throws SqlError.
  void execute(std::string_view sql) const;

  // A copy of the database on a connection of its own that refuses every change: the clerk's own
  // queries run there, so that none changes, or holds a lock on, the tables a check reads.
  std::unique_ptr<LocalDatabase> readOnlyCopy() const;
  // Runs one statement that only reads, keeping its first rows (all when limit is 0) and counting
  // the rest. A statement that would change the database is refused with kWritesRefused.
  // Throws SqlError, also when interrupted.
  QueryPage queryPage(std::string_view sql, std::size_t limit) const;
  // Stops the statement running on this connection; any thread may call it.
  void interrupt() const;
  // The names of the tables, in alphabetical order.
  std::vector<std::string> tableNames() const;

  sqlite3* handle() const { return db_; }

 private:
  struct StatementCloser {
    void operator()(sqlite3_stmt* statement) const;
  };
  using Statement = std::unique_ptr<sqlite3_stmt, StatementCloser>;

  Statement prepare(const std::string& sql) const;
  // The result columns of the statement as the fields of an empty table.
  static MemTable resultTable(sqlite3_stmt* statement, std::vector<FieldType>& types);
  // The next row of the statement into the table; false when there is none.
  bool stepInto(sqlite3_stmt* statement, const std::vector<FieldType>& types,
                MemTable* table) const;
  // Inserts every row of the table into the created table of that quoted name.
  void insertRows(const MemTable& table, const std::string& quoted);

  sqlite3* db_ = nullptr;
};

}  // namespace flk::nsi
