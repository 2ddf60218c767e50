#pragma once

#include <filesystem>
#include <optional>

namespace flk::gui {

// What the window is doing: nothing, one check of an archive, or the batch panel's run. A single
// check and a batch share the session and its work folder, so only one of them runs at a time.
enum class RunMode { Idle, SingleCheck, Batch };

// The window's commands whose availability follows from the run state.
enum class WindowCommand {
  Open,         // open a registry (also dropped files, recent archives, open-save-send)
  Recheck,      // check the archive of the journal shown again
  Clear,        // clear the journal
  Save,         // save the protocol archive of the journal shown
  SaveAs,       // save the journal in a chosen form
  Send,         // mail the protocol
  Certificate,  // the success certificate of the journal shown
  Cancel,       // stop the running single check
  StartBatch,   // start the batch panel's run
  StopBatch,    // stop the batch panel's run
  OpenBatchRow  // show the journal of a batch row's archive
};

// The run state of the main window and what it allows. The window asks it before every command
// and enables its commands by it; it holds no widgets, so every order of commands can be tried
// on it alone.
class RunStateModel {
 public:
  RunMode mode() const { return mode_; }
  bool enabled(WindowCommand command) const;

  // A check of the archive begins. When a batch row's journal is checked again, its protocols go
  // to the batch's protocol folder instead of beside the archive. False unless idle.
  bool beginSingleCheck(const std::filesystem::path& archive,
                        const std::optional<std::filesystem::path>& batchFolder = std::nullopt);
  // The single check ended; passed when its journal has no rows and it reported no error.
  void singleCheckFinished(bool passed);
  // The batch begins writing its protocols into the folder. False unless idle.
  bool beginBatch(const std::filesystem::path& protocolFolder);
  // The batch ended; the journal shown is that of the archive it checked last, if any.
  void batchFinished(const std::optional<std::filesystem::path>& lastArchive);
  // Rows were added to the journal shown.
  void journalChanged();
  // The journal was emptied by the clerk: it is no archive's journal any more.
  void journalCleared();

  // The archive checked last, with the batch's protocol folder when it was a batch archive: what
  // a new check of the current archive checks.
  struct Checked {
    std::filesystem::path archive;
    std::optional<std::filesystem::path> batchFolder;
  };
  const std::optional<Checked>& lastChecked() const { return lastChecked_; }
  // The archive whose journal is shown (none before the first check and after clearing).
  std::optional<std::filesystem::path> archive() const;
  // The folder that receives the protocol archive of the journal shown: the batch's protocol
  // folder for a batch archive, the archive's own folder otherwise. None without an archive.
  std::optional<std::filesystem::path> protocolFolder() const;
  // The archive the success certificate may be written for; none unless the journal shown is
  // that of one finished single check without rows.
  const std::optional<std::filesystem::path>& certifiedArchive() const { return certified_; }

 private:
  RunMode mode_ = RunMode::Idle;
  std::optional<Checked> lastChecked_;
  std::optional<Checked> shown_;
  std::optional<std::filesystem::path> batchFolder_;
  std::optional<std::filesystem::path> certified_;
};

}  // namespace flk::gui
