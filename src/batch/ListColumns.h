#pragma once

#include <string_view>

namespace flk::batch {

// Captions of the list's two columns: the archive's full path and its state.
inline constexpr std::string_view kFileColumnCaption = "Имя файла";
inline constexpr std::string_view kStateColumnCaption = "Состояние";

}  // namespace flk::batch
