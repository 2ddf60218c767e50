/*
 * Validates the text of an element according to the type and limits in its catalogue row.
 * CheckValue picks the check; helper functions decide whether the form is right, and the check
 * turns a failure into an error message. Code checks consult the reference books only after the
 * form has passed, and date checks go on from form to registry bounds, reporting period and
 * finally the dates of the enclosing service and case. The checks read the current patient, file
 * type and account period from the object, so these must be set before an element is checked.
 */
#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "logic/CheckDocFunctions.h"
#include "logic/Dates.h"
#include "logic/FlkHelpers.h"
#include "nsi/NsiPak.h"
#include "platform/Regex.h"
#include "platform/TextEncoding.h"
#include "zorn200/FlkZorn200.h"

// Format checks of simple element values against their catalogue row.
namespace flk::zorn200 {

using base::JournalCode;
namespace {

using logic::dateOf;

const std::string kFormat = "Нарушение формата данных";
const std::string kEmptyTag = "(Тег не заполнен)";

// Whether an integer text exceeds the maximum; texts too long for a 64-bit number always do.
bool aboveMaximum(std::string_view digits, int maximum) {
  // from_chars leaves the value at 0 when the number does not fit, so the length test has to catch
  // that case. Eighteen digits always fit into 64 bits; anything longer counts as too large.
  long long value = 0;
  std::from_chars(digits.data(), digits.data() + digits.size(), value);
  return digits.size() > 18 || value > maximum;
}

// Rejects blank text and leading zeros: "0" passes, "07" does not. A MAX_LEN of 0 or less, or a
// MAX_VAL below 1, switches that limit off.
bool validInteger(std::string_view text, const logic::ElementRow& row) {
  if (platform::trimmed(text).empty() || (text.size() > 1 && text.front() == '0') ||
      !logic::IsDigitsOnly(text)) {
    return false;
  }
  if (row.MAX_LEN > 0 && text.size() > static_cast<std::size_t>(row.MAX_LEN)) {
    return false;
  }
  return row.MAX_VAL < 1 || !aboveMaximum(text, row.MAX_VAL);
}

// Empty text fails even when there is no limit. Length is counted in characters, so Cyrillic text
// is not penalised for its two-byte letters.
bool validLength(std::string_view text, int limit) {
  return !text.empty() &&
         (limit <= 0 || platform::utf8Length(text) <= static_cast<std::size_t>(limit));
}

// The form brings the opening bracket and this function closes it: " N(" with 5 gives " N(5)".
// Without a length limit only the empty-tag note can remain.
std::string lengthDetail(const char* form, int maxLen, bool empty) {
  std::string detail = maxLen < 1 ? std::string() : form + std::to_string(maxLen) + ")";
  return empty ? detail + kEmptyTag : detail;
}

// The number a decimal text stands for, "," being the only separator; none when it is no number.
std::optional<double> decimalValue(const std::string& text) {
  std::string number(platform::trimmed(text));
  // CheckDecimal has already turned the first "." into ",", so a "." still present means a second
  // separator: "1.2.3" arrives as "1,2.3" and is refused.
  if (number.find('.') != std::string::npos || std::count(number.begin(), number.end(), ',') > 1) {
    return std::nullopt;
  }
  std::replace(number.begin(), number.end(), ',', '.');
  // strtod would also take "inf", "nan" and hexadecimal numbers; this filter keeps them out.
  const bool plain = !number.empty() && std::all_of(number.begin(), number.end(), [](char c) {
    return (c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+' || c == 'e' || c == 'E';
  });
  if (!plain) {
    return std::nullopt;
  }
  char* end = nullptr;
  const double value = std::strtod(number.c_str(), &end);
  // The whole text must be consumed: "1-2" passes the character filter, but strtod stops after the
  // 1.
  if (end == number.c_str() || *end != '\0') {
    return std::nullopt;
  }
  return value;
}

// Sign (when allowed), 1 to maxLen integer digits, then optionally one separator and up to
// decimals digits.
bool decimalForm(std::string_view text, bool signAllowed, int maxLen, int decimals) {
  // This is stricter than decimalValue: "1e3" converts to 1000 there but fails here at the "e",
  // and surrounding spaces fail as well. maxLen limits only the integer digits, so with 5 and 2
  // the text 12345,67 passes while 123456 and 1,234 do not. A negative limit means none.
  std::size_t i = 0;
  if (signAllowed && i < text.size() && text[i] == '-') {
    ++i;
  }
  const std::size_t integerStart = i;
  while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
    ++i;
  }
  const std::size_t integerDigits = i - integerStart;
  if (integerDigits < 1 || (maxLen >= 0 && integerDigits > static_cast<std::size_t>(maxLen))) {
    return false;
  }
  if (i == text.size()) {
    return true;
  }
  if (text[i] != '.' && text[i] != ',') {
    return false;
  }
  ++i;
  const std::size_t fractionStart = i;
  while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
    ++i;
  }
  return i == text.size() &&
         (decimals < 0 || i - fractionStart <= static_cast<std::size_t>(decimals));
}

// The first "." becomes the decimal separator ",".
std::string withDecimalComma(std::string text) {
  // Lets files use either separator: "12.50" becomes "12,50", the form that decimalValue expects.
  const auto dot = text.find('.');
  if (dot != std::string::npos) {
    text[dot] = ',';
  }
  return text;
}

// "YYYY-MM-DD" with a year after 1800 and before 2100, a month up to 12 and a day up to 31.
bool dateForm(std::string_view text) {
  // The fixed length and dash positions make the substr calls below stay within the text.
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') {
    return false;
  }
  const auto number = [&](std::size_t from, std::size_t count) -> std::optional<int> {
    const std::string_view digits = text.substr(from, count);
    if (!logic::IsDigitsOnly(digits)) {
      return std::nullopt;
    }
    int value = 0;
    for (const char digit : digits) {
      value = value * 10 + (digit - '0');
    }
    return value;
  };
  const auto year = number(0, 4);
  const auto month = number(5, 2);
  const auto day = number(8, 2);
  // Only rough ranges are tested: 2024-02-31 passes here, and the calendar is left to
  // parseIsoDate.
  return year && month && day && *month < 13 && *day < 32 && *year > 1800 && *year < 2100;
}

}  // namespace

