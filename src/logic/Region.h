#pragma once

#include <cstdint>

namespace flk::logic {

// The regions whose rules differ, by their federal subject code. A check starts with None; the
// registry reader sets the served region for every main file.
enum class Region : std::uint8_t {
  None = 0,
  Ingushetia = 6,
  Kalmykia = 8,
  KarachayCherkessia = 9,
  Novgorod = 53,
  Ryazan = 62,
};

// The region whose registries the program checks.
inline constexpr Region kServedRegion = Region::KarachayCherkessia;

}  // namespace flk::logic
