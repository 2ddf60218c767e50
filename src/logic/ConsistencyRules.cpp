/*
 * Runs a table of small checks over one XML element at a time and reports where its value
 * contradicts its neighbours. ElementConsistencyRules looks up the element's name in an index
 * built from kRows, confirms the parent or the full path of each candidate row, then calls the
 * row's check. A check walks up from the element to its holder, compares a date, sum, code or
 * flag, and adds an error through report. Besides the tree, some checks read state of TFlk:
 * patient data, register flags, region and account period, which must be set for the current
 * record beforehand.
 */
#include <array>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "logic/CaseDates.h"
#include "logic/Filled.h"
#include "logic/Flk.h"
#include "logic/FlkHelpers.h"
#include "logic/NameIndex.h"
#include "logic/XmlPath.h"
#include "platform/Regex.h"

// The consistency of an element with its neighbours: dates of referral, case, protocol,
// consilium and injection, outcome against conditions, diagnoses, tariffs and history numbers.
namespace flk::logic {

using base::JournalCode;
namespace {

using Check = void (*)(TFlk&, xml::Node);

// A trigger is an element name with its parent's name, or a full path beginning with "/".
struct ConsistencyRow {
  // A plain name is matched together with parent through isIn. With a leading "/" the whole path
  // decides through isAtPath and parent is ignored, so such rows leave it empty.
  std::string_view trigger;
  std::string_view parent;
  Check check;
};

// Files the error under JournalCode::Logic. Checks that have no check identifier leave codest
// empty.
void report(TFlk& flk, const std::string& message, const std::string& codest = {}) {
  flk.AddError(message, JournalCode::Logic, codest);
}

platform::DateTime dateOfElement(xml::Node element) {
  return StrToDate(xml::text(element));
}

// The search starts at the parent, so the node itself is not returned even when it bears the name.
// Without a match the result is an empty node, whose children are empty too, so callers chain
// lookups on it without a test.
xml::Node ancestor(xml::Node node, std::string_view name) {
  for (xml::Node up = node.parent(); up; up = up.parent()) {
    if (name == up.name()) {
      return up;
    }
  }
  return {};
}

// Stops below the document node, which is a parent but not an element. Without the type test the
// climb would end on the document, and child("ZGLV") or child("SCHET") would find nothing there.
xml::Node root(xml::Node node) {
  xml::Node top = node;
  while (top.parent() && top.parent().type() == pugi::node_element) {
    top = top.parent();
  }
  return top;
}

// Strict comparison: equal dates do not count as after. When childDate yields no date the result
// is false, so a rule built on this stays silent about a missing neighbour and leaves that to
// other checks.
bool after(xml::Node element, xml::Node holder, std::string_view name) {
  const auto other = childDate(holder, name);
  return other && dateOfElement(element) > *other;
}

// Mirror of after: equal dates and a missing neighbour both give false. A pair of after and before
// on the two ends of a period therefore accepts both boundary days.
bool before(xml::Node element, xml::Node holder, std::string_view name) {
  const auto other = childDate(holder, name);
  return other && dateOfElement(element) < *other;
}

// Both sums go through the same conversion and rounding before the strict comparison, so fractions
// below a cent cannot decide the result and equal sums pass.
bool exceeds(xml::Node element, xml::Node holder, std::string_view name) {
  return platform::roundToCent(platform::currencyOr0(xml::text(element))) >
         platform::roundToCent(platform::currencyOr0(xml::readString(holder, name)));
}

bool eitherFlag(const TFlk& flk, TReesterFlag a, TReesterFlag b) {
  return flk.hasFlag(a) || flk.hasFlag(b);
}

// The account and the file header lie in different branches, so the header date is reached from
// the root rather than from the parent.
void accountDate(TFlk& flk, xml::Node e) {
  if (after(e, root(e).child("ZGLV"), "DATA")) {
    report(flk, "Дата счета не может быть больше даты выгрузки(SCHET->DSCHET, ZGLV->DATA)");
  }
}

// Works as a pair with referralMoWithoutDate. Each runs on the filled half and asks for the other,
// so having both or neither gives no error, and one alone gives exactly one.
void referralWithoutMo(TFlk& flk, xml::Node e) {
  if (!hasFilled(e.parent(), "NPR_MO")) {
    report(flk,
           "При указании даты направления требуется указывать направившую МО(Z_SL->NPR_DATE, "
           "Z_SL->NPR_MO)");
  }
}

void referralMoWithoutDate(TFlk& flk, xml::Node e) {
  if (!hasFilled(e.parent(), "NPR_DATE")) {
    report(flk,
           "При указании кода направившей МО требуется указывать дату направления(Z_SL->NPR_DATE, "
           "Z_SL->NPR_MO)");
  }
}

void referralAfterStart(TFlk& flk, xml::Node e) {
  if (after(e, e.parent(), "DATE_Z_1")) {
    report(flk,
           "Дата направления не может быть больше даты начала случая(Z_SL->NPR_DATE, "
           "Z_SL->DATE_Z_1)");
  }
}

// The birth date comes from PatInfo, not from the tree, so the patient of this record must be
// loaded before the element is checked. A referral dated on the day of birth passes.
void referralBeforeBirth(TFlk& flk, xml::Node e) {
  const platform::DateTime birth = flk.PatInfo().DR;
  if (dateOfElement(e) < birth) {
    report(flk, "Значение поля не должно быть меньше DR(" + platform::formatShortDate(birth) + ")",
           "006F.00.0311");
  }
}

void caseStartAfterEnd(TFlk& flk, xml::Node e) {
  if (after(e, e.parent(), "DATE_Z_2")) {
    report(flk,
           "Дата начала лечения не может быть больше даты окончания лечения(Z_SL->DATE_Z_1, "
           "Z_SL->DATE_Z_2)");
  }
}

void caseEndAfterAccount(TFlk& flk, xml::Node e) {
  if (after(e, root(e).child("SCHET"), "DSCHET")) {
    report(flk,
           "Дата окончания лечения не может быть больше даты счета(Z_SL->DATE_Z_1, SCHET->DSCHET)");
  }
}

// The outcome code must begin with the text of USL_OK: conditions "3" accept outcome "301" and
// reject "101". The test for empty conditions is needed because every string starts with an empty
// one, so a missing USL_OK would otherwise pass.
void outcomeConditions(TFlk& flk, xml::Node e) {
  const std::string conditions = xml::readString(e.parent(), "USL_OK");
  const std::string outcome = xml::text(e);
  if (conditions.empty() || !outcome.starts_with(conditions)) {
    report(flk, "Условия оказания МП " + conditions + " не соответствуют исходу лечения " +
                    outcome + " (см. Z_SL->USL_OK, Z_SL->ISHOD)");
  }
}

// PACIENT is a sibling of Z_SL, hence the climb to ZAP. The comparison is textual: anything other
// than exactly "0" in NOVOR is reported, and only when rfOnk is set.
void newbornRehabilitation(TFlk& flk, xml::Node e) {
  const xml::Node record = ancestor(e, "ZAP");
  if (flk.hasFlag(TReesterFlag::rfOnk) &&
      xml::readString(record.child("PACIENT"), "NOVOR") != "0") {
    report(flk,
           "Признак реабилитации не заполняется для новорожденных пациентов(SL->REAB, "
           "PACIENT->NOVOR)");
  }
}

// The parent is SL and its parent Z_SL, so two steps up give the completed case that must contain
// this stay. stayStartQuoted tests the same condition with the dates in its text, so one early
// DATE_1 produces two errors.
void stayStartBeforeCase(TFlk& flk, xml::Node e) {
  if (before(e, e.parent().parent(), "DATE_Z_1")) {
    report(
        flk,
        "Дата начала случая не может быть меньше даты начала законченного случая(Z_SL->DATE_Z_1, "
        "SL->DATE_1)");
  }
}

void stayEndAfterCase(TFlk& flk, xml::Node e) {
  if (after(e, e.parent().parent(), "DATE_Z_2")) {
    report(flk,
           "Дата окончания случая не может быть больше даты окончания законченного "
           "случая(Z_SL->DATE_Z_2, SL->DATE_2)");
  }
}

// DS1 is compared with DS2 and DS3 as whole text, so "I10" and "I10.1" are different diagnoses
// here. The pair DS2 and DS3 is left to accompanyingDiagnosisRepeated, which runs on DS2.
void mainDiagnosisRepeated(TFlk& flk, xml::Node e) {
  const std::string ds1 = xml::text(e);
  const xml::Node sl = e.parent();
  if (ds1 == xml::readString(sl, "DS2") || ds1 == xml::readString(sl, "DS3")) {
    report(flk,
           "Основной диагноз не может совпадать с диагнозом сопутствующим или диагнозом "
           "осложнения(SL->DS1, SL->DS2, SL->DS3)");
  }
}

void accompanyingDiagnosisRepeated(TFlk& flk, xml::Node e) {
  const std::string ds2 = xml::text(e);
  if (!ds2.empty() && ds2 == xml::readString(e.parent(), "DS3")) {
    report(flk,
           "Сопутствующий диагноз не может совпадать с диагнозом осложнения(SL->DS1, SL->DS2, "
           "SL->DS3)");
  }
}

void standardRepeated(TFlk& flk, xml::Node e) {
  const std::string code = xml::text(e);
  if (!code.empty() && code == xml::readString(e.parent(), "CODE_MES2")) {
    report(flk,
           "Код МЭС не может совпадать с кодом МЭС сопутствующего заболевания(SL->CODE_MES1, "
           "SL->CODE_MES2)");
  }
}

// Applies with rfOnk or rfVPM, when USL_OK is neither 1 nor 2 and IDSP is not 25. With USL_OK 3
// and IDSP 28, a tariff of 1500.00 against SUM_M 1499.99 is reported, while 1500.00 against
// 1500.00 passes.
void stayTariff(TFlk& flk, xml::Node e) {
  const xml::Node zsl = e.parent().parent();
  const int conditions = static_cast<int>(xml::readInteger(zsl, "USL_OK"));
  if (eitherFlag(flk, TReesterFlag::rfOnk, TReesterFlag::rfVPM) && conditions != 1 &&
      conditions != 2 && xml::readInteger(zsl, "IDSP") != 25 && exceeds(e, e.parent(), "SUM_M")) {
    report(flk, "Тариф случая не должен превышать сумму случая. Условия оказания \"" +
                    std::to_string(conditions) + "\"(SL->TARIF, SL->SUM_M)");
  }
}

// The anchors make search cover the whole value, so a single foreign character or a length above
// 50 fails it. The expression is static because compiling it for each history number would be
// wasteful.
void historyNumber(TFlk& flk, xml::Node e) {
  static const platform::Regex kHistory(R"(^[0-9А-Яа-яA-Za-z\\\|\/_\- \.]{1,50}$)");
  if (!kHistory.search(xml::text(e))) {
    report(flk,
           "Допустимы цифры, буквы русского и латинского алфавита, пробел, точка, горизонтальные "
           "разделители, вертикальные и наклонные разделители",
           "004F.00.0750");
  }
}

// B_PROT lies deeper than a direct child of SL, so the stay is found by name instead of by a fixed
// number of steps. A protocol dated on DATE_2 itself passes.
void protocolDate(TFlk& flk, xml::Node e) {
  if (after(e, ancestor(e, "SL"), "DATE_2")) {
    report(flk,
           "Дата протокола должна быть меньше даты окончания случая(B_PROT->D_PROT, SL->DATE_2)");
  }
}

// The age is taken on the start of the stay, not on the date of the service. With sign "1", age 17
// passes and 18 is reported; without DATE_1 there is nothing to measure against and no error.
void serviceChildSign(TFlk& flk, xml::Node e) {
  const auto start = childDate(e.parent().parent(), "DATE_1");
  if (xml::text(e) == "1" && start && AgeInYears(flk.PatInfo().DR, *start) > 17) {
    report(flk, "Возраст должен быть меньше 18 лет на дату начала случая", "006F.00.0520");
  }
}

void serviceStart(TFlk& flk, xml::Node e) {
  if (eitherFlag(flk, TReesterFlag::rfReesterSchet, TReesterFlag::rfVPM) &&
      before(e, e.parent().parent(), "DATE_1")) {
    report(flk, "Значение поля не должно быть меньше DATE_1", "006F.00.0530");
  }
}

void serviceTariff(TFlk& flk, xml::Node e) {
  if (eitherFlag(flk, TReesterFlag::rfOnk, TReesterFlag::rfVPM) &&
      exceeds(e, e.parent(), "SUMV_USL")) {
    report(flk, "Тариф услуги не может превышать сумму(USL->TARIF, SL->SUMV_USL)");
  }
}

// Together with directionBeforeStart it keeps NAPR_DATE between DATE_1 and DATE_2, both days
// included. The stay is kept in a variable because the message quotes its date as well.
void directionAfterEnd(TFlk& flk, xml::Node e) {
  const xml::Node sl = ancestor(e, "SL");
  if (after(e, sl, "DATE_2")) {
    report(flk,
           "Дата направления в МО \"" + quotedDate(xml::text(e)) +
               "\" не может быть больше даты окончания случая \"" +
               quotedDate(xml::readString(sl, "DATE_2")) + "\"(NAPR->NAPR_DATE, SL->DATE_2)",
           "006F.00.0580");
  }
}

void directionBeforeStart(TFlk& flk, xml::Node e) {
  const xml::Node sl = ancestor(e, "SL");
  if (before(e, sl, "DATE_1")) {
    report(flk,
           "Дата направления в МО \"" + quotedDate(xml::text(e)) +
               "\" не может быть меньше даты начала случая \"" +
               quotedDate(xml::readString(sl, "DATE_1")) + "\"(NAPR->NAPR_DATE, SL->DATE_1)",
           "006F.00.0590");
  }
}

void consiliumDate(TFlk& flk, xml::Node e) {
  if (after(e, ancestor(e, "SL"), "DATE_2")) {
    report(flk,
           "Дата консилиума не может быть больше даты окончания случая(CONS->DT_CONS, "
           "SL->DATE_2)",
           "006F.00.0600");
  }
}

// With injectionAfterEnd this keeps DATE_INJ within the stay, boundary days included.
void injectionBeforeStart(TFlk& flk, xml::Node e) {
  if (before(e, ancestor(e, "SL"), "DATE_1")) {
    report(flk,
           "Дата инъекции не может быть меньше даты начала случая(LEK_PR->DATE_INJ, SL->DATE_1)");
  }
}

void injectionAfterEnd(TFlk& flk, xml::Node e) {
  if (after(e, ancestor(e, "SL"), "DATE_2")) {
    report(flk,
           "Дата инъекции не может быть больше даты окончания случая(LEK_PR->DATE_INJ, "
           "SL->DATE_2)");
  }
}

void stayStartQuoted(TFlk& flk, xml::Node e) {
  const xml::Node zsl = e.parent().parent();
  if (before(e, zsl, "DATE_Z_1")) {
    report(flk, "Дата начала случая " + quotedDate(xml::text(e)) +
                    " меньше даты начала законченного случая " +
                    quotedDate(xml::readString(zsl, "DATE_Z_1")) +
                    " (Z_SL->SL->DATE_1,Z_SL->DATE_Z_1)");
  }
}

void stayEndQuoted(TFlk& flk, xml::Node e) {
  const xml::Node zsl = e.parent().parent();
  if (after(e, zsl, "DATE_Z_2")) {
    report(flk, "Дата окончания случая " + quotedDate(xml::text(e)) +
                    " больше даты окончания законченного случая " +
                    quotedDate(xml::readString(zsl, "DATE_Z_2")) +
                    " (Z_SL->SL->DATE_1,Z_SL->DATE_Z_1)");
  }
}

// The element sits directly in Z_SL, so two steps up give ZAP, which holds PR_NOV. For a period
// value of 2024-03-01, a case ended 2024-02-28 is reported when PR_NOV is 0 and accepted when it
// is 1. Novgorod is exempt.
void caseInAccountPeriod(TFlk& flk, xml::Node e) {
  if (flk.RegionCode() != Region::Novgorod && dateOfElement(e) < flk.SchetPeriod() &&
      xml::readInteger(e.parent().parent(), "PR_NOV") == 0) {
    report(flk,
           "Год и месяц оказания медицинской помощи должен соответствовать году и месяцу "
           "отчетного периода счета для новых записей (PV_NOV=1)",
           "006F.62.0010");
  }
}

// The two tests look at different values of FOR_POM, so at most one fires. With USL_OK 3 and form
// 2, purpose "1.1" is required: "1.0" is reported. With form 3 the same "1.1" is refused, whatever
// USL_OK is.
void visitPurpose(TFlk& flk, xml::Node e) {
  const xml::Node zsl = e.parent().parent();
  const long long form = xml::readInteger(zsl, "FOR_POM");
  const std::string purpose = xml::text(e);
  if (xml::readInteger(zsl, "USL_OK") == 3 && form == 2 && purpose != "1.1") {
    report(flk, "Для неотложной помощи указана некорректная цель посещения", "001F.62.0250");
  }
  if (form == 3 && purpose == "1.1") {
    report(flk, "Форма помощи не соответствует цели посещения", "001F.62.0260");
  }
}

// Rows of one element run in table order, which is also the order of their errors. A new check
// needs a function and a row; the index picks it up by itself. Several rows may share a trigger,
// as the three on NPR_DATE do.
constexpr auto kRows = std::to_array<ConsistencyRow>({
    {"DSCHET", "SCHET", accountDate},
    {"NPR_DATE", "Z_SL", referralWithoutMo},
    {"NPR_MO", "Z_SL", referralMoWithoutDate},
    {"NPR_DATE", "Z_SL", referralAfterStart},
    {"NPR_DATE", "Z_SL", referralBeforeBirth},
    {"DATE_Z_1", "Z_SL", caseStartAfterEnd},
    {"DATE_Z_2", "Z_SL", caseEndAfterAccount},
    {"ISHOD", "Z_SL", outcomeConditions},
    {"REAB", "SL", newbornRehabilitation},
    {"DATE_1", "SL", stayStartBeforeCase},
    {"DATE_2", "SL", stayEndAfterCase},
    {"DS1", "SL", mainDiagnosisRepeated},
    {"DS2", "SL", accompanyingDiagnosisRepeated},
    {"CODE_MES1", "SL", standardRepeated},
    {"TARIF", "SL", stayTariff},
    {"NHISTORY", "SL", historyNumber},
    {"D_PROT", "B_PROT", protocolDate},
    {"DET", "USL", serviceChildSign},
    {"/ZL_LIST/ZAP/Z_SL/SL/USL/DATE_IN", "", serviceStart},
    {"TARIF", "USL", serviceTariff},
    {"NAPR_DATE", "NAPR", directionAfterEnd},
    {"NAPR_DATE", "NAPR", directionBeforeStart},
    {"DT_CONS", "CONS", consiliumDate},
    {"DATE_INJ", "LEK_PR", injectionBeforeStart},
    {"DATE_INJ", "LEK_PR", injectionAfterEnd},
    {"DATE_1", "SL", stayStartQuoted},
    {"DATE_2", "SL", stayEndQuoted},
    {"/ZL_LIST/ZAP/Z_SL/DATE_Z_2", "", caseInAccountPeriod},
    {"/ZL_LIST/ZAP/Z_SL/SL/P_CEL", "", visitPurpose},
});

// "/ZL_LIST/ZAP/Z_SL/DATE_Z_2" gives "DATE_Z_2", and a plain name comes back whole. Both kinds of
// trigger thus share one key in the index.
std::string_view lastName(std::string_view trigger) {
  const auto slash = trigger.rfind('/');
  return slash == std::string_view::npos ? trigger : trigger.substr(slash + 1);
}

// Row numbers by element name.
const NameIndex<std::vector<std::size_t>>& rowsByName() {
  // Built once, on first use, and then only read. Numbers are appended in ascending order, which
  // keeps table order: NPR_DATE gets 1, 3 and 4. TARIF gets 14 and 19, which are told apart later
  // by their parents SL and USL.
  static const auto index = [] {
    NameIndex<std::vector<std::size_t>> byName;
    for (std::size_t i = 0; i < kRows.size(); ++i) {
      byName[lastName(kRows[i].trigger)].push_back(i);
    }
    return byName;
  }();
  return index;
}

}  // namespace

// Entry point for one element of the tree. Most names are expected to leave at the index lookup,
// before any path is examined.
void TFlk::ElementConsistencyRules(xml::Node element) {
  const auto& index = rowsByName();
  const auto* found = index.find(nameKeyOf(element));
  // An element without a value has nothing to agree or disagree with its neighbours.
  if (found == nullptr || !isFilled(element)) {
    return;
  }
  // The try block surrounds the whole loop, so an exception thrown by one check also skips the
  // remaining rows of this element. Errors added before it stay in the journal.
  try {
    for (const std::size_t i : *found) {
      const ConsistencyRow& row = kRows[i];
      // The index knows just the last name, so the place in the tree must still be confirmed.
      // Without this a TARIF in USL would also run the check meant for SL.
      const bool triggered = row.trigger.starts_with('/') ? isAtPath(element, row.trigger)
                                                          : isIn(element, row.trigger, row.parent);
      if (triggered) {
        row.check(*this, element);
      }
    }
  } catch (const std::exception&) {
    // A value that cannot be converted is a matter of format, so it gets one Format error in place
    // of the Logic errors the skipped checks might have given.
    AddError("Ошибка в формате данных", JournalCode::Format, "");
  }
}

}  // namespace flk::logic
