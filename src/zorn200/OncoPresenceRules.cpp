/*
 * Checks that a case whose diagnosis codes call for it has an ONK_SL block, and that its ONK_SL
 * blocks have ONK_USL. The method starts at the diagnosis element and climbs to its parent and
 * grandparent for the goal, conditions and payment. Conditions 4 or goal 1.3 end it at once;
 * otherwise three tests run in turn, each adding its own error without stopping the next.
 */
#include <string>

#include "logic/Filled.h"
#include "platform/Regex.h"
#include "zorn200/FlkZorn200.h"

// Whether a case with an oncological main diagnosis carries its oncology block and services.
namespace flk::zorn200 {

using base::JournalCode;
using logic::TReesterFlag;

void TFlkZorn200::oncoPresenceRules(xml::Node element) {
  const xml::Node sl = element.parent();
  const xml::Node zsl = sl.parent();
  const int conditions = static_cast<int>(xml::readInteger(zsl, "USL_OK"));
  const std::string goal = xml::readString(sl, "P_CEL");
  if (conditions == 4 || goal == "1.3") {
    return;
  }
  const int payment = static_cast<int>(xml::readInteger(zsl, "IDSP"));
  const std::string ds1 = xml::text(element);
  const bool hasOnco = static_cast<bool>(sl.child("ONK_SL"));
  bool servicesInEvery = hasOnco;
  // One ONK_SL without ONK_USL is enough to make this false: with two blocks and services only in
  // the first, it ends false.
  for (const xml::Node onko : sl.children("ONK_SL")) {
    servicesInEvery = servicesInEvery && static_cast<bool>(onko.child("ONK_USL"));
  }
  if (ds1.starts_with("C") && !hasOnco &&
      (hasFlag(TReesterFlag::rfOnk) || hasFlag(TReesterFlag::rfVPM))) {
    AddError(
        "Не указаны сведения о случае лечения онкологического заболевания (ONK_SL), обязательные "
        "при установленном основном диагнозе \"" +
            ds1 + "\". Условия оказания \"" + std::to_string(conditions) + "\". Цель посещения \"" +
            goal + "\". Способ оплаты \"" + std::to_string(payment) + "\"",
        JournalCode::Logic, "");
  }
  static const platform::Regex kD70("^D70");
  // Covers C00 to C79, so C34.1 matches and C81 does not; C80 and C97 need the patterns below.
  static const platform::Regex kCancer("^C[0-7]{1}[0-9]{1}");
  static const platform::Regex kC80("^C80");
  static const platform::Regex kC97("^C97");
  const xml::Node ds2Node = logic::filledChild(sl, "DS2");
  // Unlike the C test above, this one applies whatever the register flags are.
  if (kD70.search(ds1) && ds2Node && !hasOnco) {
    const std::string ds2 = xml::text(ds2Node);
    if (kCancer.search(ds2) || kC80.search(ds2) || kC97.search(ds2)) {
      AddError("При основном диагнозе " + ds1 + " и сопутствующим диагнозе " + ds2 +
                   ", поле сведения о случае лечения онкологического заболевания (ONK_SL) "
                   "обязательно для заполнения. Условия оказания " +
                   std::to_string(conditions) + ". Цель посещения " + goal,
               JournalCode::Logic, "");
    }
  }
  if (hasOnco && !servicesInEvery && (conditions == 1 || conditions == 2)) {
    AddError(
        "Заполнен онкологический случай, без заполнения онкологических услуг. Условия "
        "оказания " +
            std::to_string(conditions) + " (Z_SL->SL->ONK_SL, Z_SL->SL->USL->ONK_USL)",
        JournalCode::Logic, "");
  }
}

}  // namespace flk::zorn200
