#include "tools/Settings.h"

// Settings are UTF-8 bytes read and written as they are; no wide-character conversion.
#define SI_NO_CONVERSION
#include <SimpleIni.h>

namespace flk::tools {

struct Settings::Ini {
  CSimpleIniA data{true, false, false};
};

Settings::Settings(std::filesystem::path file)
    : file_(std::move(file)), ini_(std::make_unique<Ini>()) {
  reload();
}

Settings::~Settings() = default;

void Settings::reload() {
  ini_->data.Reset();
  ini_->data.LoadFile(file_.c_str());
}

std::string Settings::value(std::string_view section, std::string_view key,
                            std::string_view defaultValue) const {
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

void Settings::setValue(std::string_view section, std::string_view key, std::string_view value) {
  const std::string sectionText(section);
  const std::string keyText(key);
  const std::string valueText(value);
  ini_->data.SetValue(sectionText.c_str(), keyText.c_str(), valueText.c_str());
}

bool Settings::save() const {
  return ini_->data.SaveFile(file_.c_str()) >= 0;
}

}  // namespace flk::tools