// Adds the patient identifier to messages for personal files only; for other files the result is
// empty.
std::string TFlkZorn200::personalSuffix() const {
  return fileType_ == fkPersonal ? " ID_PAC = " + patInfo_.id_pac : std::string();
}

void TFlkZorn200::CheckValue(xml::Node element, const logic::ElementRow& row) {
  switch (row.TYPE) {
    case logic::vkInteger:
      CheckInteger(element, row);
      break;
    case logic::vkText:
      CheckText(element, row);
      break;
    case logic::vkIntegerCode:
      CheckIntegerCode(element, row);
      break;
    case logic::vkTextCode:
      CheckTextCode(element, row);
      break;
    case logic::vkDecimal:
      CheckDecimal(element, row);
      break;
    case logic::vkDate:
      CheckDate(element);
      break;
    case logic::vkDiagnosis:
      CheckDiagnosis(element);
      break;
    case logic::vkPolicy:
      CheckPolicy(element, row);
      break;
    // A row of any other type is accepted without a check.
    default:
      break;
  }
}

void TFlkZorn200::CheckInteger(xml::Node element, const logic::ElementRow& row) {
  const std::string_view text = xml::textView(element);
  if (validInteger(text, row)) {
    return;
  }
  std::string detail = lengthDetail(" N(", row.MAX_LEN, text.empty());
  // Explains a failure in more detail when the text is a number above the maximum. With MAX_LEN 3
  // and MAX_VAL 200, the text 250 is reported with " N(3)" followed by the exceeded maximum 200.
  const bool tooLarge = !text.empty() && logic::IsDigitsOnly(text) &&
                        row.MAX_VAL != logic::kNoLimit && aboveMaximum(text, row.MAX_VAL);
  if (tooLarge) {
    detail += " Превышено максимальное значение " + std::to_string(row.MAX_VAL);
  }
  AddError(kFormat + detail + personalSuffix(), JournalCode::Format, "");
}

