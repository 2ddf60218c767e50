/*
 * Checks which drug scheme code a treatment may carry and whether the injection data under it are
 * complete and plausible. DrugSchemeRules weighs the code against the patient's age, the diagnosis
 * and USL_TIP, with one set of rules before 2021 and another after. SupplementaryNumberRule and
 * InjectionDetailsRule depend on whether the code lies in the numbered range, and
 * InjectedAmountsRule compares amounts and dates inside one injection. All rely on the fixed
 * nesting of LEK_PR below SL, and on the patient, period and region already stored in TFlk.
 */
#include <array>
#include <string>

#include "logic/Dates.h"
#include "logic/Filled.h"
#include "logic/Flk.h"
#include "logic/FlkHelpers.h"
#include "logic/OncoHelpers.h"
#include "platform/TextEncoding.h"

// Drug schemes of oncology treatment (LEK_PR/CODE_SH) and their injections (INJ).
namespace flk::logic {

using base::JournalCode;

namespace {

// Compared with the account period, not with the date of treatment.
constexpr platform::DateTime kSchemesOf2021 = dateOf(2021, 1, 1);
// REGNUM_DOP belongs to the drug block from this period on; before it the element is not part of
// the format, so it cannot be asked for.
constexpr platform::DateTime kSupplementaryNumberFrom = dateOf(2025, 1, 1);

// Schemes from "sh0001" up to, not including, "sh9003" name a drug by its supplementary number.
bool isNumberedScheme(std::string_view scheme) {
  // Text comparison: "sh9002" is in, "sh9003" is out, and codes starting with "gem" or "mt" sort
  // before "sh0001" and are out too.
  return scheme >= "sh0001" && scheme < "sh9003";
}

// Ignores letter case but needs the whole text to match, so "НЕТ" counts and "нет схемы" does not.
bool isNone(std::string_view scheme) {
  return platform::toLowerText(scheme) == "нет";
}

std::string noneForbidden(const std::string& ds1, int age, int type) {
  return "Значение \"нет\" в лекарственной схеме недопустимо для диагноза " + ds1 +
         ". Возраст пациента " + std::to_string(age) + ", USL_TIP=" + std::to_string(type);
}

std::string mustBeNone(const std::string& scheme, const std::string& ds1, int age) {
  return "Значение \"" + scheme +
         "\" (должно быть \"нет\") в лекарственной схеме недопустимо для "
         "диагноза " +
         ds1 + ". Возраст пациента " + std::to_string(age);
}

std::string wrongType(const std::string& scheme, int type) {
  return "Значение кода схемы лекарственной терапии \"" + scheme +
         "\" не соответствует типу лечения " + std::to_string(type);
}

constexpr std::string_view kWrongTypeTail = " (LEK_PR->CODE_SH, ONK_USL->USL_TIP)";

// The injection elements a numbered scheme needs, with their check identifiers.
struct InjectionField {
  std::string_view element;
  std::string_view codest;
};

// Table order is the order of the errors. These are amounts, for which zero counts as missing;
// RED_INJ is tested for presence alone and therefore stays outside the table.
constexpr std::array<InjectionField, 5> kInjectionFields = {{
    {"KV_INJ", "003F.00.2683"},
    {"KIZ_INJ", "003F.00.2684"},
    {"S_INJ", "003F.00.2685"},
    {"SV_INJ", "003F.00.2686"},
    {"SIZ_INJ", "003F.00.2687"},
}};

double amountOf(xml::Node block, std::string_view name) {
  return ToFloat(xml::readString(block, name));
}

}  // namespace

// USL_TIP is read two levels up and the diagnosis four levels up, at SL. After the book lookup the
// paths split by period, and inside each by whether the scheme is "нет".
void TFlk::DrugSchemeRules(xml::Node codeSh) {
  const std::string scheme = xml::text(codeSh);
  const bool none = isNone(scheme);
  const int type = onco::integerOf(codeSh.parent().parent(), "USL_TIP");
  const xml::Node sl = onco::ancestor(codeSh, 4);
  const std::string ds1 = xml::readString(sl, "DS1");
  const int age = AgeInYears(patInfo_.DR, stayStartOrNow(sl));
  const bool lymphoma = onco::isLymphoma(ds1);
  // "нет" is a permitted word, not a code, so it is not looked up. An unknown code is reported and
  // still goes through the rules below.
  if (!none && !CodeInNsi("V024", scheme)) {
    AddError("Код " + scheme + " не найден в актуальном справочнике V024", JournalCode::Logic, "");
  }
  const bool schemeOrMt = scheme.starts_with("sh") || scheme.starts_with("mt");
  if (schetPeriod_ < kSchemesOf2021) {
    if (none) {
      // Before 2021 "нет" is refused for adults without lymphoma when the type is at most 4: age
      // 45, type 2 is reported, type 5 passes.
      if (age >= 18 && !lymphoma && type <= 4) {
        AddError(noneForbidden(ds1, age, type), JournalCode::Logic, "002F.00.0431");
      }
      return;
    }
    // Before 2021 either condition alone, age under 18 or lymphoma, demands "нет".
    if (age < 18 || lymphoma) {
      AddError(mustBeNone(scheme, ds1, age), JournalCode::Logic, "");
    }
    if ((type == 2 && !scheme.starts_with("sh")) || (type == 4 && !schemeOrMt)) {
      AddError(wrongType(scheme, type) + std::string(kWrongTypeTail), JournalCode::Logic, "");
    }
    return;
  }
  // For periods from 2021 Ryazan keeps just the V024 lookup above.
  if (regionCode_ == Region::Ryazan) {
    return;
  }
  if (none) {
    // Stricter than before 2021: adults without lymphoma may not have "нет" with any type, and
    // adults with lymphoma may not have it up to type 4.
    if (age >= 18 && (!lymphoma || type <= 4)) {
      AddError(noneForbidden(ds1, age, type), JournalCode::Logic, "");
    }
    return;
  }
  // Now both conditions must hold together, so a child without lymphoma may have a named scheme.
  if (age < 18 && lymphoma) {
    AddError(mustBeNone(scheme, ds1, age), JournalCode::Logic, "");
  }
  // Adults with lymphoma need a "gem" scheme for type 2, but type 4 below still accepts just "sh"
  // and "mt".
  if (age >= 18 && lymphoma && type == 2 && !scheme.starts_with("gem")) {
    AddError(wrongType(scheme, type), JournalCode::Logic, "");
  }
  if (type == 4 && !schemeOrMt) {
    AddError(wrongType(scheme, type) + std::string(kWrongTypeTail), JournalCode::Logic, "");
  }
}

void TFlk::SupplementaryNumberRule(xml::Node codeSh) {
  const std::string scheme = xml::text(codeSh);
  const bool hasNumber = hasFilled(codeSh.parent(), "REGNUM_DOP");
  // The period limits the demand for the number, not the ban below: a number beside a scheme
  // outside the range is reported in any period.
  if (isNumberedScheme(scheme) && !hasNumber && schetPeriod_ >= kSupplementaryNumberFrom) {
    AddError("Отсутсвует поле REGNUM_DOP, обязательное для CODE_SH=\"" + scheme + "\"",
             JournalCode::Logic, "003F.00.2665");
  }
  if (!isNumberedScheme(scheme) && hasNumber) {
    AddError("Поле REGNUM_DOP должно отсутвовать при CODE_SH=\"" + scheme + "\"",
             JournalCode::Logic, "003F.00.2666");
  }
}

// Without an INJ block there is nothing to complete, so the rule ends silently.
void TFlk::InjectionDetailsRule(xml::Node codeSh) {
  const std::string scheme = xml::text(codeSh);
  const xml::Node injection = codeSh.parent().child("INJ");
  if (!isNumberedScheme(scheme) || !injection) {
    return;
  }
  const std::string head = "Отсутсвует обязательное для схемы \"" + scheme + "\" поле ";
  for (const InjectionField& field : kInjectionFields) {
    // "0.00" is filled yet amounts to zero, so it is reported like an absent element.
    if (!hasFilled(injection, field.element) || amountOf(injection, field.element) == 0) {
      AddError(head + std::string(field.element), JournalCode::Logic, std::string(field.codest));
    }
  }
  if (!hasFilled(injection, "RED_INJ")) {
    AddError(head + "RED_INJ", JournalCode::Logic, "003F.00.2688");
  }
}

// Injected quantity and cost may equal what was spent but not exceed it: 2 of 2 passes, 3 of 2 is
// reported. These errors are placed at the INJ block, since they concern two of its fields.
void TFlk::InjectedAmountsRule(xml::Node dateInj) {
  const xml::Node injection = dateInj.parent();
  if (amountOf(injection, "KV_INJ") > amountOf(injection, "KIZ_INJ")) {
    AddErrorAt(injection,
               "Количество введенного препарата не может превышать количество израсходованного "
               "препарата",
               JournalCode::Logic, "001F.08.1060");
  }
  if (amountOf(injection, "SV_INJ") > amountOf(injection, "SIZ_INJ")) {
    AddErrorAt(injection,
               "Стоимость введенного препарата не может превышать стоимость израсходованного "
               "препарата",
               JournalCode::Logic, "003F.09.0210");
  }
  // INJ is a sibling of CODE_SH, so SL is four levels above it as well; counting from the date
  // element would stop one level short.
  const xml::Node sl = onco::ancestor(injection, 4);
  const platform::DateTime date = StrToDate(xml::text(dateInj));
  // Both ends of the stay are allowed days, and each end has its own check identifier.
  if (date < StrToDate(xml::readString(sl, "DATE_1"))) {
    AddError("Дата введения препарата должна попадать в сроки лечкения", JournalCode::Logic,
             "006F.00.0611");
  }
  if (date > StrToDate(xml::readString(sl, "DATE_2"))) {
    AddError("Дата введения препарата должна попадать в сроки лечкения", JournalCode::Logic,
             "006F.00.0621");
  }
}

}  // namespace flk::logic
