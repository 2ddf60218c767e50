/*
 * Maps the first letter of a file name to its registry kind by searching a small fixed table. The
 * comparison is exact, so 'H' gives rfSchet but 'h' gives false, and a miss leaves the caller's
 * flag unchanged.
 */
#include "base/ReesterFlags.h"

#include <array>
#include <utility>

namespace flk::base {

bool flagOfFirstLetter(char letter, TReesterFlag& flag) {
  static constexpr std::array<std::pair<char, TReesterFlag>, 6> kLetters = {{
      {'H', TReesterFlag::rfSchet},
      {'Z', TReesterFlag::rfVMP},
      {'W', TReesterFlag::rfPDF},
      {'L', TReesterFlag::rfPers},
      {'V', TReesterFlag::rfVrach},
      {'Q', TReesterFlag::rfDisp},
  }};
  for (const auto& [first, kind] : kLetters) {
    if (first == letter) {
      flag = kind;
      return true;
    }
  }
  return false;
}

}  // namespace flk::base
