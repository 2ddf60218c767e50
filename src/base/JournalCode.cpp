/*
 * Gives a journal code as its enumerator's number or as decimal text.
 */
#include "base/JournalCode.h"

namespace flk::base {

int journalCodeNumber(JournalCode code) {
  return static_cast<int>(code);
}

std::string journalCodeText(JournalCode code) {
  return std::to_string(journalCodeNumber(code));
}

}  // namespace flk::base
