/*
 * Keeps the running state of a walk: an element is looked up by name, confirmed by its parent, and
 * handed to the method that stores its value. captureCurrent and captureLegacy are the ways in for
 * the two formats and share most of those methods. The sums kept here are the ones
 * LegacyCaseTotals and CheckAccountTotals later compare. isSluchPdf_ and isSluchSmp_ decide where
 * a case's sums go, so they must be settled before its amounts arrive. Record and case numbers are
 * kept in sets to find repeats, and FillPatientInfo collects the person's fields.
 */
#include <array>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "logic/FlkHelpers.h"
#include "logic/NameIndex.h"
#include "logic/XmlPath.h"
#include "platform/TextEncoding.h"
#include "zorn200/FlkZorn200.h"

// The running state a walk keeps (sums, current case and service, account values) and the
// element rules of the two registry formats that this layer applies itself.
namespace flk::zorn200 {

using base::JournalCode;
namespace {

using logic::TReesterFlag;

// One table row: apply runs for an element called name that stands directly under one called
// parent.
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
  explicit CaptureIndex(const std::array<Capture<Owner>, N>& rows) : rows_(rows) {
    for (std::size_t i = 0; i < N; ++i) {
      // Rows that share a name but differ in parent go into one list and keep their table order.
      byName_[rows[i].name].push_back(i);
    }
  }
  void run(Owner& owner, xml::Node element) const {
    const auto* found = byName_.find(owner.nameKeyOf(element));
    if (found == nullptr) {
      return;
    }
    for (const std::size_t i : *found) {
      // The name alone does not decide: a SUMV under some other parent leaves the state untouched.
      if (logic::hasName(element.parent(), rows_[i].parent)) {
        (owner.*rows_[i].apply)(element);
      }
    }
  }

 private:
  // Held by reference, so the array must live as long as the index; both callers pass a static
  // one.
  const std::array<Capture<Owner>, N>& rows_;
  logic::NameIndex<std::vector<std::size_t>> byName_;
};

platform::Currency amount(xml::Node element) {
  return platform::currencyOr0(xml::text(element));
}

}  // namespace

void TFlkZorn200::captureCurrent(xml::Node element) {
  // The size has to match the rows. If it were larger, the spare rows would have an empty name and
  // a null apply.
  static constexpr std::array<Capture<TFlkZorn200>, 20> kCaptures = {{
      {"SUMMAV", "SCHET", &TFlkZorn200::captureAccountAmount},
      {"SUMMAP", "SCHET", &TFlkZorn200::captureAccountAmount},
      {"SANK_MEK", "SCHET", &TFlkZorn200::captureAccountAmount},
      {"SANK_MEE", "SCHET", &TFlkZorn200::captureAccountAmount},
      {"SANK_EKMP", "SCHET", &TFlkZorn200::captureAccountAmount},
      {"PLAT", "SCHET", &TFlkZorn200::capturePayer},
      {"DISP", "SCHET", &TFlkZorn200::captureDisp},
      {"DSCHET", "SCHET", &TFlkZorn200::captureAccountDate},
      {"MONTH", "SCHET", &TFlkZorn200::captureAccountMonthYear},
      {"YEAR", "SCHET", &TFlkZorn200::captureAccountMonthYear},
      {"PR_NOV", "ZAP", &TFlkZorn200::captureNewRecordSign},
      {"SUMV", "Z_SL", &TFlkZorn200::captureCaseSum},
      {"SUMP", "Z_SL", &TFlkZorn200::captureCasePaid},
      {"SANK_IT", "Z_SL", &TFlkZorn200::captureCaseSanctions},
      {"USL_OK", "Z_SL", &TFlkZorn200::captureCaseConditions},
      {"RSLT", "Z_SL", &TFlkZorn200::captureCaseConditions},
      {"DATE_1", "SL", &TFlkZorn200::requireCaseDate},
      {"DATE_2", "SL", &TFlkZorn200::requireCaseDate},
      {"SUMV_USL", "USL", &TFlkZorn200::captureServiceSum},
      {"S_SUM", "SANK", &TFlkZorn200::captureSanctionSum},
  }};
  // Built on the first call and shared by later ones; it holds only row numbers and names, and the
  // object to change is passed to run.
  static const CaptureIndex index(kCaptures);
  index.run(*this, element);
}

