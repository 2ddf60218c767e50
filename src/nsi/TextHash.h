#pragma once

#include <functional>
#include <string_view>

namespace flk::nsi {

// Hash that lets a string-keyed map be searched with a string_view (with std::equal_to<>).
struct TextHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view text) const {
    return std::hash<std::string_view>{}(text);
  }
};

}  // namespace flk::nsi
