/*
 * Runs the checks for one element of an older-format file. The state of the walk is updated first,
 * then the element's name is looked up in a rule table, and the rules whose parent name and
 * starting period fit are called in table order. A rule compares the element with its neighbours
 * in the tree, with values the walk captured earlier, with the personal table or with a regional
 * book, and reports through the walk object. A few rules find nothing themselves and only hand a
 * value or number back to the walk.
 */
#include <array>
#include <cmath>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "logic/CheckDocFunctions.h"
#include "logic/Dates.h"
#include "logic/Filled.h"
#include "logic/FlkHelpers.h"
#include "logic/NameIndex.h"
#include "logic/XmlPath.h"
#include "platform/Regex.h"
#include "platform/TextEncoding.h"
#include "zorn200/FlkZorn200.h"

// Element rules of the older registry format (account periods before May 2018), in which a record
// holds SLUCH cases: the record and case rules shared with the current format, and the
// consistency rules against the regional books T001 ... T017.
namespace flk::zorn200 {

using base::JournalCode;
using logic::dateOf;
using logic::TDisabledCheck;
using logic::TReesterFlag;

namespace {

// Each group of rules applies from its period on; a failure inside the later groups ends the
// group for this element without a row.
enum class Group : std::uint8_t { Always, From2018January, From2018February, From2018March };

// Indexed by the numeric value of Group, so the entries must stand in the order of the
// enumerators. The leading 0 keeps the period test from holding back the Always group; an account
// of February 2018 passes the first three entries and is stopped by the fourth.
constexpr std::array<platform::DateTime, 4> kGroupFrom = {0, dateOf(2018, 1, 1), dateOf(2018, 2, 1),
                                                          dateOf(2018, 3, 1)};

// PROFIL values that childrenProfile refuses when DET is 0.
constexpr std::array kChildrenProfiles = {17, 18, 19, 20, 21, 55, 68, 86};
// IDSP values for which paymentUnits limits the units by the length of the case in days.
constexpr std::array kVisitPayments = {12, 26, 27, 29, 30, 35, 41};
constexpr std::array<std::string_view, 3> kDialysisServices = {"A18.05.011", "A18.05.002.001",
                                                               "A18.05.002.002"};
constexpr std::string_view kPeritonealDialysis = "A18.30.001";

// The organisations that give dialysis: the blood dialysis centres and the peritoneal ones.
bool bloodDialysisCentre(std::string_view mo) {
  return mo == "070805" || mo == "070589";
}
bool peritonealDialysisCentre(std::string_view mo) {
  return mo == "070560" || mo == "070103";
}

// T is deduced from both arguments, so the value must have exactly the element type of the array.
// That is why dialysis wraps its std::string code in a std::string_view before the lookup.
template <typename T, std::size_t N>
bool contains(const std::array<T, N>& items, const T& value) {
  for (const T& item : items) {
    if (item == value) {
      return true;
    }
  }
  return false;
}

std::string text(xml::Node parent, std::string_view child) {
  return xml::readString(parent, child);
}

// Rounds to four decimals first, the precision at which paymentUnits compares its counts, so the
// message is built from the same numbers as the comparison.
std::string general(double value) {
  return platform::formatCurrency(logic::fourDecimals(value));
}

std::string twoDecimals(double value) {
  return platform::formatCurrency2(logic::fourDecimals(value));
}

// Begins with the node itself and climbs to the nearest ZAP. A node outside a record gives an
// empty node.
xml::Node recordOf(xml::Node node) {
  for (; node; node = node.parent()) {
    if (std::string_view(node.name()) == "ZAP") {
      return node;
    }
  }
  return {};
}

}  // namespace

// The rules themselves, with access to the walk's running state.
class LegacyElementRules {
 public:
  // Keeps a reference to the walk object and no state of its own, so it may be created anew for
  // each element but must not outlive the walk.
  explicit LegacyElementRules(TFlkZorn200& flk) : flk_(flk) {}

  void run(xml::Node element) const;

 private:
  using Rule = void (LegacyElementRules::*)(xml::Node) const;
  // Both names must match, because one element name can occur under different parents: PROFIL has
  // rows for SLUCH and others for USL. One element may have several rows.
  struct Row {
    std::string_view name;
    std::string_view parent;
    Group group;
    Rule rule;
  };
  // Declared without a bound. The std::size call in run needs the finished array type, so the
  // definition of the table has to stay above run.
  static const Row kRows[];

  void report(const std::string& text) const { flk_.AddError(text, JournalCode::Logic, ""); }
  // For findings that belong to another node than the element being walked, such as a single
  // service or the CODE_MES1 of the case.
  void reportAt(xml::Node node, const std::string& text) const {
    flk_.AddErrorAt(node, text, JournalCode::Logic, "");
  }
  // Compound keys are joined by a comma without a space, and the order of the parts differs
  // between books: T002 begins with the method, T003 with the profile. A swapped pair would look
  // up a different key.
  bool inBook(std::string_view book, const std::string& key) const {
    return flk_.CodeInNsi(book, key);
  }
  // Changes just the wording of a finding, not whether it is raised.
  bool sanctioned(xml::Node element) const { return flk_.inSanctionedCase(element); }
  int patientSex(xml::Node element) const;

