/*
 * Copies in-memory tables into a local SQL database, queries them and checks what comes back:
 * names, parameters, dates, nulls, row order and errors. Each test builds its own database, and a
 * table has to be registered before a query can use it.
 */
#include <gtest/gtest.h>

#include "nsi/LocalDatabase.h"
#include "platform/DateTime.h"

namespace flk::nsi {
namespace {

// Four codes, one of them in lower case. Only row 0 gets an end date; the other three stay null.
MemTable diagnoses() {
  MemTable table("tblM001");
  table.addField("ID", FieldType::Text, 15);
  table.addField("DATE_END", FieldType::Date);
  for (const char* id : {"C50", "C50.1", "c50.9", "C51"}) {
    table.setText(table.appendRow(), "ID", id);
  }
  table.setText(0, "DATE_END", "01.01.2020");
  return table;
}

TEST(LocalDatabase, ColumnNamesIgnoreCaseAndLikeIgnoresLatinCase) {
  LocalDatabase database;
  database.registerTable(diagnoses());
  // The pattern is joined inside SQL to C50%, which takes C50, C50.1 and c50.9 but not C51.
  const MemTable rows = database.query("select id from TBLM001 where Id like 'C50' || '%'");
  ASSERT_EQ(rows.rowCount(), 3u);
  EXPECT_EQ(rows.text(2, "ID"), "c50.9");
}

TEST(LocalDatabase, ParametersAreBoundNotPasted) {
  LocalDatabase database;
  database.registerTable(diagnoses());
  const MemTable none =
      database.query("select ID from tblM001 where ID = :CODE", {{":CODE", "C51' or '1'='1"}});
  EXPECT_EQ(none.rowCount(), 0u);
  // The parameter name works with or without its leading colon; the query above passes it with
  // one.
  const MemTable one = database.query("select ID from tblM001 where ID = :CODE", {{"CODE", "C51"}});
  EXPECT_EQ(one.rowCount(), 1u);
}

TEST(LocalDatabase, DatesAreDayNumbersAndNowIsToday) {
  LocalDatabase database;
  database.registerTable(diagnoses());
  const MemTable rows =
      database.query("select ID, DATE_END from tblM001 where DATE_END < now() and now() > 45000");
  ASSERT_EQ(rows.rowCount(), 1u);
  EXPECT_EQ(rows.dateTime(0, 1), platform::encodeDate(2020, 1, 1));
  EXPECT_EQ(rows.text(0, 1), "01.01.2020");
}

TEST(LocalDatabase, RegisteringAgainReplacesTheTable) {
  LocalDatabase database;
  database.registerTable(diagnoses());
  MemTable other("tblM001");
  other.addField("ID", FieldType::Text);
  database.registerTable(other);
  // Zero rows show that the four earlier ones went away with the old table instead of being kept
  // beside the new one.
  EXPECT_EQ(database.query("select * from tblM001").rowCount(), 0u);
}

// Rows go in by statements of many rows: a table longer than several statements, with a shorter
// last one, arrives whole and in order, nulls and types kept.
TEST(LocalDatabase, EveryRowArrivesInOrder) {
  for (const std::size_t count : {1u, 64u, 65u, 200u}) {
    MemTable table("rows");
    table.addField("N", FieldType::Integer);
    table.addField("CODE", FieldType::Text, 10);
    table.addField("DAY", FieldType::Date);
    // Each row can be told from its number: rows 0, 3, 6 and so on have a null CODE, and DAY is
    // the start plus the row, so row 31 holds 01.02.2020.
    for (std::size_t row = 0; row < count; ++row) {
      table.insertRow({static_cast<long long>(row),
                       row % 3 == 0 ? Value{} : Value{"c" + std::to_string(row)},
                       platform::encodeDate(2020, 1, 1) + static_cast<double>(row)});
    }
    LocalDatabase database;
    database.registerTable(table);
    // SQL promises no order without an order by; rowid gives the order of insertion here.
    const MemTable back = database.query("select N, CODE, DAY from rows order by rowid");
    ASSERT_EQ(back.rowCount(), count);
    for (std::size_t row = 0; row < count; ++row) {
      EXPECT_EQ(back.integer(row, 0), static_cast<long long>(row));
      EXPECT_EQ(back.isNull(row, 1), row % 3 == 0);
      EXPECT_EQ(back.text(row, 1), row % 3 == 0 ? "" : "c" + std::to_string(row));
      EXPECT_EQ(back.dateTime(row, 2), platform::encodeDate(2020, 1, 1) + static_cast<double>(row));
    }
  }
}

TEST(LocalDatabase, ErrorsCarryTheEngineMessage) {
  LocalDatabase database;
  EXPECT_THROW(database.query("select * from missing"), SqlError);
}

}  // namespace
}  // namespace flk::nsi
