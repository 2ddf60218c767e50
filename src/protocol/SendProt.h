#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "base/MailAccount.h"
#include "base/RunContext.h"
#include "protocol/SendSSLMail.h"

namespace flk::protocol {

inline constexpr std::string_view kProtocolSubject = "Протокол ФЛК";
inline constexpr std::string_view kNoAddress = "Отсутствует E-Mail";
inline constexpr std::string_view kProtocolNotSaved = "Протокол еще не сохранен";
inline constexpr std::string_view kLetterSent = "Письмо отправлено на адрес: ";
inline constexpr std::string_view kLetterNotSent = "Не удалось отправить письмо.";

// What the mailing needs from the face and the settings.
struct MailServices {
  // The address window: the confirmed text, or nothing when it was closed without OK.
  std::function<std::optional<std::string>()> inputAdr;
  // The mail account as the settings file holds it now.
  std::function<base::MailAccount()> mailAccount;
  // Shows (true) and takes back (false) the wait cursor around the conversation; may be empty.
  std::function<void(bool)> waitCursor;
};

// Mails the outcome of the run to its current recipient (asked once per checked registry): the
// protocol archive attached when the journal has rows, an acceptance letter otherwise. The
// protocol archive is deleted afterwards whatever the outcome. The outcome is shown in the third
// status panel; a failure's reason goes to the run's log.
MailResult SendProt(base::RunContext& run, const MailServices& services);

// "Открыть, Сохранить и Отправить" after the registry was opened and checked: the protocol
// archive of the opened archive, then the letter.
MailResult SaveAndSendProt(base::RunContext& run, const std::filesystem::path& registryArchive,
                           const MailServices& services);

}  // namespace flk::protocol
