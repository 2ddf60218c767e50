#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace flk::tools {

// "config.ini" beside the program. Every key is optional: a missing key reads as the default.
class Settings {
 public:
  explicit Settings(std::filesystem::path file);
  ~Settings();
  Settings(const Settings&) = delete;
  Settings& operator=(const Settings&) = delete;

  // Reads the file again; a missing file leaves every key unset.
  void reload();
  std::string value(std::string_view section, std::string_view key,
                    std::string_view defaultValue = {}) const;
  long integerValue(std::string_view section, std::string_view key, long defaultValue) const;
  void setValue(std::string_view section, std::string_view key, std::string_view value);
  bool save() const;
  const std::filesystem::path& file() const { return file_; }

 private:
  struct Ini;
  std::filesystem::path file_;
  std::unique_ptr<Ini> ini_;
};

}  // namespace flk::tools
