/*
 * Checks how the mail settings and the used addresses go into config.ini and come back. The tests
 * open Settings with the path of the configuration and of a key, then work through the mail
 * functions or AddressBook. Several open the file anew afterwards, to see what was stored rather
 * than what the object holds in memory.
 */
#include <gtest/gtest.h>

#include "TestFolders.h"
#include "tools/AddressBook.h"
#include "tools/MailSettings.h"

namespace flk::tools {
namespace {

class MailSettingsTest : public ::testing::Test {
 protected:
  std::filesystem::path config() const { return folder / "config.ini"; }
  // Each account name has a key file of its own, so two names over the same configuration act as
  // two users.
  std::filesystem::path key(const std::string& account) const {
    return folder / account / "flk/secret.key";
  }

  test::TempFolder folder;
};

TEST_F(MailSettingsTest, ClearPasswordIsReadAndProtectedAtTheNextSave) {
  test::writeFile(config(), "[Mail]\nHost=smtp.example.org\nPassword=Пароль-42\nTimeout=x\n");
  Settings settings(config(), key("me"));
  EXPECT_EQ(readMailAccount(settings).password, "Пароль-42");
  // Timeout=x is no number, so the default of 10 applies.
  EXPECT_EQ(readMailAccount(settings).timeoutSeconds, 10);
  // Changing an address is enough: save() also replaces the clear password, though it was not set
  // again.
  settings.setValue(kAddressSection, "adr1", "otdel@example.org");
  ASSERT_TRUE(settings.save());
  EXPECT_EQ(test::readFile(config()).find("Пароль-42"), std::string::npos);
  const Settings reread(config(), key("me"));
  EXPECT_EQ(readMailAccount(reread).password, "Пароль-42");
  EXPECT_EQ(readMailAccount(reread).host, "smtp.example.org");
}

TEST_F(MailSettingsTest, PasswordOfAnotherAccountReadsAsNone) {
  Settings mine(config(), key("me"));
  MailFieldValues values{"smtp.example.org", "465", "flk", "Пароль-42", "flk@example.org", "utf-8"};
  ASSERT_EQ(writeMailFields(mine, values), "");
  // With another key the password reads as empty and passwordFailure holds a reason, while the
  // host can still be read.
  const auto foreign = readMailAccount(Settings(config(), key("someone else")));
  EXPECT_EQ(foreign.password, "");
  EXPECT_NE(foreign.passwordFailure, "");
  EXPECT_EQ(foreign.host, "smtp.example.org");
}

TEST_F(MailSettingsTest, SettingsWindowWritesTheSixKeysWithoutThePasswordText) {
  test::writeFile(config(), "[Mail]\nSignOn=flk-client\nTimeout=30\nCAFile=/etc/flk/ca.pem\n");
  Settings settings(config(), key("me"));
  const MailFieldValues values{"smtp.example.org", "465",         "flk", "Пароль-42",
                               "flk@example.org",  "windows-1251"};
  ASSERT_EQ(writeMailFields(settings, values), "");
  const std::string file = test::readFile(config());
  EXPECT_EQ(file.find("Пароль-42"), std::string::npos);
  EXPECT_EQ(readMailFields(settings), values);
  // SignOn, Timeout and CAFile are not among the six fields, so writing the fields has to leave
  // them as they were.
  const auto account = readMailAccount(settings);
  EXPECT_EQ(account.signOn, "flk-client");
  EXPECT_EQ(account.timeoutSeconds, 30);
  EXPECT_EQ(account.caFile, "/etc/flk/ca.pem");
  EXPECT_EQ(account.charSet, "windows-1251");
}

TEST_F(MailSettingsTest, TimeoutOutsideTheSaneRangeIsTheDefault) {
  struct Case {
    const char* written;
    long seconds;
  };
  // Accepted values run from 1 to 600. The last two exceed 32 and 64 bits and must also end at 10.
  const Case cases[] = {
      {"1", 1},    {"600", 600},  {"0", 10},           {"-5", 10},
      {"601", 10}, {"86400", 10}, {"99999999999", 10}, {"99999999999999999999999", 10},
  };
  for (const auto& c : cases) {
    test::writeFile(config(), std::string("[Mail]\nTimeout=") + c.written + "\n");
    EXPECT_EQ(readMailAccount(Settings(config(), key("me"))).timeoutSeconds, c.seconds)
        << c.written;
  }
}

TEST_F(MailSettingsTest, AddressWindowStoresOnlyNewAddresses) {
  struct Case {
    const char* address;
    const char* newKey;  // empty: nothing stored
  };
  const Case cases[] = {
      {"b@example.org", ""},
      {"B@example.org", "adr5"},  // four keys: the fifth
      {"d@example.org", "adr7"},  // five keys, and adr6 was written by hand
      {"d@example.org", ""},
  };
  test::writeFile(config(),
                  "[LastAdresses]\nadr1=a@example.org\nadr2=b@example.org\nadr3=c@example.org\n"
                  "adr6=e@example.org\n");
  Settings settings(config(), key("me"));
  for (const auto& c : cases) {
    AddressBook book(settings);
    const auto before = book.load();
    const auto keysBefore = settings.keys(kAddressSection);
    ASSERT_TRUE(book.confirm(c.address));
    Settings reread(config(), key("me"));
    auto keys = reread.keys(kAddressSection);
    if (*c.newKey == '\0') {
      EXPECT_EQ(keys, keysBefore) << c.address;
    } else {
      ASSERT_EQ(keys.size(), keysBefore.size() + 1) << c.address;
      EXPECT_EQ(keys.back(), c.newKey);
      EXPECT_EQ(reread.value(kAddressSection, c.newKey), c.address);
    }
  }
  AddressBook book(settings);
  // Addresses come in the order of their keys in the file, not by number: adr6 stands before adr5.
  EXPECT_EQ(book.load(),
            (std::vector<std::string>{"a@example.org", "b@example.org", "c@example.org",
                                      "e@example.org", "B@example.org", "d@example.org"}));
}

}  // namespace
}  // namespace flk::tools
