/*
 * Tests the rules for which commands the window offers, on the state model alone and without a
 * window. The tests report the start and end of checks and batches to the model in the order a run
 * would, then ask it for the enabled commands, the certified archive and the protocol folder. A
 * start is refused while another run is going on, and an end counts only for the kind of run that
 * is active.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "gui/RunStateModel.h"

namespace flk::gui {
namespace {

namespace fs = std::filesystem;

// The tests do not create these files. What counts is the paths themselves and their folder, /in
// for both archives.
const fs::path kClean = "/in/HM1.OMS";
const fs::path kFaulty = "/in/HM2.OMS";
const fs::path kProtocols = "/out";

// The model after a clean single check of kClean, whose certificate it then offers.
RunStateModel afterCleanCheck() {
  RunStateModel state;
  state.beginSingleCheck(kClean);
  state.singleCheckFinished(true);
  return state;
}

// The text names the step in a failure message; the function brings the model from a clean check
// into the state to be tested.
struct Step {
  const char* what;
  std::function<void(RunStateModel&)> apply;
};

// Whatever follows a clean check, the certificate is gone: it belongs to that journal alone.
TEST(RunStateModel, EveryRunBatchOrJournalChangeTakesTheCertificateAway) {
  // The step that passes kProtocols to beginSingleCheck ends clean and still gets no certificate,
  // because the archive belongs to a batch. An empty value for batchFinished means that no archive
  // was checked.
  const Step steps[] = {
      {"a batch whose last archive failed",
       [](RunStateModel& s) {
         s.beginBatch(kProtocols);
         s.batchFinished(kFaulty);
       }},
      {"a stopped batch that checked nothing",
       [](RunStateModel& s) {
         s.beginBatch(kProtocols);
         s.batchFinished(std::nullopt);
       }},
      {"a single check with findings",
       [](RunStateModel& s) {
         s.beginSingleCheck(kFaulty);
         s.singleCheckFinished(false);
       }},
      {"a clean batch archive's journal shown again",
       [](RunStateModel& s) {
         s.beginSingleCheck(kClean, kProtocols);
         s.singleCheckFinished(true);
       }},
      {"the journal cleared", [](RunStateModel& s) { s.journalCleared(); }},
      {"rows added", [](RunStateModel& s) { s.journalChanged(); }},
      {"a check still running", [](RunStateModel& s) { s.beginSingleCheck(kClean); }},
  };
  for (const Step& step : steps) {
    // A fresh model for each step keeps one step from hiding the effect of another. The two
    // ASSERTs show that there was a certificate to lose.
    RunStateModel state = afterCleanCheck();
    ASSERT_TRUE(state.enabled(WindowCommand::Certificate));
    ASSERT_EQ(state.certifiedArchive(), kClean);
    step.apply(state);
    EXPECT_FALSE(state.enabled(WindowCommand::Certificate)) << step.what;
    EXPECT_FALSE(state.certifiedArchive().has_value()) << step.what;
  }
}

TEST(RunStateModel, OnlyACleanFinishedSingleCheckIsCertified) {
  // One model goes through the whole sequence, so the last lines also show that an earlier failure
  // does not stand in the way of a later certificate.
  RunStateModel state;
  EXPECT_FALSE(state.enabled(WindowCommand::Certificate));
  state.beginSingleCheck(kFaulty);
  EXPECT_FALSE(state.enabled(WindowCommand::Certificate));
  state.singleCheckFinished(false);
  EXPECT_FALSE(state.enabled(WindowCommand::Certificate));
  state.beginSingleCheck(kClean);
  state.singleCheckFinished(true);
  EXPECT_EQ(state.certifiedArchive(), kClean);
}

// Every command's availability in each run state, whatever order led there.
TEST(RunStateModel, CommandsFollowTheRunState) {
  using C = WindowCommand;
  // Available when nothing runs and refused during both kinds of run. Recheck is tested apart from
  // them.
  const std::vector<C> idleOnly = {C::Open, C::Clear,      C::Save,        C::SaveAs,
                                   C::Send, C::StartBatch, C::OpenBatchRow};
  RunStateModel state = afterCleanCheck();
  for (const C command : idleOnly) {
    EXPECT_TRUE(state.enabled(command));
  }
  EXPECT_TRUE(state.enabled(C::Recheck));
  EXPECT_FALSE(state.enabled(C::Cancel));
  EXPECT_FALSE(state.enabled(C::StopBatch));

  ASSERT_TRUE(state.beginSingleCheck(kFaulty));
  EXPECT_EQ(state.mode(), RunMode::SingleCheck);
  // Both refused starts must leave the running check as it is; the mode is compared again further
  // down.
  EXPECT_FALSE(state.beginBatch(kProtocols));
  EXPECT_FALSE(state.beginSingleCheck(kClean));
  for (const C command : idleOnly) {
    EXPECT_FALSE(state.enabled(command));
  }
  EXPECT_FALSE(state.enabled(C::Recheck));
  EXPECT_TRUE(state.enabled(C::Cancel));
  EXPECT_FALSE(state.enabled(C::StopBatch));
  state.batchFinished(kClean);  // a batch that is not running ends nothing
  EXPECT_EQ(state.mode(), RunMode::SingleCheck);
  state.singleCheckFinished(false);

  ASSERT_TRUE(state.beginBatch(kProtocols));
  EXPECT_EQ(state.mode(), RunMode::Batch);
  EXPECT_FALSE(state.beginSingleCheck(kClean));
  EXPECT_FALSE(state.beginBatch(kProtocols));
  for (const C command : idleOnly) {
    EXPECT_FALSE(state.enabled(command));
  }
  EXPECT_FALSE(state.enabled(C::Cancel));
  EXPECT_TRUE(state.enabled(C::StopBatch));
  state.singleCheckFinished(true);  // a single check that is not running ends nothing
  EXPECT_EQ(state.mode(), RunMode::Batch);
  state.batchFinished(kFaulty);
  EXPECT_EQ(state.mode(), RunMode::Idle);
}

TEST(RunStateModel, ProtocolsOfABatchArchiveGoToTheBatchFolder) {
  RunStateModel state;
  EXPECT_FALSE(state.protocolFolder().has_value());
  state.beginSingleCheck(kClean);
  state.singleCheckFinished(true);
  // For a single check the folder is the archive's own: /in/HM1.OMS gives /in.
  EXPECT_EQ(state.protocolFolder(), fs::path("/in"));
  state.beginBatch(kProtocols);
  EXPECT_FALSE(state.protocolFolder().has_value());
  state.batchFinished(kFaulty);
  // The last archive of the batch becomes the current one, and its protocols go to /out instead of
  // its own folder /in.
  EXPECT_EQ(state.archive(), kFaulty);
  EXPECT_EQ(state.protocolFolder(), kProtocols);
  // Checked again, the batch archive keeps its batch's folder.
  ASSERT_TRUE(state.lastChecked().has_value());
  EXPECT_EQ(state.lastChecked()->batchFolder, kProtocols);
  // Clearing the journal takes the protocol folder away but not the memory of the last archive, so
  // it can still be checked again.
  state.journalCleared();
  EXPECT_FALSE(state.protocolFolder().has_value());
  EXPECT_TRUE(state.enabled(WindowCommand::Recheck));
}

}  // namespace
}  // namespace flk::gui
