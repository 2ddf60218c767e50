#include <gtest/gtest.h>

#include <QApplication>

// Window tests run on the offscreen platform, with one application for all of them.
int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
