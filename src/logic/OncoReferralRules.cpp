/*
 * Checks that a referral's fields agree with its kind, and that a consilium's date agrees with its
 * purpose. Both methods read the deciding code first and then test the dependent fields in both
 * directions, missing and superfluous. The tests do not exclude each other, so one block may give
 * several errors.
 */
#include <string>

#include "logic/Filled.h"
#include "logic/Flk.h"
#include "logic/OncoHelpers.h"

// Referrals (NAPR) and consilia (CONS) of an oncology case.
namespace flk::logic {

using base::JournalCode;

void TFlk::NaprRules(xml::Node napr) {
  const int kind = onco::integerOf(napr, "NAPR_V");
  const bool method = hasFilled(napr, "MET_ISSL");
  const bool service = hasFilled(napr, "NAPR_USL");
  // An absent kind is 0 and so refuses the method as well.
  if (kind != 3 && method) {
    AddError(
        "Указан метод диагностического исследования, подлежащий заполнениню только при виде "
        "направления 3. Вид направления " +
            std::to_string(kind),
        JournalCode::Logic, "");
  }
  // Method and service must come together, whatever the kind. Kind 1 with a method but no service
  // gives two errors, this one and the one above.
  if (method && !service) {
    AddError("При указании метода исследования мед.услуга заполняется в обязательном порядке",
             JournalCode::Logic, "");
  }
  if (!method && service) {
    AddError("элемент должен отсутствовать при выполнении условия: \"MET_ISSL отсутствует\"",
             JournalCode::Logic, "003F.00.1220");
  }
  if (kind == 3 && !method) {
    AddError(
        "Не указан метод диагностического исследования. Вид направления " + std::to_string(kind),
        JournalCode::Logic, "");
  }
}

void TFlk::ConsiliumRules(xml::Node cons) {
  const int purpose = onco::integerOf(cons, "PR_CONS");
  const bool heldPurpose = onco::oneOf(purpose, {1, 2, 3});
  // Kept as a node, not a flag, because a superfluous date is reported at its own place.
  const xml::Node date = filledChild(cons, "DT_CONS");
  if (!date && heldPurpose) {
    AddError(
        "Требуется обязательное указание даты проведения консилиума. Цель проведения консилиума "
        "\"" +
            std::to_string(purpose) + "\" (Z_SL->SL->CONS->DT_CONS, Z_SL->SL->CONS->PR_CONS)",
        JournalCode::Logic, "003F.00.1230");
  }
  // A missing PR_CONS reads as 0, which is outside 1 to 3, so a date without a purpose is refused
  // too.
  if (date && !heldPurpose) {
    AddErrorAt(date,
               "элемент должен отсутствовать при выполнении условия PR_CONS<>{1,2,3}. Цель "
               "проведения консилиума \"" +
                   std::to_string(purpose) +
                   "\" (Z_SL->SL->CONS->DT_CONS, Z_SL->SL->CONS->PR_CONS)",
               JournalCode::Logic, "003F.00.1240");
  }
}

}  // namespace flk::logic
