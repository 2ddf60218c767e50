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

  sqlite3* handle() const { return db_; }

 private:
  struct StatementCloser {
    void operator()(sqlite3_stmt* statement) const;
  };
  using Statement = std::unique_ptr<sqlite3_stmt, StatementCloser>;

  Statement prepare(const std::string& sql) const;
  // Inserts every row of the table into the created table of that quoted name.
  void insertRows(const MemTable& table, const std::string& quoted);

  sqlite3* db_ = nullptr;
};

}  // namespace flk::nsi