  void patientKnown(xml::Node element) const;
  // The numbers have to be remembered across the whole file, while this object lives for one
  // element, so the walk object keeps them.
  void caseNumber(xml::Node element) const { flk_.registerCaseNumber(element); }
  void paidSign(xml::Node element) const;
  void recordNumber(xml::Node element) const { flk_.registerRecordNumber(element); }
  void insurerOfPatient(xml::Node element) const;
  void fileName(xml::Node element) const;
  void sanctionsWithoutSank(xml::Node element) const;
  void resultAgainstConditions(xml::Node element) const;
  void outcomeAgainstConditions(xml::Node element) const;
  void zeroBilling(xml::Node element) const;
  void zeroSum(xml::Node element) const;
  void unifiedPolicy(xml::Node element) const;
  void newbornSign(xml::Node element) const;
  void couponDate(xml::Node element) const;
  void ambulanceProfile(xml::Node element) const;
  void ambulanceServiceProfile(xml::Node element) const;
  void ambulanceForm(xml::Node element) const;
  void childrenProfile(xml::Node element) const;
  void kindOfCare(xml::Node element) const;
  void highTechMethod(xml::Node element) const;
  void highTechKind(xml::Node element) const;
  void commissionRequired(xml::Node element) const;
  void dispensaryService(xml::Node element) const;
  void insurerPaymentUnits(xml::Node element) const;
  void mesCheckCode(xml::Node element) const;
  void mesConditions(xml::Node element) const;
  void dialysis(xml::Node element) const;
  void mesRules(xml::Node element) const;
  void diagnosisProfile(xml::Node element) const;
  void sexProfile(xml::Node element) const;
  void profileInScheme(xml::Node element) const;
  void profileSpeciality(xml::Node element) const;
  void tariffOfMes(xml::Node element) const;
  void zeroDuration(xml::Node element) const;
  void zeroServices(xml::Node element) const;
  void organisationPaymentUnits(xml::Node element) const;
  void paymentUnits(xml::Node sluch, xml::Node element) const;
  void mesServices(xml::Node sluch) const;
  void mesDiagnosis(xml::Node sluch) const;

