#pragma once

#include <atomic>
#include <filesystem>
#include <functional>
#include <map>
#include <vector>

#include "batch/ArchiveChecker.h"

namespace flk::batch::test {

// Answers each archive with a set outcome (passed when none is set) and remembers what it
// checked. A check stops early, as interrupted, once a stop is requested.
class FakeChecker : public ArchiveChecker {
 public:
  CheckOutcome check(const std::filesystem::path& archive,
                     const std::filesystem::path& protocolFolder,
                     const std::atomic<bool>& stopRequested) override {
    checked.push_back(archive);
    protocolFolders.push_back(protocolFolder);
    if (duringCheck) {
      duringCheck(archive);
    }
    if (stopRequested || cancelled) {
      cancelled = false;
      return {1, true};
    }
    const auto set = outcomes.find(archive);
    return set == outcomes.end() ? CheckOutcome{} : set->second;
  }
  void cancel() override { cancelled = true; }

  std::map<std::filesystem::path, CheckOutcome> outcomes;
  std::function<void(const std::filesystem::path&)> duringCheck;
  std::vector<std::filesystem::path> checked;
  std::vector<std::filesystem::path> protocolFolders;
  std::atomic<bool> cancelled{false};
};

}  // namespace flk::batch::test
