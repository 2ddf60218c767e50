#pragma once

#include <array>
#include <string>
#include <string_view>

#include "base/MailAccount.h"
#include "tools/Settings.h"

namespace flk::tools {

inline constexpr std::string_view kMailSection = "Mail";

// The mail account of the section "Mail"; a password protected under another account's key reads
// as no password, with the reason.
base::MailAccount readMailAccount(const Settings& settings);

// One field of the settings window and the key of the section "Mail" it edits.
struct MailField {
  std::string_view caption;
  std::string_view key;
  bool secret;  // shown hidden, stored protected
};

inline constexpr std::array<MailField, 6> kMailFields{{
    {"SMTP Сервер", "Host", false},
    {"SMTP Порт", "Port", false},
    {"Имя пользователя", "Username", false},
    {"Пароль", "Password", true},
    {"Адрес почты", "FromName", false},
    {"Кодировка", "CharSet", false},
}};

using MailFieldValues = std::array<std::string, kMailFields.size()>;

// The six fields as the file holds them now (read again each time the window is shown).
MailFieldValues readMailFields(Settings& settings);
// "Применить": writes the six fields to their keys and saves the file. Empty on success,
// otherwise why nothing was saved.
std::string writeMailFields(Settings& settings, const MailFieldValues& values);

}  // namespace flk::tools
