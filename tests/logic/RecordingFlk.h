#pragma once

#include <string>
#include <vector>

#include "logic/Flk.h"
#include "logic/PersonalTable.h"

namespace flk::logic::test {

struct Finding {
  std::string message;
  std::string code;
  std::string codest;
  std::string element;  // name of the current node when reported
};

// A logical control that only records what the shared rules report.
class RecordingFlk : public TFlk {
 public:
  // The table is passed on as a plain pointer, so the caller keeps it alive while patients are
  // loaded from it.
  explicit RecordingFlk(std::string fileName = "HM090001T09_24051",
                        const PersonalTable* persons = nullptr)
      : TFlk(std::move(fileName), persons, nullptr, {}) {}

  void SetReester(const std::string&) override {}
  std::string Reester() const override { return {}; }
  void SetLogerMode(TLogerMode) override {}
  TLogerMode LogerMode() const override { return TLogerMode::lmMO; }
  void SetFileType(RegistryFileKind value) override { fileType_ = value; }
  RegistryFileKind FileType() const override { return fileType_; }
  void SetCODE_MO(const std::string& value) override { codeMo_ = value; }
  // Returns a reference, which is why the value is held in a member and not built on the call.
  const std::string& CODE_MO() const override { return codeMo_; }
  void SetPaused(bool) override {}
  bool Paused() const override { return false; }
  // The date is ignored and only the number of calls is counted.
  void SetPeriodVersion(platform::DateTime) override { ++periodVersionCalls; }
  bool ExecuteFLK() override { return true; }
  std::string GetProgress() const override { return {}; }
  RegistryFileKind ReturnFileType(const std::string&) const override {
    return RegistryFileKind::fkHFromMo;
  }
  void AddError(const std::string& msg, base::JournalCode code,
                const std::string& ACodest) override {
    // The element name is taken at the moment of reporting, since the current node may move on
    // later. Without a current node it stays empty.
    findings.push_back(
        {msg, base::journalCodeText(code), ACodest, CurrentNode() ? CurrentNode().name() : ""});
  }
  std::string ReturnSLCheckSum(xml::Node) const override { return {}; }
  bool isPersonalDataFile() const override { return false; }

  std::vector<Finding> findings;
  int periodVersionCalls = 0;

 private:
  RegistryFileKind fileType_ = RegistryFileKind::fkHFromMo;
  std::string codeMo_;
};

}  // namespace flk::logic::test
