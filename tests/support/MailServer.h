#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

namespace flk::test {

// A test certificate authority, a server certificate for "localhost" signed by it, and a second
// authority that signed nothing the server shows. Made with the openssl command at test time.
struct TestCertificates {
  std::filesystem::path caFile;
  std::filesystem::path otherCaFile;
  std::filesystem::path serverCert;
  std::filesystem::path serverKey;
};
TestCertificates makeTestCertificates(const std::filesystem::path& folder);

// A letter as the server received it and a mail reader decodes it.
struct ReceivedLetter {
  std::string ehlo;
  std::string from;
  std::vector<std::string> to;
  std::string subject;
  std::string body;
  std::string charset;
  std::string priority;
  std::vector<std::pair<std::string, std::string>> attachments;  // file name, bytes
  std::string raw;
};

// A real SMTP server over TLS from the first byte on 127.0.0.1 (Python's aiosmtpd), started with
// the object and stopped with it. It accepts one account (AUTH PLAIN) and refuses recipients that
// contain "refused".
class SmtpServer {
 public:
  SmtpServer(const TestCertificates& certificates, std::filesystem::path outbox,
             const std::string& user, const std::string& password);
  ~SmtpServer();
  SmtpServer(const SmtpServer&) = delete;
  SmtpServer& operator=(const SmtpServer&) = delete;

  int port() const { return port_; }
  std::vector<ReceivedLetter> letters() const;

 private:
  std::filesystem::path outbox_;
  pid_t pid_ = -1;
  int input_ = -1;
  int port_ = 0;
};

// A port that takes connections into its backlog and never says a word.
class SilentServer {
 public:
  SilentServer();
  ~SilentServer();
  SilentServer(const SilentServer&) = delete;
  SilentServer& operator=(const SilentServer&) = delete;
  int port() const { return port_; }

 private:
  int socket_ = -1;
  int port_ = 0;
};

}  // namespace flk::test
