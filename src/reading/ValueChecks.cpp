/*
 * Checks one element's value against its format row: runTypeCheck picks a method by the row's
 * type, and that method reports findings or throws ValueConversionError when a value it must
 * convert cannot be converted. Some checks also leave state behind for later elements, so document
 * order matters. VPOLIS decides how a following NPOLIS is tested, and the date taken from DSCHET
 * becomes the upper limit for dates that come after it. SUMMAV and EMAIL are likewise kept as they
 * pass through. The methods that name a person or compare related fields read them from the parent
 * of the session's current node, which must therefore be the element being checked.
 */
#include <stdexcept>
#include <string>

#include "logic/CheckDocFunctions.h"
#include "platform/Currency.h"
#include "platform/DateTime.h"
#include "reading/FormatReading.h"
#include "reading/ReadingText.h"
#include "reading/ReferenceKeys.h"
#include "reading/ValueFormats.h"

namespace flk::reading {
namespace {

int currentYear() {
  return platform::decodeDate(platform::today()).year;
}

// Elements that an archive of a territorial fund (a "T" in its name) may leave empty.
bool mayBeEmptyInTArchive(const std::string& name) {
  return name == "CODE_MO" || name == "SMO" || name == "PLAT";
}

// CODE_USL of a service whose case (the service's grandparent) is high-tech care.
bool highTechService(const std::string& name, xml::Node node) {
  return name == "CODE_USL" && xml::nodeByName(node.parent().parent(), "VID_HMP");
}

}  // namespace

void FormatReading::runTypeCheck(const std::string& name, const std::string& value,
                                 const FormatRow& row) {
  switch (row.TYPE) {
    // A block has no value of its own to test here.
    case ValueType::Block:
      return;
    case ValueType::Text:
      return chekValueString(name, value, row);
    case ValueType::TextCode:
      return chekValueStringWithSpravname(name, value, row);
    case ValueType::Integer:
      return chekValueInt(name, value, row);
    case ValueType::IntegerCode:
      return chekValueIntWithSpravname(name, value, row);
    case ValueType::Decimal:
      return chekValueFloat(name, value, row);
    case ValueType::Date:
      // Dates and newborn codes take nothing from the format row, since their lengths are fixed by
      // the tests themselves.
      return chekValueDate(name, value);
    case ValueType::Newborn:
      return chekValueNovor(name, value);
    case ValueType::Document:
      return chekValueDocs(name, value, row);
    case ValueType::FirstName:
      // The two flags are IsOtch and IsName. A patronymic may be empty, and a surname may be a
      // single letter; a first name is allowed neither.
      return chekNameValue(name, value, row.MAXLEN, false, false);
    case ValueType::Patronymic:
      return chekNameValue(name, value, row.MAXLEN, true, false);
    case ValueType::Surname:
      return chekNameValue(name, value, row.MAXLEN, false, true);
  }
}

void FormatReading::chekValueString(const std::string& name, const std::string& value,
                                    const FormatRow& row) {
  if (name == "EMAIL") {
    // Stored before the length test, so the session holds the address even when it is then
    // reported as wrongly formatted.
    session_.state().email = value;
  }
  const bool emptyAllowed = mayBeEmptyInTArchive(name) && archiveHasT();
  if (checkTextFormat(value, row.MAXLEN, emptyAllowed)) {
    return;
  }
  std::string suffix;
  // The patient is named only in a personal file with a current person; otherwise there is no row
  // from which to take TITLE.
  if (personalFile() && currentPerson_) {
    suffix = " Пациент:" + session_.state().tblL.get(*currentPerson_, "TITLE");
  }
  report(std::string(kWrongFormat) + name + suffix, JournalCode::Format);
}

// The order of tests decides which single finding is reported: missing reference book, then
// missing value, then length, then unknown code. A missing book is thus reported even for an empty
// value.
void FormatReading::chekValueStringWithSpravname(const std::string& name, const std::string& value,
                                                 const FormatRow& row) {
  const nsi::MemTable* table = references_.NSInm(row.SPRAV);
  if (table == nullptr) {
    report("Не найден справочник " + bookCode(row.SPRAV), JournalCode::Logic);
    return;
  }
  const bool tArchiveCode = mayBeEmptyInTArchive(name) && archiveHasT();
  const bool highTech = highTechService(name, session_.CurrentNode());
  if (value.empty() && !tArchiveCode && !highTech) {
    report(std::string(kNoData), JournalCode::Logic);
    return;
  }
  // In a high-tech case CODE_USL is accepted whatever it holds, before its length or its presence
  // in the book is looked at.
  if (highTech) {
    return;
  }
  if (!checkTextFormat(value, row.MAXLEN, tArchiveCode)) {
    report(std::string(kWrongFormat) + name, JournalCode::Format);
    return;
  }
  // In a T archive these codes still had to meet the length limit above, but even a filled one is
  // not looked up in the book.
  if (tArchiveCode) {
    return;
  }
  if (!findTextInTable(value, table, row.SPRAVKEY)) {
    report("Не найден код: " + value + " в справочнике " + bookCode(row.SPRAV), JournalCode::Logic);
  }
}

void FormatReading::chekValueInt(const std::string& name, const std::string& value,
                                 const FormatRow& row) {
  if (value.empty()) {
    report(std::string(kNoData), JournalCode::Format);
    return;
  }
  // The raw text is measured here, leading zeros included: with MAXLEN 3, 0007 fails although its
  // number has one digit. The digit test also keeps signs and blanks away from the conversion
  // below.
  if (value.size() > static_cast<std::size_t>(row.MAXLEN) || !logic::IsDigitsOnly(value)) {
    report("Ошибочный формат элементa: " + name + "=" + value, JournalCode::Format);
    return;
  }
  const auto number = digitsValue(value);
  // A digit string too large for the integer type gives no number and is reported like one above
  // MAXVAL. A MAXVAL of 0 or less sets no upper limit.
  if (!number || !checkNumFormat(*number, row.MAXLEN, row.MAXVAL)) {
    report(std::string(kWrongFormat) + name, JournalCode::Format);
  }
}

void FormatReading::chekValueIntWithSpravname(const std::string& name, const std::string& value,
                                              const FormatRow& row) {
  const nsi::MemTable* table = references_.NSInm(row.SPRAV);
  if (table == nullptr) {
    report("Не найден справочник " + bookCode(row.SPRAV), JournalCode::Logic);
    return;
  }
  if (value.empty()) {
    report(std::string(kNoData), JournalCode::Logic);
    return;
  }
  const auto number = integerText(value);
  // VPOLIS is kept before the range and book tests, because chekValueDocs needs it for NPOLIS even
  // if the code itself is then reported. An unreadable VPOLIS ends the check quietly, while other
  // elements throw below.
  if (name == "VPOLIS") {
    if (!number) {
      return;
    }
    VPOLIS = static_cast<int>(*number);
  }
  if (!number) {
    throw ValueConversionError(name);
  }
  if (!checkNumFormat(*number, row.MAXLEN, row.MAXVAL)) {
    report(std::string(kWrongFormat) + name, JournalCode::Format);
    return;
  }
  // The lookup uses the text as written, not the number: 03 is searched as 03, even though the
  // range test saw 3.
  if (!findTextInTable(value, table, row.SPRAVKEY)) {
    report("Не найден код " + value + " в справочнике " + bookCode(row.SPRAV), JournalCode::Logic);
  }
}

void FormatReading::chekValueFloat(const std::string& name, const std::string& value,
                                   const FormatRow& row) {
  // For decimals MAXLEN limits the digits before the point and MAXVAL the characters after it.
  // With 5 and 2, 12345.67 passes and 1.234 fails.
  if (!checkFloatFormat(value, row.MAXLEN, row.MAXVAL)) {
    report(std::string(kWrongFormat) + name, JournalCode::Format);
    return;
  }
  if (name == "SUMMAV") {
    const auto amount = registryAmount(value);
    // The format test is looser than the amount reading: a lone "." passes the first, but has no
    // digit and so ends in the exception.
    if (!amount) {
      throw ValueConversionError(name);
    }
    account_.totalSumma = *amount;
  }
}

void FormatReading::chekValueDate(const std::string& name, const std::string& value) {
  // maxDate stays 0 until a DSCHET has been accepted, so dates read earlier get only the format
  // test. Once it is set, a value that is no date throws instead of being reported as a wrong
  // format.
  if (account_.maxDate != 0) {
    const auto date = registryDate(value);
    if (!date) {
      throw ValueConversionError(name);
    }
    // Dates later than DSCHET are tolerated when the registry period is December.
    if (*date > account_.maxDate && platform::decodeDate(account_.reestrPeriod).month != 12) {
      report("Ошибочный формат элементa. " + name + "=" + platform::formatShortDate(*date) +
                 " > DSCHET=" + platform::formatShortDate(account_.maxDate),
             JournalCode::Logic);
      return;
    }
  }
  if (!checkDateFormat(value, currentYear())) {
    report(std::string(kWrongFormat) + name, JournalCode::Format);
    return;
  }
  if (name == "DSCHET") {
    const auto date = registryDate(value);
    if (!date) {
      throw ValueConversionError(name);
    }
    // The limit is set before the comparison with the present moment, so a DSCHET in the future is
    // reported and still bounds the dates that follow.
    account_.maxDate = *date;
    if (*date > platform::now()) {
      report(std::string(kWrongFormat) + name, JournalCode::Format);
    }
  }
}

void FormatReading::chekValueNovor(const std::string& name, const std::string& value) {
  // The newborn sign: sex, birth date as DDMMYY and the child's number, nine characters at most.
  constexpr int kNovorLength = 9;
  // The length and the code's parts are two separate findings: a value that breaks both (an
  // empty one, or a long unreadable one) is reported twice.
  if (!checkTextFormat(value, kNovorLength)) {
    report(std::string(kWrongFormat) + name, JournalCode::Format);
  }
  if (!checkNovorFormat(value, currentYear())) {
    report(std::string(kWrongFormat) + name, JournalCode::Format);
  }
}

// Presence and length are settled first, so the checksum and mask tests see only filled values
// within MAXLEN. Element names without a branch below get no further test.
void FormatReading::chekValueDocs(const std::string& name, const std::string& value,
                                  const FormatRow& row) {
  if (value.empty()) {
    report(std::string(kNoData), JournalCode::Format);
    return;
  }
  if (!checkTextFormat(value, row.MAXLEN)) {
    report(std::string(kWrongFormat) + name, JournalCode::Format);
    return;
  }
  const xml::Node parent = session_.CurrentNode().parent();
  std::string suffix;
  // The identifiers go into the message so that the finding can be traced to its record; either
  // may be absent.
  if (const xml::Node id = xml::nodeByName(parent, "ID_PAC")) {
    suffix += " ID_PAC=" + xml::text(id);
  }
  if (const xml::Node id = xml::nodeByName(parent, "ID_MED_R")) {
    suffix += " ID_MED_R=" + xml::text(id);
  }
  const std::string wrong = "Ошибочный формат " + name + ": " + value + suffix;
  if (name == "INN") {
    if (!logic::CheckInn(value)) {
      report(wrong, JournalCode::Logic);
    }
  } else if (name == "SNILS") {
    if (!logic::CheckSnils(value)) {
      report(wrong, JournalCode::Logic);
    }
  } else if (name == "DOCSER" || name == "DOCNUM") {
    if (!documentMatchesMask(name, value)) {
      report(wrong, JournalCode::Logic);
    }
  } else if (name == "NPOLIS") {
    // The number is verified only when the last stored VPOLIS is 3; with other policy types the
    // length test above is all that applies.
    if (VPOLIS == 3 && !logic::CheckEnp(value)) {
      report("Ошибочный номер полиса: " + value + suffix, JournalCode::Logic);
    }
  }
}

// A missing reference table fails the value, but a document type without a row, or a row without a
// mask, passes it: there is then no rule to break.
bool FormatReading::documentMatchesMask(const std::string& name, const std::string& value) {
  const nsi::MemTable* f011 = references_.NSInm("tblF011");
  if (f011 == nullptr) {
    return false;
  }
  const std::string docType = xml::readString(session_.CurrentNode().parent(), "DOCTYPE");
  const auto row = f011->findRow(referenceKeyField(*f011, "ID"), docType);
  if (!row) {
    return true;
  }
  const std::string mask = f011->text(*row, name == "DOCSER" ? "RDOCSER" : "RDOCNUM");
  if (mask.empty()) {
    return true;
  }
  // Compiled masks are cached by their text, so document types sharing a mask share one
  // expression. A mask that fails to compile is not cached and is tried again next time.
  auto compiled = documentMasks_.find(mask);
  if (compiled == documentMasks_.end()) {
    try {
      compiled = documentMasks_.emplace(mask, platform::Regex(mask)).first;
    } catch (const std::invalid_argument&) {
      return false;  // a mask the reference gives wrongly fails the value, as a mismatch does
    }
  }
  return compiled->second.search(value);
}

void FormatReading::chekNameValue(const std::string& name, const std::string& value, int maxLen,
                                  bool IsOtch, bool IsName) {
  if (checkNameFormat(value, maxLen, IsOtch, IsName)) {
    return;
  }
  const xml::Node parent = session_.CurrentNode().parent();
  // Trimming matters when all three parts are missing: the two joining blanks would otherwise
  // count as a name and open empty brackets in the message.
  const std::string fio =
      trimmed(xml::readString(parent, "FAM") + " " + xml::readString(parent, "IM") + " " +
              xml::readString(parent, "OT"));
  std::string id = xml::readString(parent, "ID_PAC");
  // ID_MED_R is the fallback only when the ID_PAC element is absent; an ID_PAC that is present but
  // empty leaves the identifier empty.
  if (!xml::nodeByName(parent, "ID_PAC")) {
    id = xml::readString(parent, "ID_MED_R");
  }
  std::string details;
  if (!fio.empty() || !id.empty()) {
    details = " (";
    if (!fio.empty()) {
      details += " ФИО: " + fio;
    }
    if (!id.empty()) {
      details += " ID: " + id;
    }
    details += " ) ";
  }
  report(std::string(kWrongFormat) + name + ": " + value + details, JournalCode::Format);
}

// Tells whether the text occurs in the key column. A missing or empty table is reported here and
// also gives false, so callers that report an unknown code on false add a second finding.
bool FormatReading::findTextInTable(const std::string& findtxt, const nsi::MemTable* table,
                                    std::string_view field) {
  if (table == nullptr || table->rowCount() == 0) {
    std::string name = table == nullptr ? std::string() : table->name();
    // Drops the table prefix for the message, turning tblF011 into F011.
    if (const auto tbl = name.find("tbl"); tbl != std::string::npos) {
      name.erase(tbl, 3);
    }
    report("Не инициирован справочник " + name, JournalCode::Logic);
    return false;
  }
  const std::string_view key = referenceKeyField(*table, field);
  const auto row = table->findRow(key, findtxt);
  if (!row) {
    return false;
  }
  // A department must belong to the current organisation. The mismatch gets its own report and the
  // method still returns true, since the code was found and must not be reported as unknown too.
  if (key == "ID_PODR" && table->text(*row, "MCOD") != session_.state().codeMo) {
    report("LPU_POD не соответствует коду МО. LPU_POD=" + findtxt +
               " CODE_MO=" + session_.state().codeMo,
           JournalCode::Logic);
  }
  return true;
}

}  // namespace flk::reading
