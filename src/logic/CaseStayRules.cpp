#include <optional>
#include <string>

#include "logic/CaseDates.h"
#include "logic/Dates.h"
#include "logic/Filled.h"
#include "logic/Flk.h"
#include "logic/FlkHelpers.h"

// Rules of a walked completed case and of its cases: bed days, transfers, the span of the case
// dates and the purpose of outpatient visits.
namespace flk::logic {

using base::JournalCode;

void TFlk::CaseStayRules(xml::Node block) {
  if (!hasFlag(TReesterFlag::rfReesterSchet) && !hasFlag(TReesterFlag::rfOnk)) {
    return;
  }
  const int conditions = static_cast<int>(xml::readInteger(block, "USL_OK"));
  const int payment = static_cast<int>(xml::readInteger(block, "IDSP"));
  const bool stay = conditions == 1 || conditions == 2;
  // The in-hospital transfer sign has a place only in the completed case of a medical-care
  // registry; an oncology registry's case cannot carry it, so it is not asked for there.
  const bool transferSignAllowed = hasFlag(TReesterFlag::rfReesterSchet);
  if (stay && xml::readInteger(block, "KD_Z") < 1) {
    AddError("Не заполнены койко-дни/пациенто-дни. Условия оказания " + std::to_string(conditions) +
                 " (Z_SL->USL_OK, SL->KD_Z)",
             JournalCode::Logic, "");
  }
  if (hasFilled(block, "KD_Z") && !stay) {
    AddError("Для условий оказания " + std::to_string(conditions) +
                 " койко-дни/пациенто-дни заполнению не подлежат(Z_SL->USL_OK, SL->KD_Z)",
             JournalCode::Logic, "");
  }
  for (const xml::Node sl : block.children("SL")) {
    if (transferSignAllowed && !hasFilled(block, "VB_P") && payment == 33 &&
        xml::readInteger(sl, "P_PER") == 4) {
      AddError(
          "Для способа оплаты \"33\" и признака перевода \"4\" требуется заполнение признака "
          "внутрибольничного перевода(Z_SL->VB_P, Z_SL->IDSP, SL->P_PER)",
          JournalCode::Logic, "003F.00.0500");
    }
  }
  currentNode_ = block;
}

// The earliest start and the latest end of the cases are the dates of the completed case.
void TFlk::CaseSpanRule(xml::Node block) {
  constexpr platform::DateTime kNoDate = dateOf(2000, 1, 1);
  platform::DateTime earliest = kNoDate;
  platform::DateTime latest = kNoDate;
  for (const xml::Node sl : block.children("SL")) {
    if (const auto start = childDate(sl, "DATE_1");
        start && *start >= kNoDate && (earliest == kNoDate || *start < earliest)) {
      earliest = *start;
    }
    if (const auto end = childDate(sl, "DATE_2"); end && *end > latest) {
      latest = *end;
    }
  }
  const auto first = childDate(block, "DATE_Z_1");
  if (first && *first != earliest) {
    AddError("Минимальная дата начала случая \"" + platform::formatShortDate(earliest) +
                 "\" не соответствует дате начала законченного случая \"" +
                 platform::formatShortDate(*first) + "\"",
             JournalCode::Logic, "001F.07.0060");
  }
  const auto last = childDate(block, "DATE_Z_2");
  if (last && *last != latest) {
    AddError("Максимальная дата окончания случая \"" + platform::formatShortDate(latest) +
                 "\" не соответствует дате окончания законченного случая \"" +
                 platform::formatShortDate(*last) + "\"",
             JournalCode::Logic, "001F.07.0065");
  }
}

void TFlk::VisitPurposeRequiredRule(xml::Node block) {
  if ((hasFlag(TReesterFlag::rfReesterSchet) || hasFlag(TReesterFlag::rfOnk)) &&
      xml::readString(block.parent(), "USL_OK") == "3" && !hasFilled(block, "P_CEL")) {
    AddError("Требуется заполнение цели посещения (P_CEL) при АПП (USL_OK=3)", JournalCode::Logic,
             "003F.00.0660");
  }
}

}  // namespace flk::logic
