#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "MailServer.h"
#include "TestFolders.h"
#include "gen/SampleArchive.h"
#include "tools/MailSettings.h"

namespace {

namespace fs = std::filesystem;

const fs::path kProgramFolder = FLK_PROGRAM_DIR;

struct ProgramRun {
  std::string out;
  std::string err;
};

// The console program mailing its outcome to a real SMTP server over TLS; the account of
// config.ini is protected under the key of the configuration folder given.
class ConsoleMail : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    certificatesFolder = std::make_unique<flk::test::TempFolder>();
    fs::create_directories(certificatesFolder->path() / "outbox");
    certificates = flk::test::makeTestCertificates(certificatesFolder->path());
    server = std::make_unique<flk::test::SmtpServer>(
        certificates, certificatesFolder->path() / "outbox", "flk-sender", "Пароль-42");
    ASSERT_NE(server->port(), 0);
  }
  static void TearDownTestSuite() {
    server.reset();
    certificatesFolder.reset();
  }

  ConsoleMail() {
    fs::copy(kProgramFolder, program.path(),
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    flk::test::writeFile(program / "config.ini", "[Mail]\nSignOn=flk-console\nTimeout=30\nCAFile=" +
                                                     certificates.caFile.string() + "\n");
    flk::tools::Settings settings(program / "config.ini", config / "flk/secret.key");
    const flk::tools::MailFieldValues values{"localhost",       std::to_string(server->port()),
                                             "flk-sender",      "Пароль-42",
                                             "flk@example.org", "utf-8"};
    EXPECT_EQ(flk::tools::writeMailFields(settings, values), "");
    lettersBefore = server->letters().size();
  }

  ProgramRun mail(const flk::gen::RegistryOptions& options, const fs::path& configHome) {
    const auto written = flk::gen::writeSampleArchive(inbox.path(), options);
    archiveName = written.archive.stem().string();
    const std::string command = "XDG_CONFIG_HOME='" + configHome.string() + "' '" +
                                (program / "flk").string() + "' '" + written.archive.string() +
                                "' '" + results.path().string() +
                                "' -cons --mail otdel@example.org >'" + (inbox / "out").string() +
                                "' 2>'" + (inbox / "err").string() + "'";
    std::system(command.c_str());
    return {flk::test::readFile(inbox / "out"), flk::test::readFile(inbox / "err")};
  }

  std::vector<flk::test::ReceivedLetter> newLetters() const {
    auto letters = server->letters();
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
  EXPECT_EQ(letters[0].attachments[0].second.substr(0, 4), "PK\x03\x04");
  EXPECT_TRUE(fs::exists(results / (archiveName + ".log")));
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
  const flk::test::TempFolder otherAccount;
  const auto run = mail({}, otherAccount.path());
  EXPECT_EQ(run.out.find("Письмо отправлено"), std::string::npos) << run.out;
  EXPECT_NE(run.err.find("Не удалось отправить письмо. пароль почты не прочитан"),
            std::string::npos)
      << run.err;
  EXPECT_EQ(run.err.find("Пароль-42"), std::string::npos);
  EXPECT_TRUE(newLetters().empty());
}

}  // namespace
