/*
 * Tracks whether a single check or a batch is running and derives from that which commands are
 * allowed. A run can begin only from Idle, and a finish call that does not match the current mode
 * is ignored. The archive to recheck, the one whose journal is shown and the one that may be
 * certified are kept apart, because clearing the journal drops the last two but not the first.
 */
#include "gui/RunStateModel.h"

namespace flk::gui {

bool RunStateModel::enabled(WindowCommand command) const {
  const bool idle = mode_ == RunMode::Idle;
  switch (command) {
    case WindowCommand::Open:
    case WindowCommand::Clear:
    case WindowCommand::Save:
    case WindowCommand::SaveAs:
    case WindowCommand::Send:
    case WindowCommand::StartBatch:
    case WindowCommand::OpenBatchRow:
      return idle;
    case WindowCommand::Recheck:
      return idle && lastChecked_.has_value();
    case WindowCommand::Certificate:
      return idle && certified_.has_value();
    case WindowCommand::Cancel:
      return mode_ == RunMode::SingleCheck;
    case WindowCommand::StopBatch:
      return mode_ == RunMode::Batch;
  }
  // The switch has no default; a value it does not list counts as disabled.
  return false;
}

bool RunStateModel::beginSingleCheck(const std::filesystem::path& archive,
                                     const std::optional<std::filesystem::path>& batchFolder) {
  if (mode_ != RunMode::Idle) {
    return false;
  }
  mode_ = RunMode::SingleCheck;
  lastChecked_ = Checked{archive, batchFolder};
  shown_ = lastChecked_;
  // The earlier certificate ends when the new check begins, whatever its result.
  certified_.reset();
  return true;
}

void RunStateModel::singleCheckFinished(bool passed) {
  if (mode_ != RunMode::SingleCheck) {
    return;
  }
  mode_ = RunMode::Idle;
  // A batch archive's protocols, the certificate among them, are the batch's own.
  if (passed && shown_ && !shown_->batchFolder) {
    certified_ = shown_->archive;
  }
}

bool RunStateModel::beginBatch(const std::filesystem::path& protocolFolder) {
  if (mode_ != RunMode::Idle) {
    return false;
  }
  mode_ = RunMode::Batch;
  batchFolder_ = protocolFolder;
  shown_.reset();
  certified_.reset();
  return true;
}

void RunStateModel::batchFinished(const std::optional<std::filesystem::path>& lastArchive) {
  if (mode_ != RunMode::Batch) {
    return;
  }
  mode_ = RunMode::Idle;
  // Without an archive shown_ stays empty, as beginBatch() left it, and lastChecked_ keeps its
  // earlier value.
  if (lastArchive) {
    lastChecked_ = Checked{*lastArchive, batchFolder_};
    shown_ = lastChecked_;
  }
}

void RunStateModel::journalChanged() {
  certified_.reset();
}

void RunStateModel::journalCleared() {
  certified_.reset();
  // During a single check shown_ names the archive being checked, and singleCheckFinished() still
  // needs it.
  if (mode_ == RunMode::Idle) {
    shown_.reset();
  }
}

std::optional<std::filesystem::path> RunStateModel::archive() const {
  return shown_ ? std::optional(shown_->archive) : std::nullopt;
}

std::optional<std::filesystem::path> RunStateModel::protocolFolder() const {
  if (!shown_) {
    return std::nullopt;
  }
  // An archive /in/a.zip checked alone gives /in.
  return shown_->batchFolder ? *shown_->batchFolder : shown_->archive.parent_path();
}

}  // namespace flk::gui
