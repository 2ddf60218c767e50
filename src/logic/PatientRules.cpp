/*
 * Checks the policy, document and person fields of a record against the patient held in patInfo_.
 * Each rule receives one element or block, reads its siblings through the parent, and reports
 * disagreements through AddError or, for the policy number, AddErrorAt. patInfo_ must already hold
 * the matching person, since names, document and representative come from there and not from the
 * element. Region, account period and switched-off checks decide which rules apply. The helpers at
 * the top convert text and find the newborn sign of the enclosing record.
 */
#include <array>
#include <stdexcept>
#include <string>
#include <string_view>

#include "logic/CheckDocFunctions.h"
#include "logic/Dates.h"
#include "logic/Filled.h"
#include "logic/Flk.h"
#include "logic/FlkHelpers.h"
#include "platform/Regex.h"

// Rules on the patient of a record: policy and insurer, identity document, newborn and
// representative, the special-case sign, territory and social codes, and the person rules of the
// personal-data file.
namespace flk::logic {

using base::JournalCode;

namespace {

// Identity documents a person under 14 cannot hold.
constexpr std::array kIdentityDocumentAgeTypes = {1, 4, 5, 6, 7, 8, 14, 16, 17, 26, 29};

// Both ends are included by DocumentAgeRule, and the next window starts the day after this one
// ends, so no account period falls into both.
constexpr platform::DateTime kDocumentAgeFrom = dateOf(2019, 11, 1);
constexpr platform::DateTime kDocumentAgeUntil = dateOf(2020, 3, 31);
constexpr platform::DateTime kDocumentAgeNewbornFrom = dateOf(2020, 4, 1);

// The anchors demand exactly nine digits; the static expression is built once and reused.
bool isNinePolicyDigits(std::string_view text) {
  static const platform::Regex regex(R"(^\d{9}$)");
  return regex.search(text);
}

// Accepts 1 to 20 digits and nothing else, so an empty number fails.
bool isOldPolicyNumber(std::string_view text) {
  static const platform::Regex regex(R"(^\d{1,20}$)");
  return regex.search(text);
}

bool isAgeRestrictedDocument(int type) {
  for (const int restricted : kIdentityDocumentAgeTypes) {
    if (restricted == type) {
      return true;
    }
  }
  return false;
}

// Only invalid_argument is turned into 0; other exceptions go on to the caller. Zero is not among
// the age-restricted types, so unreadable text restricts nothing.
int integerOrZero(const std::string& text) {
  try {
    return StrToInt(text);
  } catch (const std::invalid_argument&) {
    return 0;
  }
}

// The text of the record's newborn sign, from any element below the record.
std::string recordNewbornSign(xml::Node node) {
  // The search starts at the node itself and climbs to ZAP. If no ZAP is found, the sign is empty,
  // which callers comparing with "0" treat as different from it.
  for (; node; node = node.parent()) {
    if (std::string_view(node.name()) == "ZAP") {
      return xml::readString(node.child("PACIENT"), "NOVOR");
    }
  }
  return {};
}

// Replaces the first two %s of the pattern in order; the pattern must contain both, as the
// position found is not checked. With "A %s B %s" and the values 1 and 2 the result is "A 1 B 2".
// Only the pattern is searched, so a %s inside a value is copied unchanged.
std::string formatted(std::string_view pattern, std::string_view first, std::string_view second) {
  std::string result;
  std::size_t from = 0;
  const std::array values = {first, second};
  for (const std::string_view value : values) {
    const std::size_t at = pattern.find("%s", from);
    result.append(pattern.substr(from, at - from)).append(value);
    from = at + 2;
  }
  return result.append(pattern.substr(from));
}

}  // namespace

void TFlk::PolicyInsurerRules(xml::Node block) {
  if (FileType() == RegistryFileKind::fkUnchecked) {
    return;
  }
  const std::string vpolis = xml::readString(block, "VPOLIS");
  const bool smo = !xml::readString(block, "SMO").empty();
  const bool ogrn = !xml::readString(block, "SMO_OGRN").empty();
  const bool name = !xml::readString(block, "SMO_NAM").empty();
  // An absent policy type is also different from "1", so a series without a type is reported.
  if (vpolis != "1" && !xml::readString(block, "SPOLIS").empty()) {
    AddError("Серия полиса указывается только для полисов старого образца", JournalCode::Logic,
             "003F.00.0080");
  }
  // Novgorod keeps the series check above but skips all the insurer checks below.
  if (regionCode_ == Region::Novgorod) {
    return;
  }
  if (!smo && !ogrn && !name) {
    AddError(
        "При отсутствии кода СМО необходимо указывать ее ОГРН и ОКАТО территории или "
        "наименование СМО",
        JournalCode::Logic, "003F.00.0150");
  }
  if (!ogrn && !smo) {
    AddError(
        "При отсутствии кода СМО необходимо указывать ее ОГРН и ОКАТО территории или ее "
        "наименование",
        JournalCode::Logic, "003F.00.0130");
  }
  if (smo && name) {
    AddError("При указании кода СМО ее наименование не указывается", JournalCode::Logic,
             "003F.00.0150");
  }
}

// Starts from the policy type element. Type 3 needs none of these document fields; for other types
// each missing one is reported separately, and the policy number beside the type is checked last.
void TFlk::IdentityDocumentRules(xml::Node element) {
  const std::string vpolis = xml::text(element);
  if (isDisabled(TDisabledCheck::dsDul) || vpolis == "3") {
    return;
  }
  if (patInfo_.docorg.empty()) {
    AddError(
        "Для пациентов с полисом отличным от ЕНП организация выдавшая ДУЛ обязательна к "
        "заполнению(PACIENT->VPOLIS, PERS->DOCORG)",
        JournalCode::Logic, "003F.00.0340");
  }
  if (patInfo_.docdate.empty()) {
    AddError(
        "Для пациентов с полисом отличным от ЕНП дата выдачи ДУЛ обязательна к "
        "заполнению(PACIENT->VPOLIS, PERS->DOCDATE)",
        JournalCode::Logic, "003F.00.0330");
  }
  if (patInfo_.docnum.empty()) {
    AddError(
        "Для пациентов с полисом отличным от ЕНП номер ДУЛ обязателен к заполнению "
        "(PACIENT->VPOLIS, PERS->DOCNUM)",
        JournalCode::Logic, "003F.00.1730");
  }
  // The series has two exceptions the other fields lack: document type 13 and the Ryazan region.
  if (patInfo_.docser.empty() && patInfo_.doctype != "13" && regionCode_ != Region::Ryazan) {
    AddError(
        "Для пациентов с полисом отличным от ЕНП серия ДУЛ обязателен к заполнению "
        "(PACIENT->VPOLIS, PERS->DOCSER)",
        JournalCode::Logic, "003F.00.1740");
  }
  if (patInfo_.doctype == "0") {
    AddError(
        "Для пациентов с полисом отличным от ЕНП тип ДУЛ обязателен к "
        "заполнению(PACIENT->VPOLIS, PERS->DOCTYPE)",
        JournalCode::Logic, "003F.00.1720");
  }
  // The node is kept so that a badly shaped number is reported at NPOLIS, while a missing one can
  // only be reported at the current element.
  const xml::Node npolis = filledChild(element.parent(), "NPOLIS");
  const std::string number = xml::text(npolis);
  if (npolis) {
    if (vpolis == "2" && !isNinePolicyDigits(number)) {
      AddErrorAt(npolis, "Номер полиса не соответствует типу ВС", JournalCode::Logic,
                 "004F.00.0240");
    }
    if (vpolis == "1" && !isOldPolicyNumber(number)) {
      AddErrorAt(npolis, "Номер полиса не соответствует полису старого образца", JournalCode::Logic,
                 "004F.00.0230");
    }
  } else if (!vpolis.empty()) {
    // Reached only with a policy type but no number. Types 1 and 2 reuse the codes of their shape
    // checks; other types get an empty code.
    const std::string codest = vpolis == "1" ? "004F.00.0230" : vpolis == "2" ? "004F.00.0240" : "";
    AddError("Не заполнен номер полиса (NPOLIS)", JournalCode::Format, codest);
  }
}

void TFlk::PolicyMaskRule(xml::Node element) {
  // The number shape is limited to policy type 1 here; an absent or unreadable type reads as 0 and
  // passes.
  if (xml::readInteger(element.parent(), "VPOLIS", 0) == 1 &&
      !isOldPolicyNumber(xml::text(element))) {
    AddError("Значение поля должно соответствовать маске ХХХХХХХХХХХХХХХХХХХ9 при VPOLIS = 1",
             JournalCode::Format, "004F.00.0230");
  }
}

void TFlk::InsurerRegistrationRule(xml::Node element) {
  const std::string smo = xml::readString(element.parent(), "SMO");
  const std::string text = xml::text(element);
  // The reference book is asked for the pair as one key, insurer code, comma, registration number,
  // so both must match in the same entry. Without an insurer code there is no pair to check.
  if (!smo.empty() && !CodeInNsi("T044", smo + "," + text)) {
    AddError(formatted("ОГРН \"%s\" не соответствует СМО \"%s\"", text, smo), JournalCode::Logic,
             "001F.00.0090");
  }
}

void TFlk::TerritoryRule(xml::Node element) {
  // The served region is exempt and is not looked up at all.
  if (regionCode_ != kServedRegion && !CodeInNsi("T065", xml::text(element))) {
    AddError("ОКАТО не найден в справочнике F010", JournalCode::Format, "001F.00.0070");
  }
}

void TFlk::SocialCategoryRule(xml::Node element) {
  const std::string text = xml::text(element);
  // These three codes are the whole accepted set; an empty value is refused too.
  if (text != "000" && text != "035" && text != "065") {
    AddError("Некорректное значение SOC", JournalCode::Format, "002F.00.0145");
  }
}

void TFlk::SpecialCaseAbsentRule(xml::Node element) {
  // Counterpart of SpecialCaseRequiredRule: with sign "0", a patronymic forbids the special-case
  // element and a missing patronymic demands it.
  if (recordNewbornSign(element) == "0" && !patInfo_.ot.empty()) {
    AddError(
        "элемент должен отсутствовать при выполнении условия \"NOVOR=0 и PERS.OT "
        "присутствует\"",
        JournalCode::Logic, "003F.00.0480");
  }
}

void TFlk::NewbornRules(xml::Node element) {
  // Everything except the exact text "0" takes the newborn branch, where the patient must have no
  // surname or first name of their own and the representative must have a birth date.
  if (xml::text(element) != "0") {
    if (!patInfo_.fam.empty()) {
      AddError("Фамилия должна отсутствовать при выполнении условия (NOVOR<>0 или DOST=2)",
               JournalCode::Logic, "003F.00.1540");
    }
    if (!patInfo_.im.empty()) {
      AddError("Имя должно отсутствовать при выполнении условия (NOVOR<>0 или DOST=3)",
               JournalCode::Logic, "003F.00.1580");
    }
    // Zero stands for a date that was not given.
    if (patInfo_.dr_p == 0) {
      AddError("Не указана дата рождения представителя для новорожденного пациента (NOVOR<>0)",
               JournalCode::Logic, "003F.00.1690");
    }
  } else if (patInfo_.IsHavePred && regionCode_ != kServedRegion) {
    // Only a sign of "0" gets here, and the served region may still name a representative.
    AddError("Представитель должен отсутствовать при выполнении условия (NOVOR=0)",
             JournalCode::Logic, "003F.00.1700");
  }
}

void TFlk::SpecialCaseRequiredRule(xml::Node block) {
  if (hasFilled(block, "OS_SLUCH")) {
    return;
  }
  const std::string novor = recordNewbornSign(block);
  // Three separate grounds: a sign ending in 2, a patient with sign "0" and no patronymic, or any
  // other sign with a representative who has no patronymic. A sign such as 1507242 is enough by
  // its last digit, even if the representative's patronymic is known. An empty sign falls under
  // the third ground.
  const bool required = novor.ends_with('2') || (novor == "0" && patInfo_.ot.empty()) ||
                        (novor != "0" && patInfo_.ot_p.empty());
  if (required) {
    AddError(
        "OS_SLUCH должен быть указан при выполнении условия \"(NOVOR<>0 и последний символ 2) "
        "или (PERS.OT отсутсвует)\"",
        JournalCode::Logic, "003F.00.0460");
  }
}

void TFlk::DocumentAgeRule(xml::Node element) {
  // Age on the date held in the element, not today; someone who is exactly 14 is already past this
  // rule.
  const int age = AgeInYears(patInfo_.DR, StrToDate(xml::text(element)));
  if (age >= 14) {
    return;
  }
  // The period is tested before the type is converted, so StrToInt runs only for accounts inside
  // this window.
  if (schetPeriod_ >= kDocumentAgeFrom && schetPeriod_ <= kDocumentAgeUntil &&
      isAgeRestrictedDocument(StrToInt(patInfo_.doctype))) {
    AddError("Несоответствие типа УДЛ возрасту пациента (003K.00.1020)", JournalCode::Logic,
             "003K.00.1020");
  }
  // The later window has no end date and adds a condition: the newborn sign must be "0", so
  // records of newborns are left out. A type that is not a number becomes 0 here and matches no
  // restricted document.
  if (schetPeriod_ >= kDocumentAgeNewbornFrom &&
      isAgeRestrictedDocument(integerOrZero(patInfo_.doctype)) &&
      recordNewbornSign(element) == "0") {
    AddError("Несоответствие типа УДЛ возрасту пациента (003K.00.1021)", JournalCode::Logic,
             "003K.00.1021");
  }
}

void TFlk::PersonRules(xml::Node element) {
  // Covers the conversions of both checks, so a value that makes one throw becomes a single format
  // error and the exception does not reach the caller.
  try {
    const std::string_view name = element.name();
    if (name == "DR_P" && AgeInYears(patInfo_.DR, StrToDate(xml::text(element))) < 14) {
      AddError(
          "Дата рождения представителя пациента должна быть больше даты рождения пациента "
          "минимум на 14 лет(PERS->DR_P, PERS->DR)",
          JournalCode::Logic, "");
    }
    // The message quotes the patient identifier beside the number, so that the person can be found
    // in the file.
    if (name == "SNILS" && !CheckSnils(xml::text(element))) {
      AddError(formatted("Ошибочная контрольная сумма СНИЛС: \"%s\". ID_PAC = %s",
                         xml::text(element), patInfo_.id_pac),
               JournalCode::Logic, "");
    }
  } catch (const std::exception&) {
    AddError("Ошибка в формате данных", JournalCode::Format, "");
  }
}

}  // namespace flk::logic
