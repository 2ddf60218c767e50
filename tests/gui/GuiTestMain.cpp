#include <gtest/gtest.h>

#include <QApplication>
#include <QTemporaryDir>

#include "gui/Translations.h"

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  // Qt's file dialogs remember their history and last folder in the user's configuration; each
  // test process gets a configuration folder of its own so that no run steers the next one.
  const QTemporaryDir configuration;
  qputenv("XDG_CONFIG_HOME", configuration.path().toUtf8());
  QApplication application(argc, argv);
  // The dialogs speak Russian as they do for the clerk.
  flk::gui::installRussianTranslations();
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
