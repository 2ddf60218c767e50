/*
 * Checks the oncology block of a case, its treatment services, and the stage and TNM fields
 * demanded by the main diagnosis. Each public rule gets a different element: the block itself, one
 * service in it, or the DS1 beside it, and reaches the rest through parents and children. The
 * reason of the visit, the patient's age and the registry flags decide which fields are due.
 * Patient data, account period and flags are members of TFlk, so they must describe the current
 * record before these rules run. Findings go to AddError and do not stop the later checks.
 */
#include <array>
#include <string>

#include "logic/Dates.h"
#include "logic/Filled.h"
#include "logic/Flk.h"
#include "logic/FlkHelpers.h"
#include "logic/OncoHelpers.h"

// The oncology block of a case (ONK_SL): stage, tumour, nodes and metastases for the reason of
// the visit, radiotherapy doses, and the treatment services (ONK_USL).
namespace flk::logic {

using base::JournalCode;
using onco::oneOf;

namespace {

// Stage is asked for by the block rules only for accounts before this period; from it on the
// stage and TNM rules of the main diagnosis take over.
constexpr platform::DateTime kStageTnmFrom = dateOf(2025, 7, 1);

// Pairs an element with the word its message uses for it.
struct TnmRow {
  std::string_view element;
  std::string_view word;
};

constexpr std::array<TnmRow, 3> kTnm = {{
    {"ONK_T", "Tumor"},
    {"ONK_N", "Nodus"},
    {"ONK_M", "Metastasis"},
}};

// Service types 3 and 4 count as radiotherapy; one such service among several is enough to make
// the dose and the fraction count due.
bool hasRadiotherapy(xml::Node onkSl) {
  for (const xml::Node service : onkSl.children("ONK_USL")) {
    if (oneOf(onco::integerOf(service, "USL_TIP"), {3, 4})) {
      return true;
    }
  }
  return false;
}

// One rule of a service type and an element that belongs to it.
struct ServiceElementRow {
  std::array<int, 2> types;  // -1 fills an unused place
  std::string_view element;
  bool required;  // required for the types, otherwise forbidden outside them
  std::string_view codest;
  std::string_view head;
  std::string_view tail;
  bool withType;  // the message quotes the service type between head and tail
};

}  // namespace

// The date at which the patient's age is taken. A DATE_1 that does not parse falls back to the
// current date, so the age rules still have a date to work with.
platform::DateTime TFlk::stayStartOrNow(xml::Node sl) const {
  const auto date = platform::parseIsoDate(xml::readString(sl, "DATE_1"));
  return date ? *date : currentDateTime_;
}

void TFlk::OncoBlockRules(xml::Node onkSl) {
  const xml::Node sl = onkSl.parent();
  // A block without DS1_T gives -1 here, which matches none of the reason lists below, so a
  // missing reason is not mistaken for reason 0. The text on the next line comes from integerOf
  // instead and would read "0" in that case.
  const int reason = onco::reasonOf(onkSl);
  const std::string reasonText = std::to_string(onco::integerOf(onkSl, "DS1_T"));
  const int age = AgeInYears(patInfo_.DR, stayStartOrNow(sl));
  // Reasons 0, 1 and 2 need a stage in whichever registry, reasons 3 and 4 only with the rfOnk
  // flag. For example, reason 3 without that flag passes, and so does reason 1 once the account
  // period reaches July 2025.
  if (schetPeriod_ < kStageTnmFrom && !hasFilled(onkSl, "STAD") &&
      (oneOf(reason, {0, 1, 2}) || (oneOf(reason, {3, 4}) && hasFlag(TReesterFlag::rfOnk)))) {
    AddError("Для повода обращения \"" + reasonText +
                 "\" требуется указание стадии заболевания(Z_SL->SL->ONK_SL->STAD, "
                 "Z_SL->SL->ONK_SL->DS1_T)",
             JournalCode::Logic, "");
  }
  // Reports each missing TNM part separately, for adults at reason 0 only. The period limit of the
  // stage check above does not apply to this loop.
  for (const TnmRow& row : kTnm) {
    if (!hasFilled(onkSl, row.element) && reason == 0 && age > 17) {
      AddError("Для повода обращения \"" + reasonText + "\" требуется указание " +
                   std::string(row.word) + ". Возраст пациента " + std::to_string(age) +
                   "(Z_SL->SL->ONK_SL->" + std::string(row.element) + ", Z_SL->SL->ONK_SL->DS1_T)",
               JournalCode::Logic, "");
    }
  }
  // Works one way only: the metastasis sign is refused outside reasons 1 and 2, but its absence is
  // not reported for them.
  if (hasFilled(onkSl, "MTSTZ") && !oneOf(reason, {1, 2})) {
    AddError(
        "Признак отдаленных выявленных метастазов указывается только при рецидиве или "
        "прогрессировании. Повод обращения \"" +
            reasonText + "\" (Z_SL->SL->ONK_SL->MTSTZ, Z_SL->SL->ONK_SL->DS1_T)",
        JournalCode::Logic, "");
  }
  const bool radiotherapy = hasRadiotherapy(onkSl);
  if (radiotherapy && !hasFilled(onkSl, "SOD")) {
    AddError(
        "Суммарная очаговая доза обязательна к заполнению при проведении лучевой или "
        "химиолучевой терапии (Z_SL->SL->ONK_SL->SOD, Z_SL->SL->ONK_SL->ONK_USL->USL_TIP)",
        JournalCode::Logic, "");
  }
  if (radiotherapy && !hasFilled(onkSl, "K_FR")) {
    AddError(
        "Количество фракций обязательно к заполнению при проведении лучевой или химиолучевой "
        "терапии (Z_SL->SL->ONK_SL->K_FR, Z_SL->SL->ONK_SL->ONK_USL->USL_TIP)",
        JournalCode::Logic, "");
  }
  // USL_OK belongs to the completed case, one level above SL.
  const int conditions = onco::integerOf(sl.parent(), "USL_OK");
  // A missing reason is -1 and so does not ask for services.
  if (oneOf(conditions, {1, 2}) && !hasFilled(onkSl, "ONK_USL") && oneOf(reason, {0, 1, 2})) {
    AddError("Не указаны онкологические услуги. Условия оказания " + std::to_string(conditions) +
                 "(Z_SL->SL->ONK_SL->ONK_USL, Z_SL->USL_OK)",
             JournalCode::Logic, "");
  }
  const std::string criterion = xml::readString(sl.child("KSG_KPG"), "CRIT");
  // integerOf gives 0 for an absent count as well as for a written zero, so a criterion beginning
  // with "fr" needs a real non-zero number of fractions.
  if (criterion.starts_with("fr") && onco::integerOf(onkSl, "K_FR") == 0) {
    AddError("Для критерия \"" + criterion +
                 "\" количество фракций не может быть нулевым(Z_SL->SL->ONK_SL->K_FR, "
                 "Z_SL->SL->KSG_KPG->K_FR)",
             JournalCode::Logic, "");
  }
}

// Runs one service through a table in which an element usually has two rows, one requiring it for
// its types and one forbidding it elsewhere. To change which types an element belongs to, change
// both kinds of row together, or a service may be asked for a field and refused it at once.
void TFlk::OncoServiceRules(xml::Node onkUsl) {
  // Built on the first call and shared by later ones; the rows hold views of string literals,
  // which live as long as the program.
  static const std::array<ServiceElementRow, 11> kRows = {{
      {{1, -1},
       "HIR_TIP",
       true,
       "001F.00.1410",
       "Не указан тип хирургического лечения. Тип услуги "
       "1(ONK_SL->ONK_USL->USL_TIP,ONK_SL->ONK_USL->HIR_TIP)",
       "",
       false},
      {{1, -1},
       "HIR_TIP",
       false,
       "001F.00.1420",
       "Тип хирургического лечения указывается только при типе услуги 1.Текущий тип услуги ",
       "(ONK_SL->ONK_USL->USL_TIP,ONK_SL->ONK_USL->HIR_TIP)",
       true},
      {{2, -1},
       "LEK_TIP_L",
       true,
       "",
       "Не указана линия лекарственной терапии. Тип услуги "
       "2(ONK_SL->ONK_USL->USL_TIP,ONK_SL->ONK_USL->LEK_TIP_L)",
       "",
       false},
      {{2, -1},
       "LEK_TIP_L",
       false,
       "",
       "Линия лекарственной терапии указывается только при типе услуги 2.Текущий тип услуги ",
       "(ONK_SL->ONK_USL->USL_TIP,ONK_SL->ONK_USL->LEK_TIP_L)",
       true},
      {{2, -1},
       "LEK_TIP_V",
       true,
       "",
       "Не указан цикл лекарственной терапии. Тип услуги "
       "2(ONK_SL->ONK_USL->USL_TIP,ONK_SL->ONK_USL->LEK_TIP_V)",
       "",
       false},
      {{2, -1},
       "LEK_TIP_V",
       false,
       "",
       "Цикл лекарственной терапии указывается только при типе услуги 2.Текущий тип услуги ",
       "(ONK_SL->ONK_USL->USL_TIP,ONK_SL->ONK_USL->LEK_TIP_V)",
       true},
      {{2, 4},
       "LEK_PR",
       true,
       "",
       "Не указаны сведения о введенных препаратах. Тип услуги ",
       "(ONK_SL->ONK_USL->USL_TIP,ONK_SL->ONK_USL->LEK_PR)",
       true},
      {{2, 4},
       "LEK_PR",
       false,
       "",
       "Сведения о введенных препаратах указываются только при типе услуги 2 и 4 .Текущий тип "
       "услуги ",
       "(ONK_SL->ONK_USL->USL_TIP,ONK_SL->ONK_USL->LEK_PR)",
       true},
      {{3, 4},
       "LUCH_TIP",
       true,
       "001F.00.1470",
       "Не указан тип лучевой терапии. Тип услуги ",
       "(ONK_SL->ONK_USL->USL_TIP,ONK_SL->ONK_USL->LUCH_TIP)",
       true},
      {{3, 4},
       "LUCH_TIP",
       false,
       "001F.00.1480",
       "Тип лучевой терапии указывается только при типе услуги 3 и 4.Текущий тип услуги ",
       "(ONK_SL->ONK_USL->USL_TIP,ONK_SL->ONK_USL->LUCH_TIP)",
       true},
      {{2, 4},
       "LEK_PR",
       true,
       "",
       "Не заполнены сведения по введенным противоопухолевым препаратам. Тип услуги ",
       " (ONK_SL->ONK_USL->USL_TIP,ONK_SL->ONK_USL->LUCH_TIP)",
       true},
  }};
  // An absent or unreadable type becomes 0, which is in no row: nothing is required then, and
  // every listed element that is filled is refused.
  const int type = onco::integerOf(onkUsl, "USL_TIP");
  for (const ServiceElementRow& row : kRows) {
    const bool ofType = type == row.types[0] || type == row.types[1];
    const bool has = hasFilled(onkUsl, row.element);
    // For type 2, the required LEK_TIP_L row fires when the line is missing, and the forbidding
    // HIR_TIP row fires when that element is filled. For type 1 the same HIR_TIP row stays silent,
    // because ofType is true.
    if (row.required ? (ofType && !has) : (!ofType && has)) {
      std::string message(row.head);
      if (row.withType) {
        message += std::to_string(type);
      }
      message += row.tail;
      // Several rows have an empty code, which is passed on as it is.
      AddError(message, JournalCode::Logic, std::string(row.codest));
    }
  }
}

// Demands stage and TNM only for diagnoses listed in the M002 reference book. It starts from DS1
// and needs ONK_SL beside it; a case without that block is left alone here.
void TFlk::StageTnmRules(xml::Node ds1) {
  const xml::Node sl = ds1.parent();
  const xml::Node onkSl = sl.child("ONK_SL");
  if (!onkSl) {
    return;
  }
  const std::string diagnosis = xml::text(ds1);
  const bool listed = CodeInNsi("M002", diagnosis);
  const int reason = onco::reasonOf(onkSl);
  const int age = AgeInYears(patInfo_.DR, StrToDate(xml::readString(sl, "DATE_1")));
  // Captures by reference, which is fine because the lambda is used only inside this call, while
  // diagnosis is alive.
  const auto report = [&](std::string_view element, std::string_view codest) {
    AddError("Отсутсвует поле " + std::string(element) + ", обязательное для диагноза \"" +
                 diagnosis + "\"",
             JournalCode::Logic, std::string(codest));
  };
  const bool stage = hasFilled(onkSl, "STAD");
  // The lower bound matters: reasonOf gives -1 for a missing DS1_T, and such a block must not be
  // asked for a stage.
  if (hasFlag(TReesterFlag::rfOnk) && reason >= 0 && reason <= 4 && listed && !stage) {
    report("STAD", "003F.00.0981");
  }
  // The rfVPM registry stops at reason 2, so reason 3 without a stage is reported under rfOnk but
  // not here. The two flags are tested independently and each has its own code.
  if (hasFlag(TReesterFlag::rfVPM) && reason >= 0 && reason <= 2 && listed && !stage) {
    report("STAD", "003F.00.0971");
  }
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 3> kParts = {{
      {"ONK_T", "003F.00.0991"},
      {"ONK_N", "003F.00.1001"},
      {"ONK_M", "003F.00.1011"},
  }};
  // The three parts share one condition and differ only in element and code; reason 0 from the age
  // of 18 is the case that needs them.
  for (const auto& [element, codest] : kParts) {
    if (age >= 18 && listed && reason == 0 && !hasFilled(onkSl, element)) {
      report(element, codest);
    }
  }
}

}  // namespace flk::logic
