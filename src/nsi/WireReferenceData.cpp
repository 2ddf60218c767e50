#include "nsi/WireReferenceData.h"

#include "shell/CheckSession.h"

namespace flk::nsi {

void wireReferenceData(shell::CheckSession& session, ReferenceData& data) {
  session.startup.loadReferenceData = [&data](shell::CheckSession& run) {
    ReferenceLoadUi ui;
    ui.showMessage = [&run](std::string_view caption, std::string_view text) {
      run.host().showMessage(caption, text);
    };
    if (!run.isConsole()) {
      ui.progress = [&run](std::string_view /*label*/, int position, int maximum) {
        run.host().progress(position, maximum);
        run.host().processEvents();
      };
    }
    return data.LoadReferenceData(run.programFolder(), ui);
  };
  session.roads.reloadLicences = [&data](shell::CheckSession& /*run*/, const std::string& codeMo) {
    data.ReloadK008(codeMo);
  };
}

}  // namespace flk::nsi
