#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "base/MailAccount.h"

namespace flk::protocol {

struct MailLetter {
  std::string to;
  std::string subject;
  std::string body;
  std::vector<std::filesystem::path> attachments;
};

struct MailResult {
  bool sent = false;
  std::string reason;  // why the letter was not sent; never holds the password
};

// Sends one letter over SMTP with TLS from the first byte: the server's certificate must chain to
// the system's trusted roots (or to those of the account's CA file) and name the host. EHLO with
// the sign-on name, AUTH PLAIN, MAIL FROM, RCPT TO, DATA, QUIT; the letter is MIME in the
// account's character set with high priority. keepAlive is called every 20 ms while the
// conversation runs; after the account's time-out the sending fails.
MailResult SendSSLMail(const base::MailAccount& account, const MailLetter& letter,
                       const std::function<void()>& keepAlive);

}  // namespace flk::protocol
