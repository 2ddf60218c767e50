/*
 * Copies memory tables into an in-memory SQLite connection and turns query results back into
 * memory tables. A query goes through prepare, then resultTable for the columns, then stepInto for
 * each row. Field types survive the round trip through the declared column types: sqlType writes
 * them when a table is created and fieldTypeOf reads them back, so the two must change together.
 */
#include "nsi/LocalDatabase.h"

#include <sqlite3.h>

#include <algorithm>
#include <memory>

#include "platform/DateTime.h"

namespace flk::nsi {

void LocalDatabase::StatementCloser::operator()(sqlite3_stmt* statement) const {
  sqlite3_finalize(statement);
}

namespace {

// Rows a single insert statement carries: one statement per row costs the engine more than the
// rows themselves.
constexpr std::size_t kRowsPerInsert = 64;

// "INSERT INTO table VALUES (?, ?), (?, ?)" for that many fields and rows.
std::string insertText(const std::string& quoted, std::size_t fields, std::size_t rows) {
  // At least one field is assumed, which registerTable ensures by returning early for a table
  // without fields. Three fields and two rows give "(?, ?, ?), (?, ?, ?)" after VALUES.
  std::string tuple = "(?";
  for (std::size_t field = 1; field < fields; ++field) {
    tuple += ", ?";
  }
  tuple += ")";
  std::string text = "INSERT INTO " + quoted + " VALUES " + tuple;
  for (std::size_t row = 1; row < rows; ++row) {
    text += ", " + tuple;
  }
  return text;
}

void nowFunction(sqlite3_context* context, int /*argc*/, sqlite3_value** /*argv*/) {
  sqlite3_result_double(context, platform::now());
}

// Quoting admits names with spaces or reserved words. A quote inside the name is doubled, so a"b
// becomes "a""b".
std::string quoteIdentifier(std::string_view name) {
  std::string quoted = "\"";
  for (const char c : name) {
    quoted += c;
    if (c == '"') {
      quoted += '"';
    }
  }
  return quoted + "\"";
}

// SQLite gives DATE, DATETIME and BOOLEAN columns numeric affinity, so a whole day number such as
// 45000.0 may be stored as the integer 45000; readColumn undoes this.
std::string_view sqlType(FieldType type) {
  switch (type) {
    case FieldType::Text:
      return "TEXT";
    case FieldType::Integer:
      return "INTEGER";
    case FieldType::Date:
      return "DATE";
    case FieldType::DateTime:
      return "DATETIME";
    case FieldType::Boolean:
      return "BOOLEAN";
    case FieldType::Real:
      return "REAL";
  }
  return "TEXT";
}

// The field type of a result column: its declared type when it comes from a table column.
FieldType fieldTypeOf(const char* declared) {
  // SQLite reports no declared type for a computed column, so an expression such as count(*)
  // becomes a Text field, although readColumn still returns its number as a number.
  const std::string_view type = declared ? declared : "";
  if (type == "INTEGER") {
    return FieldType::Integer;
  }
  if (type == "DATE") {
    return FieldType::Date;
  }
  if (type == "DATETIME") {
    return FieldType::DateTime;
  }
  if (type == "BOOLEAN") {
    return FieldType::Boolean;
  }
  if (type == "REAL") {
    return FieldType::Real;
  }
  return FieldType::Text;
}

Value readColumn(sqlite3_stmt* statement, int column, FieldType type) {
  // The stored kind of each value decides how it is read, because SQLite lets it differ from row
  // to row; the field type only adjusts integers.
  switch (sqlite3_column_type(statement, column)) {
    case SQLITE_NULL:
      return {};
    case SQLITE_INTEGER: {
      const long long number = sqlite3_column_int64(statement, column);
      if (type == FieldType::Boolean) {
        return number != 0;
      }
      // Brings whole numbers back to the double that these field types hold: a date read as 45000
      // becomes 45000.0.
      if (type == FieldType::Date || type == FieldType::DateTime || type == FieldType::Real) {
        return static_cast<double>(number);
      }
      return number;
    }
    case SQLITE_FLOAT:
      return sqlite3_column_double(statement, column);
    default: {
      // The text is fetched before its length, the order SQLite asks for, and copied because the
      // buffer lasts only until the next step.
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
      return std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(statement, column)));
    }
  }
}

// The value must outlive the statement's next step: its text is not copied.
void bindValue(sqlite3_stmt* statement, int position, const Value& value) {
  if (const auto* text = std::get_if<std::string>(&value)) {
    sqlite3_bind_text(statement, position, text->data(), static_cast<int>(text->size()),
                      SQLITE_STATIC);
  } else if (const auto* number = std::get_if<long long>(&value)) {
    sqlite3_bind_int64(statement, position, *number);
  } else if (const auto* real = std::get_if<double>(&value)) {
    sqlite3_bind_double(statement, position, *real);
  } else if (const auto* flag = std::get_if<bool>(&value)) {
    sqlite3_bind_int(statement, position, *flag ? 1 : 0);
  } else {
    // Null must be bound explicitly: a reset keeps old bindings, so a reused statement would
    // otherwise insert the value of the previous batch.
    sqlite3_bind_null(statement, position);
  }
}

}  // namespace

