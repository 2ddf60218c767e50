/*
 * Turns elements met during the walk into running state. Each registry format has a table of
 * element, parent and handler; an index finds the rows for an element's name, and the handler for
 * the matching parent stores or adds the value. Account values and case values overwrite the
 * previous ones, while totals and service or sanction sums accumulate, so the order of the walk
 * matters. Separate methods note case and record numbers to detect repeats and copy the patient's
 * details, and the account and case checks later read the results.
 */
#include <array>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "flk/FlkHelpers.h"
#include "flk/XmlPath.h"
#include "flk_zorn200/FlkZorn200.h"
#include "platform/TextEncoding.h"

// The running state a walk keeps (sums, current case and service, account values) and the
// element rules of the two registry formats that this layer applies itself.
namespace flk::zorn200 {

using base::JournalCode;
namespace {

using logic::TReesterFlag;

// One table row: the handler runs when both the element's name and its direct parent's name match.
template <typename Owner>
struct Capture {
  std::string_view name;
  std::string_view parent;
  void (Owner::*apply)(xml::Node);
};

// Captures by element name, so that an element only looks at the rows that may concern it.
template <typename Owner, std::size_t N>
class CaptureIndex {
 public:
  // Only a reference to the rows is kept, so the array must outlive the index; the callers pass
  // static arrays. Indices are added in table order, so rows sharing a name would also run in that
  // order.
  explicit CaptureIndex(const std::array<Capture<Owner>, N>& rows) : rows_(rows) {
    for (std::size_t i = 0; i < N; ++i) {
      byName_[rows[i].name].push_back(i);
    }
  }
  // An element whose name has no row costs one lookup and changes nothing. A known name under
  // another parent is ignored too, for example SUMV outside the case block.
  void run(Owner& owner, xml::Node element) const {
    const auto found = byName_.find(element.name());
    if (found == byName_.end()) {
      return;
    }
    for (const std::size_t i : found->second) {
      if (rows_[i].parent == element.parent().name()) {
        (owner.*rows_[i].apply)(element);
      }
    }
  }

