/*
 * Runs the splash window alone, from loading to its StartUp signal. Form_Load shows 50 and leaves
 * the rest to a delay, so the delay is set and the spy connected before it is called.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QSignalSpy>
#include <QTest>

#include "kestavo/startup/frmSplash.h"
#include "kestavo/startup/Version.h"

using namespace kestavo;

namespace {

TEST(Splash, LoadsToFiftyThenAfterItsDelayGoesToAHundredAndStartsUpOnce) {
  frmSplash splash;
  splash.setDelay(50);
  QSignalSpy started(&splash, &frmSplash::StartUp);
  splash.show();
  splash.Form_Load();
  EXPECT_EQ(splash.progress(), 50);
  EXPECT_EQ(splash.findChild<QLabel*>("lblVersion")->text(), "Version " + VersionText());
  EXPECT_EQ(splash.findChild<QLabel*>("lblProductName")->text(), "Kestavo");
  EXPECT_EQ(started.count(), 0);
  ASSERT_TRUE(started.wait(5000));
  EXPECT_EQ(splash.progress(), 100);
  // Twice the 50 ms delay, enough for a repeating timer to signal again.
  QTest::qWait(100);
  EXPECT_EQ(started.count(), 1);
}

TEST(Splash, AKeyNeitherClosesNorHurriesIt) {
  frmSplash splash;
  // A minute outlasts the test, so a signal or a progress of 100 could come only from the keys.
  splash.setDelay(60000);
  QSignalSpy started(&splash, &frmSplash::StartUp);
  splash.show();
  splash.Form_Load();
  for (Qt::Key key : {Qt::Key_Escape, Qt::Key_Return, Qt::Key_Space}) QTest::keyClick(&splash, key);
  EXPECT_TRUE(splash.isVisible());
  EXPECT_EQ(splash.progress(), 50);
  EXPECT_EQ(started.count(), 0);
}

// Parts 1, 2 and 3 would read 1.2.3 on the splash but 1.23 in the about box.
TEST(Splash, TheVersionTextsOfSplashAndAboutBox) {
  EXPECT_EQ(VersionText(), QStringLiteral("%1.%2.%3").arg(KESTAVO_VERSION_MAJOR).arg(KESTAVO_VERSION_MINOR).arg(KESTAVO_VERSION_REVISION));
  EXPECT_EQ(AboutVersionText(), QStringLiteral("%1.%2%3").arg(KESTAVO_VERSION_MAJOR).arg(KESTAVO_VERSION_MINOR).arg(KESTAVO_VERSION_REVISION));
}

}  // namespace
