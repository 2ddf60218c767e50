#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace flk::gen {

// A small deterministic generator (SplitMix64). Unlike the standard distributions its output is
// the same on every compiler and library, so a seed reproduces a file byte for byte.
class Random {
 public:
  explicit Random(std::uint64_t seed) : state_(seed) {}

  std::uint64_t next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
  }

  // A whole number from lo to hi, both included.
  long long between(long long lo, long long hi) {
    const auto span = static_cast<std::uint64_t>(hi - lo) + 1;
    return lo + static_cast<long long>(next() % span);
  }

  bool chance(int percent) { return between(1, 100) <= percent; }

  template <typename T>
  const T& pick(std::span<const T> items) {
    return items[static_cast<std::size_t>(between(0, static_cast<long long>(items.size()) - 1))];
  }

  // An independent stream for one item, so item i does not depend on how many items came before.
  static Random forItem(std::uint64_t seed, std::uint64_t item) {
    Random mixer(seed ^ (item * 0xD1B54A32D192ED03ULL));
    return Random(mixer.next());
  }

 private:
  std::uint64_t state_;
};

}  // namespace flk::gen
