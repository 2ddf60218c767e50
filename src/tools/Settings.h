#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/SecretProtection.h"

namespace flk::tools {

// "config.ini" (beside the program or in the user's configuration folder). Every key is optional:
// a missing key reads as the default. Secret keys (the mail password) are kept protected under the
// user account's key: a value found in the clear is still read, and is protected when the file is
// next saved.
class Settings {
 public:
  explicit Settings(std::filesystem::path file,
                    std::filesystem::path secretKeyFile = platform::userSecretKeyFile());
  ~Settings();
  Settings(const Settings&) = delete;
  Settings& operator=(const Settings&) = delete;

  // Reads the file again; a missing file leaves every key unset.
  void reload();
  std::string value(std::string_view section, std::string_view key,
                    std::string_view defaultValue = {}) const;
  long integerValue(std::string_view section, std::string_view key, long defaultValue) const;
  // The keys of a section in file order.
  std::vector<std::string> keys(std::string_view section) const;
  void setValue(std::string_view section, std::string_view key, std::string_view value);
  // A secret key read back in the clear; no value (with the reason) when it was protected under
  // another key. A missing key reads as an empty secret.
  platform::SecretText secretValue(std::string_view section, std::string_view key) const;
  // Stores a secret protected; on failure nothing is stored and the reason is returned.
  std::string setSecretValue(std::string_view section, std::string_view key,
                             std::string_view plain);
  bool save();
  const std::filesystem::path& file() const { return file_; }

 private:
  void protectClearSecrets();

  struct Ini;
  std::filesystem::path file_;
  platform::SecretProtection protection_;
  std::unique_ptr<Ini> ini_;
};

}  // namespace flk::tools
