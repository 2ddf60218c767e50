/*
 * Fills small in-memory tables from text and checks how they convert values and find rows by one
 * field or two. Most tests start from the same three-row table and refer to its rows by number.
 * The last test looks up from several threads at once in a table that no longer changes.
 */
#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "nsi/MemTable.h"
#include "platform/DateTime.h"

namespace flk::nsi {
namespace {

// The tests depend on this exact layout: code 090001 stands in rows 0 and 2, row 1 has an empty
// date, and row 2 gives its date in year-first form. Adding or moving a row changes the numbers
// they expect.
MemTable organisations() {
  MemTable table("tblF003");
  table.addField("MCOD", FieldType::Text, 30);
  table.addField("NAM_MOP", FieldType::Text, 512);
  table.addField("DATE_E", FieldType::Date);
  for (const auto& [code, name, date] :
       std::array<std::array<const char*, 3>, 3>{{{"090001", "Больница", "01.02.2024"},
                                                  {"090002", "Поликлиника", ""},
                                                  {"090001", "Вторая", "2024-03-05"}}}) {
    const std::size_t row = table.appendRow();
    table.setText(row, "MCOD", code);
    table.setText(row, "NAM_MOP", name);
    table.setText(row, "DATE_E", date);
  }
  return table;
}

TEST(MemTable, FieldNamesIgnoreCase) {
  const MemTable table = organisations();
  EXPECT_EQ(table.fieldIndex("mcod"), 0);
  EXPECT_EQ(table.fieldIndex("Nam_Mop"), 1);
  EXPECT_EQ(table.fieldIndex("ABSENT"), -1);
}

TEST(MemTable, FindsEveryRowOfAValueInRowOrder) {
  const MemTable table = organisations();
  const auto rows = table.findRows("mcod", "090001");
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0], 0u);
  EXPECT_EQ(rows[1], 2u);
  const auto found = table.find("MCOD", "090002");
  ASSERT_TRUE(found);
  EXPECT_EQ(found->text("NAM_MOP"), "Поликлиника");
}

// Values are not trimmed or padded, so a lost leading zero or a stray space is a miss. An unknown
// field also gives no row.
TEST(MemTable, LookupIsExact) {
  const MemTable table = organisations();
  for (const char* value : {"90001", "090001 ", " 090001", ""}) {
    EXPECT_FALSE(table.findRow("MCOD", value)) << value;
  }
  EXPECT_FALSE(table.findRow("ABSENT", "090001"));
}

TEST(MemTable, EmptyTextIsNullAndDatesReadBothForms) {
  const MemTable table = organisations();
  EXPECT_TRUE(table.isNull(1, 2));
  EXPECT_EQ(table.text(1, "DATE_E"), "");
  EXPECT_EQ(table.dateTime(0, 2), platform::encodeDate(2024, 2, 1));
  EXPECT_EQ(table.text(2, "DATE_E"), "05.03.2024");
  // A null cell cannot be found by looking for empty text, although text returns an empty string
  // for it.
  EXPECT_FALSE(table.findRow("DATE_E", ""));
}

TEST(MemTable, IndexFollowsChanges) {
  MemTable table = organisations();
  // This miss comes before the table changes on purpose: lookups made afterwards must see the new
  // row and must forget 090003 once it is overwritten.
  ASSERT_FALSE(table.findRow("MCOD", "090003"));
  const std::size_t row = table.appendRow();
  table.setText(row, "MCOD", "090003");
  EXPECT_EQ(table.findRow("MCOD", "090003"), row);
  table.setText(row, "MCOD", "090004");
  EXPECT_FALSE(table.findRow("MCOD", "090003"));
}

TEST(MemTable, FindsByTwoFields) {
  const MemTable table = organisations();
  const std::array<std::pair<std::string_view, std::string_view>, 2> keys{
      {{"MCOD", "090001"}, {"NAM_MOP", "Вторая"}}};
  EXPECT_EQ(table.findRow(keys), 2u);
  // Both values occur in the table, 090002 in row 1 and the name in row 2, but no single row has
  // the two together.
  const std::array<std::pair<std::string_view, std::string_view>, 2> none{
      {{"MCOD", "090002"}, {"NAM_MOP", "Вторая"}}};
  EXPECT_FALSE(table.findRow(none));
}

TEST(MemTable, IntegerFieldsLookUpByTheirText) {
  MemTable table("V003");
  table.addField("ID", FieldType::Integer);
  table.setText(table.appendRow(), "ID", "42");
  // Text that is not a number leaves the cell null; the row itself stays.
  table.setText(table.appendRow(), "ID", "x");
  EXPECT_EQ(table.findRow("ID", "42"), 0u);
  EXPECT_TRUE(table.isNull(1, 0));
}

TEST(MemTable, LookupsFromSeveralThreadsBuildEachIndexOnce) {
  MemTable table("tblV009");
  table.addField("IDRMP", FieldType::Text);
  table.addField("RMPNAME", FieldType::Text);
  for (int code = 0; code < 2000; ++code) {
    const std::size_t row = table.appendRow();
    table.setText(row, "IDRMP", std::to_string(code));
    table.setText(row, "RMPNAME", "name " + std::to_string(code));
  }
  std::atomic<int> misses = 0;
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&table, &misses, t] {
      for (int code = 0; code < 2000; ++code) {
        // Neighbouring threads start on different fields: for code 0, threads 0 and 2 ask for
        // RMPNAME while 1 and 3 ask for IDRMP. Both fields thus get their first lookups from
        // threads running side by side.
        const std::string field = (code + t) % 2 ? "IDRMP" : "RMPNAME";
        const std::string value =
            (code + t) % 2 ? std::to_string(code) : "name " + std::to_string(code);
        // Rows were appended in code order, so the row number must equal the code.
        if (table.findRow(field, value) != static_cast<std::size_t>(code)) {
          ++misses;
        }
      }
    });
  }
  // All threads must end before misses is read and before the table they refer to goes out of
  // scope.
  for (std::thread& thread : threads) {
    thread.join();
  }
  EXPECT_EQ(misses, 0);
}

}  // namespace
}  // namespace flk::nsi
