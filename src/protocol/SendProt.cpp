/*
 * Mails the result of a check run: it settles the recipient, insists on a saved protocol archive,
 * composes the letter from the run state and the error journal, and hands it to SendSSLMail. A
 * recipient typed in is stored in the run state, so a later call with the same state does not ask
 * again. Once a sending was tried, removal of the archive file is attempted, whether or not the
 * letter went out.
 */
#include "protocol/SendProt.h"

#include <string>
#include <utility>

#include "protocol/ProtocolExport.h"

namespace flk::protocol {
namespace {

MailLetter composeProtocolLetter(const base::RunState& state, const base::ErrorJournal& journal) {
  MailLetter letter;
  letter.to = state.email;
  letter.subject = kProtocolSubject;
  if (!journal.empty()) {
    letter.body = "В полученном реестре " + state.archiveName + " имеются ошибки";
    letter.attachments.emplace_back(state.protFlk);
  } else {
    letter.body =
        "Полученный реестр " + state.archiveName + " принят к обработке и не имеет ошибок ФЛК";
  }
  return letter;
}

MailResult failed(base::RunContext& run, std::string_view status, std::string reason) {
  run.host().statusText(2, status);
  return {false, std::move(reason)};
}

}  // namespace

MailResult SendProt(base::RunContext& run, const MailServices& services) {
  base::RunState& state = run.state();
  if (state.email.empty()) {
    // An unset inputAdr counts as a closed window. A confirmed but empty text passes here and is
    // refused later, when SendSSLMail finds no recipient.
    const auto address = services.inputAdr ? services.inputAdr() : std::nullopt;
    if (!address) {
      return failed(run, kNoAddress, std::string(kNoAddress));
    }
    state.email = *address;
  }
  // Required for an acceptance letter too, although that one carries no attachment.
  if (state.protFlk.empty()) {
    return failed(run, kProtocolNotSaved, std::string(kProtocolNotSaved));
  }
  const MailLetter letter = composeProtocolLetter(state, run.journal());
  if (services.waitCursor) {
    services.waitCursor(true);
  }
  MailResult result = services.mailAccount ? SendSSLMail(services.mailAccount(), letter,
                                                         [&run] { run.host().processEvents(); })
                                           : MailResult{false, "настройки почты недоступны"};
  if (services.waitCursor) {
    services.waitCursor(false);
  }
  if (result.sent) {
    run.host().statusText(2, std::string(kLetterSent) + state.email);
  } else {
    run.host().statusText(2, kLetterNotSent);
    run.host().logLine(std::string(kLetterNotSent) + " " + result.reason);
  }
  std::error_code ignored;
  // With the error_code overload a file that cannot be removed raises no exception, so the result
  // of the sending still reaches the caller.
  std::filesystem::remove(state.protFlk, ignored);
  return result;
}

MailResult SaveAndSendProt(base::RunContext& run, const std::filesystem::path& registryArchive,
                           const MailServices& services) {
  // The export comes first because SendProt stops when state.protFlk is empty.
  ExportGridToOMS(run, registryArchive, registryArchive);
  return SendProt(run, services);
}

}  // namespace flk::protocol
