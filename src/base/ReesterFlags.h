#pragma once

#include <cstdint>

namespace flk::base {

// Kinds of the XML files read in a run, set from the first letter of each file name. The logical
// control has a set of its own with the same name in its own namespace.
enum class TReesterFlag : std::uint8_t { rfSchet, rfVMP, rfPDF, rfPers, rfVrach, rfDisp };

class TReesterFlags {
 public:
  void clear() { bits_ = 0; }
  void include(TReesterFlag flag) { bits_ |= bit(flag); }
  bool contains(TReesterFlag flag) const { return (bits_ & bit(flag)) != 0; }
  bool empty() const { return bits_ == 0; }

 private:
  static std::uint8_t bit(TReesterFlag flag) {
    return static_cast<std::uint8_t>(1U << static_cast<unsigned>(flag));
  }
  std::uint8_t bits_ = 0;
};

// The flag of a file's first letter: H, Z, W, L, V, Q; false for any other letter.
bool flagOfFirstLetter(char letter, TReesterFlag& flag);

}  // namespace flk::base
