#include "tools/MailSettings.h"

#include <utility>

namespace flk::tools {

namespace {

constexpr long kDefaultTimeout = 10;

}  // namespace

base::MailAccount readMailAccount(const Settings& settings) {
  base::MailAccount account;
  account.host = settings.value(kMailSection, "Host");
  account.port = settings.value(kMailSection, "Port");
  account.username = settings.value(kMailSection, "Username");
  auto password = settings.secretValue(kMailSection, "Password");
  account.password = password.value.value_or(std::string());
  account.passwordFailure = std::move(password.failure);
  account.signOn = settings.value(kMailSection, "SignOn");
  account.fromName = settings.value(kMailSection, "FromName");
  account.charSet = settings.value(kMailSection, "CharSet");
  account.timeoutSeconds = settings.integerValue(kMailSection, "Timeout", kDefaultTimeout);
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
      settings.reload();
      return "Пароль не сохранен: " + failure;
    }
  }
  if (!settings.save()) {
    settings.reload();
    return "Не удалось записать " + settings.file().string();
  }
  return {};
}

}  // namespace flk::tools
