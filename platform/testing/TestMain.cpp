#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  // Tests never need a real display; an explicit setting (a developer's xcb) still wins.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // Pixel and text-width checks need the same fonts on every machine: the project's own font
  // configuration replaces the system's, the desktop's and any a shell names, and a desktop's Qt
  // theme would bring its own application font.
  qputenv("FONTCONFIG_FILE", MV_TEST_FONTCONFIG);
  qunsetenv("FONTCONFIG_SYSROOT");
  qunsetenv("QT_QPA_PLATFORMTHEME");
  QApplication app(argc, argv);
  return RUN_ALL_TESTS();
}
