/*
 * A copy of the console program runs as a child process against an SMTP server owned by the test
 * suite, and the letters that server stored are the main evidence. The certificates and the server
 * are made once and shared, while each test gets its own program copy, settings and key folder.
 * The mail helper builds a sample archive, runs the program to its end and returns both outputs
 * with the exit code; newLetters then gives what that run added. The interrupted-letter test
 * starts the program by itself, because it has to signal it midway.
 */
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <thread>

#include "MailServer.h"
#include "TestFolders.h"
#include "gen/SampleArchive.h"
#include "shell/ExitCode.h"
#include "tools/MailSettings.h"

namespace {

namespace fs = std::filesystem;

const fs::path kProgramFolder = FLK_PROGRAM_DIR;

// An exitCode of -1 means the program did not end by exiting, for example because a signal killed
// it.
struct ProgramRun {
  std::string out;
  std::string err;
  int exitCode = -1;
};

// The console program mailing its outcome to a real SMTP server over TLS; the account of
// config.ini is protected under the key of the configuration folder given.
class ConsoleMail : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The folder comes first: the certificates and the server's outbox both lie in it.
    certificatesFolder = std::make_unique<flk::test::TempFolder>();
    fs::create_directories(certificatesFolder->path() / "outbox");
    certificates = flk::test::makeTestCertificates(certificatesFolder->path());
    server = std::make_unique<flk::test::SmtpServer>(
        certificates, certificatesFolder->path() / "outbox", "flk-sender", "Пароль-42");
    ASSERT_NE(server->port(), 0);
  }
  static void TearDownTestSuite() {
    // The server goes before the folder that holds its certificates and outbox.
    server.reset();
    certificatesFolder.reset();
  }

  ConsoleMail() {
    // The contents go into the temporary folder that already exists, so a test can rewrite
    // config.ini without touching the built program.
    fs::copy(kProgramFolder, program.path(),
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    flk::test::writeFile(program / "config.ini", "[Mail]\nSignOn=flk-console\nTimeout=30\nCAFile=" +
                                                     certificates.caFile.string() + "\n");
    // The file written just above is reopened through Settings to add the account. The key lies at
    // flk/secret.key under config, so a run finds it when its XDG_CONFIG_HOME is that folder;
    // another folder leaves the password unreadable.
    flk::tools::Settings settings(program / "config.ini", config / "flk/secret.key");
    const flk::tools::MailFieldValues values{"localhost",       std::to_string(server->port()),
                                             "flk-sender",      "Пароль-42",
                                             "flk@example.org", "utf-8"};
    EXPECT_EQ(flk::tools::writeMailFields(settings, values), "");
    // The server outlives the single test, so letters of earlier tests are still in its list. This
    // count has to be taken before the program runs.
    lettersBefore = server->letters().size();
  }

  // The caller picks configHome and with it the key the program will look for. archiveName is set
  // here, so a test can use it in expected texts only after this call.
  ProgramRun mail(const flk::gen::RegistryOptions& options, const fs::path& configHome) {
    const auto written = flk::gen::writeSampleArchive(inbox.path(), options);
    archiveName = written.archive.stem().string();
    const std::string command = "XDG_CONFIG_HOME='" + configHome.string() + "' '" +
                                (program / "flk").string() + "' '" + written.archive.string() +
                                "' '" + results.path().string() +
                                "' -cons --mail otdel@example.org >'" + (inbox / "out").string() +
                                "' 2>'" + (inbox / "err").string() + "'";
    // The call returns when the program has ended, so both redirected files are complete when
    // read. The status is in the form of waitpid and has to be unpacked with the macros below.
    const int status = std::system(command.c_str());
    return {flk::test::readFile(inbox / "out"), flk::test::readFile(inbox / "err"),
            WIFEXITED(status) ? WEXITSTATUS(status) : -1};
  }

  std::vector<flk::test::ReceivedLetter> newLetters() const {
    auto letters = server->letters();
    // The list is taken to grow at its end. With two letters before the test and three now, the
    // first two are dropped and one is left.
    letters.erase(letters.begin(), letters.begin() + static_cast<std::ptrdiff_t>(lettersBefore));
    return letters;
  }

  static inline std::unique_ptr<flk::test::TempFolder> certificatesFolder;
  static inline flk::test::TestCertificates certificates;
  static inline std::unique_ptr<flk::test::SmtpServer> server;
  flk::test::TempFolder program;
  flk::test::TempFolder config;
  flk::test::TempFolder inbox;
  flk::test::TempFolder results;
  std::size_t lettersBefore = 0;
  std::string archiveName;
};

