/*
 * Checks single elements of a case against related fields, the catalogues, the staff table or the
 * patient's birth date, and reports each breach through AddError. Most rules start from the
 * element that triggers them and climb a fixed number of parents to reach the service, the case or
 * the completed case, so they must be called on an element at the expected depth. The identifiers
 * from the staff table are gathered on first use and then shared by later calls.
 */
#include <optional>
#include <string>
#include <string_view>

#include "logic/FlkHelpers.h"
#include "nsi/NsiPak.h"
#include "platform/DateTime.h"
#include "platform/TextEncoding.h"
#include "zorn200/FlkZorn200.h"
#include "zorn200/RegionalLists.h"

// Element rules of the current format on services, departments, rehabilitation, emergency
// diagnoses, the staff file and the age of adult patients.
namespace flk::zorn200 {

using base::JournalCode;
using logic::TReesterFlag;
namespace {

// Days from one date to another; none when either text is no date.
std::optional<double> daysBetween(const std::string& from, const std::string& to) {
  // The result is a plain difference that does not count the first day: 1 to 11 March gives 10,
  // and equal dates give 0.
  const std::optional<platform::DateTime> first = platform::parseIsoDate(from);
  const std::optional<platform::DateTime> last = platform::parseIsoDate(to);
  if (!first || !last) {
    return std::nullopt;
  }
  return *last - *first;
}

constexpr int kMinRehabilitationDays = 10;

}  // namespace

// The record is needed for its service type, while CodeInNsi has to confirm the code as well.
// Without a catalogue pack there is no record and the rule stays silent. P_CEL is read two levels
// up, from the case that holds the service.
void TFlkZorn200::dispensaryServiceGoalRule(xml::Node element) {
  const std::string code = xml::text(element);
  const nsi::TNsiRecord* entry = nsiPak_ == nullptr ? nullptr : nsiPak_->GetNSIRec("V001", code);
  if (entry != nullptr && entry->TypeUsl == 50 && CodeInNsi("V001", code) &&
      xml::readString(element.parent().parent(), "P_CEL") != "1.3") {
    AddError("Для услуги \"" + code +
                 "\" цель посещения должна быть \"Диспансерное наблюдение\"(USL->CODE_USL, "
                 "SL->P_CEL)",
             JournalCode::Logic, "");
  }
}

// The length is counted in characters, not bytes, so a Cyrillic letter counts once. An empty
// element is reported too.
void TFlkZorn200::departmentCodeRule(xml::Node element) {
  if (platform::utf8Length(xml::text(element)) != 8) {
    AddError("Некорректно указан код подразделения. Длина должна быть равна 8 символам",
             JournalCode::Logic, "003F.09.0080");
  }
}

// Four conditions must hold together: the registry has no rfVPM flag, USL_OK is 1, FOR_POM is not
// 1, and T052 holds the diagnosis.
void TFlkZorn200::emergencyDiagnosisRule(xml::Node element) {
  const xml::Node zsl = element.parent().parent();
  if (!hasFlag(TReesterFlag::rfVPM) && xml::readInteger(zsl, "USL_OK") == 1 &&
      xml::readInteger(zsl, "FOR_POM") != 1 && CodeInNsi("T052", xml::text(element))) {
    AddError("Диагноз применяется только для экстренной формы помощи", JournalCode::Logic,
             "003F.09.0020");
  }
}

void TFlkZorn200::rehabilitationServiceRule(xml::Node element) {
  const std::string code = xml::text(element);
  // Only a REAB that reads as 0 is an error here; the sign is taken from the case, two levels
  // above the service code.
  if ((code == "A0115802" || code == "A0115804") &&
      xml::readInteger(element.parent().parent(), "REAB") == 0) {
    AddError("Для услуги \"" + code +
                 "\" признак реабилитации (REAB=1) должен быть указан в обязательном порядке",
             JournalCode::Logic, "003F.09.0040");
  }
}

void TFlkZorn200::rehabilitationTariffGroupRule(xml::Node element) {
  const std::string group = xml::text(element);
  // The marks are searched anywhere in the group code, so st37.001 and ds37.002 both count as
  // rehabilitation.
  if ((group.find("ds37") != std::string::npos || group.find("st37") != std::string::npos) &&
      xml::readInteger(element.parent().parent(), "REAB") == 0) {
    AddError("Для КСГ \"" + group +
                 "\" признак реабилитации (REAB=1) должен быть указан в обязательном порядке",
             JournalCode::Logic, "003F.09.0050");
  }
}

// Mirror of rehabilitationSignRule under the same error code. REAB=1 with PROFIL=97 is caught
// here, and PROFIL=158 without REAB=1 is caught there.
void TFlkZorn200::rehabilitationProfileRule(xml::Node element) {
  if (xml::text(element) == "1" && xml::readString(element.parent(), "PROFIL") != "158") {
    AddError(
        "При реабилитации (REAB=1) профиль должен быть \"медицинской реабилитации\" "
        "(PROFIL=158)",
        JournalCode::Logic, "003F.09.0060");
  }
}

// Runs from the REAB element and applies only when it is 1 and USL_OK is 3. A stay from 1 to 11
// March lasts 10 days and passes, while one to 10 March lasts 9 and is reported. If a date of the
// case cannot be read, its services are not examined either.
void TFlkZorn200::rehabilitationDurationRules(xml::Node element) {
  const xml::Node sl = element.parent();
  if (xml::text(element) != "1" || xml::readInteger(sl.parent(), "USL_OK") != 3) {
    return;
  }
  const auto stay = daysBetween(xml::readString(sl, "DATE_1"), xml::readString(sl, "DATE_2"));
  if (!stay) {
    return;
  }
  if (*stay < kMinRehabilitationDays) {
    AddError("При медицинской реабилитации срок лечения не может быть меньше 10 дней",
             JournalCode::Logic, "003F.09.0160");
  }
  for (const xml::Node usl : sl.children("USL")) {
    const auto service =
        daysBetween(xml::readString(usl, "DATE_IN"), xml::readString(usl, "DATE_OUT"));
    if (!service) {
      return;
    }
    if (*service < kMinRehabilitationDays) {
      // The error is placed on the service itself, because the rule was entered from an element of
      // the case.
      AddErrorAt(usl, "При медицинской реабилитации срок услуги не может быть меньше 10 дней",
                 JournalCode::Logic, "003F.09.0170");
    }
  }
}

void TFlkZorn200::rehabilitationSignRule(xml::Node element) {
  if (xml::text(element) == "158" && xml::readString(element.parent(), "REAB") != "1") {
    AddError(
        "При профиле \"медицинской реабилитации\" (PROFIL=158) должен быть указан признак "
        "реабилитации (REAB=1)",
        JournalCode::Logic, "003F.09.0060");
  }
}

// The prefixes are capital Cyrillic letters. The kind of registry is not tested here, so the
// caller has to keep this rule away from dispensary registries.
void TFlkZorn200::dispensaryOnlyServiceRule(xml::Node element) {
  const std::string code = xml::text(element);
  if (code.starts_with("Д") || code.starts_with("О")) {
    AddError("Услуга допустима только в реестрах диспансеризации", JournalCode::Logic,
             "003F.09.0070");
  }
}

// VBR belongs to the completed case, hence three steps up: service, case, completed case.
void TFlkZorn200::mobileBrigadeRule(xml::Node element) {
  if (isMobileBrigadeService(xml::text(element)) &&
      xml::readString(element.parent().parent().parent(), "VBR") != "1") {
    AddError("Не указан признак мобильной бригады в законченном случае", JournalCode::Logic,
             "003F.09.0190");
  }
}

// The set is built on the first call, so later lookups do not scan the table again; a table
// replaced afterwards is not noticed here. With no table, or no ID_MED_R column, the set stays
// empty and each identifier is reported.
void TFlkZorn200::staffRule(xml::Node element) {
  if (!staffIds_) {
    staffIds_.emplace();
    if (vTbl_ != nullptr) {
      const int column = vTbl_->columnIndex("ID_MED_R");
      for (std::size_t row = 0; column >= 0 && row < vTbl_->rowCount(); ++row) {
        staffIds_->insert(vTbl_->cell(row, column));
      }
    }
  }
  const std::string doctor = xml::text(element);
  if (!staffIds_->contains(doctor)) {
    AddError("Идентификатор врача \"" + doctor + "\" не найден в V-файле", JournalCode::Logic, "");
  }
}

// Relies on patInfo_ already holding the patient of this case. An age of 17 passes, 18 is
// reported.
void TFlkZorn200::adultAgeRule(xml::Node element) {
  if (logic::AgeInYears(patInfo_.DR, logic::StrToDate(xml::text(element))) > 17) {
    AddError("Возраст пациента на дату окончания случая больше или равен 18 годам",
             JournalCode::Logic, "003F.09.0200");
  }
}

}  // namespace flk::zorn200
