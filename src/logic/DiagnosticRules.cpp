#include <array>
#include <string>

#include "logic/Flk.h"
#include "logic/OncoHelpers.h"

// Diagnostics of an oncology case (B_DIAG): the study and its result against the books of
// morphology (N007, N008) and markers (N010, N011) and their pairs with the diagnosis.
namespace flk::logic {

using base::JournalCode;

namespace {

// Region 53 checks the study against the diagnosis only for these diagnoses.
bool isRegion53Diagnosis(std::string_view ds1) {
  static constexpr std::array<std::string_view, 17> kPrefixes = {
      "C15", "C16", "C18", "C19", "C20", "C25", "C32", "C34", "C44",
      "C50", "C53", "C54", "C56", "C61", "C64", "C67", "C73"};
  for (const std::string_view prefix : kPrefixes) {
    if (ds1.starts_with(prefix)) {
      return true;
    }
  }
  return false;
}

struct StudyBooks {
  std::string_view study;   // N007 or N010
  std::string_view result;  // N008 or N011
  std::string_view pairs;   // N009 or N012: pairs of study and diagnosis
};

constexpr StudyBooks kMorphology{"N007", "N008", "N009"};
constexpr StudyBooks kMarkers{"N010", "N011", "N012"};

}  // namespace

void TFlk::DiagnosticRules(xml::Node bDiag) {
  const int type = onco::integerOf(bDiag, "DIAG_TIP");
  const std::string code = xml::readString(bDiag, "DIAG_CODE");
  const std::string result = xml::readString(bDiag, "DIAG_RSLT");
  const std::string ds1 = xml::readString(bDiag.parent().parent(), "DS1");
  const StudyBooks& books = type == 1 ? kMorphology : kMarkers;
  const auto notFound = [this](std::string_view book, const std::string& value) {
    AddError("Код " + value + " не найден в актуальном справочнике " + std::string(book),
             JournalCode::Logic, "");
  };
  if ((type == 1 || type == 2) && !CodeInNsi(books.study, code)) {
    notFound(books.study, code);
  }
  if ((regionCode_ != Region::Novgorod || isRegion53Diagnosis(ds1)) &&
      !CodeInNsi("T023", code + "," + ds1 + "," + std::string(books.pairs))) {
    AddError("Для кода диагностики \"" + code + "\" и диагноза \"" + ds1 +
                 "\" не найдено соответствия в справочнике " + std::string(books.pairs),
             JournalCode::Logic, "");
  }
  if (!result.empty()) {
    if ((type == 1 || type == 2) && !CodeInNsi(books.result, result)) {
      notFound(books.result, result);
    }
    if (!CodeInNsi("T024", result + "," + code + "," + std::string(books.study))) {
      AddError("Не найдено соответствие кода диагностики \"" + code +
                   "\" результату диагностики \"" + result + "\" в справочнике \"" +
                   std::string(books.result) + "\"",
               JournalCode::Logic, "");
    }
  }
  if (xml::readString(bDiag, "REC_RSLT") == "1" && result.empty()) {
    AddError(
        "В случае указании признака получения результата диагностики необходимо указывать код "
        "результата(ONK_SL->DIAG_RSLT, ONK_SL->REC_RSLT)",
        JournalCode::Logic, "");
  }
}

}  // namespace flk::logic