TEST_F(ConsoleMail, FindingsAreMailedWithTheProtocolArchive) {
  flk::gen::RegistryOptions options;
  // The planted fault gives the check something to find, which is what brings the attachment and
  // the other body text.
  options.faults.insert("wrong-sum");
  const auto run = mail(options, config.path());
  EXPECT_NE(run.out.find("Письмо отправлено на адрес: otdel@example.org\n"), std::string::npos)
      << run.out << run.err;
  const auto letters = newLetters();
  ASSERT_EQ(letters.size(), 1u);
  EXPECT_EQ(letters[0].ehlo, "flk-console");
  EXPECT_EQ(letters[0].to, std::vector<std::string>{"otdel@example.org"});
  EXPECT_EQ(letters[0].subject, "Протокол ФЛК");
  EXPECT_EQ(letters[0].body, "В полученном реестре " + archiveName + " имеются ошибки");
  ASSERT_EQ(letters[0].attachments.size(), 1u);
  EXPECT_EQ(letters[0].attachments[0].first.substr(0, 2), "FM");
  // These four bytes open a zip file, so the attachment is an archive and not just named like one.
  EXPECT_EQ(letters[0].attachments[0].second.substr(0, 4), "PK\x03\x04");
  EXPECT_TRUE(fs::exists(results / (archiveName + ".log")));
  // The log stays in the result folder, but the protocol archive must not be left there once it
  // has been mailed.
  EXPECT_FALSE(fs::exists(results / letters[0].attachments[0].first));
}

TEST_F(ConsoleMail, CleanRegistryIsReportedAccepted) {
  const auto run = mail({}, config.path());
  EXPECT_NE(run.out.find("Письмо отправлено на адрес: otdel@example.org\n"), std::string::npos)
      << run.out << run.err;
  const auto letters = newLetters();
  ASSERT_EQ(letters.size(), 1u);
  EXPECT_EQ(letters[0].body,
            "Полученный реестр " + archiveName + " принят к обработке и не имеет ошибок ФЛК");
  EXPECT_TRUE(letters[0].attachments.empty());
  EXPECT_TRUE(fs::exists(results / (archiveName + ".pdf")));
}

TEST_F(ConsoleMail, PasswordOfAnotherAccountFailsTheLetter) {
  // This folder holds no key, while config.ini still carries the password protected under the key
  // in config.
  const flk::test::TempFolder otherAccount;
  const auto run = mail({}, otherAccount.path());
  EXPECT_EQ(run.out.find("Письмо отправлено"), std::string::npos) << run.out;
  EXPECT_NE(run.err.find("Не удалось отправить письмо. пароль почты не прочитан"),
            std::string::npos)
      << run.err;
  // The message may say that the password was not read, but it must not print it.
  EXPECT_EQ(run.err.find("Пароль-42"), std::string::npos);
  EXPECT_TRUE(newLetters().empty());
  // The check itself ran: its result is there, and the status tells the letter did not go.
  EXPECT_EQ(run.exitCode, flk::shell::kExitMailNotSent);
  EXPECT_TRUE(fs::exists(results / (archiveName + ".pdf")));
}

// Protocol archives (FM....OMS) anywhere under the folder.
std::vector<fs::path> protocolArchivesUnder(const fs::path& folder) {
  std::vector<fs::path> found;
  // With an error code the walk does not throw when a folder cannot be opened or disappears while
  // the program is deleting its files. It stops there and returns what was found so far.
  std::error_code error;
  for (auto it = fs::recursive_directory_iterator(folder, error);
       !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
    const std::string name = it->path().filename().string();
    if (name.starts_with("FM") && name.ends_with(".OMS")) {
      found.push_back(it->path());
    }
  }
  return found;
}

TEST_F(ConsoleMail, InterruptedLetterLeavesNoProtocolArchive) {
  // A server that never answers keeps the program in the middle of the letter.
  const flk::test::SilentServer silent;
  flk::tools::Settings settings(program / "config.ini", config / "flk/secret.key");
  // Just the port changes; the account and the certificate stay as the fixture wrote them. It must
  // be saved before the fork, since the program reads the file at its own start.
  settings.setValue("Mail", "Port", std::to_string(silent.port()));
  ASSERT_TRUE(settings.save());
  flk::gen::RegistryOptions options;
  options.faults.insert("wrong-sum");
  const auto written = flk::gen::writeSampleArchive(inbox.path(), options);
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  // The child does nothing but set its environment and become the program. execl returns only on
  // failure, and _exit then ends the child without running the test framework's exit handlers a
  // second time.
  if (pid == 0) {
    setenv("XDG_CONFIG_HOME", config.path().c_str(), 1);
    const std::string flk = (program / "flk").string();
    execl(flk.c_str(), flk.c_str(), written.archive.c_str(), results.path().c_str(), "-cons",
          "--mail", "otdel@example.org", static_cast<char*>(nullptr));
    _exit(127);
  }
  bool mailing = false;
  // The archive showing up in either folder is the sign that the letter is under way. 1200 rounds
  // of 50 ms allow about a minute for it.
  for (int i = 0; i < 1200 && !mailing; ++i) {
    mailing = !protocolArchivesUnder(program.path()).empty() ||
              !protocolArchivesUnder(results.path()).empty();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  // The signal is sent even when the archive was not seen, and the child is reaped before the
  // expectations are judged.
  kill(pid, SIGTERM);
  int status = 0;
  waitpid(pid, &status, 0);
  EXPECT_TRUE(mailing) << "the protocol archive was never seen";
  // The program has to catch the signal and exit by itself with 128 + 15 = 143. Being killed by
  // the signal would make WIFEXITED false.
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 128 + SIGTERM) << status;
  EXPECT_TRUE(fs::exists(results / (written.archive.stem().string() + ".log")));
  EXPECT_EQ(protocolArchivesUnder(results.path()), std::vector<fs::path>{});
  EXPECT_EQ(protocolArchivesUnder(program.path()), std::vector<fs::path>{});
}

}  // namespace
