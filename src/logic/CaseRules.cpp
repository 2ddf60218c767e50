/*
 * Each rule receives the element it judges, reaches the related values through the parent, and
 * reports breaches through AddError. The rules do not call one another; those about birth date and
 * age share patInfo_.DR, which must belong to the current patient. Result and outcome are checked
 * from both sides, by one method entered from the result and one entered from the outcome, each
 * with its own table and codes. Dates of neighbouring elements are optional, and a comparison is
 * skipped when one is missing.
 */
#include <algorithm>
#include <array>
#include <initializer_list>
#include <string>
#include <string_view>

#include "logic/CaseDates.h"
#include "logic/Filled.h"
#include "logic/Flk.h"
#include "logic/FlkHelpers.h"
#include "platform/Regex.h"

// Rules of one completed case and its cases: result against outcome and conditions, form of
// care, high-tech coupons, bed days, the child sign, kinds of care and transfers.
namespace flk::logic {

using base::JournalCode;
namespace {

// Both ends belong to the range; a range whose start lies above its end matches nothing.
struct RangeRow {
  int from;
  int to;
};

bool inAny(int value, std::initializer_list<RangeRow> ranges) {
  for (const RangeRow& range : ranges) {
    if (value >= range.from && value <= range.to) {
      return true;
    }
  }
  return false;
}

std::string quoted(int value) {
  return "\"" + std::to_string(value) + "\"";
}

int childInt(xml::Node node, std::string_view name) {
  return static_cast<int>(xml::readInteger(node, name));
}

// Result and outcome rows: reported when the result is in the listed ranges and the outcome
// breaks the condition.
struct ResultOutcomeRow {
  RangeRow results;
  // A second range for results that are not contiguous, such as 407 to 414 plus 417; kNoRange
  // where one range is enough.
  RangeRow alsoResults;
  // Returns true for a breach, not for an allowed outcome.
  bool (*outcomeWrong)(int);
  std::string_view codest;
};

// Empty by construction: no value is both at least 0 and at most -1, so even a result of 0 does
// not match.
constexpr RangeRow kNoRange{0, -1};

bool isNot104(int ishod) {
  return ishod != 104;
}
bool isNot204(int ishod) {
  return ishod != 204;
}
bool isNot305(int ishod) {
  return ishod != 305;
}
bool isNot403(int ishod) {
  return ishod != 403;
}
bool isNot402(int ishod) {
  return ishod != 402;
}
// Unlike the isNot functions, which demand one particular outcome, this one and is201 forbid a
// single outcome and let the others pass.
bool is101(int ishod) {
  return ishod == 101;
}
bool is201(int ishod) {
  return ishod == 201;
}

// Shared by both result and outcome rules, so that they are switched off together.
bool resultRulesSkipped(const TFlk& flk) {
  return flk.isDisabled(TDisabledCheck::dsRsltIshod) || flk.hasFlag(TReesterFlag::rfDispSchet);
}

}  // namespace

// The three checks are independent. In an oncology registry, result 313 with outcome 306 fails the
// first check and also the 313 row of the table, giving two messages.
void TFlk::ResultOutcomeRule(xml::Node element) {
  if (resultRulesSkipped(*this)) {
    return;
  }
  const xml::Node zsl = element.parent();
  const int rslt = static_cast<int>(xml::textAsInteger(element));
  const int ishod = childInt(zsl, "ISHOD");
  const int conditions = childInt(zsl, "USL_OK");
  if ((hasFlag(TReesterFlag::rfOnk) || hasFlag(TReesterFlag::rfReesterSchet)) && ishod == 306 &&
      rslt != 301 && rslt != 305 && rslt != 308 && rslt != 314 && rslt != 315) {
    AddError("При исходе заболевания \"306\" результат обращения " + quoted(rslt) +
                 " недопустим. Допустимые коды \"305, 308, 314, 315, 301\" (006F.00.1110)",
             JournalCode::Logic, "006F.00.1110");
  }
  static constexpr std::array<ResultOutcomeRow, 4> kOutcomes = {{
      {{105, 106}, kNoRange, isNot104, "003K.00.0330"},
      {{205, 206}, kNoRange, isNot204, "003K.00.0340"},
      {{313, 313}, kNoRange, isNot305, "003K.00.0350"},
      {{405, 406}, kNoRange, isNot403, "003K.00.0360"},
  }};
  // Result 105 with outcome 101 lies in the first row and is not 104, so 003K.00.0330 is reported;
  // with outcome 104 the row is satisfied.
  for (const ResultOutcomeRow& row : kOutcomes) {
    if (inAny(rslt, {row.results, row.alsoResults}) && row.outcomeWrong(ishod)) {
      const std::string codest(row.codest);
      AddError("При результате " + quoted(rslt) + " исход заболевания " + quoted(ishod) +
                   " недопустим (" + codest + ")",
               JournalCode::Logic, codest);
    }
  }
  static constexpr std::array<std::string_view, 4> kConditionCodes = {
      "003K.00.0450", "003K.00.0460", "003K.00.0470", "003K.00.0480"};
  // The hundreds of the result must equal the conditions: conditions 2 allow 200 to 299, so result
  // 313 is reported with the second code, 003K.00.0460. The bounds 1 to 4 also keep the index into
  // kConditionCodes valid; other conditions are not judged.
  if (conditions >= 1 && conditions <= 4 &&
      !inAny(rslt, {{conditions * 100, conditions * 100 + 99}})) {
    const std::string codest(kConditionCodes[static_cast<std::size_t>(conditions - 1)]);
    AddError("При условиях оказания " + quoted(conditions) + " результат обращения " +
                 quoted(rslt) + " недопустим (" + codest + ")",
             JournalCode::Logic, codest);
  }
}

void TFlk::OutcomeResultRule(xml::Node element) {
  if (resultRulesSkipped(*this)) {
    return;
  }
  const int ishod = static_cast<int>(xml::textAsInteger(element));
  const int rslt = childInt(element.parent(), "RSLT");
  // Rows may overlap, and each one that is broken reports. Result 105 with outcome 101 breaks both
  // the 102 to 110 row and the 105 to 106 row, giving 006F.00.1130 and 006F.00.1240.
  static constexpr std::array<ResultOutcomeRow, 7> kRows = {{
      {{407, 414}, {417, 417}, isNot402, "006F.00.1120"},
      {{102, 110}, kNoRange, is101, "006F.00.1130"},
      {{202, 208}, kNoRange, is201, "006F.00.1140"},
      {{105, 106}, kNoRange, isNot104, "006F.00.1240"},
      {{205, 206}, kNoRange, isNot204, "006F.00.1250"},
      {{313, 313}, kNoRange, isNot305, "006F.00.1260"},
      {{405, 406}, kNoRange, isNot403, "006F.00.1270"},
  }};
  for (const ResultOutcomeRow& row : kRows) {
    if (inAny(rslt, {row.results, row.alsoResults}) && row.outcomeWrong(ishod)) {
      const std::string codest(row.codest);
      AddError("Для результата обращения " + quoted(rslt) + " исход заболевания " + quoted(ishod) +
                   " недопустим (" + codest + ")",
               JournalCode::Logic, codest);
    }
  }
}

void TFlk::CareFormRule(xml::Node element) {
  struct FormRow {
    int conditions;
    int allowedA;
    int allowedB;
    std::string_view codest;
  };
  // Conditions with no row, such as 1, accept any form here. Form 3 is allowed under conditions 2
  // and 3 but reported under 4.
  static constexpr std::array<FormRow, 3> kRows = {{
      {2, 2, 3, "006F.00.1280"},
      {3, 2, 3, "006F.00.1290"},
      {4, 1, 2, "006F.00.1300"},
  }};
  const int form = static_cast<int>(xml::textAsInteger(element));
  const int conditions = childInt(element.parent(), "USL_OK");
  for (const FormRow& row : kRows) {
    if (conditions == row.conditions && form != row.allowedA && form != row.allowedB) {
      AddError("Форма помощи " + quoted(form) + " не соответствует условиям оказания " +
                   quoted(conditions),
               JournalCode::Logic, std::string(row.codest));
    }
  }
}

void TFlk::CouponDateRule(xml::Node element) {
  // The element's own text must be a date, since StrToDate throws on anything else; only the
  // neighbouring DATE_1 may be missing.
  const platform::DateTime coupon = StrToDate(xml::text(element));
  if (coupon < patInfo_.DR) {
    AddError("Значение поля не должно быть меньше DR", JournalCode::Logic, "002K.00.0700");
  }
  const xml::Node sl = element.parent();
  const auto start = childDate(sl, "DATE_1");
  // The form of care sits one level above the case, in Z_SL. The upper limit applies only to form
  // 3, and a coupon dated on DATE_1 itself passes.
  if (xml::readInteger(sl.parent(), "FOR_POM") == 3 && start && coupon > *start) {
    AddError("Значение поля не должно быть больше DATE_1", JournalCode::Logic, "002K.00.0710");
  }
}

void TFlk::PlannedDateRule(xml::Node element) {
  const platform::DateTime planned = StrToDate(xml::text(element));
  const auto coupon = childDate(element.parent(), "TAL_D");
  // Without TAL_D there is nothing to compare; equal dates pass.
  if (coupon && *coupon > planned) {
    AddError("Значение поля не должно быть меньше TAL_D", JournalCode::Logic, "002K.00.0720");
  }
  if (planned < patInfo_.DR) {
    AddError("Значение поля не должно быть меньше DR", JournalCode::Logic, "002K.00.0730");
  }
}

void TFlk::BedDaysRule(xml::Node element) {
  const xml::Node zsl = element.parent();
  const int conditions = childInt(zsl, "USL_OK");
  if (conditions != 1 && conditions != 2) {
    return;
  }
  // Returning here keeps a zero from being reported a second time under the same code by the
  // length check below.
  if (xml::text(element) == "0") {
    AddError("Значение KD_Z не должно быть равно 0", JournalCode::Logic, "003K.00.0440");
    return;
  }
  const auto first = childDate(zsl, "DATE_Z_1");
  const auto last = childDate(zsl, "DATE_Z_2");
  if (!first || !last) {
    return;
  }
  // Conditions 2 count both the first and the last day, conditions 1 only the difference: from the
  // 1st to the 5th is 5 days for the former and 4 for the latter.
  const int days = static_cast<int>(*last - *first) + (conditions == 2 ? 1 : 0);
  // A stay that begins and ends on one date counts as 1 day, although the plain difference under
  // conditions 1 is 0. Only a KD_Z above the length is reported; a smaller one passes.
  const int length = *first == *last ? 1 : days;
  if (length < xml::textAsInteger(element)) {
    AddError(
        "Значение KD_Z не должно превышать длительность лечения в календарных днях (определяется "
        "на основании дат DATE_Z_1 и DATE_Z_2).",
        JournalCode::Logic, "003K.00.0440");
  }
}

void TFlk::ChildSignRule(xml::Node element) {
  const std::string sign = xml::text(element);
  // Other values of the sign are left unjudged by this rule.
  if (sign != "0" && sign != "1") {
    return;
  }
  const auto start = childDate(element.parent(), "DATE_1");
  if (!start) {
    return;
  }
  const int age = AgeInYears(patInfo_.DR, *start);
  // The limit is the same from both sides: age 17 with sign 0 and age 18 with sign 1 are both
  // reported.
  if (sign == "1" && age > 17) {
    AddError("Возраст должен быть меньше 18 лет на дату начала случая", JournalCode::Logic,
             "006F.00.0397");
  } else if (sign == "0" && age < 18) {
    AddError(
        "Для пациентов в возрасте младше 18 лет на дату начала случая в элементе DET должно быть "
        "указано значение 1",
        JournalCode::Logic, "006F.00.0397");
  }
}

void TFlk::CouponNumberRule(xml::Node element) {
  // The anchors make the whole text fit the mask, as in 12.3456.78901.234; without them, search
  // would accept a longer text that merely contains such a number.
  static const platform::Regex kCouponNumber(R"(^\d{2}\.\d{4}\.\d{5}\.\d{3}$)");
  if (!kCouponNumber.search(xml::text(element))) {
    AddError("Формат номера талона ВМП не соответствует маске 99.9999.99999.999",
             JournalCode::Logic, "004F.00.0731");
  }
}

void TFlk::CaseStartBirthRule(xml::Node element) {
  if (StrToDate(xml::text(element)) < patInfo_.DR) {
    AddError("Значение поля должно быть меньше DR", JournalCode::Logic, "006F.00.0680");
  }
}

void TFlk::HospitalCareKindRule(xml::Node element) {
  static constexpr std::array kHospitalKinds = {3, 21, 31, 32, 33};
  const int kind = static_cast<int>(xml::textAsInteger(element));
  // Leaves early when nothing is wrong: a dispensary registry, conditions other than 1, or a
  // listed kind. Under conditions 1, kind 31 passes and kind 1 is reported.
  if (hasFlag(TReesterFlag::rfDispSchet) || xml::readString(element.parent(), "USL_OK") != "1" ||
      std::find(kHospitalKinds.begin(), kHospitalKinds.end(), kind) != kHospitalKinds.end()) {
    return;
  }
  AddError("Недопустимый вид помощи \"" + xml::text(element) +
               "\" для стационарных условий оказания помощи",
           JournalCode::Logic, "006F.00.1230");
}

// Judges the presence of VB_P, not its value. It is the counterpart of the check in CaseStayRules
// that demands VB_P when payment is 33 and a case has P_PER 4. Both conditions are tested
// separately, so two messages with one code are possible.
void TFlk::TransferSignRule(xml::Node element) {
  const xml::Node zsl = element.parent();
  if (xml::readInteger(zsl, "IDSP") != 33) {
    AddError(
        "Признак внутрибольничного перевода (VB_P) должен отсутсвувать при способе оплаты не \"За "
        "КСГ\"(IDSP<>33)",
        JournalCode::Logic, "003F.00.0510");
  }
  // One case with P_PER 4 is enough to justify the sign for the whole completed case.
  bool transfer = false;
  for (const xml::Node sl : zsl.children("SL")) {
    transfer = transfer || xml::readInteger(sl, "P_PER") == 4;
  }
  if (!transfer) {
    AddError(
        "Признак внутрибольничного перевода (VB_P) должен отсутсвувать при признаке перевода не 4 "
        "(P_PER<>4) (P_PER)",
        JournalCode::Logic, "003F.00.0510");
  }
}

void TFlk::ReferralMoRule(xml::Node element) {
  const xml::Node zsl = element.parent();
  const int conditions = childInt(zsl, "USL_OK");
  const std::string form = xml::text(element);
  // Under conditions 1 the referring organisation is needed only for form 3, under conditions 2
  // for any form.
  const bool required = (conditions == 1 && form == "3") || conditions == 2;
  if (required && !hasFilled(zsl, "NPR_MO")) {
    AddError("Для формы помощи " + form + " и условий оказания " + std::to_string(conditions) +
                 " код направившей МО требуется в обязательном порядке",
             JournalCode::Logic, "");
  }
}

// The element only leads to its parent; its text is not read, so even an empty one demands a
// filled NPR_DATE.
void TFlk::ReferralDateRule(xml::Node element) {
  if (!hasFilled(element.parent(), "NPR_DATE")) {
    AddError(
        "При указании направившей МО дата направления указывается в обязательном порядке "
        "(Z_SL->NPR_MO,Z_SL->NPR_DATE)",
        JournalCode::Logic, "");
  }
}

}  // namespace flk::logic
