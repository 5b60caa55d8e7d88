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
  // The tests read the library's messages and formats as a desktop without a chosen language
  // shows them; the machine's own language would pick another message table. A test that runs
  // itself again under another locale names it in MV_TEST_LOCALE.
  const QByteArray locale = qgetenv("MV_TEST_LOCALE");
  qputenv("LC_ALL", locale.isEmpty() ? QByteArray("C.UTF-8") : locale);
  qunsetenv("LANGUAGE");
  QApplication app(argc, argv);
  return RUN_ALL_TESTS();
}
