#pragma once

#include <string>

namespace flk::base {

// The mail account of the settings file, as the settings give it to the mailing.
struct MailAccount {
  std::string host;      // SMTP server, reached over TLS from the first byte
  std::string port;      // empty: the standard port of SMTP over TLS
  std::string username;  // account for AUTH PLAIN
  std::string password;
  std::string passwordFailure;  // why the stored password cannot be read; empty when it can
  std::string signOn;           // name announced in EHLO
  std::string fromName;         // sender address
  std::string charSet;          // character set of the letter; empty: UTF-8
  long timeoutSeconds = 10;     // limit for one letter
  std::string caFile;           // extra trusted roots beside the system's
};

}  // namespace flk::base
