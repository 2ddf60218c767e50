/*
 * Cross-checks the collected data of one person, held in patInfo_, and reports each contradiction
 * as a separate logic error, so one person can get several. The block itself is read only for the
 * sexes and the representative's patronymic. Since patInfo_ must already describe this same block,
 * the call has to come after its elements were gathered. At the end control passes to PersonRules,
 * element by element, with currentNode_ moved along.
 */
#include <string>

#include "logic/Dates.h"
#include "logic/FlkHelpers.h"
#include "zorn200/FlkZorn200.h"

// The rules of one person of the personal-data file, run once its PERS block has been walked:
// the special cases of the personal data (DOST) against the names and the birth date, the
// patronymics against the sexes, then the rules of each of its elements.
namespace flk::zorn200 {

using base::JournalCode;

namespace {

// The patronymic is tested against the sex from this period on.
constexpr platform::DateTime kPatronymicSexFrom = logic::dateOf(2018, 1, 1);

}  // namespace

void TFlkZorn200::CheckPersonRules(xml::Node block) {
  if (fileType_ != fkPersonal || std::string_view(block.name()) != "PERS") {
    return;
  }
  const logic::TPatInfo& p = patInfo_;
  const std::string suffix = ". ID_PAC = " + p.id_pac;
  const std::string date = platform::formatShortDate(p.DR);
  const platform::DateParts born = platform::decodeDate(p.DR);
  const auto report = [this](const std::string& text) { AddError(text, JournalCode::Logic, ""); };
  // DOST 4 demands day 1, DOST 5 demands 1 January: 01.03.1980 passes the first and fails the
  // second, 15.03.1980 fails both.
  if (p.is_in_dost("4") && born.day != 1) {
    report("Дата " + date + " не соответствует особому случаю DOST = 4" + suffix);
  }
  if (p.is_in_dost("5") && (born.day != 1 || born.month != 1)) {
    report("Дата " + date + " не соответствует особому случаю DOST = 5" + suffix);
  }
  // DOST 6 and is_bad_dr must occur together; this test and the next report either one standing
  // alone.
  if (p.is_in_dost("6") && !p.is_bad_dr) {
    report("Дата " + date + " не соответствует особому случаю DOST = 6" + suffix);
  }
  if (p.is_bad_dr && !p.is_in_dost("6")) {
    report(p.DR == 0
               ? "Не заполнена дата рождения" + suffix
               : "Дата " + date +
                     " не соответствует календарю,а в особых случах не найдено DOST = 6" + suffix);
  }
  // Codes 2, 3 and 1 belong to surname, first name and patronymic. These three tests reject a code
  // beside a filled name, the following three an empty name without its code.
  if (p.is_in_dost("2") && !p.fam.empty()) {
    report("Фамилия присутствует, но указан особый случай \"Отсутствует фамилия\" DOST = 2" +
           suffix);
  }
  if (p.is_in_dost("3") && !p.im.empty()) {
    report("Имя присутствует, но указан особый случай \"Отсутствует имя\" DOST = 3" + suffix);
  }
  if (p.is_in_dost("1") && !p.ot.empty()) {
    report("Отчество присутствует, но указан особый случай \"Отсутствует отчество\" DOST = 1" +
           suffix);
  }
  if (p.ot.empty() && !p.is_in_dost("1")) {
    report("Отсутствует отчество, однако особый случай \"Отсутствует отчество\" не указан" +
           suffix);
  }
  if (p.im.empty() && !p.is_in_dost("3")) {
    report("Отсутствует имя, однако особый случай \"Отсутствует имя\" не указан" + suffix);
  }
  if (p.fam.empty() && !p.is_in_dost("2")) {
    report("Отсутствует фамилия, однако особый случай \"Отсутствует фамилия\" не указан" + suffix);
  }
  if (p.DR > maxDate_) {
    report("Ошибочная дата рождения" + suffix);
  }
  if (schetPeriod_ >= kPatronymicSexFrom) {
    const auto sex = [&](std::string_view name) {
      // The 0 is the default handed to the reader for a sex that cannot be read.
      return static_cast<int>(xml::readInteger(block, name, 0));
    };
    if (!p.ot.empty() && !logic::CheckOtSex(p.ot, sex("W"))) {
      report("Указанное отчество:" + p.ot + " не соответствует полу пациента " +
             std::to_string(sex("W")) + suffix);
    }
    const xml::Node representative = block.child("OT_P");
    if (representative && !logic::CheckOtSex(xml::text(representative), sex("W_P"))) {
      report("Указанное отчество представителя:" + xml::text(representative) +
             " не соответствует полу " + std::to_string(sex("W_P")) + suffix);
    }
  }
  for (xml::Node child = block.first_child(); child; child = child.next_sibling()) {
    if (child.type() == pugi::node_element) {
      // currentNode_ follows the element whose rules run, and goes back to the block after the
      // loop.
      currentNode_ = child;
      PersonRules(child);
    }
  }
  currentNode_ = block;
}

}  // namespace flk::zorn200