void TFlkZorn200::CheckText(xml::Node element, const logic::ElementRow& row) {
  const std::string_view text = xml::textView(element);
  if (!validLength(text, row.MAX_LEN)) {
    AddError(kFormat + lengthDetail(" T(", row.MAX_LEN, text.empty()) + personalSuffix(),
             JournalCode::Format, "");
  }
}

// Shared by the integer and text code checks. The wording tells whether the case already carries
// sanctions, which inSanctionedCase finds from the element.
void TFlkZorn200::reportNotInBook(xml::Node element, const std::string& code,
                                  std::string_view book) {
  const std::string message = "Значение " + code + " не найдено в актуальном справочнике " +
                              std::string(book) +
                              (inSanctionedCase(element) ? ". По случаю имеются санкции." : ".");
  AddError(message + personalSuffix(), JournalCode::Logic, "");
}

void TFlkZorn200::CheckIntegerCode(xml::Node element, const logic::ElementRow& row) {
  const std::string_view text = xml::textView(element);
  if (!validInteger(text, row)) {
    AddError(kFormat + lengthDetail(" N(", row.MAX_LEN, text.empty()), JournalCode::Format, "");
  } else if (!CodeInNsi(row.NSI, text)) {
    reportNotInBook(element, std::string(text), row.NSI);
  }
}

void TFlkZorn200::CheckTextCode(xml::Node element, const logic::ElementRow& row) {
  const std::string_view text = xml::textView(element);
  // Same order as in CheckIntegerCode, but the code may hold any characters and only its length is
  // limited.
  if (!validLength(text, row.MAX_LEN)) {
    AddError(kFormat + lengthDetail(" T(", row.MAX_LEN, text.empty()), JournalCode::Format, "");
  } else if (!CodeInNsi(row.NSI, text)) {
    reportNotInBook(element, std::string(text), row.NSI);
  }
}

// In a decimal row MAX_LEN limits the integer digits and MAX_VAL the digits after the separator;
// MAX_VAL is not a maximum here. Negative amounts are accepted only when the patient record has
// PR_NOV equal to 3.
void TFlkZorn200::CheckDecimal(xml::Node element, const logic::ElementRow& row) {
  const std::string text = withDecimalComma(xml::text(element));
  const bool negativeAllowed = patInfo_.pr_nov == "3";
  const std::optional<double> converted = decimalValue(text);
  // Text that is no number counts as 0 from here on, which keeps it out of the negative-value
  // branch below.
  const double value = converted.value_or(0.0);
  const bool valid = !platform::trimmed(text).empty() && converted &&
                     (value >= 0 || negativeAllowed) &&
                     decimalForm(text, negativeAllowed, row.MAX_LEN, row.MAX_VAL);
  if (valid) {
    return;
  }
  const std::string suffix = fileType_ == fkPersonal ? "ID_PAC = " + patInfo_.id_pac : "";
  if (!converted) {
    AddError(kFormat + suffix, JournalCode::Format, "");
  }
  // With PR_NOV=0 the text "-5" converts to -5 and goes to the else branch, while "1234,567" under
  // limits 5 and 2 gets the detail " N(5.2)".
  if (value >= 0 || negativeAllowed) {
    std::string detail = row.MAX_LEN < 1 ? std::string()
                                         : " N(" + std::to_string(row.MAX_LEN) + "." +
                                               std::to_string(row.MAX_VAL) + ")";
    if (text.empty() || value == 0) {
      detail += kEmptyTag;
    }
    AddError(kFormat + detail + suffix, JournalCode::Format, "");
  } else {
    AddError("Отрицательное значение" + suffix + " PR_NOV=" + patInfo_.pr_nov, JournalCode::Format,
             "");
  }
}

