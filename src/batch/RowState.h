#pragma once

#include <cstdint>
#include <string_view>

namespace flk::batch {

// The state of one archive of the batch list.
enum class RowState { Queued, Checking, Passed, Failed };

struct Rgb {
  std::uint8_t red;
  std::uint8_t green;
  std::uint8_t blue;
};

// How a state reads in the list and the background of its row.
struct RowStateLook {
  RowState state;
  std::string_view text;
  Rgb background;
};

const RowStateLook& lookOf(RowState state);
std::string_view stateText(RowState state);

}  // namespace flk::batch
