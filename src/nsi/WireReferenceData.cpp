/*
 * Connects the reference data to the session through callbacks that run later. The hooks hold a
 * reference to data, while the callbacks made inside a load refer to the run of that call.
 * Messages go to the host, and a failed load returns false before the check descriptions are
 * hooked up.
 */
#include "nsi/WireReferenceData.h"

#include "base/RunHooks.h"

namespace flk::nsi {

void wireReferenceData(base::RunContext& session, ReferenceData& data) {
  base::RunHooks& hooks = session.hooks();
  hooks.startup.loadReferenceData = [&data](base::RunContext& run) {
    ReferenceLoadUi ui;
    ui.showMessage = [&run](std::string_view caption, std::string_view text) {
      run.host().showMessage(caption, text);
    };
    ui.notice = [&run](std::string_view text) {
      if (run.isConsole()) {
        run.host().consoleLine(text);
      } else {
        run.host().logLine(text);
      }
    };
    // Console runs leave progress unset; in window mode each step also lets the host process its
    // events.
    if (!run.isConsole()) {
      ui.progress = [&run](std::string_view /*label*/, int position, int maximum) {
        run.host().progress(position, maximum);
        run.host().processEvents();
      };
    }
    if (!data.LoadReferenceData(run.programFolder(), ui)) {
      return false;
    }
    if (!data.federalChecks().empty()) {
      run.hooks().protocols.describeCheck = [&data](std::string_view code) {
        return data.federalChecks().describe(code);
      };
    }
    return true;
  };
  hooks.roads.reloadLicences = [&data](base::RunContext& /*run*/, const std::string& codeMo) {
    data.ReloadK008(codeMo);
  };
}

}  // namespace flk::nsi
