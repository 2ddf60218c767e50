/*
 * Sends letters over real TLS to a local SMTP server and checks what arrived, or why nothing did.
 * The first fixture starts one server for the whole suite and builds an account that works; the
 * failure cases each spoil one thing in a copy of it. The second fixture adds a checking session,
 * a recording host and a registry archive, so the path from journal through protocol archive to
 * letter and status line can be followed. Letters pile up on the shared server, so each test notes
 * their number at its start and looks only at later ones.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>

#include "MailServer.h"
#include "TestFolders.h"
#include "protocol/ProtocolExport.h"
#include "protocol/SendProt.h"
#include "protocol/SendSSLMail.h"
#include "shell/CheckSession.h"
#include "shell/RecordingHost.h"

namespace flk::protocol {
namespace {

namespace fs = std::filesystem;

constexpr const char* kUser = "flk-sender";
constexpr const char* kPassword = "Пароль-42";

// One real SMTP server over TLS for the suite; every test sees only the letters it caused.
class MailTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    folder = std::make_unique<test::TempFolder>();
    fs::create_directories(folder->path() / "outbox");
    certificates = test::makeTestCertificates(folder->path());
    server = std::make_unique<test::SmtpServer>(certificates, folder->path() / "outbox", kUser,
                                                kPassword);
    // A port of zero means the server did not start, and no test of the suite could mean anything.
    ASSERT_NE(server->port(), 0);
  }
  static void TearDownTestSuite() {
    // The server goes before the folder, because its outbox and certificates lie inside it.
    server.reset();
    folder.reset();
  }
  void SetUp() override { lettersBefore = server->letters().size(); }

  std::vector<test::ReceivedLetter> newLetters() const {
    auto letters = server->letters();
    // Cuts off the letters that were there at SetUp. This needs the server's list to keep its
    // order of arrival and never shrink.
    letters.erase(letters.begin(), letters.begin() + static_cast<std::ptrdiff_t>(lettersBefore));
    return letters;
  }

  static base::MailAccount account() {
    base::MailAccount account;
    account.host = "localhost";
    account.port = std::to_string(server->port());
    account.username = kUser;
    // Non-ASCII on purpose, so signing on also proves that the password's encoding survives the
    // way to the server.
    account.password = kPassword;
    account.signOn = "flk-client.example";
    account.fromName = "flk@example.org";
    account.charSet = "windows-1251";
    account.timeoutSeconds = 5;
    // The test certificate is accepted only through this file; with the field empty the same
    // server is refused.
    account.caFile = certificates.caFile.string();
    return account;
  }

  // Static, because the suite's setup runs once while a new fixture object is made for each test.
  static inline std::unique_ptr<test::TempFolder> folder;
  static inline test::TestCertificates certificates;
  static inline std::unique_ptr<test::SmtpServer> server;
  std::size_t lettersBefore = 0;
  test::TempFolder work;
};

TEST_F(MailTest, LetterWithAttachmentArrivesWhole) {
  // The length is given because the bytes contain a zero that would end the literal early. The
  // data also holds bytes above 0x7F and a line with a single dot, which ends a message in SMTP if
  // it is sent as it stands.
  const std::string bytes("PK\x03\x04\0\r\n\xff\xc0 binary\r\n.\r\n", 21);
  test::writeFile(work / "FM010001T09001_240101.OMS", bytes);
  int keepAliveRounds = 0;
  const auto result = SendSSLMail(account(),
                                  {"otdel@example.org",
                                   "Протокол ФЛК",
                                   "В полученном реестре HM010001T09001_240101 имеются "
                                   "ошибки",
                                   {work / "FM010001T09001_240101.OMS"}},
                                  [&] { ++keepAliveRounds; });
  ASSERT_TRUE(result.sent) << result.reason;
  // The callback has to run at least once during sending, so the caller can stay responsive while
  // it waits.
  EXPECT_GT(keepAliveRounds, 0);
  const auto letters = newLetters();
  ASSERT_EQ(letters.size(), 1u);
  const auto& letter = letters[0];
  EXPECT_EQ(letter.ehlo, "flk-client.example");
  EXPECT_EQ(letter.from, "flk@example.org");
  EXPECT_EQ(letter.to, std::vector<std::string>{"otdel@example.org"});
  EXPECT_EQ(letter.subject, "Протокол ФЛК");
  EXPECT_EQ(letter.body, "В полученном реестре HM010001T09001_240101 имеются ошибки");
  EXPECT_EQ(letter.charset, "windows-1251");
  EXPECT_EQ(letter.priority, "1");
  ASSERT_EQ(letter.attachments.size(), 1u);
  EXPECT_EQ(letter.attachments[0].first, "FM010001T09001_240101.OMS");
  EXPECT_EQ(letter.attachments[0].second, bytes);
  // The password must not leak into the letter itself.
  EXPECT_EQ(letter.raw.find(kPassword), std::string::npos);
}

struct FailureCase {
  const char* name;
  // Spoils the working account or the letter in one respect; the rest stays as in a letter that
  // would be sent.
  std::function<void(base::MailAccount&, MailLetter&)> change;
  const char* reason;  // part of the reason in the log
};

TEST_F(MailTest, EveryFailureIsReportedWithItsReasonWithinTheTimeOut) {
  // Accepts no conversation, so only the client's own time limit can end the attempt.
  const test::SilentServer silent;
  const FailureCase cases[] = {
      {"wrong password", [](auto& a, auto&) { a.password = "Пароль-43"; },
       "отклонил имя пользователя или пароль"},
      {"refused recipient", [](auto&, auto& l) { l.to = "refused@example.org"; },
       "сервер отклонил письмо"},
      {"empty recipient", [](auto&, auto& l) { l.to.clear(); }, "не указан адрес получателя"},
      {"untrusted certificate",
       [](auto& a, auto&) { a.caFile = certificates.otherCaFile.string(); },
       "сертификат сервера не прошел проверку"},
      {"only the system's roots", [](auto& a, auto&) { a.caFile.clear(); },
       "сертификат сервера не прошел проверку"},
      {"wrong host name", [](auto& a, auto&) { a.host = "127.0.0.1"; },
       "сертификат сервера не прошел проверку"},
      {"server never answers",
       [&](auto& a, auto&) {
         a.port = std::to_string(silent.port());
         // Shortened from 5 seconds so the test does not wait longer than it needs.
         a.timeoutSeconds = 2;
       },
       "сервер не ответил за отведенное время"},
      {"password of another account",
       [](auto& a, auto&) {
         a.password.clear();
         // With a reason set for an unreadable password, sending has to stop with that reason and
         // not try an empty password.
         a.passwordFailure = "пароль сохранен под другой учетной записью";
       },
       "пароль почты не прочитан"},
      {"missing attachment", [&](auto&, auto& l) { l.attachments = {work / "gone.OMS"}; },
       "не удалось прочитать вложение"},
      {"header injection", [](auto&, auto& l) { l.to = "a@example.org>\r\nBcc: <b@example.org"; },
       "управляющие символы"},
      {"unknown character set", [](auto& a, auto&) { a.charSet = "no-such-charset"; },
       "нельзя записать в кодировке"},
  };
  for (const auto& c : cases) {
    // Account and letter are built anew for each case, so one case's damage does not reach the
    // next.
    auto mailAccount = account();
    MailLetter letter{"otdel@example.org", "Протокол ФЛК", "Текст", {}};
    c.change(mailAccount, letter);
    const auto started = std::chrono::steady_clock::now();
    // The keep-alive callback is empty here, so sending also has to work without one.
    const auto result = SendSSLMail(mailAccount, letter, {});
    const auto elapsed = std::chrono::steady_clock::now() - started;
    EXPECT_FALSE(result.sent) << c.name;
    EXPECT_NE(result.reason.find(c.reason), std::string::npos) << c.name << ": " << result.reason;
    EXPECT_EQ(result.reason.find(kPassword), std::string::npos) << c.name;
    // The three extra seconds allow for slow machines: the silent server may take up to 2 + 3 = 5
    // seconds, the other cases 5 + 3 = 8.
    EXPECT_LT(elapsed, std::chrono::seconds(mailAccount.timeoutSeconds + 3)) << c.name;
  }
  // Checked once after the loop: none of the cases may have left a letter on the server.
  EXPECT_TRUE(newLetters().empty());
}

// A run whose protocol is mailed: a registry archive beside which the protocol archive goes.
class SendProtTest : public MailTest {
 protected:
  SendProtTest() : session(host, work.path(), false) {
    session.state().archiveName = "HM010001T09001_240101";
    test::writeFile(registry, "registry archive");
    // Stands in for the dialog that asks the user for an address. It reads address at the time of
    // the call, so a test can change the answer later, and it counts the calls to show whether the
    // user was bothered.
    services.inputAdr = [this] {
      ++addressAsked;
      return address;
    };
    services.mailAccount = [] { return account(); };
  }

  // Declared before session, which is built from it; members are initialised in this order.
  shell::RecordingHost host;
  shell::CheckSession session;
  fs::path registry = work / "HM010001T09001_240101.OMS";
  MailServices services;
  // No value plays the user who gives no address.
  std::optional<std::string> address = "otdel@example.org";
  int addressAsked = 0;
};

TEST_F(SendProtTest, FindingsGoOutWithTheProtocolArchiveWhichIsThenDeleted) {
  // One journal entry is enough to make the registry faulty, which selects the letter with the
  // attachment.
  session.writeLog("Ошибочный формат элемента", base::JournalCode::Format);
  const auto written = ExportGridToOMS(session, registry, registry);
  ASSERT_TRUE(written);
  // Read before sending, because a successful send deletes the file.
  const std::string archiveBytes = test::readFile(*written);

  EXPECT_TRUE(SendProt(session, services).sent);
  EXPECT_EQ(host.status.back(), "2|Письмо отправлено на адрес: otdel@example.org");
  EXPECT_FALSE(fs::exists(*written));
  // The session still names the archive after it is gone; the second attempt below relies on this
  // to fail on the attachment.
  EXPECT_EQ(session.state().protFlk, written->string());
  const auto letters = newLetters();
  ASSERT_EQ(letters.size(), 1u);
  EXPECT_EQ(letters[0].subject, "Протокол ФЛК");
  EXPECT_EQ(letters[0].body, "В полученном реестре HM010001T09001_240101 имеются ошибки");
  ASSERT_EQ(letters[0].attachments.size(), 1u);
  EXPECT_EQ(letters[0].attachments[0].first, "FM010001T09001_240101.OMS");
  EXPECT_EQ(letters[0].attachments[0].second, archiveBytes);

  // The same registry again: the address is known, the protocol archive is gone.
  EXPECT_FALSE(SendProt(session, services).sent);
  EXPECT_EQ(host.status.back(), "2|Не удалось отправить письмо.");
  ASSERT_FALSE(host.log.empty());
  EXPECT_NE(host.log.back().find("не удалось прочитать вложение"), std::string::npos)
      << host.log.back();
  // Still one after two attempts: the first answer was remembered in the session.
  EXPECT_EQ(addressAsked, 1);
  EXPECT_EQ(newLetters().size(), 1u);
}

TEST_F(SendProtTest, CleanRegistryGetsTheAcceptanceLetterWithoutAttachment) {
  // Nothing was logged, so the journal is empty and the letter reports acceptance. This call
  // writes the protocol and sends in one go.
  const auto written = SaveAndSendProt(session, registry, services);
  EXPECT_TRUE(written.sent) << written.reason;
  const auto letters = newLetters();
  ASSERT_EQ(letters.size(), 1u);
  EXPECT_EQ(letters[0].body,
            "Полученный реестр HM010001T09001_240101 принят к обработке и не имеет ошибок ФЛК");
  EXPECT_TRUE(letters[0].attachments.empty());
  // The protocol archive is removed although it was not attached; the registry beside it has to
  // stay untouched.
  EXPECT_FALSE(fs::exists(session.state().protFlk));
  EXPECT_EQ(test::readFile(registry), "registry archive");
}

TEST_F(SendProtTest, NothingIsSentWithoutAddressOrProtocol) {
  struct Case {
    std::optional<std::string> address;
    const char* status;
  };
  // The first case stops at the address. The second has one but never exported a protocol, so it
  // gets past that check and stops at the next.
  const Case cases[] = {
      {std::nullopt, "2|Отсутствует E-Mail"},
      {"otdel@example.org", "2|Протокол еще не сохранен"},
  };
  for (const auto& c : cases) {
    address = c.address;
    // Forgets any remembered address, so that each round asks again and sees its own value.
    session.state().email.clear();
    EXPECT_FALSE(SendProt(session, services).sent);
    EXPECT_EQ(host.status.back(), c.status);
  }
  EXPECT_TRUE(newLetters().empty());
}

TEST_F(SendProtTest, RecipientOfTheRegistryHeaderIsNotAskedFor) {
  // An address already in the session takes precedence over the question to the user, whose answer
  // would be a different one.
  session.state().email = "header@example.org";
  ExportGridToOMS(session, registry, registry);
  EXPECT_TRUE(SendProt(session, services).sent);
  EXPECT_EQ(addressAsked, 0);
  ASSERT_EQ(newLetters().size(), 1u);
  EXPECT_EQ(newLetters()[0].to, std::vector<std::string>{"header@example.org"});
}

}  // namespace
}  // namespace flk::protocol