// The steps run from general to specific and each failure ends the check, so the later steps can
// rely on a real date within the registry bounds.
void TFlkZorn200::CheckDate(xml::Node element) {
  const std::string_view text = xml::textView(element);
  if (!dateForm(text)) {
    AddError("Нарушение формата данных D" + personalSuffix(), JournalCode::Format, "");
    return;
  }
  const auto date = platform::parseIsoDate(text);
  // A maxDate_ of 0 means that no upper bound is set.
  if (!date || (maxDate_ != 0 && *date > maxDate_)) {
    AddError("Выход за границы даты реестра" + personalSuffix(), JournalCode::Logic, "");
    return;
  }
  // Dates in personal files are not tied to the reporting period, so the bounds below do not apply
  // to them.
  if (fileType_ == fkPersonal) {
    return;
  }
  const std::string_view name = element.name();
  const auto outOfPeriod = [this] {
    AddError("Выход за границы отчетного периода " + platform::monthYearText(schetPeriod_),
             JournalCode::Logic, "");
  };
  // Only records with PR_NOV=0 must end within the period or later. With schetPeriod_ at 1 March
  // 2024, a DATE_2 of 29 February is refused. Dates from 21 to 31 December 2017 are exempt from
  // this lower bound.
  if (patInfo_.pr_nov == "0" && name == "DATE_2" && *date < schetPeriod_ &&
      !(*date >= dateOf(2017, 12, 21) && *date <= dateOf(2017, 12, 31))) {
    outOfPeriod();
    return;
  }
  const bool caseOrServiceDate =
      name == "DATE_1" || name == "DATE_2" || name == "DATE_IN" || name == "DATE_OUT";
  // For a March period, 31 March is the last day allowed. A DATE_1 before the period is not
  // refused, so a case may begin in an earlier month.
  if (caseOrServiceDate && *date > platform::endOfMonth(schetPeriod_)) {
    outOfPeriod();
    return;
  }
  // CheckServiceDates treats the parent as the service, so it must be called only for dates
  // directly inside a USL.
  if ((name == "DATE_IN" || name == "DATE_OUT") &&
      std::string_view(element.parent().name()) == "USL") {
    CheckServiceDates(element, *date);
  }
}

// Compares one service date with the bounds of the case and with the opposite date of the same
// service. Both comparisons are made, so one date can give two errors. Equal dates are accepted
// throughout.
void TFlkZorn200::CheckServiceDates(xml::Node element, platform::DateTime date) {
  const xml::Node service = element.parent();
  const std::string code = xml::readString(service, "CODE_USL");
  // A found record implies that the pack exists, so the condition below may use nsiPak_ once the
  // entry has been tested. IS_IGNORE_FLK_DATES exempts a service from all the comparisons that
  // follow.
  const nsi::PNsiRecord entry = nsiPak_ == nullptr ? nullptr : nsiPak_->GetNSIRec("V001", code);
  // V001 is checked by date: a code not valid at the account period is not in it.
  if (entry == nullptr || entry->IS_IGNORE_FLK_DATES || !nsiPak_->isCodeInNsi("V001", code)) {
    return;
  }
  // The fallback is used only when the tag is absent; a tag that is present is converted whatever
  // it holds.
  const auto dateOr = [](xml::Node owner, const char* name, platform::DateTime absent) {
    const xml::Node node = owner.child(name);
    return node ? logic::StrToDate(xml::text(node)) : absent;
  };
  const xml::Node enclosing = service.parent();
  const platform::DateTime start = dateOr(enclosing, "DATE_1", dateOf(2001, 1, 1));
  // dateForm admits years up to 2099, so a fallback in 2201 can never be exceeded.
  const platform::DateTime end = dateOr(enclosing, "DATE_2", dateOf(2201, 1, 1));
  if (date < start || date > end) {
    AddError("Выход за границы случая  (см. SLUCH->DATE_1, SLUCH->DATE_2)", JournalCode::Logic, "");
  }
  if (std::string_view(element.name()) == "DATE_IN") {
    const platform::DateTime serviceEnd = dateOr(service, "DATE_OUT", dateOf(2201, 1, 1));
    // A service with DATE_IN on 10 March and DATE_OUT on 8 March fails here, and again in the
    // other branch when its DATE_OUT is checked.
    if (serviceEnd < date) {
      AddError("Пересечение с DATE_OUT=" + platform::formatShortDate(serviceEnd) +
                   " (см. USL->DATE_IN, USL->DATE_OUT)",
               JournalCode::Logic, "");
    }
  } else if (const platform::DateTime serviceStart = dateOr(service, "DATE_IN", dateOf(2001, 1, 1));
             serviceStart > date) {
    AddError("Пересечение с DATE_IN=" + platform::formatShortDate(serviceStart) +
                 " (см. USL->DATE_IN, USL->DATE_OUT)",
             JournalCode::Logic, "");
  }
}