  TFlkZorn200& flk_;
};

// In the order the rules run for an element.
const LegacyElementRules::Row LegacyElementRules::kRows[] = {
    {"ID_PAC", "PACIENT", Group::Always, &LegacyElementRules::patientKnown},
    {"IDCASE", "SLUCH", Group::Always, &LegacyElementRules::caseNumber},
    {"OPLATA", "SLUCH", Group::Always, &LegacyElementRules::paidSign},
    {"N_ZAP", "ZAP", Group::Always, &LegacyElementRules::recordNumber},
    {"SMO", "PACIENT", Group::Always, &LegacyElementRules::insurerOfPatient},
    {"FILENAME", "ZGLV", Group::Always, &LegacyElementRules::fileName},
    {"SANK_IT", "SLUCH", Group::Always, &LegacyElementRules::sanctionsWithoutSank},
    {"USL_OK", "SLUCH", Group::Always, &LegacyElementRules::resultAgainstConditions},
    {"RSLT", "SLUCH", Group::Always, &LegacyElementRules::resultAgainstConditions},
    {"USL_OK", "SLUCH", Group::Always, &LegacyElementRules::outcomeAgainstConditions},
    {"ISHOD", "SLUCH", Group::Always, &LegacyElementRules::outcomeAgainstConditions},
    {"SUMV", "SLUCH", Group::Always, &LegacyElementRules::zeroBilling},
    {"IDSP", "SLUCH", Group::Always, &LegacyElementRules::zeroSum},
    {"NPOLIS", "PACIENT", Group::From2018January, &LegacyElementRules::unifiedPolicy},
    {"NOVOR", "PACIENT", Group::From2018January, &LegacyElementRules::newbornSign},
    {"TAL_D", "SLUCH", Group::From2018January, &LegacyElementRules::couponDate},
    {"PROFIL", "SLUCH", Group::From2018January, &LegacyElementRules::ambulanceProfile},
    {"PROFIL", "USL", Group::From2018January, &LegacyElementRules::ambulanceServiceProfile},
    {"USL_OK", "SLUCH", Group::From2018January, &LegacyElementRules::ambulanceForm},
    {"DET", "SLUCH", Group::From2018January, &LegacyElementRules::childrenProfile},
    {"VIDPOM", "SLUCH", Group::From2018January, &LegacyElementRules::kindOfCare},
    {"METOD_HMP", "SLUCH", Group::From2018January, &LegacyElementRules::highTechMethod},
    {"VID_HMP", "SLUCH", Group::From2018January, &LegacyElementRules::highTechKind},
    {"IDSP", "SLUCH", Group::From2018January, &LegacyElementRules::commissionRequired},
    {"CODE_USL", "USL", Group::From2018January, &LegacyElementRules::dispensaryService},
    {"ED_COL", "SLUCH", Group::From2018January, &LegacyElementRules::insurerPaymentUnits},
    {"CODE_MES1", "SLUCH", Group::From2018February, &LegacyElementRules::mesCheckCode},
    {"CODE_MES1", "SLUCH", Group::From2018February, &LegacyElementRules::mesConditions},
    {"IDSP", "SLUCH", Group::From2018February, &LegacyElementRules::dialysis},
    {"USL_OK", "SLUCH", Group::From2018February, &LegacyElementRules::mesRules},
    {"DS1", "SLUCH", Group::From2018March, &LegacyElementRules::diagnosisProfile},
    {"PROFIL", "SLUCH", Group::From2018March, &LegacyElementRules::sexProfile},
    {"PROFIL", "SLUCH", Group::From2018March, &LegacyElementRules::profileInScheme},
    {"PROFIL", "USL", Group::From2018March, &LegacyElementRules::profileInScheme},
    {"PROFIL", "SLUCH", Group::From2018March, &LegacyElementRules::profileSpeciality},
    {"CODE_MES1", "SLUCH", Group::From2018March, &LegacyElementRules::tariffOfMes},
    {"ED_COL", "SLUCH", Group::From2018March, &LegacyElementRules::zeroDuration},
    {"KOL_USL", "USL", Group::From2018March, &LegacyElementRules::zeroServices},
    {"ED_COL", "SLUCH", Group::From2018March, &LegacyElementRules::organisationPaymentUnits},
};

void LegacyElementRules::run(xml::Node element) const {
  // Built once, at the first call. Row numbers are added in ascending order, which is what keeps
  // the rules of one element in table order.
  static const auto byName = [] {
    logic::NameIndex<std::vector<std::size_t>> index;
    for (std::size_t i = 0; i < std::size(kRows); ++i) {
      index[kRows[i].name].push_back(i);
    }
    return index;
  }();
  const auto* found = byName.find(element.name());
  // An element without a value is an absent one to these rules, as to the current format's.
  if (found == nullptr || !logic::isFilled(element)) {
    // An empty KOL_USL therefore never reaches zeroServices; the zero checks judge written values,
    // not missing ones.
    return;
  }
  // Local to this call, so a group that ended on one element is active again for the next.
  std::array<bool, kGroupFrom.size()> ended{};
  for (const std::size_t i : *found) {
    const Row& row = kRows[i];
    const auto group = static_cast<std::size_t>(row.group);
    // For the PROFIL of a SLUCH in an account of February 2018, ambulanceProfile runs, the three
    // SLUCH rows of March are held back by the period, and the USL rows by the parent name.
    if (!logic::hasName(element.parent(), row.parent) || ended[group] ||
        flk_.SchetPeriod() < kGroupFrom[group]) {
      continue;
    }
    // An exception from a rule of this group is not caught here; it leaves run and the element's
    // remaining rows do not run.
    if (row.group == Group::Always) {
      (this->*row.rule)(element);
      continue;
    }
    try {
      (this->*row.rule)(element);
    } catch (const std::exception&) {
      // Findings already reported stay. If sexProfile throws, profileInScheme and
      // profileSpeciality are skipped for this PROFIL, while rows of other groups are not
      // affected.
      ended[group] = true;
    }
  }
}

// Climbs to the record, takes the patient's ID_PAC and reads W from the personal table. The result
// 0 stands both for a missing table and for a patient not found in it, and sexProfile puts that 0
// into its book key like any other value.
int LegacyElementRules::patientSex(xml::Node element) const {
  const logic::PersonalTable* persons = flk_.LTable();
  const std::string id = text(recordOf(element).child("PACIENT"), "ID_PAC");
  const auto row = persons == nullptr ? std::nullopt : persons->find(id);
  return row ? persons->number(*row, logic::PersonColumn::W) : 0;
}

// Without a personal table no patient can be found, so every filled ID_PAC is reported.
void LegacyElementRules::patientKnown(xml::Node element) const {
  const std::string id = xml::text(element);
  const logic::PersonalTable* persons = flk_.LTable();
  if (persons != nullptr && persons->find(id)) {
    return;
  }
  report("Идентификатор пациента " + id + " не найден в файле персональных данных." +
         (sanctioned(element) ? " По случаю имеются санкции." : "") +
         " (см. PACIENT->ID_PAC, PERS->ID_PAC)");
}

// Raises no finding. It stores the payment sign for the walk, true for exactly "1"; in files that
// are not an insurer's, isSluchOpl_ keeps its former value.
void LegacyElementRules::paidSign(xml::Node element) const {
  if (isInsurerKind(flk_.fileType_)) {
    flk_.isSluchOpl_ = xml::text(element) == "1";
  }
}

// With an empty plat_ there is nothing to compare with and the rule stays silent, so it works only
// once the walk has captured the payer. The patient's code is trimmed before the comparison.
void LegacyElementRules::insurerOfPatient(xml::Node element) const {
  const std::string value(platform::trimmed(xml::text(element)));
  if (flk_.plat_.empty() || value == flk_.plat_) {
    return;
  }
  report("Код СМО у пациента " + value + " не совпадает с кодом плательщика " + flk_.plat_ +
         (sanctioned(element) ? ". По случаю имеются санкции. " : " ") +
         "(см. SCHET->PLAT,PACIENT->SMO)");
}

// An exact comparison without trimming: a difference in letter case or a stray space is reported
// too.
void LegacyElementRules::fileName(xml::Node element) const {
  const std::string value = xml::text(element);
  if (value != flk_.FileName()) {
    report("Содержимое поля FILENAME: " + value +
           " не соответствует имени файла: " + flk_.FileName());
  }
}

// Tests just the presence of a SANK block beside the element; the amount in SANK_IT is not read.
void LegacyElementRules::sanctionsWithoutSank(xml::Node element) const {
  if (!element.parent().child("SANK")) {
    report(
        "Ошибочная информация по санкциям в случае. Отсутствует блок SANK, однако блок SANK_IT "
        "присутствует. (см. SLUCH->SANK, SLUCH->SANK_IT)");
  }
}

// Hooked to both USL_OK and RSLT, so the outcome does not depend on which of them the walk meets
// first. It ignores the element passed in, compares the captured values and is silent while one of
// them is empty. The result must begin with the conditions: 1 and 101 agree, 1 and 201 are
// reported.
void LegacyElementRules::resultAgainstConditions(xml::Node) const {
  const std::string& conditions = flk_.caseUslOk_;
  const std::string& result = flk_.rslt_;
  if (flk_.fileType_ == fkDispFromMo || flk_.fileType_ == fkDispFromSmo || conditions.empty() ||
      result.empty() || result.starts_with(conditions)) {
    return;
  }
  report("Условия оказания МП " + conditions + " не соответствуют результату обращения " + result +
         " (см. SLUCH->USL_OK, SLUCH->RSLT)");
}

// The same prefix comparison for ISHOD, hooked to USL_OK and ISHOD in the same way. Both rules
// leave out the two dispensary file kinds.
void LegacyElementRules::outcomeAgainstConditions(xml::Node) const {
  const std::string& conditions = flk_.caseUslOk_;
  const std::string& outcome = flk_.ishod_;
  if (flk_.fileType_ == fkDispFromMo || flk_.fileType_ == fkDispFromSmo || conditions.empty() ||
      outcome.empty() || outcome.starts_with(conditions)) {
    return;
  }
  report("Условия оказания МП " + conditions + " не соответствуют исходу лечения " + outcome +
         " (см. SLUCH->USL_OK, SLUCH->ISHOD)");
}

// Relies on isSluchPdf_ being set for the case by the time SUMV is reached. Any sum other than
// zero is reported, a negative one included.
void LegacyElementRules::zeroBilling(xml::Node element) const {
  const bool kind = flk_.fileType_ == fkHFromMo || flk_.fileType_ == fkHFromSmo;
  const platform::Currency sum = platform::currencyOr0(xml::text(element));
  if (kind && flk_.isSluchPdf_ && sum != 0) {
    report("В случаях с ПДФ и СМП выставленная сумма должна быть нулевой. Выставленная сумма " +
           platform::formatCurrency2(sum) + " , IDSP=" + text(element.parent(), "IDSP") + " ");
  }
}

// Hooked to IDSP but judges the SUMV beside it, which it reads from the tree, so the sum need not
// have been walked yet. The two case flags, in contrast, come from the state of the walk.
void LegacyElementRules::zeroSum(xml::Node element) const {
  const platform::Currency sum = platform::currencyOr0(text(element.parent(), "SUMV"));
  if (flk_.fileType_ == fkHFromSmo && sum == 0 && !flk_.isSluchPdf_ && !flk_.isSluchSmp_ &&
      !flk_.hasFlag(TReesterFlag::rfIsprSchet)) {
    report(
        "Нулевая сумма у случая может быть только для ПДФ и СМП (IDSP=26,27 и 35). Текущая сумма " +
        platform::formatCurrency2(sum) + ", способ оплаты(IDSP) " + xml::text(element) + " ");
  }
}

// Other policy kinds than 3 are not checked. NPOLIS lies in PACIENT, outside the case, so the case
// number for the message is fetched by way of the record.
void LegacyElementRules::unifiedPolicy(xml::Node element) const {
  if (text(element.parent(), "VPOLIS") != "3" || logic::CheckEnp(xml::text(element))) {
    return;
  }
  report("Ошибка в контрольной сумме ЕНП. Номер случая: " +
         text(recordOf(element).child("SLUCH"), "IDCASE") +
         " (см. PACIENT->VPOLIS, PACIENT->NPOLIS)");
}

void LegacyElementRules::newbornSign(xml::Node element) const {
  // Accepts a lone 0 or eight to nine digits, of which the first is 1 or 2, the second 0 to 3 and
  // the fourth 0 or 1. 10503181 matches; 30503181 fails on its first digit. The anchors make the
  // search cover the whole value.
  static const platform::Regex kSign(R"(^([12]{1}[0123]{1}\d{1}[01]{1}\d{1}\d{2}\d{1,2}|0)$)");
  if (!kSign.search(xml::text(element))) {
    report("Ошибка формата поля NOVOR (см. PACIENT->NOVOR)");
  }
}

// Uses the rule of the current format, so a change to couponDateRule takes effect in both formats.
void LegacyElementRules::couponDate(xml::Node element) const {
  flk_.couponDateRule(element);
}

void LegacyElementRules::ambulanceProfile(xml::Node element) const {
  if (text(element.parent(), "USL_OK") == "4" && xml::text(element) != "84") {
    report("Для случаев СМП допускается только 84 профиль МП (SLUCH->PROFIL, SLUCH->USL_OK)");
  }
}

// The conditions of care belong to the case, two levels above the service's PROFIL.
void LegacyElementRules::ambulanceServiceProfile(xml::Node element) const {
  if (text(element.parent().parent(), "USL_OK") == "4" && xml::text(element) != "84") {
    report("Для услуг СМП допускается только 84 профиль МП (SLUCH->USL->PROFIL, SLUCH->USL_OK)");
  }
}

void LegacyElementRules::ambulanceForm(xml::Node element) const {
  // A case without FOR_POM matches neither allowed form, so with USL_OK 4 it is reported as well.
  const std::string form = text(element.parent(), "FOR_POM");
  if (xml::text(element) == "4" && form != "1" && form != "2") {
    report(
        "Для случаев СМП допускается только экстренная и неотложная форма помощи "
        "(SLUCH->FOR_POM, SLUCH->USL_OK)");
  }
}

void LegacyElementRules::childrenProfile(xml::Node element) const {
  // A missing PROFIL is read as 0, which is not in the list, so such a case passes.
  const int profile = static_cast<int>(xml::readInteger(element.parent(), "PROFIL", 0));
  if (xml::text(element) == "0" && contains(kChildrenProfiles, profile)) {
    report("Указанный профиль " + std::to_string(profile) +
           " относится к детским. Указан признак взрослого профиля. DET=0 (SLUCH->DET, "
           "SLUCH->PROFIL)");
  }
}

// The book key is conditions first, then kind: USL_OK 1 with VIDPOM 31 is looked up as "1,31".
// Without a filled USL_OK there is no pair to judge.
void LegacyElementRules::kindOfCare(xml::Node element) const {
  const xml::Node conditions = logic::filledChild(element.parent(), "USL_OK");
  const std::string kind = xml::text(element);
  if (conditions && !inBook("T017", xml::text(conditions) + "," + kind)) {
    report("Вид МП " + kind + " не соответствует условиям оказания МП " + xml::text(conditions) +
           " (SLUCH->VIDPOM, SLUCH->USL_OK)");
  }
}

// Two independent comparisons, with the diagnosis in T001 and with the kind in T002, so one
// element can give two findings. Each is skipped when its counterpart is not filled.
void LegacyElementRules::highTechMethod(xml::Node element) const {
  const std::string method = xml::text(element);
  const xml::Node diagnosis = logic::filledChild(element.parent(), "DS1");
  if (diagnosis && !inBook("T001", method + "," + xml::text(diagnosis))) {
    report("Метод ВМП " + method + " не соответствует основному диагнозу " + xml::text(diagnosis) +
           " (SLUCH->METOD_HMP, SLUCH->DS1)");
  }
  const xml::Node kind = logic::filledChild(element.parent(), "VID_HMP");
  if (kind && !inBook("T002", method + "," + xml::text(kind))) {
    report("Метод ВМП " + method + " не соответствует виду ВМП " + xml::text(kind) +
           " (SLUCH->METOD_HMP, SLUCH->VID_HMP)");
  }
}

// The profile leads the key here, although the element being checked is the kind.
void LegacyElementRules::highTechKind(xml::Node element) const {
  const xml::Node profile = logic::filledChild(element.parent(), "PROFIL");
  if (profile && !inBook("T003", xml::text(profile) + "," + xml::text(element))) {
    report("Вид ВМП " + xml::text(element) + " не соответствует профилю МП " + xml::text(profile) +
           " (SLUCH->VID_HMP, SLUCH->PROFIL)");
  }
}

void LegacyElementRules::commissionRequired(xml::Node element) const {
  const std::string payment = xml::text(element);
  if (!logic::hasFilled(element.parent(), "VK") && (payment == "33" || payment == "43")) {
    report("Для способа оплаты " + payment +
           " решение ВК указывается в обязательном порядке (SLUCH->IDSP, SLUCH->VK)");
  }
}

// Applies to dispensary accounts and to codes beginning with D; the rest pass without a lookup.
// The kind of examination is taken from the walk, so vidDisp_ must be captured before the services
// are reached.
void LegacyElementRules::dispensaryService(xml::Node element) const {
  const std::string code = xml::text(element);
  if (!flk_.hasFlag(TReesterFlag::rfDispSchet) || !code.starts_with('D')) {
    return;
  }
  if (!flk_.isDisabled(TDisabledCheck::dsDispUsl) && !inBook("T004", flk_.vidDisp_ + "," + code)) {
    report("Услуга " + code + " не соответствует виду диспансеризации " + flk_.vidDisp_ +
           " (SLUCH->VID_HMP, SLUCH->PROFIL)");
  }
}

// This rule and organisationPaymentUnits both hang on ED_COL and divide the files by rfFromSMO.
// Insurers' files are checked from January 2018, the others from March 2018, and no file is
// checked by both.
void LegacyElementRules::insurerPaymentUnits(xml::Node element) const {
  if (flk_.hasFlag(TReesterFlag::rfFromSMO)) {
    paymentUnits(element.parent(), element);
  }
}

void LegacyElementRules::organisationPaymentUnits(xml::Node element) const {
  if (!flk_.hasFlag(TReesterFlag::rfFromSMO)) {
    paymentUnits(element.parent(), element);
  }
}

// Compares ED_COL with what the payment method implies. The lists of IDSP values used in the
// blocks below do not overlap, so a case is measured by one yardstick at most.
void LegacyElementRules::paymentUnits(xml::Node sluch, xml::Node element) const {
  const int payment = static_cast<int>(xml::readInteger(sluch, "IDSP", 0));
  const double units = logic::ToFloat(xml::text(element));
  const bool services = static_cast<bool>(sluch.child("USL"));
  if (!services && (payment == 4 || payment == 9)) {
    report("Для способа оплаты " + std::to_string(payment) +
           " указание услуг является обязательным(SLUCH->IDSP, SLUCH->USL)");
  }
  if (services && (payment == 4 || payment == 9) && !flk_.isDisabled(TDisabledCheck::dsEdkolUsl)) {
    double count = 0;
    for (const xml::Node service : sluch.children("USL")) {
      count += logic::ToFloat(text(service, "KOL_USL"));
    }
    // Rounded on both sides because the sum is built from binary fractions: services of 0.1 and
    // 0.2 must agree with 0.3 units. With KOL_USL 2 and 3, an ED_COL of 5 passes and 6 is
    // reported.
    if (logic::fourDecimals(count) != logic::fourDecimals(units)) {
      report("Количество услуг " + general(count) + " не соответствует заявленному в случае " +
             general(units) + ". Способ оплаты " + std::to_string(payment) +
             " (SL->ED_COL, USL->KOL_USL)");
    }
  }
  if ((payment == 13 || payment == 33 || payment == 43) &&
      !flk_.isDisabled(TDisabledCheck::dsEdkolStats)) {
    int stays = 0;
    for ([[maybe_unused]] const xml::Node stay : recordOf(sluch).children("SL")) {
      ++stays;
    }
    if (logic::fourDecimals(units) != logic::fourDecimals(stays)) {
      report("Количество единиц оплаты медпомощи " + twoDecimals(units) +
             " не соответствует количеству случаев " + std::to_string(stays) + ". Способ оплаты " +
             std::to_string(payment));
    }
  }
  const auto start = platform::parseIsoDate(text(sluch, "DATE_1"));
  const auto end = platform::parseIsoDate(text(sluch, "DATE_2"));
  // If either date cannot be parsed, the limit is not applied.
  if (contains(kVisitPayments, payment) && start && end &&
      !flk_.isDisabled(TDisabledCheck::dsEdkolAmb)) {
    // Counts both end days: 1 March to 5 March gives 4 + 1 = 5, so 5 visits pass and 6 are
    // reported. A case that starts and ends on one day allows 1.
    const int days = static_cast<int>(std::floor(std::fabs(*end - *start))) + 1;
    if (units > days) {
      report("Количество указанных посещений " + twoDecimals(units) +
             " превышает максимально возможное " + std::to_string(days) + ". Способ оплаты " +
             std::to_string(payment) + ". Начало случая " + platform::formatShortDate(*start) +
             ". Окончание случая " + platform::formatShortDate(*end));
    }
  }
}

// The branches exclude each other. A filled CODE_DKK must form a known pair with the MES in T008;
// without one, the MES must not be listed in T009 as requiring it.
void LegacyElementRules::mesCheckCode(xml::Node element) const {
  const std::string mes = xml::text(element);
  const xml::Node checkCode = logic::filledChild(element.parent(), "CODE_DKK");
  if (checkCode && !inBook("T008", xml::text(checkCode) + "," + mes)) {
    report("МЭС " + mes + " не соответствует ДКК " + xml::text(checkCode) +
           " (SLUCH->CODE_MES1, SLUCH->CODE_DKK)");
  }
  if (!checkCode && inBook("T009", mes)) {
    report("МЭС " + mes + " требует обязательного наличия ДКК(SLUCH->CODE_MES1, SLUCH->CODE_DKK)");
  }
}

// Checks a case paid by method 4 against the organisation of the account. The tests are
// independent of each other, so one case can collect several findings.
void LegacyElementRules::dialysis(xml::Node element) const {
  if (xml::text(element) != "4") {
    return;
  }
  const xml::Node sluch = element.parent();
  const std::string& mo = flk_.CODE_MO();
  const std::string conditions = text(sluch, "USL_OK");
  const std::string profile = text(sluch, "PROFIL");
  const std::string kind = text(sluch, "VIDPOM");
  // Stands before the test for services, so it also covers a case without any USL.
  if (conditions == "2" && profile == "56" && !bloodDialysisCentre(mo)) {
    reportAt(sluch.child("USL_OK"), "ДС при способе оплаты 4 и профиле 56 не допустим для МО " +
                                        mo + " (SLUCH->IDSP, SLUCH->PROFIL)");
  }
  // The checks from here on judge the services or presume them, so a case without services ends
  // here.
  if (!sluch.child("USL")) {
    return;
  }
  for (const xml::Node service : sluch.children("USL")) {
    // Reported at the service itself, one finding for each service whose tariff is zero or below.
    if (platform::currencyOr0(text(service, "TARIF")) <= 0) {
      reportAt(service,
               "Некорректно указан тариф в услуге для способа оплаты 4 (USL->TARIF, "
               "SLUCH->IDSP)");
    }
  }
  // Besides the blood dialysis centres, 070560 may combine method 4 with profile 56; 070103, the
  // other peritoneal centre, may not. This test ignores USL_OK, so a day-care case with services
  // can be reported both here and above.
  if (profile == "56" && !bloodDialysisCentre(mo) && mo != "070560") {
    report("Способ оплаты 4 и профиль 56 не допустим для МО " + mo +
           " (SLUCH->IDSP, SLUCH->PROFIL)");
  }
  bool dialysisService = false;
  for (const xml::Node service : sluch.children("USL")) {
    const std::string code = text(service, "CODE_USL");
    const bool blood = contains(kDialysisServices, std::string_view(code));
    const bool peritoneal = code == kPeritonealDialysis;
    // Becomes true with the first dialysis service and stays so; whether the organisation may give
    // that service is judged separately below.
    dialysisService = dialysisService || blood || peritoneal;
    if ((blood && !bloodDialysisCentre(mo)) || (peritoneal && !peritonealDialysisCentre(mo))) {
      report("Указанная услуга " + code + " не допустима для МО " + mo +
             " (USL->CODE_USL, SCHET->CODE_MO)");
    }
  }
  // Payment by dialysis session is what these centres bill; a case of theirs paid so without a
  // dialysis service has nothing the payment stands for.
  if (!dialysisService && (bloodDialysisCentre(mo) || peritonealDialysisCentre(mo))) {
    report(
        "Способ оплаты 4 требует указания услуг относящихся к гемодиализу (SLUCH->IDSP, "
        "USL->CODE_USL)");
  }
  const std::string combination =
      "Недопустимая комбинация условий оказания и вида медпомощи для способа оплаты 4 "
      "(SLUCH->IDSP, SLUCH->PROFIL)";
  // A blood dialysis centre may bill USL_OK 2 with VIDPOM 13 or 31, and USL_OK 3 with VIDPOM 13.
  // So 2 with 31 passes, while 3 with 31 is reported.
  if (bloodDialysisCentre(mo)) {
    const bool dayCare = conditions == "2" && (kind == "13" || kind == "31");
    if (!dayCare && (conditions != "3" || kind != "13")) {
      report(combination);
    }
  }
  // Peritoneal centres have the single pair 3 with 13. No organisation is in both lists, so the
  // combination is reported once at most.
  if (peritonealDialysisCentre(mo) && (conditions != "3" || kind != "13")) {
    report(combination);
  }
}

// The MES (the older format's tariff standard) belongs to stays in hospital or day care.
void LegacyElementRules::mesConditions(xml::Node element) const {
  const std::string conditions = text(element.parent(), "USL_OK");
  // A case without USL_OK is not reported here; the rule objects to a wrong value, not to a
  // missing one.
  if (!conditions.empty() && conditions != "1" && conditions != "2") {
    report("МЭС допускается только при условиях оказания 1 и 2 (SLUCH->CODE_MES1, SLUCH->USL_OK)");
  }
}

// Hooked to USL_OK, not to CODE_MES1, so it also reaches cases that have no CODE_MES1 element. The
// two checks are switched off separately.
void LegacyElementRules::mesRules(xml::Node element) const {
  const std::string conditions = xml::text(element);
  if (conditions != "1" && conditions != "2") {
    return;
  }
  if (!flk_.isDisabled(TDisabledCheck::dsKsgUsl)) {
    mesServices(element.parent());
  }
  if (!flk_.isDisabled(TDisabledCheck::dsKsgMkb)) {
    mesDiagnosis(element.parent());
  }
}

// T011 decides whether the MES needs services at all, T010 holds the allowed pairs of service and
// MES. One matching service is enough, and further services are not looked at.
void LegacyElementRules::mesServices(xml::Node sluch) const {
  const xml::Node mesNode = sluch.child("CODE_MES1");
  const std::string mes = xml::text(mesNode);
  if (!inBook("T011", mes)) {
    return;
  }
  // The walk stands on USL_OK at this moment, so the finding is placed on the MES, or on the case
  // when it has no such element.
  const xml::Node at = mesNode ? mesNode : sluch;
  if (!sluch.child("USL")) {
    reportAt(at, "МЭС " + mes +
                     " требует обязательного наличия услуг, однако услуги в случае не найдены "
                     "(SLUCH->CODE_MES1, USL->CODE_USL)");
    return;
  }
  for (const xml::Node service : sluch.children("USL")) {
    if (inBook("T010", text(service, "CODE_USL") + "," + mes)) {
      return;
    }
  }
  reportAt(at, "Для МЭС " + mes +
                   " не найдено соответствующих услуг в случае (SLUCH->CODE_MES1, "
                   "USL->CODE_USL)");
}

// An MES that is not listed in T012 accepts any diagnosis. For a listed one the pair must be in
// T013, with the MES first in the key.
void LegacyElementRules::mesDiagnosis(xml::Node sluch) const {
  const xml::Node mesNode = sluch.child("CODE_MES1");
  const std::string mes = xml::text(mesNode);
  const std::string diagnosis = text(sluch, "DS1");
  if (inBook("T012", mes) && !inBook("T013", mes + "," + diagnosis)) {
    reportAt(mesNode ? mesNode : sluch, "Диагноз " + diagnosis + " не соответствует МЭС " + mes +
                                            " (SLUCH->CODE_MES1, SLUCH->DS1)");
  }
}

// The profile leads the T005 key although the rule hangs on the diagnosis. A case without a filled
// PROFIL passes.
void LegacyElementRules::diagnosisProfile(xml::Node element) const {
  const xml::Node profile = logic::filledChild(element.parent(), "PROFIL");
  if (profile && !flk_.isDisabled(TDisabledCheck::dcDs1Profil) &&
      !inBook("T005", xml::text(profile) + "," + xml::text(element))) {
    report("Основной диагноз случая не соответствует профилю МП " + xml::text(profile) +
           " (SLUCH->DS1, SLUCH->PROFIL)");
  }
}

// The sex comes from the personal table, not from the case. A patient who is not found there gives
// a key ending in ",0", which must be in T006 like any other.
void LegacyElementRules::sexProfile(xml::Node element) const {
  if (!flk_.isDisabled(TDisabledCheck::dsSexProfil) &&
      !inBook("T006", xml::text(element) + "," + std::to_string(patientSex(element)))) {
    report("Пол пациента не соответствует профилю МП " + xml::text(element) +
           " (PERS->W, SLUCH->PROFIL)");
  }
}

// Serves both the case and the service rows; the parent's name in the message tells which PROFIL
// is meant.
void LegacyElementRules::profileInScheme(xml::Node element) const {
  if (!inBook("T014", xml::text(element))) {
    report("Профиль " + xml::text(element) + " не входит в ОМС (" + element.parent().name() +
           "->PROFIL)");
  }
}

// A case without PRVS is passed over, since there is no pair to look up.
void LegacyElementRules::profileSpeciality(xml::Node element) const {
  const std::string speciality = text(element.parent(), "PRVS");
  if (!speciality.empty() && !flk_.isDisabled(TDisabledCheck::dsProfSpec) &&
      !inBook("T015", xml::text(element) + "," + speciality)) {
    report("Профиль " + xml::text(element) + " не соответствует специальности " + speciality +
           " (SLUCH->PROFIL,SLUCH->PRVS)");
  }
}

// The tariff goes into the T016 key as the text written in the file, without rounding or
// reformatting at this point. Methods other than 33 and 43 are not compared.
void LegacyElementRules::tariffOfMes(xml::Node element) const {
  const int payment = static_cast<int>(xml::readInteger(element.parent(), "IDSP", 0));
  const std::string tariff = text(element.parent(), "TARIF");
  if ((payment == 33 || payment == 43) && !flk_.isDisabled(TDisabledCheck::dsTarifKsg) &&
      !inBook("T016", xml::text(element) + "," + tariff)) {
    report("Тариф " + tariff + " не соответствует МЭС " + xml::text(element) +
           " (SLUCH->CODE_MES1,SLUCH->TARIF)");
  }
}

// Compared as a number, so 0 and 0.00 are both reported.
void LegacyElementRules::zeroDuration(xml::Node element) const {
  if (text(element.parent(), "IDSP") == "43" && logic::ToFloat(xml::text(element)) == 0) {
    report(
        "Нулевая длительность лечения для 43 способа оплаты не допустима "
        "(SLUCH->ED_COL,SLUCH->IDSP)");
  }
}

// Applies to each service whatever the payment method, unlike zeroDuration, which is limited to
// method 43.
void LegacyElementRules::zeroServices(xml::Node element) const {
  if (logic::ToFloat(xml::text(element)) == 0) {
    report("Нулевое количество услуг недопустимо (USL->KOL_USL)");
  }
}

void TFlkZorn200::CheckLegacyElementRules(xml::Node element) {
  // Must come before the rules: those on results, outcomes and zero sums read the state of the
  // walk, and the value of the current element has to be in it by then.
  captureLegacy(element);
  const LegacyElementRules rules(*this);
  rules.run(element);
}

}  // namespace flk::zorn200
