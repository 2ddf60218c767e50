/*
 * Checks a Z00 diagnosis against the case that directly holds it and reports at most one finding.
 * Z00.0 is judged by the examination kind in vidDisp_, the codes Z00.1 to Z00.3 by the patient's
 * age and the account's flags. The walk must therefore have set vidDisp_ and patInfo_ before it
 * reaches the diagnosis. Other codes pass without a finding.
 */
#include <algorithm>
#include <array>
#include <string>
#include <string_view>

#include "logic/FlkHelpers.h"
#include "zorn200/FlkZorn200.h"

// Diagnoses of examinations of healthy persons (Z00.x): allowed only in the examinations and for
// the ages they are meant for.
namespace flk::zorn200 {

using base::JournalCode;
using logic::TReesterFlag;

void TFlkZorn200::healthyDiagnosisRules(xml::Node element) {
  const std::string diagnosis = xml::text(element);
  if (!diagnosis.starts_with("Z00.")) {
    return;
  }
  const xml::Node sl = element.parent();
  const bool dispensary = hasFlag(TReesterFlag::rfDispSchet);
  if (diagnosis == "Z00.0") {
    static constexpr std::array<std::string_view, 4> kAdultExaminations = {"ДВ4", "ОПВ", "ДР1",
                                                                           "ДР2"};
    if (std::find(kAdultExaminations.begin(), kAdultExaminations.end(), vidDisp_) ==
        kAdultExaminations.end()) {
      AddError(
          "Диагноз Z00.0 допустим только при проведении диспансеризации и профилактических "
          "медицинских осмотрах взрослого населения",
          JournalCode::Logic, "003F.09.0110");
    }
    return;
  }
  // Full years at the start of the case, not at its end: a patient who is 14 on DATE_1 fits Z00.2,
  // one who is 15 fits Z00.3.
  const int age = logic::AgeInYears(patInfo_.DR, logic::StrToDate(xml::readString(sl, "DATE_1")));
  // Z00.1 has a second way to pass outside a dispensary account, P_CEL 2.5 together with
  // rfReesterSchet; Z00.2 and Z00.3 have none.
  if (diagnosis == "Z00.1" &&
      (age > 0 || (!dispensary && (xml::readString(sl, "P_CEL") != "2.5" ||
                                   !hasFlag(TReesterFlag::rfReesterSchet))))) {
    AddError(
        "Диагноз Z00.1 допустим только при профилактических осмотрах и диспансеризации или "
        "патронаже ребенка грудного и раннего детского возраста с 0 до 1-го года включительно",
        JournalCode::Logic, "003F.09.0120");
  } else if (diagnosis == "Z00.2" && (age < 1 || age > 14 || !dispensary)) {
    AddError(
        "Диагноз Z00.2 допустим только при профилактических осмотрах и диспансеризации здорового "
        "ребенка от 1 года до 14 лет включительно",
        JournalCode::Logic, "003F.09.0130");
  } else if (diagnosis == "Z00.3" && (age <= 14 || age > 17 || !dispensary)) {
    AddError(
        "Диагноз Z00.3 допустим только при профилактических осмотрах и диспансеризации здоровых "
        "подростков от 15 до 17 лет",
        JournalCode::Logic, "003F.09.0140");
  }
}

}  // namespace flk::zorn200