// Here SLUCH takes the place of both Z_SL and SL, and ISHOD is captured as well. A capture meant
// for both formats needs a row in each table.
void TFlkZorn200::captureLegacy(xml::Node element) {
  static constexpr std::array<Capture<TFlkZorn200>, 21> kCaptures = {{
      {"SUMMAV", "SCHET", &TFlkZorn200::captureAccountAmount},
      {"SUMMAP", "SCHET", &TFlkZorn200::captureAccountAmount},
      {"SANK_MEK", "SCHET", &TFlkZorn200::captureAccountAmount},
      {"SANK_MEE", "SCHET", &TFlkZorn200::captureAccountAmount},
      {"SANK_EKMP", "SCHET", &TFlkZorn200::captureAccountAmount},
      {"PLAT", "SCHET", &TFlkZorn200::capturePayer},
      {"DISP", "SCHET", &TFlkZorn200::captureDisp},
      {"DSCHET", "SCHET", &TFlkZorn200::captureAccountDate},
      {"MONTH", "SCHET", &TFlkZorn200::captureAccountMonthYear},
      {"YEAR", "SCHET", &TFlkZorn200::captureAccountMonthYear},
      {"PR_NOV", "ZAP", &TFlkZorn200::captureNewRecordSign},
      {"SUMV", "SLUCH", &TFlkZorn200::captureCaseSum},
      {"SUMP", "SLUCH", &TFlkZorn200::captureCasePaid},
      {"SANK_IT", "SLUCH", &TFlkZorn200::captureCaseSanctions},
      {"USL_OK", "SLUCH", &TFlkZorn200::captureCaseConditions},
      {"RSLT", "SLUCH", &TFlkZorn200::captureCaseConditions},
      {"ISHOD", "SLUCH", &TFlkZorn200::captureCaseOutcome},
      {"DATE_1", "SLUCH", &TFlkZorn200::requireCaseDate},
      {"DATE_2", "SLUCH", &TFlkZorn200::requireCaseDate},
      {"SUMV_USL", "USL", &TFlkZorn200::captureServiceSum},
      {"S_SUM", "SANK", &TFlkZorn200::captureSanctionSum},
  }};
  static const CaptureIndex index(kCaptures);
  index.run(*this, element);
}

void TFlkZorn200::captureAccountAmount(xml::Node element) {
  // Ties the element name to the member it fills, so one method serves all five amounts.
  static constexpr std::array<
      std::pair<std::string_view, platform::Currency logic::AccountAmounts::*>, 5>
      kStated = {{
          {"SUMMAV", &logic::AccountAmounts::summav},
          {"SUMMAP", &logic::AccountAmounts::summap},
          {"SANK_MEK", &logic::AccountAmounts::sankMek},
          {"SANK_MEE", &logic::AccountAmounts::sankMee},
          {"SANK_EKMP", &logic::AccountAmounts::sankEkmp},
      }};
  const std::string_view name = element.name();
  for (const auto& [stated, amountOf] : kStated) {
    if (stated == name) {
      // Assigned, not added: if the element is repeated, the last value stays.
      accountSums_.stated.*amountOf = amount(element);
    }
  }
}

void TFlkZorn200::capturePayer(xml::Node element) {
  const std::string text = xml::text(element);
  const auto first = text.find_first_not_of(' ');
  // Cuts spaces at both ends, but not tabs or line breaks. For "  12 " first is 2 and the last
  // kept position is 3, so 3 - 2 + 1 = 2 characters remain. A text of spaces alone gives an empty
  // payer.
  plat_ = first == std::string::npos ? std::string()
                                     : text.substr(first, text.find_last_not_of(' ') - first + 1);
}

void TFlkZorn200::captureDisp(xml::Node element) {
  vidDisp_ = xml::text(element);
}

void TFlkZorn200::captureAccountDate(xml::Node element) {
  maxDate_ = logic::StrToDate(xml::text(element));
}

void TFlkZorn200::captureAccountMonthYear(xml::Node element) {
  // Text that is no integer reads as 0, which the test below takes as not given yet.
  const int value = static_cast<int>(xml::textAsInteger(element, 0));
  (std::string_view(element.name()) == "MONTH" ? schetMonth_ : schetYear_) = value;
  // MONTH and YEAR may come in either order; the second to arrive completes the period. MONTH 3
  // alone changes nothing, and with YEAR 2024 the period becomes 1 March 2024. A period already
  // set is not replaced.
  if (schetPeriod_ == 0 && schetMonth_ != 0 && schetYear_ != 0) {
    const auto period = platform::tryEncodeDate(schetYear_, schetMonth_, 1);
    // A month such as 13 makes no date, and the period is then left as it was.
    if (period) {
      SetSchetPeriod(*period);
    }
  }
}