 private:
  const std::array<Capture<Owner>, N>& rows_;
  std::unordered_map<std::string_view, std::vector<std::size_t>> byName_;
};

double amount(xml::Node element) {
  return logic::ToFloat(xml::text(element));
}

}  // namespace

// Here case values sit in Z_SL but the dates in SL, so with several SL blocks the dates are those
// of the latest one walked. The array size must equal the number of rows: more rows do not
// compile, fewer leave empty entries at the end that the index would also take in.
void TFlkZorn200::captureCurrent(xml::Node element) {
  static constexpr std::array<Capture<TFlkZorn200>, 23> kCaptures = {{
      {"SUMMAV", "SCHET", &TFlkZorn200::captureAccountSum},
      {"SUMMAP", "SCHET", &TFlkZorn200::captureAccountPaid},
      {"SANK_MEK", "SCHET", &TFlkZorn200::captureAccountSanction},
      {"SANK_MEE", "SCHET", &TFlkZorn200::captureAccountSanction},
      {"SANK_EKMP", "SCHET", &TFlkZorn200::captureAccountSanction},
      {"PLAT", "SCHET", &TFlkZorn200::capturePayer},
      {"DISP", "SCHET", &TFlkZorn200::captureDisp},
      {"DSCHET", "SCHET", &TFlkZorn200::captureAccountDate},
      {"MONTH", "SCHET", &TFlkZorn200::captureAccountMonthYear},
      {"YEAR", "SCHET", &TFlkZorn200::captureAccountMonthYear},
      {"N_ZAP", "ZAP", &TFlkZorn200::captureRecordNumber},
      {"PR_NOV", "ZAP", &TFlkZorn200::captureNewRecordSign},
      {"IDCASE", "Z_SL", &TFlkZorn200::captureCaseNumber},
      {"SUMV", "Z_SL", &TFlkZorn200::captureCaseSum},
      {"SUMP", "Z_SL", &TFlkZorn200::captureCasePaid},
      {"SANK_IT", "Z_SL", &TFlkZorn200::captureCaseSanctions},
      {"USL_OK", "Z_SL", &TFlkZorn200::captureCaseConditions},
      {"RSLT", "Z_SL", &TFlkZorn200::captureCaseConditions},
      {"DATE_1", "SL", &TFlkZorn200::captureCaseDates},
      {"DATE_2", "SL", &TFlkZorn200::captureCaseDates},
      {"IDSERV", "USL", &TFlkZorn200::captureServiceNumber},
      {"SUMV_USL", "USL", &TFlkZorn200::captureServiceSum},
      {"S_SUM", "SANK", &TFlkZorn200::captureSanctionSum},
  }};
  // Built at the first call and shared by all objects of the class. This works because it holds
  // only names and method pointers; the object to change is passed to run.
  static const CaptureIndex index(kCaptures);
  index.run(*this, element);
}

// The older layout keeps sums, conditions and dates together in SLUCH, and this table alone
// captures ISHOD. A handler shared with captureCurrent serves both formats, so a change to it
// affects both.
void TFlkZorn200::captureLegacy(xml::Node element) {
  static constexpr std::array<Capture<TFlkZorn200>, 24> kCaptures = {{
      {"SUMMAV", "SCHET", &TFlkZorn200::captureAccountSum},
      {"SUMMAP", "SCHET", &TFlkZorn200::captureAccountPaid},
      {"SANK_MEK", "SCHET", &TFlkZorn200::captureAccountSanction},
      {"SANK_MEE", "SCHET", &TFlkZorn200::captureAccountSanction},
      {"SANK_EKMP", "SCHET", &TFlkZorn200::captureAccountSanction},
      {"PLAT", "SCHET", &TFlkZorn200::capturePayer},
      {"DISP", "SCHET", &TFlkZorn200::captureDisp},
      {"DSCHET", "SCHET", &TFlkZorn200::captureAccountDate},
      {"MONTH", "SCHET", &TFlkZorn200::captureAccountMonthYear},
      {"YEAR", "SCHET", &TFlkZorn200::captureAccountMonthYear},
      {"N_ZAP", "ZAP", &TFlkZorn200::captureRecordNumber},
      {"PR_NOV", "ZAP", &TFlkZorn200::captureNewRecordSign},
      {"IDCASE", "SLUCH", &TFlkZorn200::captureCaseNumber},
      {"SUMV", "SLUCH", &TFlkZorn200::captureCaseSum},
      {"SUMP", "SLUCH", &TFlkZorn200::captureCasePaid},
      {"SANK_IT", "SLUCH", &TFlkZorn200::captureCaseSanctions},
      {"USL_OK", "SLUCH", &TFlkZorn200::captureCaseConditions},
      {"RSLT", "SLUCH", &TFlkZorn200::captureCaseConditions},
      {"ISHOD", "SLUCH", &TFlkZorn200::captureCaseOutcome},
      {"DATE_1", "SLUCH", &TFlkZorn200::captureCaseDates},
      {"DATE_2", "SLUCH", &TFlkZorn200::captureCaseDates},
      {"IDSERV", "USL", &TFlkZorn200::captureServiceNumber},
      {"SUMV_USL", "USL", &TFlkZorn200::captureServiceSum},
      {"S_SUM", "SANK", &TFlkZorn200::captureSanctionSum},
  }};
  static const CaptureIndex index(kCaptures);
  index.run(*this, element);
}

void TFlkZorn200::captureAccountSum(xml::Node element) {
  FSchetSumm = logic::toCurrency(amount(element));
}

// Outside rfFromSMO files the element is skipped and FSummaP keeps its value, which the account
// check then uses as the paid sum.
void TFlkZorn200::captureAccountPaid(xml::Node element) {
  if (FReesterFlags.contains(TReesterFlag::rfFromSMO)) {
    FSummaP = logic::toCurrency(amount(element));
  }
}

void TFlkZorn200::captureAccountSanction(xml::Node element) {
  const std::string_view name = element.name();
  // Any name other than the first two lands in FSummaSank3, so a further table row pointing here
  // would overwrite the SANK_EKMP amount.
  platform::Currency& target = name == "SANK_MEK"   ? FSummaSank1
                               : name == "SANK_MEE" ? FSummaSank2
                                                    : FSummaSank3;
  target = logic::toCurrency(amount(element));
}

// Strips spaces only, not tabs or line breaks. Two spaces, "12" and one space give first = 2 and
// last = 3, so two characters are kept. Text of nothing but spaces becomes empty; without that
// case substr would throw.
void TFlkZorn200::capturePayer(xml::Node element) {
  const std::string text = xml::text(element);
  const auto first = text.find_first_not_of(' ');
  FPlat = first == std::string::npos ? std::string()
                                     : text.substr(first, text.find_last_not_of(' ') - first + 1);
}

void TFlkZorn200::captureDisp(xml::Node element) {
  FVidDisp = xml::text(element);
}

void TFlkZorn200::captureAccountDate(xml::Node element) {
  FMaxDate = logic::StrToDate(xml::text(element));
}

// MONTH and YEAR may come in either order: the first only stores its number, and the second finds
// both non-zero and sets the period. Year 2020 with month 5 gives 1 May 2020. A period that is
// already set is not replaced, and a pair that forms no date leaves it unset.
void TFlkZorn200::captureAccountMonthYear(xml::Node element) {
  const int value = static_cast<int>(xml::textAsInteger(element, 0));
  (std::string_view(element.name()) == "MONTH" ? FSchetMonth : FSchetYear) = value;
  if (FSchetPeriod == 0 && FSchetMonth != 0 && FSchetYear != 0) {
    const auto period = platform::tryEncodeDate(FSchetYear, FSchetMonth, 1);
    if (period) {
      SetSchetPeriod(*period);
    }
  }
}

void TFlkZorn200::captureRecordNumber(xml::Node element) {
  FCurN_ZAP = xml::text(element);
}

void TFlkZorn200::captureNewRecordSign(xml::Node element) {
  FPatInfo.pr_nov = xml::text(element);
}

void TFlkZorn200::captureCaseNumber(xml::Node element) {
  FCurIDCASE = xml::text(element);
}

// Every case counts towards the account total, but only an ordinary one sets its own billed sum.
// FIsSluchPDF and FIsSluchSmp must therefore be settled before SUMV is reached.
void TFlkZorn200::captureCaseSum(xml::Node element) {
  FTotalSum = logic::addCurrency(FTotalSum, amount(element));
  if (!FIsSluchPDF && !FIsSluchSmp) {
    FSluchSummV = logic::toCurrency(amount(element));
  }
}

void TFlkZorn200::captureCasePaid(xml::Node element) {
  FSluchSummP = logic::toCurrency(amount(element));
}

// PDF and SMP amounts add up over the whole account, and CheckAccountTotals later takes them off
// the declared sanction. An ordinary case overwrites the field, as its amount is compared within
// that case only. If both flags are set, PDF wins.
void TFlkZorn200::captureCaseSanctions(xml::Node element) {
  if (FIsSluchPDF) {
    FSankSumPDF = logic::addCurrency(FSankSumPDF, amount(element));
  } else if (FIsSluchSmp) {
    FSankSumSMP = logic::addCurrency(FSankSumSMP, amount(element));
  } else {
    FSluchSummS = logic::toCurrency(amount(element));
  }
}

void TFlkZorn200::captureCaseConditions(xml::Node element) {
  (std::string_view(element.name()) == "USL_OK" ? FCaseUSL_OK : FRSLT) = xml::text(element);
}

void TFlkZorn200::captureCaseOutcome(xml::Node element) {
  FISHOD = xml::text(element);
}

void TFlkZorn200::captureCaseDates(xml::Node element) {
  const platform::DateTime date = logic::StrToDate(xml::text(element));
  (std::string_view(element.name()) == "DATE_1" ? FSluchStartDate : FSluchEndDate) = date;
}

void TFlkZorn200::captureServiceNumber(xml::Node element) {
  FidServ = xml::text(element);
}

// Adds up the services of one case, so FUslSummV has to be zero when a case begins, or the
// previous case's services would be counted again.
void TFlkZorn200::captureServiceSum(xml::Node element) {
  if (!FIsSluchPDF && !FIsSluchSmp) {
    FUslSummV = logic::addCurrency(FUslSummV, amount(element));
  }
}

// Collects the single sanctions that LegacyCaseTotals holds against SANK_IT. PDF and SMP cases are
// skipped here just as captureCaseSanctions keeps their amounts out of FSluchSummS.
void TFlkZorn200::captureSanctionSum(xml::Node element) {
  if (!FIsSluchPDF && !FIsSluchSmp) {
    FSankSumm = logic::addCurrency(FSankSumm, amount(element));
  }
}

// A failed insert means the number was already seen in the file. Numbers are compared as integers,
// and elements read as the fallback 0 count as the same number. The wording depends on
// FIS_SLUCH_OTK, so that flag must already belong to the current case.
void TFlkZorn200::registerCaseNumber(xml::Node element) {
  const std::int64_t number = xml::textAsInteger(element, 0);
  if (!FSluch.insert(number).second) {
    AddError(FIS_SLUCH_OTK ? "Дублирование номеров IDCASE. По случаю имеются санкции."
                           : "Дублирование номеров IDCASE",
             JournalCode::Logic, "");
  }
}

// Works like registerCaseNumber, but the set has a second use: its size is the record count that
// CheckAccountTotals compares with SD_Z.
void TFlkZorn200::registerRecordNumber(xml::Node element) {
  const std::int64_t number = xml::textAsInteger(element, 0);
  if (!FZap.insert(number).second) {
    AddError(FIS_SLUCH_OTK ? "Дублирование номеров N_ZAP. По случаю имеются санкции"
                           : "Дублирование номеров N_ZAP",
             JournalCode::Logic, "");
  }
}

// Only direct children of PERS are taken. Fields are overwritten one at a time and none is cleared
// here, so a detail missing for one person keeps whatever FPatInfo held before.
void TFlkZorn200::FillPatientInfo(xml::Node element) {
  if (std::string_view(element.parent().name()) != "PERS") {
    return;
  }
  // Maps an element name to the text field it fills, so a plain text detail needs only a new
  // entry. Names found neither here nor in the two special cases below are ignored.
  static const std::unordered_map<std::string_view, std::string logic::TPatInfo::*> kTextFields = {
      {"FAM", &logic::TPatInfo::fam},         {"IM", &logic::TPatInfo::im},
      {"OT", &logic::TPatInfo::ot},           {"ID_PAC", &logic::TPatInfo::id_pac},
      {"DOCTYPE", &logic::TPatInfo::doctype}, {"DOCSER", &logic::TPatInfo::docser},
      {"DOCNUM", &logic::TPatInfo::docnum},   {"DOCDATE", &logic::TPatInfo::docdate},
      {"DOCORG", &logic::TPatInfo::docorg},   {"SNILS", &logic::TPatInfo::SNILS},
  };
  const std::string text(platform::trimmed(xml::text(element)));
  const std::string_view name = element.name();
  if (name == "DOST") {
    FPatInfo.DostAdd(text);
  } else if (name == "DR") {
    const auto date = platform::parseIsoDate(text);
    // An unreadable birth date is stored as 0 and marked by is_bad_dr. Both fields are written
    // each time, so a good date also clears the mark left by an earlier person.
    FPatInfo.DR = date.value_or(0);
    FPatInfo.is_bad_dr = !date.has_value();
  } else if (const auto field = kTextFields.find(name); field != kTextFields.end()) {
    FPatInfo.*(field->second) = text;
  }
}

}  // namespace flk::zorn200