void TFlkZorn200::CheckDiagnosis(xml::Node element) {
  // One capital Latin letter, two digits, an optional dot and up to two more digits: "C50" and
  // "J18.9" match, "j18.9" does not.
  static const platform::Regex kDiagnosisForm(R"(^[A-Z]{1}[0-9]{2}[.]{0,1}[0-9]{0,2}$)");
  const std::string code = xml::text(element);
  if (!validLength(code, 6)) {
    AddError("Нарушение формата данных T(10)", JournalCode::Format, "");
    return;
  }
  const nsi::PNsiRecord entry = nsiPak_ == nullptr ? nullptr : nsiPak_->GetNSIRec("M001", code);
  // A record can exist and yet be outside its validity periods; the two cases are told apart
  // below.
  const bool validAtPeriod = entry != nullptr && nsi::IsDateInPeriods(*entry, schetPeriod_);
  if (!validAtPeriod) {
    AddError("Значение " + code + " не найдено в справочнике M001.", JournalCode::Logic, "");
  }
  // An unknown code has been reported above, and the remaining checks need a record.
  if (entry == nullptr) {
    return;
  }
  const xml::Node parent = element.parent();
  const std::string_view parentName = parent.name();
  const std::string_view grandParent = parent.parent().name();
  // The payment method sits on the completed case in the Z_SL layout but on the case itself in the
  // SLUCH layout. For a diagnosis nested elsewhere it stays 0.
  long long payment = 0;
  if (parentName == "SL" && grandParent == "Z_SL") {
    payment = xml::readInteger(parent.parent(), "IDSP", 0);
  } else if (parentName == "SLUCH" && grandParent == "ZAP") {
    payment = xml::readInteger(parent, "IDSP", 0);
  }
  // Payment methods 33 and 43 spare an expired code the second message about its validity, and its
  // spelling is checked instead. The not-found error above is still reported for it. With any
  // other method an expired code gets both errors.
  if (validAtPeriod || payment == 33 || payment == 43) {
    if (!kDiagnosisForm.search(code)) {
      AddError(inSanctionedCase(element)
                   ? "Диагноз " + code + " указан с ошибками. По случаю имеются санкции."
                   : "Диагноз " + code + " указан с ошибками.",
               JournalCode::Logic, "");
    }
  } else {
    AddError("Указан недействующий код МКБ " + code + ". Способ оплаты " + std::to_string(payment),
             JournalCode::Logic, "");
  }
}

// Only presence and length are checked here; the characters of the number are not examined.
void TFlkZorn200::CheckPolicy(xml::Node element, const logic::ElementRow& row) {
  const std::string text = xml::text(element);
  if (!validLength(text, row.MAX_LEN)) {
    AddError("Нарушение формата данных " + lengthDetail(" T(", row.MAX_LEN, text.empty()),
             JournalCode::Format, "");
  }
}

}  // namespace flk::zorn200
