/*
 * Holds an INI file in memory and gives typed access to its keys, with secrets passing through
 * SecretProtection on the way in and out. The constructor and reload fill the memory copy, the
 * setters change only that copy, and save writes it to the file. A reload before save therefore
 * discards changes.
 */
#include "tools/Settings.h"

#include <array>
#include <utility>

// Settings are UTF-8 bytes read and written as they are; no wide-character conversion.
#define SI_NO_CONVERSION
#include <SimpleIni.h>

namespace flk::tools {
namespace {

struct SecretKey {
  std::string_view section;
  std::string_view key;
};

// Keys whose values are never written in the clear.
constexpr std::array kSecretKeys{SecretKey{"Mail", "Password"}};

}  // namespace

struct Settings::Ini {
  // The flags say that the data is UTF-8, that a key holds one value and that values do not span
  // lines.
  CSimpleIniA data{true, false, false};
};

Settings::Settings(std::filesystem::path file, std::filesystem::path secretKeyFile)
    : file_(std::move(file)), protection_(std::move(secretKeyFile)), ini_(std::make_unique<Ini>()) {
  reload();
}

// Defined here because the unique_ptr needs the complete Ini type to delete it, and the header
// only declares that type.
Settings::~Settings() = default;

void Settings::reload() {
  // LoadFile adds to the data already held, so without the reset keys removed from the file would
  // live on in memory.
  ini_->data.Reset();
  ini_->data.LoadFile(file_.c_str());
}

std::string Settings::value(std::string_view section, std::string_view key,
                            std::string_view defaultValue) const {
  // The library wants zero-terminated strings, which a string_view does not promise, hence the
  // copies here and in the methods below.
  const std::string sectionText(section);
  const std::string keyText(key);
  const std::string fallback(defaultValue);
  return ini_->data.GetValue(sectionText.c_str(), keyText.c_str(), fallback.c_str());
}

long Settings::integerValue(std::string_view section, std::string_view key,
                            long defaultValue) const {
  const std::string sectionText(section);
  const std::string keyText(key);
  return ini_->data.GetLongValue(sectionText.c_str(), keyText.c_str(), defaultValue);
}

std::vector<std::string> Settings::keys(std::string_view section) const {
  const std::string sectionText(section);
  CSimpleIniA::TNamesDepend names;
  ini_->data.GetAllKeys(sectionText.c_str(), names);
  // The library does not hand the names over in file order; sorting by load order restores it, and
  // AddressBook lists its addresses in that order.
  names.sort(CSimpleIniA::Entry::LoadOrder());
  std::vector<std::string> result;
  for (const auto& name : names) {
    result.emplace_back(name.pItem);
  }
  return result;
}

void Settings::setValue(std::string_view section, std::string_view key, std::string_view value) {
  const std::string sectionText(section);
  const std::string keyText(key);
  const std::string valueText(value);
  ini_->data.SetValue(sectionText.c_str(), keyText.c_str(), valueText.c_str());
}

platform::SecretText Settings::secretValue(std::string_view section, std::string_view key) const {
  return protection_.unprotect(value(section, key));
}

std::string Settings::setSecretValue(std::string_view section, std::string_view key,
                                     std::string_view plain) {
  // An empty secret is stored as empty text, not sealed, so clearing a password cannot fail on the
  // key.
  if (plain.empty()) {
    setValue(section, key, plain);
    return {};
  }
  const auto sealed = protection_.protect(plain);
  if (!sealed.value) {
    return sealed.failure;
  }
  setValue(section, key, *sealed.value);
  return {};
}

void Settings::protectClearSecrets() {
  for (const auto& secret : kSecretKeys) {
    const std::string stored = value(secret.section, secret.key);
    // Text that is already protected must be left alone: sealing it again would make secretValue
    // return the inner sealed text instead of the secret.
    if (!stored.empty() && !platform::SecretProtection::isProtected(stored)) {
      setSecretValue(secret.section, secret.key, stored);
    }
  }
}

bool Settings::save() {
  // Has to come before SaveFile, since it replaces clear secrets in the memory copy that is about
  // to be written.
  protectClearSecrets();
  // The user's configuration folder may not exist yet.
  std::error_code ignored;
  // An error here is not reported by itself; if the folder is still missing, SaveFile fails and
  // the result is false.
  std::filesystem::create_directories(file_.parent_path(), ignored);
  // The library's error codes are negative; zero and above mean success.
  return ini_->data.SaveFile(file_.c_str()) >= 0;
}

}  // namespace flk::tools
