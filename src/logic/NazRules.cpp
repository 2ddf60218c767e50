/*
 * Checks one prescription block against the kind of prescription it names, and reports each
 * contradiction through AddError. NazRules reads the kind once and then tests, field by field,
 * whether that kind demands or forbids the field; the cancer-suspicion sign of the enclosing case
 * sharpens some of these tests. PrescriptionReferralRule starts from a referral element itself and
 * climbs to the same block and case, covering the opposite side: an element that is present but
 * not wanted. The checks are independent, so one block can produce several errors.
 */
#include <string>

#include "logic/Filled.h"
#include "logic/Flk.h"
#include "logic/OncoHelpers.h"

// Prescriptions (NAZ) of a dispensary examination.
namespace flk::logic {

using base::JournalCode;
using onco::oneOf;

void TFlk::NazRules(xml::Node naz) {
  // Every later test compares with the kind. Without it integerOf would give 0, and the "kind is
  // not 3" style of test would report errors that only follow from the missing kind.
  if (!hasFilled(naz, "NAZ_R")) {
    AddError("В случае указания назначения поле \"Вид назначения\" обязательно для заполнения!",
             JournalCode::Logic, "003F.00.3051");
    return;
  }
  const int kind = onco::integerOf(naz, "NAZ_R");
  // The raw text goes into the messages: a kind that is not a number is 0 in the tests below but
  // is still quoted as it was written.
  const std::string kindText = xml::readString(naz, "NAZ_R");
  const xml::Node sl = naz.parent();
  // Only the exact text "1" counts as suspicion here, so an absent sign means no suspicion.
  const bool suspicion = xml::readString(sl, "DS_ONK") == "1";
  const bool speciality = hasFilled(naz, "NAZ_SP");
  // Either the speciality or the doctor's identifier satisfies kinds 1 and 2; Ingushetia is exempt
  // from both.
  if (oneOf(kind, {1, 2}) && regionCode_ != Region::Ingushetia && !speciality &&
      !hasFilled(naz, "NAZ_IDDOKT")) {
    AddError("При виде назначения " + kindText +
                 ", поле \"Специальность врача\" обязательно для заполениня!",
             JournalCode::Logic, "003F.00.1270");
  }
  if (speciality && !oneOf(kind, {1, 2})) {
    AddError(
        "Поле специальность врача должено отсутствовать, если вид назначения не равен 1 или 2 "
        "(NAZ_R<>{1, 2})!",
        JournalCode::Logic, "003F.00.1280");
  }
  const bool method = hasFilled(naz, "NAZ_V");
  if (kind == 3 && !method) {
    AddError("При виде назначения " + kindText +
                 ", поле \"Метод диагностического исследования\" обязательно для заполениня!",
             JournalCode::Logic, "003F.00.1290");
  }
  if (kind != 3 && method) {
    AddError("При виде назначения " + kindText +
                 ", поле \"Метод диагностического исследования\" не заполняется",
             JournalCode::Logic, "003F.00.1300");
  }
  const bool service = hasFilled(naz, "NAZ_USL");
  if (kind == 3 && suspicion && !service) {
    AddError(
        "При направлении на обследование в случае подозрения на ЗНО, поле NAZ_USL обязательно "
        "для заполнения.",
        JournalCode::Logic, "003F.00.1310");
  }
  // Not the plain opposite of the previous test. With kind 3, DS_ONK = 1 requires the service and
  // DS_ONK = 0 or absent forbids it, while a value such as 2 does neither.
  if ((kind != 3 || onco::dsOnk(sl) == 0) && service) {
    AddError(
        "элемент NAZ_USL должен отсутствовать при выполнении условия \"NAZ_R<>3 или DS_ONK=0\"",
        JournalCode::Logic, "003F.00.1320");
  }
  if (oneOf(kind, {2, 3}) && suspicion && !hasFilled(naz, "NAPR_DATE")) {
    AddError("При подозрении на ЗНО и виде направления " + kindText +
                 ", поле \"Дата направдения\" обязательно для заполнения!",
             JournalCode::Logic, "003F.00.1330");
  }
  if (oneOf(kind, {2, 3}) && suspicion && !hasFilled(naz, "NAPR_MO")) {
    AddError("При подозрении на ЗНО и виде направления " + kindText +
                 ", поле NAPR_MO обязательно для заполнения!",
             JournalCode::Logic, "003F.00.1350");
  }
  if (oneOf(kind, {4, 5}) && !hasFilled(naz, "NAZ_PMP")) {
    AddError("При виде направления " + kindText +
                 ", поле \"Профиль медицинской помощи\" обязательно для заполнения!",
             JournalCode::Logic, "003F.00.1370");
  }
  if (kind == 6 && !hasFilled(naz, "NAZ_PK")) {
    AddError(
        "При виде направления " + kindText + ", поле \"Профиль койки\" обязательно для заполнения!",
        JournalCode::Logic, "003F.00.1390");
  }
}

// Expects a child of the prescription, because the case is found two levels up.
void TFlk::PrescriptionReferralRule(xml::Node element) {
  const xml::Node naz = element.parent();
  const xml::Node dsOnkNode = naz.parent().child("DS_ONK");
  // An absent sign counts as suspected here, unlike in NazRules; only an explicit "0" forbids the
  // element for kinds 2 and 3.
  const bool suspected = !dsOnkNode || xml::text(dsOnkNode) != "0";
  if (oneOf(onco::integerOf(naz, "NAZ_R"), {2, 3}) && suspected) {
    return;
  }
  // The view makes this a comparison of characters, not of pointers.
  const bool organisation = std::string_view(element.name()) == "NAPR_MO";
  AddError("элемент должен отсутствовать при выполнении условия \"NAZ_R<>{2,3} или DS_ONK=0\"",
           JournalCode::Logic, organisation ? "003F.00.1360" : "003F.00.1340");
}

}  // namespace flk::logic
