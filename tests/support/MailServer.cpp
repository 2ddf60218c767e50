/*
 * Gives the mail tests real peers on this machine: certificates made by the openssl command, an
 * SMTP server run as a child process, and a socket that never answers. The certificates come
 * first, as the server needs their paths. The child reports its port through a pipe, and letters()
 * reads what it received from numbered folders in the outbox.
 */
#include "MailServer.h"

#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <stdexcept>
#include <thread>

#include "TestFolders.h"

namespace flk::test {
namespace {

namespace fs = std::filesystem;

void run(const std::string& command) {
  if (std::system((command + " >/dev/null 2>&1").c_str()) != 0) {
    throw std::runtime_error("failed: " + command);
  }
}

std::string quoted(const fs::path& path) {
  return "'" + path.string() + "'";
}

// A key and a certificate request or self-signed authority, on a P-256 key.
std::string newKey(const fs::path& key) {
  return "openssl req -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -keyout " +
         quoted(key);
}

void makeAuthority(const fs::path& folder, const std::string& name) {
  run(newKey(folder / (name + ".key")) + " -x509 -days 2 -subj '/CN=flk test " + name +
      "' -addext basicConstraints=critical,CA:TRUE -addext keyUsage=critical,keyCertSign,cRLSign"
      " -out " +
      quoted(folder / (name + ".pem")));
}

// Keeps just the lines ended by a newline: "a\nb\n" gives a and b, while "a\nb" gives a alone.
std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> result;
  std::size_t start = 0;
  for (std::size_t end = text.find('\n'); end != std::string::npos;
       start = end + 1, end = text.find('\n', start)) {
    result.push_back(text.substr(start, end - start));
  }
  return result;
}

}  // namespace

TestCertificates makeTestCertificates(const fs::path& folder) {
  makeAuthority(folder, "ca");
  makeAuthority(folder, "other-ca");
  writeFile(folder / "server.ext",
            "subjectAltName=DNS:localhost\nbasicConstraints=CA:FALSE\n"
            "extendedKeyUsage=serverAuth\nkeyUsage=digitalSignature\n");
  // The request carries just the name; the extensions come from server.ext when the authority
  // signs it below. Clients that check the host name find localhost in its subjectAltName.
  run(newKey(folder / "server.key") + " -subj /CN=localhost -out " + quoted(folder / "server.csr"));
  run("openssl x509 -req -days 2 -in " + quoted(folder / "server.csr") + " -CA " +
      quoted(folder / "ca.pem") + " -CAkey " + quoted(folder / "ca.key") +
      " -CAcreateserial -extfile " + quoted(folder / "server.ext") + " -out " +
      quoted(folder / "server.pem"));
  return {folder / "ca.pem", folder / "other-ca.pem", folder / "server.pem", folder / "server.key"};
}

SmtpServer::SmtpServer(const TestCertificates& certificates, fs::path outbox,
                       const std::string& user, const std::string& password)
    : outbox_(std::move(outbox)) {
  int toServer[2];
  int fromServer[2];
  if (pipe(toServer) != 0 || pipe(fromServer) != 0) {
    throw std::runtime_error("pipe");
  }
  const std::string script = FLK_SMTP_SERVER_SCRIPT;
  const std::string cert = certificates.serverCert.string();
  const std::string key = certificates.serverKey.string();
  const std::string folder = outbox_.string();
  pid_ = fork();
  if (pid_ == 0) {
    dup2(toServer[0], STDIN_FILENO);
    dup2(fromServer[1], STDOUT_FILENO);
    // The child must drop its copy of the write end, or its standard input would not end when the
    // parent closes input_.
    close(toServer[1]);
    close(fromServer[0]);
    execl("/usr/bin/python3", "python3", script.c_str(), cert.c_str(), key.c_str(), folder.c_str(),
          user.c_str(), password.c_str(), static_cast<char*>(nullptr));
    // Reached only when execl fails. The parent then reads no greeting and port_ stays 0.
    _exit(127);
  }
  close(toServer[0]);
  // Without this close the parent would hold the greeting pipe open itself, and the loop below
  // would wait forever for a child that ended early.
  close(fromServer[1]);
  input_ = toServer[1];
  std::string greeting;
  char c = 0;
  while (read(fromServer[0], &c, 1) == 1 && c != '\n') {
    greeting += c;
  }
  close(fromServer[0]);
  // A greeting of "PORT 2525" sets port_ to 2525; one that starts otherwise leaves it at 0.
  if (greeting.rfind("PORT ", 0) == 0) {
    port_ = std::stoi(greeting.substr(5));
  }
}

SmtpServer::~SmtpServer() {
  // Closing the pipe ends the child's standard input. The child then has 100 rounds of 50 ms,
  // about five seconds, to exit before it is killed; the last waitpid collects it.
  close(input_);
  using namespace std::chrono_literals;
  for (int round = 0; round < 100; ++round) {
    if (waitpid(pid_, nullptr, WNOHANG) == pid_) {
      return;
    }
    std::this_thread::sleep_for(50ms);
  }
  kill(pid_, SIGKILL);
  waitpid(pid_, nullptr, 0);
}

std::vector<ReceivedLetter> SmtpServer::letters() const {
  std::vector<ReceivedLetter> result;
  // Letters are numbered from 1 without gaps; the first missing number ends the search.
  for (int number = 1; fs::exists(outbox_ / std::to_string(number)); ++number) {
    const fs::path folder = outbox_ / std::to_string(number);
    ReceivedLetter letter;
    const auto envelope = lines(readFile(folder / "envelope"));
    letter.ehlo = envelope.size() > 0 ? envelope[0] : "";
    letter.from = envelope.size() > 1 ? envelope[1] : "";
    if (envelope.size() > 2) {
      letter.to.assign(envelope.begin() + 2, envelope.end());
    }
    letter.subject = readFile(folder / "subject");
    letter.body = readFile(folder / "body");
    letter.charset = readFile(folder / "charset");
    letter.priority = readFile(folder / "priority");
    letter.raw = readFile(folder / "raw.eml");
    for (const auto& entry : fs::directory_iterator(folder / "attachments")) {
      letter.attachments.emplace_back(entry.path().filename().string(), readFile(entry.path()));
    }
    // A directory is listed in no fixed order, so sorting by file name gives the tests a stable
    // result.
    std::sort(letter.attachments.begin(), letter.attachments.end());
    result.push_back(std::move(letter));
  }
  return result;
}

SilentServer::SilentServer() : socket_(::socket(AF_INET, SOCK_STREAM, 0)) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof address;
  // The port in address is 0, so the system picks a free one and getsockname reads it back. The
  // kernel completes connections without an accept, so a client gets connected and then waits in
  // vain for a greeting.
  if (bind(socket_, reinterpret_cast<sockaddr*>(&address), size) != 0 || listen(socket_, 8) != 0 ||
      getsockname(socket_, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
    throw std::runtime_error("silent server");
  }
  port_ = ntohs(address.sin_port);
}

SilentServer::~SilentServer() {
  close(socket_);
}

}  // namespace flk::test
