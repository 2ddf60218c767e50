/*
 * Checks how the values of one finished record agree with each other and with the person and staff
 * files. indexPersonsAndStaff builds the lookups once per main file, and CheckZapRelations then
 * runs over the case, paid service and other service rows captured for the record. Case rules live
 * in a table of condition and message pairs that work on a CaseFacts view, while service rules are
 * plain code. Conflicts are written to the journal and do not stop the checks that follow.
 */
#include <algorithm>
#include <array>
#include <cmath>

#include "platform/DateTime.h"
#include "platform/TextEncoding.h"
#include "reading/FormatReading.h"
#include "reading/ReadingText.h"
#include "reading/RelationHelpers.h"

namespace flk::reading {
namespace {

// First period, in yyyymmdd form, from which checkCaseRelations compares the identification
// digest.
constexpr int k20150601 = 20150601;
// The organisation whose patients are not identified in the central register.
constexpr std::string_view kNotIdentifiedMo = "090039";

// What the case rules look at.
struct CaseFacts {
  // The row and the list are borrowed, so the facts must not outlive the call that builds them.
  const SluchRow& row;
  std::span<const long long> OS_SLUCHS;
  // The codes here are numbers with 0 for a missing value, so a rule such as IDSP != 43 also fires
  // when IDSP is absent. Messages take the original values from the row instead.
  long long USL_OK;
  long long VIDPOM;
  long long IDSP;
  long long OS_SLUCH;
  bool personFound;
  std::string personOT;
  std::optional<platform::DateTime> personDR;
};

std::string text(const std::optional<long long>& value) {
  // A missing number prints as nothing, for example "RSLT_D=" with no digits after it.
  return value ? std::to_string(*value) : std::string();
}

std::string dateText(const std::optional<platform::DateTime>& value) {
  return value ? platform::formatShortDate(*value) : std::string();
}

bool holds(const CaseFacts& f, long long value) {
  // This searches the whole list of marks, whereas rules on f.OS_SLUCH look at the single value of
  // the row.
  return std::find(f.OS_SLUCHS.begin(), f.OS_SLUCHS.end(), value) != f.OS_SLUCHS.end();
}

bool oneOf(long long value, std::initializer_list<long long> values) {
  return std::find(values.begin(), values.end(), value) != values.end();
}

long long newbornAgeDays(const CaseFacts& f) {
  // Both dates must be present, as they are dereferenced here. Part days are dropped and the order
  // of the dates does not matter: birth on 1 March and DATE_1 on 30 March give 29.
  return static_cast<long long>(std::floor(std::fabs(*f.row.DATE_1 - *f.personDR)));
}

std::string conflict(const std::string& details) {
  return std::string(kLogicConflict) + details;
}

std::string kindText(const CaseFacts& f) {
  return conflict("USL_OK=" + f.row.USL_OK + ", VIDPOM=" + text(f.row.VIDPOM));
}

std::string groupText(const CaseFacts& f) {
  return conflict("USL_OK=" + f.row.USL_OK + " CODE_MES1=" + f.row.CODE_MES1 +
                  " IDSP=" + text(f.row.IDSP));
}

std::string paymentText(const CaseFacts& f) {
  return conflict("USL_OK=" + f.row.USL_OK + " IDSP=" + text(f.row.IDSP));
}

struct CaseRule {
  bool (*applies)(const CaseFacts&);
  // Called after applies has returned true for the same facts, so a message may rely on what the
  // condition has established.
  std::string (*message)(const CaseFacts&);
};

// The rules of a legacy case, in the order they are reported.
const std::array<CaseRule, 17> kCaseRules = {{
    // ambulance kind
    {[](const CaseFacts& f) {
       return f.USL_OK == 4 && !oneOf(f.VIDPOM, {21, 2});
     },
     kindText},
    // in-patient kind
    {[](const CaseFacts& f) {
       return oneOf(f.USL_OK, {1, 2}) && !oneOf(f.VIDPOM, {12, 13, 31, 32});
     },
     kindText},
    // high-tech mark
    {[](const CaseFacts& f) { return f.VIDPOM == 32 && !holds(f, 12); },
     [](const CaseFacts& f) {
       return conflict("OS_SLUCH=" + text(f.row.OS_SLUCH) + ", VIDPOM=" + text(f.row.VIDPOM));
     }},
    // high-tech data
    {[](const CaseFacts& f) { return holds(f, 12) && (f.row.VID_HMP.empty() || !f.row.METOD_HMP); },
     [](const CaseFacts&) { return std::string("Конфликт логических связей."); }},
    // mark 3
    {[](const CaseFacts& f) { return f.OS_SLUCH == 3 && f.USL_OK != 4; },
     [](const CaseFacts& f) {
       return conflict("OS_SLUCH=" + text(f.row.OS_SLUCH) + " USL_OK=" + f.row.USL_OK);
     }},
    // no patronymic
    {[](const CaseFacts& f) {
       // The rule reacts to the word itself in any letter case; an empty patronymic does not
       // trigger it. Either mark 1 or mark 2 anywhere in the list settles it.
       return f.personFound && platform::toUpperText(f.personOT) == "НЕТ" && !holds(f, 1) &&
              !holds(f, 2);
     },
     [](const CaseFacts& f) {
       return conflict("OT=" + f.personOT + " OS_SLUCH=" + joinIntegers(f.OS_SLUCHS, " ,"));
     }},
    // newborn age
    {[](const CaseFacts& f) {
       // The presence of both dates is tested before the age is computed. Day 28 still passes, day
       // 29 is reported.
       return f.OS_SLUCH == 1 && f.personDR && f.row.DATE_1 && newbornAgeDays(f) > 28;
     },
     [](const CaseFacts& f) {
       return conflict("Возраст пациента:" + std::to_string(newbornAgeDays(f)) +
                       " дней, OS_SLUCH=" + text(f.row.OS_SLUCH));
     }},
    // dispensary result
    {[](const CaseFacts& f) {
       // A missing RSLT_D is treated like 0, so marks 4 to 11 need a nonzero result.
       return f.OS_SLUCH >= 4 && f.OS_SLUCH <= 11 && f.row.RSLT_D.value_or(0) == 0;
     },
     [](const CaseFacts& f) {
       return conflict("OS_SLUCH=" + text(f.row.OS_SLUCH) + " RSLT_D=" + text(f.row.RSLT_D));
     }},
    // department
    {[](const CaseFacts& f) {
       return oneOf(f.USL_OK, {1, 2}) && f.row.PODR.empty();
     },
     [](const CaseFacts& f) { return conflict("USL_OK=" + f.row.USL_OK + " PODR=" + f.row.PODR); }},
    // result group
    {[](const CaseFacts& f) { return !f.row.RSLT.starts_with(f.row.USL_OK); },
     [](const CaseFacts& f) { return conflict("USL_OK=" + f.row.USL_OK + " RSLT=" + f.row.RSLT); }},
    // dates
    {[](const CaseFacts& f) {
       // Equal dates pass, and a missing date leaves the rule silent.
       return f.row.DATE_1 && f.row.DATE_2 && *f.row.DATE_2 < *f.row.DATE_1;
     },
     [](const CaseFacts& f) {
       return conflict("DATE_1=" + dateText(f.row.DATE_1) + " DATE_2=" + dateText(f.row.DATE_2));
     }},
    // in-patient by group
    {[](const CaseFacts& f) { return f.USL_OK == 1 && !f.row.CODE_MES1.empty() && f.IDSP != 33; },
     groupText},
    // in-patient without group
    {[](const CaseFacts& f) { return f.USL_OK == 1 && f.row.CODE_MES1.empty() && !f.row.IDSP; },
     groupText},
    // day care
    {[](const CaseFacts& f) { return f.USL_OK == 2 && f.IDSP != 43; }, paymentText},
    // ambulance payment
    {[](const CaseFacts& f) { return f.USL_OK == 4 && f.IDSP != 24; }, paymentText},
    // single service
    {[](const CaseFacts& f) {
       // Three services with USL_OK 3 pass under IDSP 9 but are reported under IDSP 30 or with no
       // IDSP.
       return oneOf(f.USL_OK, {3, 4}) && f.row.USL_COUNT > 1 && !oneOf(f.IDSP, {4, 9});
     },
     [](const CaseFacts& f) {
       return conflict(
           "Для АПП и СМП со способом оплаты отличным от 4 и 9 количество услуг не должно "
           "превышать 1. USL_OK=" +
           f.row.USL_OK + " Количество услуг=" + std::to_string(f.row.USL_COUNT) +
           " IDSP=" + text(f.row.IDSP));
     }},
    // one group
    {[](const CaseFacts& f) { return f.row.MES_COUNT > 1; },
     [](const CaseFacts& f) {
       return "Не допускается более одной КСГ в одном случае оказания МП. Количество КСГ в случе:" +
              std::to_string(f.row.MES_COUNT);
     }},
}};

}  // namespace

void FormatReading::indexPersonsAndStaff() {
  personIndex_.clear();
  staffIds_.clear();
  const base::WorkTable& tblL = session_.state().tblL;
  const int idColumn = tblL.columnIndex("ID_PAC");
  for (std::size_t row = 0; row < tblL.rowCount(); ++row) {
    // emplace keeps the first row of a repeated ID_PAC. The stored values are row numbers, so tblL
    // must not be reordered or shortened while the index is in use.
    personIndex_.emplace(tblL.cell(row, idColumn), row);
  }
  const base::WorkTable& tblV = session_.state().tblV;
  const int staffColumn = tblV.columnIndex("ID_MED_R");
  for (std::size_t row = 0; row < tblV.rowCount(); ++row) {
    staffIds_.insert(tblV.cell(row, staffColumn));
  }
}

std::optional<std::size_t> FormatReading::personRow(const std::string& id) const {
  const auto it = personIndex_.find(id);
  return it == personIndex_.end() ? std::nullopt : std::optional<std::size_t>(it->second);
}

void FormatReading::CheckZapRelations() {
  // This looks up the identifier kept for the record, while the case checks below look up the
  // ID_PAC of their own row.
  if (!personRow(account_.idPac)) {
    report("Не найден идентификатор пациента: " + account_.idPac + " в справочнике",
           JournalCode::Logic);
  }
  for (const SluchRow& row : record_.chekSluchTbl) {
    checkCaseRelations(row);
  }
  for (const UslRow& row : record_.chekUslTbl) {
    checkPaidService(row);
  }
  for (const UslOtherRow& row : record_.chekUslOtherTbl) {
    checkServiceDates(row.DATE_1, row.DATE_2, row.DATE_IN, row.DATE_OUT);
    // An other service may leave CODE_MD empty, while checkPaidService looks its code up even when
    // it is empty.
    if (!row.CODE_MD.empty()) {
      checkStaff(row.CODE_MD);
    }
  }
}

void FormatReading::checkCaseRelations(const SluchRow& row) {
  const auto person = personRow(row.ID_PAC);
  const base::WorkTable& tblL = session_.state().tblL;
  if (periodKey() >= k20150601 && session_.state().codeMo != kNotIdentifiedMo) {
    std::string identity;
    if (row.DATE_2) {
      // Series and number are trimmed and put in upper case, so spelling differences of that kind
      // do not change the digest. The outer trim removes the separating blank when one of them is
      // empty; the date is then appended directly.
      identity = trimmed(platform::toUpperText(trimmed(row.SPOLIS)) + " " +
                         platform::toUpperText(trimmed(row.NPOLIS))) +
                 platform::formatShortDate(*row.DATE_2);
    }
    if (identificationDigest(identity) != GetStringValue(row.COMENT_P, "HASH")) {
      // An unknown person leaves the title empty, and the finding is still written.
      const std::string title = person ? tblL.get(*person, "TITLE") : std::string();
      report("Пациент \"" + title + "\" не идентифицирован в ЦС ЕРЗ", JournalCode::Logic);
    }
  }
  std::optional<platform::DateTime> personDR;
  // Without a person the birth date stays unset, which keeps the newborn rule silent.
  if (person) {
    personDR = platform::parseIsoDate(tblL.get(*person, "DR"));
  }
  // The values are matched to the fields by position. The four numeric codes share one type, so
  // swapping two of them would compile and quietly change the rules.
  const CaseFacts facts{row,
                        OS_SLUCHS,
                        integerText(row.USL_OK).value_or(0),
                        row.VIDPOM.value_or(0),
                        row.IDSP.value_or(0),
                        row.OS_SLUCH.value_or(0),
                        person.has_value(),
                        person ? tblL.get(*person, "OT") : std::string(),
                        personDR};
  // Rules do not exclude each other. A case with USL_OK 2, VIDPOM 2, IDSP 33 and no PODR is
  // reported for its kind, its department and its payment.
  for (const CaseRule& rule : kCaseRules) {
    if (rule.applies(facts)) {
      report(rule.message(facts), JournalCode::Logic);
    }
  }
}

void FormatReading::checkServiceDates(std::optional<platform::DateTime> DATE_1,
                                      std::optional<platform::DateTime> DATE_2,
                                      std::optional<platform::DateTime> DATE_IN,
                                      std::optional<platform::DateTime> DATE_OUT) {
  // Each comparison needs both of its dates, and equal dates pass. For a case of 1 to 10 March, a
  // service from 28 February to 11 March gives two findings, one for each end.
  if (DATE_IN && DATE_OUT && *DATE_IN > *DATE_OUT) {
    report(conflict("DATE_IN=" + dateText(DATE_IN) + " > DATE_OUT=" + dateText(DATE_OUT)),
           JournalCode::Logic);
  }
  if (DATE_IN && DATE_1 && *DATE_IN < *DATE_1) {
    report(conflict("DATE_IN=" + dateText(DATE_IN) + " < DATE_1=" + dateText(DATE_1)),
           JournalCode::Logic);
  }
  if (DATE_OUT && DATE_2 && *DATE_OUT > *DATE_2) {
    report(conflict("DATE_OUT=" + dateText(DATE_OUT) + " > DATE_2=" + dateText(DATE_2)),
           JournalCode::Logic);
  }
}

void FormatReading::checkStaff(const std::string& CODE_MD) {
  // The code must equal an ID_MED_R of the staff table character for character.
  if (!staffIds_.contains(CODE_MD)) {
    report("Не найден идентификатор медицинского работника: " + CODE_MD + " в справочнике",
           JournalCode::Logic);
  }
}

void FormatReading::checkPaidService(const UslRow& row) {
  checkServiceDates(row.DATE_1, row.DATE_2, row.DATE_IN, row.DATE_OUT);
  checkStaff(row.CODE_MD);
  // A paid service may carry a group or a service code, but not both.
  if (!row.CODE_MES1.empty() && !row.CODE_USL.empty()) {
    report(conflict("CODE_MES1=" + row.CODE_MES1 + "  CODE_USL=" + row.CODE_USL),
           JournalCode::Logic);
  }
  // With type "1" and DS "Z00", USL_OK "1" is reported and "3" passes.
  if (row.CODE_USL_TYPE == "1" && row.DS.starts_with("Z") && row.USL_OK != "3") {
    report(conflict("CODE_USL=" + row.CODE_USL + " DS=" + row.DS + "USL_OK=" + row.USL_OK),
           JournalCode::Logic);
  }
  // Visits are counted over the whole record, so one USL_OTHER row is reported and two pass;
  // positions accepted by isStomat are exempt.
  if (row.CODE_USL_TYPE == "19" && record_.chekUslOtherTbl.size() < 2 && !isStomat(row.DOLGNOST)) {
    report(
        "При  указании обращения должно быть не менее двух посещений в блоке USL_OTHER. "
        "CODE_USL=" +
            row.CODE_USL + " USL_OTHER " + std::to_string(record_.chekUslOtherTbl.size()) + " шт.",
        JournalCode::Logic);
  }
}

}  // namespace flk::reading