void TFlkZorn200::captureNewRecordSign(xml::Node element) {
  patInfo_.pr_nov = xml::text(element);
}

void TFlkZorn200::captureCaseSum(xml::Node element) {
  // The account total takes in cases of every kind, while the billed sum below leaves out the two
  // special kinds.
  totalSum_ = platform::addCurrency(totalSum_, amount(element));
  if (!isSluchPdf_ && !isSluchSmp_) {
    caseSums_.billed = amount(element);
  }
}

void TFlkZorn200::captureCasePaid(xml::Node element) {
  // Stored whatever the kind of case, unlike the billed sum.
  caseSums_.paid = amount(element);
}

void TFlkZorn200::captureCaseSanctions(xml::Node element) {
  // Sanctions of the two special kinds add up over the whole account, for CheckAccountTotals to
  // subtract from SANK_MEK. For other cases the value belongs to the case alone and is overwritten
  // by the next. A case with both flags counts under the first.
  if (isSluchPdf_) {
    sankSumPdf_ = platform::addCurrency(sankSumPdf_, amount(element));
  } else if (isSluchSmp_) {
    sankSumSmp_ = platform::addCurrency(sankSumSmp_, amount(element));
  } else {
    caseSums_.sanctioned = amount(element);
  }
}

// Whatever is not USL_OK lands in rslt_, so a further element name cannot simply be given this
// method.
void TFlkZorn200::captureCaseConditions(xml::Node element) {
  (std::string_view(element.name()) == "USL_OK" ? caseUslOk_ : rslt_) = xml::text(element);
}

void TFlkZorn200::captureCaseOutcome(xml::Node element) {
  ishod_ = xml::text(element);
}

void TFlkZorn200::requireCaseDate(xml::Node element) {
  // The date itself is not kept; the call matters only for how StrToDate treats the text.
  logic::StrToDate(xml::text(element));
}

void TFlkZorn200::captureServiceSum(xml::Node element) {
  if (!isSluchPdf_ && !isSluchSmp_) {
    // Adds up over the services of a case, so caseSums_ has to start from zero for each case.
    caseSums_.services = platform::addCurrency(caseSums_.services, amount(element));
  }
}

void TFlkZorn200::captureSanctionSum(xml::Node element) {
  if (!isSluchPdf_ && !isSluchSmp_) {
    // The sum of the single sanctions, which LegacyCaseTotals compares with the SANK_IT of the
    // case.
    caseSums_.sanctionItems = platform::addCurrency(caseSums_.sanctionItems, amount(element));
  }
}

void TFlkZorn200::registerCaseNumber(xml::Node element) {
  // A number that does not read as an integer becomes 0, so a second such case is reported as a
  // repeat.
  const std::int64_t number = xml::textAsInteger(element, 0);
  // insert gives false in second when the number is already in the set.
  if (!sluch_.insert(number).second) {
    AddError(inSanctionedCase(element) ? "Дублирование номеров IDCASE. По случаю имеются санкции."
                                       : "Дублирование номеров IDCASE",
             JournalCode::Logic, "");
  }
}

void TFlkZorn200::registerRecordNumber(xml::Node element) {
  const std::int64_t number = xml::textAsInteger(element, 0);
  // The size of this set is also the record count that CheckAccountTotals compares with SD_Z, so
  // each record's number has to pass through here.
  if (!zap_.insert(number).second) {
    AddError(inSanctionedCase(element) ? "Дублирование номеров N_ZAP. По случаю имеются санкции"
                                       : "Дублирование номеров N_ZAP",
             JournalCode::Logic, "");
  }
}

void TFlkZorn200::FillPatientInfo(xml::Node element) {
  // The same element names under another parent are not the patient's data and are ignored.
  if (std::string_view(element.parent().name()) != "PERS") {
    return;
  }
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
    // DOST values are added one by one, while the other fields are overwritten.
    patInfo_.DostAdd(text);
  } else if (name == "DR") {
    const auto date = platform::parseIsoDate(text);
    // An unreadable birth date is stored as 0 with is_bad_dr set; a readable one clears the mark
    // again.
    patInfo_.DR = date.value_or(0);
    patInfo_.is_bad_dr = !date.has_value();
  } else if (const auto field = kTextFields.find(name); field != kTextFields.end()) {
    // An element whose name is not in the table changes nothing.
    patInfo_.*(field->second) = text;
  }
}

}  // namespace flk::zorn200
