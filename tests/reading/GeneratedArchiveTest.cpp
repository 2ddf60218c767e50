/*
 * Runs complete checks over generated archives and compares the resulting journal with the rows
 * each archive should give. The fixture writes the reference set when a test starts; check() then
 * writes an archive, builds a session, wires reference data and readers into it, runs it and
 * returns the journal as text. One test expects clean archives to give no rows, the other plants
 * faults and expects an exact list. The last session stays in the fixture, so its tables can be
 * examined after check() returns.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "gen/ReferenceSet.h"
#include "gen/SampleArchive.h"
#include "nsi/WireReferenceData.h"
#include "reading/ReadingRoads.h"
#include "shell/CheckSession.h"
#include "shell/RecordingHost.h"

namespace flk::reading {
namespace {

// A whole check run over an archive of the sample generator with a generated reference set:
// the readers installed, the logical control left out.
class GeneratedArchive : public ::testing::Test {
 protected:
  // The process number keeps test programs running side by side apart. Tests of one process share
  // the folder name, so each must remove the folder before the next begins.
  GeneratedArchive()
      : program(std::filesystem::temp_directory_path() /
                ("flk-reading-gen-" + std::to_string(getpid()))) {
    gen::writeReferenceSet(program / "nsi");
  }
  ~GeneratedArchive() override {
    // With an error_code a failed removal does not throw, and an exception leaving a destructor
    // would end the test program.
    std::error_code ignored;
    std::filesystem::remove_all(program, ignored);
  }

  std::vector<std::string> check(const gen::RegistryOptions& options) {
    const gen::WrittenArchive written = gen::writeSampleArchive(program / "in", options);
    // Each call gets a new session, so tables and journal rows of an earlier archive do not reach
    // the next one.
    session = std::make_unique<shell::CheckSession>(host, program, true);
    nsi::wireReferenceData(*session, references);
    installReadingRoads(*session, references);
    // This cannot be an ASSERT, because a fatal assertion needs a function that returns void.
    EXPECT_TRUE(session->FormCreate());
    session->BeginCheck(written.archive.string());
    std::vector<std::string> rows;
    for (const base::JournalRow& row : session->journal().rows()) {
      rows.push_back(row.colFILENAME + " " + row.colOSHIB + " " + row.colCOMMENT);
    }
    return rows;
  }

  std::filesystem::path program;
  shell::RecordingHost host;
  nsi::ReferenceData references;
  std::unique_ptr<shell::CheckSession> session;
};

struct CleanArchive {
  const char* what;
  int year;
  int month;
  char senderType;
  const char* sender;
};

TEST_F(GeneratedArchive, CleanArchivesOfBothFormatsGiveNoRows) {
  const CleanArchive archives[] = {
      {"2.1 with legacy cases", 2018, 3, 'M', "090010"},
      {"3.0 of a medical organisation", 2018, 9, 'M', "090001"},
      {"3.0 of an insurer", 2018, 12, 'S', "009001"},
  };
  for (const CleanArchive& archive : archives) {
    gen::RegistryOptions options;
    options.records = 60;
    options.year = archive.year;
    options.month = archive.month;
    options.senderType = archive.senderType;
    options.sender = archive.sender;
    if (archive.senderType == 'S') {
      options.medicalOrganisation = "090001";
    }
    EXPECT_EQ(check(options), std::vector<std::string>{}) << archive.what;
    EXPECT_EQ(session->state().tblL.rowCount(), 60u) << archive.what;
    EXPECT_GT(session->state().tblV.rowCount(), 0u) << archive.what;
    EXPECT_GE(session->state().numSluch, 60) << archive.what;
  }
}

// A prescribed row: the file's first letter, the code and how the text begins.
struct Expected {
  char file;
  const char* code;
  const char* text;
};

struct PlantedFault {
  const char* fault;
  std::vector<Expected> rows;
};

// The first space ends the file name, so that name must hold no space. What follows is matched as
// a prefix, "904 Ошибочный формат SNILS: " for example, which leaves the rest of the text free.
bool matches(const std::string& row, const Expected& expected) {
  const std::string head = std::string(expected.code) + " " + expected.text;
  const auto space = row.find(' ');
  return !row.empty() && row.front() == expected.file && space != std::string::npos &&
         row.compare(space + 1, head.size(), head) == 0;
}

TEST_F(GeneratedArchive, PlantedFaultsGiveExactlyTheirRows) {
  // Order counts within a fault, as rows are compared by position. An empty list means the archive
  // must pass without a row.
  const PlantedFault faults[] = {
      {"wrong-sum", {{'H', "904", "Общая сумма реестра:"}}},
      {"missing-element", {{'H', "9010", "Отсутствует обязательное поле NHISTORY"}}},
      {"wrong-snils", {{'L', "904", "Ошибочный формат SNILS: "}}},
      {"missing-person", {{'H', "904", "Не найден идентификатор пациента: "}}},
      {"unknown-element", {{'H', "901", "Найден неизвестный элемент EXTRA_INFO"}}},
      {"bad-date",
       {{'H', "903", "Ошибочный формат элементa DATE_IN"},
        {'H', "904", "Ошибка преобразования значения элемента DATE_IN="},
        {'H', "9010", "Отсутствует обязательное поле DATE_IN"}}},
      {"duplicate-idcase", {}},
  };
  // March 2018 gives a 2.1 registry (units known to 090010 only), September a 3.0 one.
  for (const int month : {3, 9}) {
    for (const PlantedFault& planted : faults) {
      gen::RegistryOptions options;
      options.records = 5;
      options.year = 2018;
      options.month = month;
      options.sender = month < 7 ? "090010" : "090001";
      options.faults = {planted.fault};
      const std::vector<std::string> rows = check(options);
      // Fatal, because the loop below uses positions in rows to index planted.rows and would run
      // past its end on extra rows.
      ASSERT_EQ(rows.size(), planted.rows.size()) << planted.fault << " " << month;
      for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_TRUE(matches(rows[i], planted.rows[i])) << planted.fault << ": " << rows[i];
      }
    }
  }
}

}  // namespace
}  // namespace flk::reading
