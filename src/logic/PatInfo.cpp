/*
 * Resets the patient data between people and answers small questions about it. Reliability codes
 * pass a blank test both when stored and when looked up, so an empty code never matches.
 */
#include "logic/PatInfo.h"

#include <algorithm>

namespace flk::logic {
namespace {

bool isBlank(const std::string& text) {
  return text.find_first_not_of(" \t\r\n") == std::string::npos;
}

// Strips only spaces, while isBlank also treats tabs and line breaks as blank.
std::string trim(const std::string& text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string::npos) {
    return {};
  }
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

}  // namespace

void TPatInfo::Clear() {
  fam.clear();
  im.clear();
  ot.clear();
  Dosts.clear();
  docser.clear();
  docnum.clear();
  doctype.clear();
  SNILS.clear();
  docdate.clear();
  docorg.clear();
  is_novor = false;
  is_bad_dr = false;
  IsHavePred = false;
  DR = 0;
  W = 0;
}

void TPatInfo::DostAdd(const std::string& dost) {
  if (!isBlank(dost)) {
    Dosts.push_back(dost);
  }
}

bool TPatInfo::is_in_dost(const std::string& dos) const {
  // Codes are compared exactly as stored; surrounding spaces are not removed.
  return !isBlank(dos) && std::find(Dosts.begin(), Dosts.end(), dos) != Dosts.end();
}

std::string TPatInfo::Title() const {
  // Only the ends are trimmed, so a missing middle name leaves two spaces inside.
  return trim(fam + " " + im + " " + ot);
}

}  // namespace flk::logic
