#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "nsi/ReferenceData.h"
#include "reading/FormatReading.h"
#include "shell/CheckSession.h"
#include "shell/RecordingHost.h"

namespace flk::reading::test {

// One journal row as the tests compare it.
struct Finding {
  std::string code;
  std::string text;
  bool operator==(const Finding&) const = default;
};
void PrintTo(const Finding& finding, std::ostream* out);

// A session with the format reading installed over small real reference tables, reading real
// XML files from its work folder.
class ReadingFixture : public ::testing::Test {
 protected:
  ReadingFixture();
  ~ReadingFixture() override;

  // Writes the file into the work folder and reads it as the check run does.
  void readFile(const std::string& baseName, const std::string& body);
  // Findings of the journal so far.
  std::vector<Finding> findings() const;
  // Findings whose text contains the fragment.
  std::vector<Finding> findingsWith(const std::string& fragment) const;
  const base::JournalRow& lastRow() const { return session.journal().rows().back(); }

  // Persons and staff the main file refers to.
  void addPerson(const std::string& id);
  void addStaff(const std::string& id);

  std::filesystem::path programFolder;
  shell::RecordingHost host;
  std::unique_ptr<shell::CheckSession> sessionHolder;
  shell::CheckSession& session;
  nsi::ReferenceData references;
  std::shared_ptr<FormatReading> reading;
};

// A file with the header naming it (and the referred file when given) around the body.
std::string registryFile(const std::string& baseName, const std::string& version,
                         const std::string& body, const std::string& referredFile = {});

// Account header of January 2025 with the given extra or replaced elements.
std::string schet(const std::string& summav = "100.00", const std::string& extra = {},
                  const std::string& month = "1", const std::string& year = "2025");
std::string pacient(const std::string& id = "P1", const std::string& extra = {});
// A paid service of the current format (from July 2018).
std::string usl(const std::string& amount = "100.00", const std::string& extra = {},
                const std::string& codeUsl = "B01.001.001");
// A stay with the given services.
std::string sl(const std::string& services, const std::string& extra = {},
               const std::string& sum = "100.00");
// A completed case of out-patient care (USL_OK 3) holding the stays.
std::string zsl(const std::string& stays, const std::string& extra = {},
                const std::string& uslOk = "3", const std::string& vidpom = "13",
                const std::string& forPom = "3");
// A legacy case (SLUCH) of March 2016 with the given services; its HASH identifies the patient.
std::string sluch(const std::string& services, const std::string& extra = {},
                  const std::string& uslOk = "3", const std::string& vidpom = "13",
                  const std::string& idsp = "29", const std::string& rslt = "301");
// A paid service of the legacy format (before July 2018).
std::string legacyUsl(const std::string& extra = {}, const std::string& codeUsl = "B01.001.001");
// The HASH of the legacy case's patient: policy 123456, DATE_2 2016-03-10.
inline constexpr const char* kLegacyHash = "F5A181A45FE5D2A333BB15E0C4ADE6D0";
// Replaces the first occurrence of a fragment.
std::string replaced(std::string text, const std::string& from, const std::string& to);
std::string zap(int number, const std::string& cases, const std::string& patient = pacient());

}  // namespace flk::reading::test
