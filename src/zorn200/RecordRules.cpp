/*
 * Compares single elements of a record or header with values the check already holds, such as the
 * payer code, the file name and the conditions and result of the case. The rules are independent:
 * each receives its element, returns silently when its precondition is not met, and otherwise adds
 * at most one logic error. Those that rely on member state need it set before the element is
 * reached.
 */
#include <string>
#include <string_view>

#include "logic/FlkHelpers.h"
#include "platform/Currency.h"
#include "platform/Regex.h"
#include "platform/TextEncoding.h"
#include "zorn200/FlkZorn200.h"

// Element rules of the current format on the record, its patient, the file header and the case
// totals: identifiers, insurer, file name, sanctions and the result against the conditions.
namespace flk::zorn200 {

using base::JournalCode;
void TFlkZorn200::patientInPersonalFile(xml::Node element) {
  const std::string id = xml::text(element);
  // The lookup is the test itself: a false result means the identifier has no person to match.
  if (LoadPatientInfo(id)) {
    return;
  }
  const std::string sanctions = inSanctionedCase(element) ? " По случаю имеются санкции." : "";
  AddError("Идентификатор пациента " + id + " не найден в файле персональных данных." + sanctions +
               " (см. PACIENT->ID_PAC, PERS->ID_PAC)",
           JournalCode::Logic, "");
}

void TFlkZorn200::patientInsurerRule(xml::Node element) {
  const std::string smo(platform::trimmed(xml::text(element)));
  // Without a payer code there is nothing to compare; with one, an empty insurer is reported too.
  if (plat_.empty() || smo == plat_) {
    return;
  }
  const std::string sanctions = inSanctionedCase(element) ? ". По случаю имеются санкции." : "";
  AddError("Код СМО у пациента " + smo + " не совпадает с кодом плательщика " + plat_ + sanctions +
               " (см. SCHET->PLAT,PACIENT->SMO)",
           JournalCode::Logic, "");
}

void TFlkZorn200::fileNameRule(xml::Node element) {
  const std::string value = xml::text(element);
  if (value != fileName_) {
    AddError("Содержимое поля FILENAME: " + value + " не соответствует имени файла: " + fileName_,
             JournalCode::Logic, "");
  }
}

// The current format keeps the sanctions in the completed case; sanctions of its first case
// count as well.
void TFlkZorn200::sanctionTotalRule(xml::Node element) {
  const xml::Node zsl = element.parent();
  const xml::Node sl = zsl.child("SL");
  // Only the first SL is looked at, and a SANK in either place satisfies the rule. Without an SL
  // nothing is reported.
  if (sl && !sl.child("SANK") && !zsl.child("SANK")) {
    AddError(
        "Ошибочная информация по санкциям в случае. Отсутствует блок SANK, однако блок SANK_IT "
        "присутствует. (см. SL->SANK, Z_SL->SANK_IT)",
        JournalCode::Logic, "");
  }
}

void TFlkZorn200::resultConditionsRule(xml::Node) {
  // The result code must begin with the conditions code: conditions 1 accept result 101,
  // conditions 2 report it. Either one empty skips the test.
  if (!caseUslOk_.empty() && !rslt_.empty() && !rslt_.starts_with(caseUslOk_)) {
    AddError("Условия оказания МП " + caseUslOk_ + " не соответствуют результату обращения " +
                 rslt_ + " (см. SLUCH->USL_OK, SLUCH->RSLT)",
             JournalCode::Logic, "");
  }
}

void TFlkZorn200::perCapitaSumRule(xml::Node element) {
  if (!isSluchPdf_) {
    return;
  }
  const platform::Currency sum = platform::currencyOr0(xml::text(element));
  if (sum != 0) {
    AddError("В случаях с ПДФ и СМП выставленная сумма должна быть нулевой. Выставленная сумма " +
                 platform::formatCurrency2(sum) +
                 " , IDSP=" + xml::readString(element.parent(), "IDSP") + " ",
             JournalCode::Logic, "");
  }
}

void TFlkZorn200::newbornSignRule(xml::Node element) {
  // Accepts a lone 0 or eight to nine digits of the given pattern: 10105191 passes, 30105191 fails
  // on its first digit, and an empty text fails as well.
  static const platform::Regex kNewborn(R"(^([12]{1}[0123]{1}\d{1}[01]{1}\d{1}\d{2}\d{1,2}|0)$)");
  if (!kNewborn.search(xml::text(element))) {
    AddError("Ошибка формата поля NOVOR (см. PACIENT->NOVOR)", JournalCode::Logic, "");
  }
}

}  // namespace flk::zorn200
