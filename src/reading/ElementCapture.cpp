/*
 * Stores element values that later checks need, once chekValue has accepted their type. The first
 * letter of the current file name decides the destination: person fields go to tblL, staff fields
 * to tblV, and main-file fields to the session, the account or the current SLUCH row. Parents and
 * siblings are found through the session's current node, so the caller must have set it to the
 * element being captured.
 */
#include "platform/DateTime.h"
#include "platform/TextEncoding.h"
#include "reading/FormatReading.h"
#include "reading/ReadingText.h"
#include "reading/ValueFormats.h"

namespace flk::reading {
namespace {

// Compared with upper-cased, trimmed text, so it must itself stay in upper case.
constexpr std::string_view kNone = "НЕТ";

std::string upperTrimmed(xml::Node parent, std::string_view element) {
  return platform::toUpperText(trimmed(xml::readString(parent, element)));
}

// Surname, first name and patronymic joined by single spaces; without the patronymic when it
// is "НЕТ".
std::string personTitle(const std::string& fam, const std::string& im, const std::string& ot) {
  std::string title = fam + " " + im;
  if (ot != kNone) {
    title += " " + ot;
  }
  return title;
}

}  // namespace

// Called by chekValue, which catches any std::exception thrown here and reports it as a format
// error of the element.
void FormatReading::captureElement(const std::string& name, const std::string& value) {
  if (currentPerson_ && !session_.state().position.file.empty()) {
    if (session_.state().position.file.front() == 'L') {
      capturePerson(name, value);
    } else if (session_.state().position.file.front() == 'V' &&
               (name == "ID_MED_R" || name == "DOLGNOST")) {
      session_.state().tblV.set(*currentPerson_, name, value);
    }
  }
  // otherCheck takes the value first and the name second, the reverse of this method. Both are
  // strings, so the compiler would not notice a swap.
  otherCheck(value, name);
}

// Expects currentPerson_ to be set, which captureElement has tested. Names not listed here are
// ignored.
void FormatReading::capturePerson(const std::string& name, const std::string& value) {
  base::WorkTable& tblL = session_.state().tblL;
  const std::size_t row = *currentPerson_;
  if (name == "ID_PAC") {
    tblL.set(row, "ID_PAC", value);
    tblL.set(row, "ID", value);
  } else if (name == "W" || name == "FAM" || name == "IM" || name == "DOCSER" || name == "DOCNUM" ||
             name == "SNILS" || name == "DOCTYPE") {
    tblL.set(row, name, value);
  } else if (name == "DR") {
    const auto date = registryDate(value);
    // When registryDate yields no date, the current date is stored instead.
    tblL.set(row, "DR", platform::formatIsoDate(date ? *date : platform::now()));
  } else if (name == "OT") {
    capturePatronymic(value);
  }
}

// Runs when the OT element is met, and also fills IS_PRED and TITLE, which depend on the whole
// name. The other parts are read straight from the parent node, so the order of FAM, IM and OT in
// the block does not matter.
void FormatReading::capturePatronymic(const std::string& value) {
  base::WorkTable& tblL = session_.state().tblL;
  const std::size_t row = *currentPerson_;
  const xml::Node parent = session_.CurrentNode().parent();
  tblL.set(row, "OT", value);
  std::string fam = upperTrimmed(parent, "FAM");
  std::string im = upperTrimmed(parent, "IM");
  std::string ot = upperTrimmed(parent, "OT");
  // All three parts must be the placeholder; a missing patronymic alone still leaves the person
  // registered under their own name.
  if (fam == kNone && im == kNone && ot == kNone) {
    // A person without a name of their own is registered through a representative.
    fam = upperTrimmed(parent, "FAM_P");
    im = upperTrimmed(parent, "IM_P");
    ot = upperTrimmed(parent, "OT_P");
    tblL.set(row, "IS_PRED", "1");
    tblL.set(row, "DR_P", xml::readString(parent, "DR_P"));
    // Replaces the value written above with the representative's patronymic.
    tblL.set(row, "OT", ot);
  } else {
    tblL.set(row, "IS_PRED", "0");
  }
  tblL.set(row, "TITLE", personTitle(fam, im, ot));
}

// Takes the value first. Empty values are not stored, so they cannot overwrite something captured
// earlier, but the host still gets to process its events for them.
void FormatReading::otherCheck(const std::string& nodVal, const std::string& nodName) {
  if (mainFileCapture() && !nodVal.empty()) {
    const std::string parent = session_.CurrentNode().parent().name();
    if (parent == "SCHET") {
      if (nodName == "CODE_MO") {
        session_.state().codeMo = nodVal;
      }
    } else if (parent == "PACIENT") {
      if (nodName == "ID_PAC") {
        account_.idPac = nodVal;
      } else if (nodName == "NPOLIS") {
        account_.polis = nodVal;
      } else if (nodName == "SPOLIS") {
        account_.sPolis = nodVal;
      }
    } else if (parent == "SLUCH" && currentSluch_) {
      // The index is set only during the second walk of readSluch.
      captureCase(record_.chekSluchTbl[*currentSluch_], nodName, nodVal);
    }
  }
  session_.host().processEvents();
}

void FormatReading::captureCase(SluchRow& row, const std::string& name, const std::string& value) {
  // The policy belongs to PACIENT, so it is copied from the account with the first captured fields
  // of the case.
  if (row.NPOLIS.empty()) {
    row.NPOLIS = account_.polis;
  }
  if (row.SPOLIS.empty()) {
    row.SPOLIS = account_.sPolis;
  }
  // Text that is not an integer becomes 0 in OS_SLUCH, USL_OK, IDSP and PROFIL, but stays absent
  // in RSLT_D, VIDPOM and METOD_HMP. Checks that read the row must tell these two conventions
  // apart.
  const auto number = integerText(value);
  if (name == "DATE_1") {
    row.DATE_1 = registryDate(value);
  } else if (name == "DATE_2") {
    row.DATE_2 = registryDate(value);
  } else if (name == "PODR") {
    row.PODR = value;
  } else if (name == "OS_SLUCH") {
    OS_SLUCHS.push_back(number.value_or(0));
    row.OS_SLUCH = number.value_or(0);
  } else if (name == "USL_OK") {
    row.USL_OK = std::to_string(number.value_or(0));
  } else if (name == "IDSP") {
    row.IDSP = number.value_or(0);
  } else if (name == "PROFIL") {
    row.PROFIL = number.value_or(0);
  } else if (name == "COMENT_P") {
    row.COMENT_P = value;
  } else if (name == "RSLT_D") {
    row.RSLT_D = number;
  } else if (name == "RSLT") {
    row.RSLT = value;
  } else if (name == "VIDPOM") {
    row.VIDPOM = number;
  } else if (name == "VID_HMP") {
    row.VID_HMP = value;
  } else if (name == "METOD_HMP") {
    row.METOD_HMP = number;
  } else if (name == "CODE_MES1") {
    row.CODE_MES1 = value;
  } else if (name == "DS1") {
    row.DS1 = value;
  }
}

}  // namespace flk::reading
