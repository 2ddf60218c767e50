/*
 * Drives the mail settings and address dialogs through their widgets and checks what reaches a
 * temporary config file. A test first queues its clicks and edits with whenShown(), then enters
 * the blocking exec() or ask(), whose event loop runs them. Results are read back through a newly
 * built Settings object or as raw file text, so the checks don't lean on the object the dialog
 * holds.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>

#include "TestFolders.h"
#include "gui/mail/AddressDialog.h"
#include "gui/mail/SettingsDialog.h"
#include "tools/MailSettings.h"

namespace flk::gui::mail {
namespace {

// Compares the whole caption, so a mnemonic ampersand would count as part of the text. Gives
// nullptr when no button matches.
QPushButton* button(QWidget& window, const QString& text) {
  for (auto* candidate : window.findChildren<QPushButton*>()) {
    if (candidate->text() == text) {
      return candidate;
    }
  }
  return nullptr;
}

QLineEdit* field(QWidget& window, const char* key) {
  return window.findChild<QLineEdit*>(QString::fromUtf8(key));
}

// Runs the action once the modal window is up, while exec() waits.
void whenShown(const std::function<void()>& action) {
  // A zero timer fires only once an event loop runs, so this must be called before exec() or
  // ask(). Lambdas may capture locals by reference because the blocking call keeps the test's
  // scope alive.
  QTimer::singleShot(0, action);
}

class MailDialogsTest : public ::testing::Test {
 protected:
  MailDialogsTest() {
    test::writeFile(config,
                    "[Mail]\nHost=smtp.example.org\nPort=465\nTimeout=30\n"
                    "[LastAdresses]\nadr1=a@example.org\nadr2=b@example.org\n"
                    "adr3=c@example.org\n");
  }
  tools::Settings settings() const { return tools::Settings(config, folder / "key/secret.key"); }

  // Must stay declared before config, whose initializer uses it.
  test::TempFolder folder;
  std::filesystem::path config = folder / "config.ini";
};

TEST_F(MailDialogsTest, CancelLeavesTheFileAsItWas) {
  auto stored = settings();
  SettingsDialog dialog(stored);
  // Taken after the dialog is built, so the comparison covers the editing and cancelling alone.
  const std::string before = test::readFile(config);
  whenShown([&] {
    field(dialog, "Host")->setText("other.example.org");
    field(dialog, "Password")->setText("Пароль-42");
    button(dialog, "Отмена")->click();
  });
  EXPECT_EQ(dialog.exec(), QDialog::Rejected);
  EXPECT_EQ(test::readFile(config), before);

  // Opening the same dialog again must show the stored values, not the edits dropped by the first
  // cancel.
  whenShown([&] {
    EXPECT_EQ(field(dialog, "Host")->text(), "smtp.example.org");
    EXPECT_EQ(field(dialog, "Password")->text(), "");
    QTest::keyClick(&dialog, Qt::Key_Escape);
  });
  EXPECT_EQ(dialog.exec(), QDialog::Rejected);
  EXPECT_EQ(test::readFile(config), before);
}

TEST_F(MailDialogsTest, ApplyAndOkWriteTheSixFieldsWithThePasswordProtected) {
  auto stored = settings();
  SettingsDialog dialog(stored);
  EXPECT_EQ(dialog.windowTitle(), "Настройки");
  whenShown([&] {
    EXPECT_EQ(field(dialog, "Password")->echoMode(), QLineEdit::Password);
    field(dialog, "Username")->setText("flk");
    field(dialog, "Password")->setText("Пароль-42");
    field(dialog, "CharSet")->setText("windows-1251");
    button(dialog, "Применить")->click();
    EXPECT_TRUE(dialog.isVisible());
    // Read while the dialog is still open, which proves that the apply button writes by itself.
    // FromName is changed afterwards so that OK has something of its own to save.
    EXPECT_EQ(tools::readMailAccount(settings()).username, "flk");
    field(dialog, "FromName")->setText("flk@example.org");
    button(dialog, "OK")->click();
  });
  EXPECT_EQ(dialog.exec(), QDialog::Accepted);
  const std::string file = test::readFile(config);
  EXPECT_EQ(file.find("Пароль-42"), std::string::npos) << file;
  const auto account = tools::readMailAccount(settings());
  EXPECT_EQ(account.password, "Пароль-42");
  EXPECT_EQ(account.fromName, "flk@example.org");
  EXPECT_EQ(account.charSet, "windows-1251");
  // Never edited here, so the 30 from the fixture's file has to survive both writes.
  EXPECT_EQ(account.timeoutSeconds, 30);
}

TEST_F(MailDialogsTest, AddressWindowRemembersOnlyNewAddresses) {
  struct Case {
    const char* typed;
    bool enter;  // Enter in the list instead of the button
    // Counts build up, as the cases share one file: b is already adr2 and leaves 3 keys, d becomes
    // the fourth, and d again adds nothing.
    std::size_t keysAfter;
  };
  const Case cases[] = {
      {"b@example.org", false, 3},
      {"d@example.org", true, 4},
      {"d@example.org", false, 4},
  };
  auto stored = settings();
  AddressDialog dialog(stored);
  EXPECT_EQ(dialog.windowTitle(), "Введите адрес");
  for (const auto& c : cases) {
    whenShown([&] {
      EXPECT_GE(dialog.addressBox().count(), 3);
      dialog.addressBox().setEditText(QString::fromUtf8(c.typed));
      if (c.enter) {
        QTest::keyClick(dialog.addressBox().lineEdit(), Qt::Key_Return);
      } else {
        button(dialog, "OK")->click();
      }
    });
    EXPECT_EQ(dialog.ask(), c.typed);
    EXPECT_EQ(settings().keys(tools::kAddressSection).size(), c.keysAfter) << c.typed;
  }
  EXPECT_EQ(settings().value(tools::kAddressSection, "adr4"), "d@example.org");

  // A rejected window yields no address and does not store the typed one.
  whenShown([&] {
    dialog.addressBox().setEditText("e@example.org");
    dialog.reject();
  });
  EXPECT_EQ(dialog.ask(), std::nullopt);
  EXPECT_EQ(settings().keys(tools::kAddressSection).size(), 4u);
}

}  // namespace
}  // namespace flk::gui::mail

int main(int argc, char** argv) {
  // Has to precede QApplication, which picks its platform plugin on construction. A value already
  // set in the environment is kept.
  qputenv("QT_QPA_PLATFORM",
          qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
  QApplication application(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