LocalDatabase::LocalDatabase() {
  if (sqlite3_open_v2(":memory:", &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
      SQLITE_OK) {
    // SQLite usually hands back a handle even when opening fails, and it must still be closed. The
    // message is copied first because it belongs to the handle, and the closing is done here
    // because the destructor does not run after a constructor throws.
    const std::string message = db_ ? sqlite3_errmsg(db_) : "out of memory";
    sqlite3_close(db_);
    db_ = nullptr;
    throw SqlError(message);
  }
  sqlite3_create_function(db_, "now", 0, SQLITE_UTF8, nullptr, nowFunction, nullptr, nullptr);
}

LocalDatabase::~LocalDatabase() {
  // All statements must be finalized by now, since sqlite3_close refuses to close a connection
  // that still has some.
  sqlite3_close(db_);
}

void LocalDatabase::registerTable(const MemTable& table) {
  registerTable(table, table.name());
}

void LocalDatabase::registerTable(const MemTable& table, std::string_view name) {
  const std::string quoted = quoteIdentifier(name);
  std::string create = "CREATE TABLE " + quoted + " (";
  for (std::size_t field = 0; field < table.fieldCount(); ++field) {
    const FieldDef& def = table.fields()[field];
    create +=
        (field ? ", " : "") + quoteIdentifier(def.name) + " " + std::string(sqlType(def.type));
  }
  // SQLite does not accept a table without columns, so a table without fields gets a single filler
  // column and no rows.
  if (table.fieldCount() == 0) {
    create += "\"_EMPTY\" TEXT";
  }
  // The drop and the creation come before the transaction, so when the inserts fail the new table
  // remains, empty, and the former one is gone.
  execute("DROP TABLE IF EXISTS " + quoted);
  execute(create + ")");
  if (table.fieldCount() == 0 || table.rowCount() == 0) {
    return;
  }
  execute("BEGIN");
  try {
    insertRows(table, quoted);
  } catch (const SqlError&) {
    execute("ROLLBACK");
    throw;
  }
  execute("COMMIT");
}

void LocalDatabase::insertRows(const MemTable& table, const std::string& quoted) {
  const std::size_t fields = table.fieldCount();
  // A limit of -1 changes nothing and returns the current one.
  const auto variables =
      static_cast<std::size_t>(sqlite3_limit(db_, SQLITE_LIMIT_VARIABLE_NUMBER, -1));
  const std::size_t rows = table.rowCount();
  // With a limit of 999 variables, 20 fields allow 999 / 20 = 49 rows per statement, while 8
  // fields would allow 124 and are held to 64. A table of 5 rows uses one statement of 5. The
  // caller guarantees at least one field, so the division is defined.
  const std::size_t perStatement =
      std::min(rows, std::clamp<std::size_t>(variables / fields, 1, kRowsPerInsert));
  Statement full = prepare(insertText(quoted, fields, perStatement));
  Statement rest;
  for (std::size_t first = 0; first < rows; first += perStatement) {
    const std::size_t count = std::min(perStatement, rows - first);
    // Only the last batch can be shorter: 150 rows at 64 per statement go in as 64, 64 and 22.
    if (count < perStatement) {
      rest = prepare(insertText(quoted, fields, count));
    }
    sqlite3_stmt* statement = count < perStatement ? rest.get() : full.get();
    // SQLite numbers variables from 1, running through the rows: with 3 fields, the second row
    // starts at 4.
    int position = 0;
    for (std::size_t row = first; row < first + count; ++row) {
      for (std::size_t field = 0; field < fields; ++field) {
        bindValue(statement, ++position, table.value(row, static_cast<int>(field)));
      }
    }
    if (sqlite3_step(statement) != SQLITE_DONE) {
      throw SqlError(sqlite3_errmsg(db_));
    }
    // A statement that has been stepped must be reset before new values can be bound to it.
    sqlite3_reset(statement);
  }
}

// Only the first statement of the text is compiled and what follows it is ignored. An empty text
// succeeds with a null statement, which queryPage tests for.
LocalDatabase::Statement LocalDatabase::prepare(const std::string& sql) const {
  sqlite3_stmt* raw = nullptr;
  if (sqlite3_prepare_v2(db_, sql.c_str(), static_cast<int>(sql.size()), &raw, nullptr) !=
      SQLITE_OK) {
    throw SqlError(sqlite3_errmsg(db_));
  }
  return Statement(raw);
}

MemTable LocalDatabase::resultTable(sqlite3_stmt* statement, std::vector<FieldType>& types) {
  MemTable result;
  result.setEmptyAsNull(false);
  const int columns = sqlite3_column_count(statement);
  types.clear();
  for (int column = 0; column < columns; ++column) {
    types.push_back(fieldTypeOf(sqlite3_column_decltype(statement, column)));
    result.addField(sqlite3_column_name(statement, column), types.back());
  }
  return result;
}

// With a null table the row is stepped over without being read, which is how queryPage counts. An
// interrupted step is neither a row nor the end, so it throws.
bool LocalDatabase::stepInto(sqlite3_stmt* statement, const std::vector<FieldType>& types,
                             MemTable* table) const {
  const int step = sqlite3_step(statement);
  if (step == SQLITE_DONE) {
    return false;
  }
  if (step != SQLITE_ROW) {
    throw SqlError(sqlite3_errmsg(db_));
  }
  if (table != nullptr) {
    std::vector<Value> row;
    row.reserve(types.size());
    for (std::size_t column = 0; column < types.size(); ++column) {
      row.push_back(readColumn(statement, static_cast<int>(column), types[column]));
    }
    table->insertRow(std::move(row));
  }
  return true;
}

MemTable LocalDatabase::query(std::string_view sql, const SqlParams& params) const {
  const Statement statement = prepare(std::string(sql));
  sqlite3_stmt* const raw = statement.get();
  for (const auto& [name, value] : params) {
    const std::string marker = name.starts_with(':') ? name : ":" + name;
    // The position is 0 when the SQL does not use the name, and such a parameter is ignored. A
    // marker given no value stays null.
    const int position = sqlite3_bind_parameter_index(raw, marker.c_str());
    if (position > 0) {
      sqlite3_bind_text(raw, position, value.data(), static_cast<int>(value.size()),
                        SQLITE_TRANSIENT);
    }
  }
  std::vector<FieldType> types;
  MemTable result = resultTable(raw, types);
  while (stepInto(raw, types, &result)) {
  }
  return result;
}

std::unique_ptr<LocalDatabase> LocalDatabase::readOnlyCopy() const {
  // The ordinary constructor also registers now() on the new connection, which the backup would
  // not do because it carries only the database content.
  auto copy = std::make_unique<LocalDatabase>();
  sqlite3_backup* backup = sqlite3_backup_init(copy->db_, "main", db_, "main");
  if (backup == nullptr) {
    throw SqlError(sqlite3_errmsg(copy->db_));
  }
  // A page count of -1 copies everything in one call.
  sqlite3_backup_step(backup, -1);
  if (sqlite3_backup_finish(backup) != SQLITE_OK) {
    throw SqlError(sqlite3_errmsg(copy->db_));
  }
  // This comes last, once the copy holds its tables.
  copy->execute("PRAGMA query_only = 1");
  return copy;
}

QueryPage LocalDatabase::queryPage(std::string_view sql, std::size_t limit) const {
  const Statement statement = prepare(std::string(sql));
  sqlite3_stmt* const raw = statement.get();
  if (raw == nullptr) {
    throw SqlError("Текст запроса пуст");
  }
  // Tested before the first step, so a refused statement has done nothing.
  if (sqlite3_stmt_readonly(raw) == 0) {
    throw SqlError(kWritesRefused);
  }
  std::vector<FieldType> types;
  QueryPage page{resultTable(raw, types), 0};
  // The total is compared before it grows: with limit 2 and 5 rows, the first two are kept at
  // totals 0 and 1, and the other three are only counted. The query therefore runs to its end
  // whatever the limit.
  while (stepInto(raw, types, limit == 0 || page.total < limit ? &page.rows : nullptr)) {
    ++page.total;
  }
  return page;
}

void LocalDatabase::interrupt() const {
  sqlite3_interrupt(db_);
}

std::vector<std::string> LocalDatabase::tableNames() const {
  // SQLite compares names byte by byte here, so "V003" comes before "tblN007".
  const MemTable names = query("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name");
  std::vector<std::string> result;
  for (std::size_t row = 0; row < names.rowCount(); ++row) {
    result.push_back(names.text(row, 0));
  }
  return result;
}

void LocalDatabase::execute(std::string_view sql) const {
  char* error = nullptr;
  const std::string text(sql);
  // Unlike prepare, sqlite3_exec runs every statement in the text. The error text is copied before
  // it is freed, and freeing null does nothing.
  if (sqlite3_exec(db_, text.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
    const std::string message = error ? error : sqlite3_errmsg(db_);
    sqlite3_free(error);
    throw SqlError(message);
  }
}

}  // namespace flk::nsi
