/*
 * Checks the general page of the property dialog against a live Schedule in both directions: what
 * the page shows after a load, and what the control holds after Apply, OK or Cancel. A typical
 * test sets the control up, calls reload() so that the page reads it, edits widgets found by name
 * and then applies. The text checks are reached by calling CheckStartTime or CheckDayLength, by
 * moving the focus out of a box, or by going straight to Apply. Message boxes are counted through
 * boxes(), so an unexpected one fails the test that looks for none.
 */
#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>

#include "mvschedule/grid/surface/pages/pagGeneral.h"
#include "mvschedule/grid/surface/tests/pages/PagesFixture.h"
#include "mvschedule/model/text/ResStrings.h"

namespace {

class GeneralPage : public PagesFixture {
 protected:
  GeneralPage() { within("pagGeneral"); }
  pagGeneral& page() { return *dialog->General(); }
  QCheckBox* box(const char* name) { return child<QCheckBox>(name); }
  // Selecting the same control again refills the page from it and drops edits not yet applied.
  // Call it after using setters on the control; the page then counts as unchanged and Apply is
  // disabled.
  void reload() { dialog->setSelectedControls({control.get()}); }
};

// Ties a check box name to the Schedule member functions of its property. The pointers need an
// object to be called on, as in (control.get()->*s.set)(on).
struct SwitchCase {
  const char* box;
  void (Schedule::*set)(bool);
  bool (Schedule::*get)() const;
};
const SwitchCase kSwitches[] = {
    {"chkAllowAdd", &Schedule::setAllowAdd, &Schedule::AllowAdd},
    {"chkAllowCopy", &Schedule::setAllowCopy, &Schedule::AllowCopy},
    {"chkAllowDelete", &Schedule::setAllowDelete, &Schedule::AllowDelete},
    {"chkAllowEdit", &Schedule::setAllowEdit, &Schedule::AllowEdit},
    {"chkAllowMove", &Schedule::setAllowMove, &Schedule::AllowMove},
    {"chkConflictWarn", &Schedule::setConflictWarn, &Schedule::ConflictWarn},
    {"chkEnabled", &Schedule::setEnabled, &Schedule::Enabled},
    {"chkCategoryBar", &Schedule::setCategoryBar, &Schedule::CategoryBar},
};

TEST_F(GeneralPage, LoadFollowsTheControl) {
  for (const SwitchCase& s : kSwitches) {
    // Trying both values catches a box that stays in one state, whatever the property's default
    // is.
    for (bool on : {false, true}) {
      (control.get()->*s.set)(on);
      reload();
      EXPECT_EQ(box(s.box)->isChecked(), on) << s.box;
    }
  }
  control->setStartTime(QStringLiteral("14:00"));
  control->setDayLength(6);
  control->setTimeFormat(Hour24);
  // The control separates header lines with a carriage return, while the plain text box shows them
  // with a line feed, so "dddd\rdd-mmm" is expected back as "dddd\ndd-mmm".
  control->setHeaderDateFormat(QStringLiteral("dddd\rdd-mmm"));
  reload();
  EXPECT_EQ(edit("txtStartTime")->text(), QStringLiteral("02:00 PM"));
  EXPECT_EQ(edit("txtDayLength")->text(), QStringLiteral("6"));
  EXPECT_EQ(child<QPlainTextEdit>("txtHeaderDateFormat")->toPlainText(), QStringLiteral("dddd\ndd-mmm"));
  EXPECT_FALSE(page().Changed());
  EXPECT_FALSE(applyEnabled());
  EXPECT_EQ(boxes(), 0);
}

TEST_F(GeneralPage, ViewsOneAndFourHideTheDateFormatBoxes) {
  // Counting through the enum covers the modes only while the values from vmcNormalDayTopTimeLeft
  // to vmcList have no gaps.
  for (int mode = vmcNormalDayTopTimeLeft; mode <= vmcList; ++mode) {
    control->setViewMode(static_cast<ViewModeConstants>(mode));
    reload();
    const bool hidden = mode == vmcNormalRoomTopTimeLeft || mode == vmcNormalRoomLeftTimeTop;
    // isHidden() works here without showing the dialog; isVisible() would be false for a child of
    // any window that is not on screen.
    EXPECT_EQ(child<QLabel>("lblHeaderDateFormat")->isHidden(), hidden) << mode;
    EXPECT_EQ(child<QPlainTextEdit>("txtHeaderDateFormat")->isHidden(), hidden) << mode;
    // The control has no DateFormat: its box is never shown, and nothing complains about it.
    EXPECT_TRUE(child<QLabel>("lblDateFormat")->isHidden());
    EXPECT_TRUE(edit("txtDateFormat")->isHidden());
  }
  EXPECT_EQ(boxes(), 0);
}

TEST_F(GeneralPage, HeaderDateFormatIsNotAppliedInViewsOneAndFour) {
  control->setViewMode(vmcNormalRoomTopTimeLeft);
  control->setHeaderDateFormat(QStringLiteral("dd"));
  reload();
  // An unrelated edit gives Apply something to write, so the header format is left alone by a real
  // apply and not by one that had nothing to do.
  box("chkAllowAdd")->click();
  ASSERT_TRUE(dialog->Apply());
  EXPECT_EQ(control->HeaderDateFormat(), QStringLiteral("dd"));
  EXPECT_FALSE(control->AllowAdd());
}

TEST_F(GeneralPage, AHeaderFormatThatWasNeverLoadedIsNotApplied) {
  Schedule second;
  second.setHeaderDateFormat(QStringLiteral("dd"));
  // The first control's view hides the format box, while the second control holds a format of its
  // own. Applying to both must change AllowAdd on the second and leave its "dd" alone.
  control->setViewMode(vmcNormalRoomLeftTimeTop);
  open({control.get(), &second});
  within("pagGeneral");
  box("chkAllowAdd")->click();
  ASSERT_TRUE(dialog->Apply());
  EXPECT_FALSE(second.AllowAdd());
  EXPECT_EQ(second.HeaderDateFormat(), QStringLiteral("dd"));
}

// A text that reads as a time is rewritten to the two-digit AM/PM form: "20:00" becomes "08:00
// PM". Anything else, a bare "7" included, gives way to the loaded 06:00 AM without a message.
// "08:30" passes this check although Apply refuses minutes.
TEST_F(GeneralPage, StartTimeTextsAreRewrittenOrRestored) {
  struct Case {
    const char* typed;
    const char* shown;
  } cases[] = {
      {"8:00", "08:00 AM"},   {"20:00", "08:00 PM"}, {"9:00 pm", "09:00 PM"}, {"08:30", "08:30 AM"},
      {"abc", "06:00 AM"},    {"", "06:00 AM"},      {"25:00", "06:00 AM"},   {"7", "06:00 AM"},
  };
  for (const Case& c : cases) {
    control->setStartTime(QStringLiteral("06:00"));
    // A one hour day fits after the latest start used here (20 + 1 = 21), so the day length does
    // not come into play.
    control->setDayLength(1);
    reload();
    edit("txtStartTime")->setText(QString::fromLatin1(c.typed));
    page().CheckStartTime();
    EXPECT_EQ(edit("txtStartTime")->text(), QString::fromLatin1(c.shown)) << c.typed;
  }
  EXPECT_EQ(boxes(), 0);
}

// A day may not run past midnight: 20 + 10 = 30 is over 24, so the length box is cut to 24 - 20 =
// 4.
TEST_F(GeneralPage, ALaterStartTimeCutsTheDayLengthBox) {
  control->setStartTime(QStringLiteral("08:00"));
  control->setDayLength(10);
  reload();
  edit("txtStartTime")->setText(QStringLiteral("20:00"));
  page().CheckStartTime();
  EXPECT_EQ(edit("txtDayLength")->text(), QStringLiteral("4"));
}

// With a start at 20:00 at most 4 hours are left. 0, 25 and -1 are outside the range and give
// message 404; 5 is inside it but ends at 25, which gives 405. Text that is no number goes back to
// 3 silently, and 2.7 loses its fraction and becomes 2.
TEST_F(GeneralPage, DayLengthTextsAreCheckedAgainstTheRangeAndTheStartTime) {
  struct Case {
    const char* typed;
    const char* shown;
    int textId;  // of the warning box, 0 for none
  } cases[] = {
      {"0", "3", 404}, {"25", "3", 404}, {"abc", "3", 0}, {"", "3", 0},
      {"5", "3", 405}, {"4", "4", 0},    {"2.7", "2", 0}, {"-1", "3", 404},
  };
  for (const Case& c : cases) {
    control->setStartTime(QStringLiteral("20:00"));
    control->setDayLength(3);
    reload();
    // Clearing the recorded prompts makes boxes() count this case alone.
    prompt_.clear();
    edit("txtDayLength")->setText(QString::fromLatin1(c.typed));
    page().CheckDayLength();
    EXPECT_EQ(edit("txtDayLength")->text(), QString::fromLatin1(c.shown)) << c.typed;
    EXPECT_EQ(boxes(), c.textId ? 1 : 0) << c.typed;
    if (c.textId) {
      EXPECT_EQ(lastBox(), ResText(c.textId)) << c.typed;
    }
  }
}

TEST_F(GeneralPage, LeavingTheBoxesChecksThem) {
  dialog->show();
  dialog->activateWindow();
  // Focus changes reach the widgets only in an active window, and the checks under test hang on
  // losing the focus.
  ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
  edit("txtDayLength")->setFocus();
  type("txtDayLength", QStringLiteral("30"));
  // Moving the focus away runs the length check: 30 is out of range, so the loaded 24 comes back.
  // Leaving the start time at 18:00 later cuts that to 24 - 18 = 6.
  edit("txtStartTime")->setFocus();
  EXPECT_EQ(lastBox(), ResText(404));
  EXPECT_EQ(edit("txtDayLength")->text(), QStringLiteral("24"));
  type("txtStartTime", QStringLiteral("18:00"));
  edit("txtDayLength")->setFocus();
  EXPECT_EQ(edit("txtStartTime")->text(), QStringLiteral("06:00 PM"));
  EXPECT_EQ(edit("txtDayLength")->text(), QStringLiteral("6"));
}

TEST_F(GeneralPage, EveryEditEnablesApply) {
  const auto edits = std::initializer_list<std::function<void()>>{
      [&] { box("chkAllowMove")->click(); },
      [&] { type("txtDayLength", QStringLiteral("8")); },
      [&] { type("txtStartTime", QStringLiteral("8:00")); },
      [&] { QTest::keyClicks(child<QPlainTextEdit>("txtHeaderDateFormat"), QStringLiteral("x")); },
  };
  for (const auto& editOnce : edits) {
    // Nothing is applied in this loop, so reloading returns the page to its unchanged state and
    // each edit has to enable Apply by itself.
    reload();
    ASSERT_FALSE(applyEnabled());
    editOnce();
    EXPECT_TRUE(page().Changed());
    EXPECT_TRUE(applyEnabled());
  }
}

// Runs with redraw on and off, since an apply has to give one repaint and leave AutoRedraw as it
// found it in both cases.
TEST_F(GeneralPage, ApplyWritesEveryFieldAndRepaintsOnce) {
  for (bool redraw : {true, false}) {
    control->setAutoRedraw(redraw);
    control->setStartTime(QStringLiteral("08:00"));
    control->setDayLength(10);
    // The previous round left these two switches off. Setting them again makes the clicks below
    // turn them off and not on.
    control->setAllowAdd(true);
    control->setCategoryBar(true);
    control->setHeaderDateFormat(QStringLiteral("dddd\rdd-mmm-yyyy"));
    reload();
    box("chkAllowAdd")->click();
    box("chkCategoryBar")->click();
    edit("txtStartTime")->setText(QStringLiteral("7:00"));
    edit("txtDayLength")->setText(QStringLiteral("12"));
    child<QPlainTextEdit>("txtHeaderDateFormat")->setPlainText(QStringLiteral("dd\nmm"));
    // The spy starts after the setup, so repaints caused by the setters above are not counted.
    QSignalSpy repaints(control.get(), &Schedule::Repaint);
    pressApply();
    // Runs pending events first, so that a repaint still waiting in the queue would be counted
    // too.
    QApplication::processEvents();
    EXPECT_EQ(repaints.count(), 1) << redraw;
    EXPECT_EQ(control->AutoRedraw(), redraw);
    EXPECT_FALSE(control->AllowAdd());
    EXPECT_FALSE(control->CategoryBar());
    EXPECT_TRUE(control->AllowMove());
    EXPECT_EQ(control->StartTime(), QStringLiteral("07:00 AM"));
    EXPECT_EQ(control->DayLength(), 12);
    EXPECT_EQ(control->HeaderDateFormat(), QStringLiteral("dd\rmm"));
    EXPECT_FALSE(page().Changed());
    EXPECT_FALSE(applyEnabled());
  }
  EXPECT_EQ(boxes(), 0);
}

// The page writes a line break as a single carriage return, so a box written back without need
// would turn "\r\n" into "\r". Only an edited format may be stored.
TEST_F(GeneralPage, AnUntouchedHeaderFormatKeepsItsOwnLineBreaks) {
  control->setHeaderDateFormat(QStringLiteral("dddd\r\ndd"));
  reload();
  box("chkAllowAdd")->click();
  ASSERT_TRUE(dialog->Apply());
  EXPECT_EQ(control->HeaderDateFormat(), QStringLiteral("dddd\r\ndd"));
}

// Zero repaints and zero property notices show that the refusal comes before the first setter, so
// the AllowAdd click made in the same session is not stored either. The edits stay pending on the
// page.
TEST_F(GeneralPage, ApplyRefusesAStartTimeWithMinutesBeforeTouchingTheControl) {
  control->setStartTime(QStringLiteral("06:00"));
  reload();
  box("chkAllowAdd")->click();
  edit("txtStartTime")->setText(QStringLiteral("8:30"));
  QSignalSpy repaints(control.get(), &Schedule::Repaint);
  QSignalSpy notices(control.get(), &Schedule::propertyChanged);
  pressApply();
  QApplication::processEvents();
  EXPECT_EQ(boxes(), 1);
  EXPECT_TRUE(lastBox().contains(ResText(402))) << lastBox().toStdString();
  EXPECT_TRUE(lastBox().contains(QStringLiteral("pagGenreal"))) << lastBox().toStdString();
  EXPECT_TRUE(control->AllowAdd());
  EXPECT_EQ(control->StartTime(), QStringLiteral("06:00 AM"));
  EXPECT_EQ(repaints.count(), 0);
  EXPECT_EQ(notices.count(), 0);
  EXPECT_TRUE(control->AutoRedraw());
  EXPECT_TRUE(page().Changed());
  EXPECT_TRUE(applyEnabled());
}

TEST_F(GeneralPage, OkStaysOpenWhenTheApplyIsRefused) {
  dialog->show();
  edit("txtStartTime")->setText(QStringLiteral("8:30"));
  box("chkAllowAdd")->click();
  // Tab 2 is current when OK is pressed; the refused apply has to bring the general page to the
  // front.
  dialog->tabs()->setCurrentIndex(2);
  click("cmdOK");
  EXPECT_TRUE(dialog->isVisible());
  EXPECT_EQ(dialog->tabs()->currentWidget(), &page());
  edit("txtStartTime")->setText(QStringLiteral("8:00"));
  click("cmdOK");
  EXPECT_FALSE(dialog->isVisible());
  EXPECT_EQ(dialog->result(), QDialog::Accepted);
  EXPECT_EQ(control->StartTime(), QStringLiteral("08:00 AM"));
}

// The failure is raised from the notice for DayLength, when the control is already being written.
// Both edited values must be back afterwards, AllowAdd at true and DayLength at 24, with one
// repaint and the page still changed.
TEST_F(GeneralPage, AFailingSetterLeavesTheControlAsItWasAndRedrawOn) {
  for (bool redraw : {true, false}) {
    control->setAutoRedraw(redraw);
    reload();
    box("chkAllowAdd")->click();
    edit("txtDayLength")->setText(QStringLiteral("12"));
    const auto [applied, repaints] = applyWhileNoticeFails(QStringLiteral("DayLength"));
    EXPECT_FALSE(applied);
    EXPECT_EQ(boxes(), 1);
    EXPECT_EQ(control->AutoRedraw(), redraw);
    EXPECT_EQ(repaints, 1);
    EXPECT_TRUE(control->AllowAdd());
    EXPECT_EQ(control->DayLength(), 24);
    EXPECT_TRUE(page().Changed());
  }
}

TEST_F(GeneralPage, ApplyReachesEverySelectedControl) {
  Schedule second;
  // Starting the second control at true means that a false afterwards can only come from the
  // apply.
  second.setAllowDelete(true);
  open({control.get(), &second});
  box("chkAllowDelete")->click();
  edit("txtDayLength")->setText(QStringLiteral("9"));
  ASSERT_TRUE(dialog->Apply());
  for (Schedule* c : {control.get(), &second}) {
    EXPECT_FALSE(c->AllowDelete());
    EXPECT_EQ(c->DayLength(), 9);
  }
}

TEST_F(GeneralPage, CancelChangesNothing) {
  box("chkAllowAdd")->click();
  edit("txtDayLength")->setText(QStringLiteral("9"));
  click("cmdCancel");
  EXPECT_TRUE(control->AllowAdd());
  EXPECT_EQ(control->DayLength(), 24);
}

}  // namespace
