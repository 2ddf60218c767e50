#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "logic/Filled.h"
#include "logic/FlkHelpers.h"
#include "nsi/NsiPak.h"
#include "zorn200/FlkZorn200.h"

// Regional rules of a walked case (SL), of its oncology block (ONK_SL) and of a completed case
// (Z_SL): character of the disease, licence of the organisation, services of appeal and repeated
// services, the oncology block where the case rules it out, and a refused examination that still
// bills services.
namespace flk::zorn200 {

using base::JournalCode;
using logic::TReesterFlag;

namespace {

// V001 type of the service that stands for a whole appeal.
constexpr int kAppealServiceType = 19;

}  // namespace

void TFlkZorn200::DiseaseCharacterRule(xml::Node sl) {
  const xml::Node zsl = sl.parent();
  const long long uslOk = xml::readInteger(zsl, "USL_OK");
  const std::string ds1 = xml::readString(sl, "DS1");
  if (version_ > 310 && uslOk != 4 && !ds1.starts_with('Z') &&
      !hasFlag(TReesterFlag::rfDispSchet) && !logic::hasFilled(sl, "C_ZAB")) {
    AddError("В случае не указан характер заболевания. Условия оказания " + std::to_string(uslOk) +
                 ". Основной диагноз " + ds1,
             JournalCode::Logic, "");
  }
}

void TFlkZorn200::LicenceRule(xml::Node sl) {
  if (hasFlag(TReesterFlag::rfDispSchet)) {
    return;
  }
  const xml::Node zsl = sl.parent();
  const std::string profil = xml::readString(sl, "PROFIL");
  const std::string uslOk = xml::readString(zsl, "USL_OK");
  const std::string vidpom = xml::readString(zsl, "VIDPOM");
  if (!CodeInNsi("K008", codeMo_ + "," + profil + "," + uslOk + "," + vidpom)) {
    AddError("Отсутствует лицензия на оказание помощи по профилю " + profil +
                 " для условий оказания " + uslOk + " и виду МП " + vidpom + " в случае " +
                 xml::readString(zsl, "IDCASE"),
             JournalCode::Logic, "");
  }
}

void TFlkZorn200::AppealServicesRule(xml::Node sl) {
  int appeals = 0;
  for (const xml::Node usl : sl.children("USL")) {
    const nsi::PNsiRecord entry =
        nsiPak_ == nullptr ? nullptr : nsiPak_->GetNSIRec("V001", xml::readString(usl, "CODE_USL"));
    if (entry != nullptr && entry->TypeUsl == kAppealServiceType) {
      ++appeals;
    }
  }
  if (appeals > 1) {
    AddError("В случае указано более одной услуги - обращения", JournalCode::Logic, "003F.09.0090");
  }
}

void TFlkZorn200::RepeatedServicesRule(xml::Node sl) {
  if (!hasFlag(TReesterFlag::rfDispSchet)) {
    return;
  }
  std::vector<std::string> codes;
  std::unordered_map<std::string, double> totals;
  for (const xml::Node usl : sl.children("USL")) {
    const std::string code = xml::readString(usl, "CODE_USL");
    const xml::Node kol = logic::filledChild(usl, "KOL_USL");
    const auto [found, added] = totals.try_emplace(code, 0.0);
    if (added) {
      codes.push_back(code);
    }
    found->second += kol ? logic::ToFloat(xml::text(kol)) : 1.0;
  }
  for (const std::string& code : codes) {
    if (totals[code] > 1.0) {
      AddError("Услуга с кодом \"" + code + "\" указана более одного раза", JournalCode::Logic,
               "003F.09.0100");
    }
  }
}

void TFlkZorn200::OncoCaseRestrictionRule(xml::Node onkSl) {
  if (version_ <= 310) {
    return;
  }
  const xml::Node sl = onkSl.parent();
  if (xml::readString(sl, "DS_ONK") == "1") {
    AddError(
        "Сведения о случае лечения онкологического заболевания не указывается при указании "
        "признака подозрения на злокачественное новообразование (DS_ONK=1)",
        JournalCode::Logic, "");
  }
  if (xml::readString(sl, "P_CEL") == "1.3") {
    AddError(
        "Сведения о случае лечения онкологического заболевания не указывается если цель "
        "посещения \"Диспансерное наблюдение\" (P_CEL=1.3)",
        JournalCode::Logic, "");
  }
  if (xml::readString(sl.parent(), "USL_OK") == "4") {
    AddError(
        "Сведения о случае лечения онкологического заболевания не указывается если условия "
        "оказания МП = \"4\" (поле USL_OK)",
        JournalCode::Logic, "");
  }
}

// A completed case whose examination was refused holds only refused services; the walk has
// counted the services of its cases by their own refusal sign.
void TFlkZorn200::RefusalWithServicesRule(xml::Node zsl) {
  if (xml::readInteger(zsl, "P_OTK") == 1 && notOtkUslCount_ > 0) {
    AddError("Случай содержит признак отказа от диспансеризации, но также содержит услуги",
             JournalCode::Logic, "");
  }
}

}  // namespace flk::zorn200
