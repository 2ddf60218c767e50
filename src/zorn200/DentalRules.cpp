/*
 * Checks cases with payment code 28 when isUetMo_ is set: first that the case starts and ends on
 * the same day, then that each service of its SL has quantity and sum agreeing on being zero or
 * not. Findings are independent, so one case can yield several errors.
 */
#include <string>

#include "logic/FlkHelpers.h"
#include "zorn200/FlkZorn200.h"

namespace flk::zorn200 {

using base::JournalCode;

// Dentistry billed in units of labour: one day per case and no service without quantity or sum.
void TFlkZorn200::dentalUnitRules(xml::Node element) {
  if (xml::text(element) != "28" || !isUetMo_) {
    return;
  }
  const xml::Node zsl = element.parent();
  // The dates are compared as text, without parsing, so they must be spelled identically.
  if (xml::readString(zsl, "DATE_Z_1") != xml::readString(zsl, "DATE_Z_2")) {
    AddError(
        "Для УЕТ в стоматологии начало и конец случая должны совпадать (Z_SL->DATE_Z_1, "
        "Z_SL->DATE_Z_2, Z_SL->IDSP)",
        JournalCode::Logic, "");
  }
  for (const xml::Node usl : zsl.child("SL").children("USL")) {
    const platform::Currency sum = platform::currencyOr0(xml::readString(usl, "SUMV_USL"));
    const double quantity = logic::ToFloat(xml::readString(usl, "KOL_USL"));
    const std::string code = xml::readString(usl, "CODE_USL");
    // A service with both values zero passes; quantity 2 with sum 0, or sum 50 with quantity 0, is
    // reported.
    if (sum > 0 && quantity == 0) {
      AddError("Для УЕТ в стоматологии количество услуг не может быть нулевым. Код услуги \"" +
                   code + "\"(Z_SL->DATE_Z_1, Z_SL->DATE_Z_2, Z_SL->IDSP, USL->KOL_USL)",
               JournalCode::Logic, "");
    } else if (quantity > 0 && sum == 0) {
      AddError("Для УЕТ в стоматологии сумма услуги не может быть нулевой. Код услуги \"" + code +
                   "\"(Z_SL->DATE_Z_1, Z_SL->DATE_Z_2, Z_SL->IDSP, USL->SUMV_USL)",
               JournalCode::Logic, "");
    }
  }
}

}  // namespace flk::zorn200
