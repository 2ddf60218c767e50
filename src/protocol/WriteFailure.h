#pragma once

#include <filesystem>
#include <string>

namespace flk::protocol {

// Caption of the message box that reports a failed command.
inline constexpr const char* kErrorCaption = "Ошибка";

// What the user is told when a protocol file could not be written.
inline std::string writeFailureText(const std::filesystem::path& path) {
  return "Не удалось записать файл " + path.string();
}

}  // namespace flk::protocol
