/*
 * Turns the mail section of the settings into an account for sending and into the field values of
 * a window, and writes those values back. The window functions walk kMailFields, so a value
 * belongs to the field with the same index. readMailAccount uses the settings as they stand in
 * memory, while readMailFields rereads the file first.
 */
#include "tools/MailSettings.h"

#include <utility>

namespace flk::tools {

namespace {

constexpr long kDefaultTimeout = 10;
// Seconds one letter may take. Outside this a value is a slip of the hand (0, a negative number,
// one so large that the mail library refuses it and would then wait forever): the default holds.
constexpr long kShortestTimeout = 1;
constexpr long kLongestTimeout = 600;

long timeoutSeconds(const Settings& settings) {
  const long seconds = settings.integerValue(kMailSection, "Timeout", kDefaultTimeout);
  // Both limits are allowed: 600 stays 600, while 0 and 601 both give 10 rather than the nearest
  // limit.
  return seconds < kShortestTimeout || seconds > kLongestTimeout ? kDefaultTimeout : seconds;
}

}  // namespace

base::MailAccount readMailAccount(const Settings& settings) {
  base::MailAccount account;
  account.host = settings.value(kMailSection, "Host");
  account.port = settings.value(kMailSection, "Port");
  account.username = settings.value(kMailSection, "Username");
  auto password = settings.secretValue(kMailSection, "Password");
  // A password that cannot be read becomes an empty one, and passwordFailure keeps the reason.
  account.password = password.value.value_or(std::string());
  account.passwordFailure = std::move(password.failure);
  account.signOn = settings.value(kMailSection, "SignOn");
  account.fromName = settings.value(kMailSection, "FromName");
  account.charSet = settings.value(kMailSection, "CharSet");
  account.timeoutSeconds = timeoutSeconds(settings);
  account.caFile = settings.value(kMailSection, "CAFile");
  return account;
}

MailFieldValues readMailFields(Settings& settings) {
  settings.reload();
  MailFieldValues values;
  for (std::size_t i = 0; i < kMailFields.size(); ++i) {
    const MailField& field = kMailFields[i];
    values[i] = field.secret
                    ? settings.secretValue(kMailSection, field.key).value.value_or(std::string())
                    : settings.value(kMailSection, field.key);
  }
  return values;
}

std::string writeMailFields(Settings& settings, const MailFieldValues& values) {
  for (std::size_t i = 0; i < kMailFields.size(); ++i) {
    const MailField& field = kMailFields[i];
    if (!field.secret) {
      settings.setValue(kMailSection, field.key, values[i]);
    } else if (auto failure = settings.setSecretValue(kMailSection, field.key, values[i]);
               !failure.empty()) {
      // The fields ahead of the password are already changed in memory; rereading the file drops
      // them, so a later save cannot write half of the window's values.
      settings.reload();
      return "Пароль не сохранен: " + failure;
    }
  }
  if (!settings.save()) {
    // Without rereading, later calls would return the new values from memory although the save was
    // reported as failed.
    settings.reload();
    return "Не удалось записать " + settings.file().string();
  }
  return {};
}

}  // namespace flk::tools
