/*
 * Opens the about box in its real modal loop and checks its texts, its closing keys, its system
 * info button and its layout. Each test sets up a WhenModal driver first, because the call that
 * opens the box blocks. The driver's action runs inside that call, copies what it sees into locals
 * and closes the box, and the expectations follow once the call has returned.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "mvschedule/editors/tests/dialogkit/DialogLayout.h"
#include "mvschedule/editors/about/LibraryInfo.h"
#include "mvschedule/editors/about/frmAbout.h"
#include "mvschedule/editors/tests/dialogkit/DialogFixture.h"
#include "mvschedule/grid/surface/ScheduleDialogs.h"
#include "mvschedule/model/common/Globals.h"

namespace {

using dialogtest::WhenModal;

class AboutBoxTest : public dialogtest::DialogFixture {
 protected:
  // The destructor body runs before members are destroyed, so the previous dialogs are back in
  // place before dialogs_ goes away.
  AboutBoxTest() { previous_ = ScheduleDialogs::install(&dialogs_); }
  ~AboutBoxTest() override { ScheduleDialogs::install(previous_); }

  ScheduleDialogs dialogs_;
  ScheduleDialogs* previous_ = nullptr;
};

TEST_F(AboutBoxTest, TheControlShowsOurNameVersionAndNotices) {
  QString title, caption, legal;
  WhenModal<frmAbout> driver([&](frmAbout& box) {
    caption = box.windowTitle();
    title = box.findChild<QLabel*>(QStringLiteral("lblTitle"))->text();
    legal = box.findChild<QLabel*>(QStringLiteral("lblLegal"))->text();
    box.findChild<QPushButton*>(QStringLiteral("cmdOk"))->click();
  });
  control->AboutBox();
  EXPECT_EQ(caption, QStringLiteral("About MvSchedule"));
  const QStringList lines = title.split(u'\n');
  // Stops the test here on a wrong line count, since the indexing below would run out of range.
  ASSERT_EQ(lines.size(), 3);
  EXPECT_EQ(lines[0], QStringLiteral("MvSchedule"));
  const QStringList version = Globals::GetVersionNumber().split(u'.');
  EXPECT_EQ(lines[1], QStringLiteral("Version %1.%2  (Build %3)").arg(version[0], version[1], version[2]));
  EXPECT_EQ(legal, LibraryInfo::LegalNotice());
}

TEST_F(AboutBoxTest, EnterAndEscBothCloseTheBox) {
  // Each key gets a fresh box and a fresh driver, as a driver acts only once.
  for (Qt::Key key : {Qt::Key_Return, Qt::Key_Escape}) {
    bool closed = false;
    WhenModal<frmAbout> driver([&](frmAbout& box) {
      QTest::keyClick(&box, key);
      closed = !box.isVisible();
    });
    frmAbout::ShowModal(control.get());
    EXPECT_TRUE(closed) << key;
  }
}

TEST_F(AboutBoxTest, SystemInfoSaysItIsUnavailableStartsNothingAndTheBoxStaysOpen) {
  bool stillOpen = false;
  bool webIsPlainText = false;
  WhenModal<frmAbout> driver([&](frmAbout& box) {
    box.findChild<QPushButton*>(QStringLiteral("cmdSysInfo"))->click();
    stillOpen = box.isVisible();
    // The web address is shown as text, not as a link a click would open.
    QLabel* web = box.findChild<QLabel*>(QStringLiteral("lblWeb"));
    webIsPlainText = web->textFormat() == Qt::PlainText && !web->openExternalLinks() &&
                     !(web->textInteractionFlags() & Qt::LinksAccessibleByMouse);
    // The box is expected to be still open here, so without this the loop would run on until the
    // driver's five-second rescue fails the test.
    box.close();
  });
  frmAbout::ShowModal(nullptr);
  EXPECT_TRUE(stillOpen);
  EXPECT_EQ(prompt_.messageCount(), 1);
  EXPECT_EQ(prompt_.lastMessage().text, QStringLiteral("System Information Is Unavailable At This Time"));
  EXPECT_EQ(prompt_.lastMessage().title, QStringLiteral("Error!"));
  EXPECT_EQ(prompt_.lastMessage().icon(), mv::piExclamation);
  EXPECT_TRUE(webIsPlainText);
}

TEST_F(AboutBoxTest, NoTextIsCutAtTheDefaultSize) {
  // Starts non-empty so that an action that never ran can't pass for a clean layout.
  QStringList clipped{QStringLiteral("not run")};
  WhenModal<frmAbout> driver([&](frmAbout& box) {
    clipped = dialogtest::clippedTexts(box);
    dialogtest::writePictures(box, QStringLiteral("about-box"));
    box.findChild<QPushButton*>(QStringLiteral("cmdOk"))->click();
  });
  frmAbout::ShowModal(control.get());
  EXPECT_EQ(clipped, QStringList());
}

}  // namespace
