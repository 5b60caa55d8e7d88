#include <QPlainTextEdit>

#include "mvschedule/grid/interaction/tests/support/InteractionFixture.h"
#include "platform/Clock.h"

namespace {

// View 0 with the edit box's delay on a fake clock; the edit events logged.
class InPlaceEdit : public InteractionFixture {
 protected:
  InPlaceEdit() {
    record();
    Schedule* c = control.get();
    auto log = [this](QString line) { events << line; };
    QObject::connect(c, &Schedule::BeforeEditText, c,
                     [log](qint32 i, bool&) { log(QStringLiteral("BeforeEditText %1").arg(i)); });
    QObject::connect(c, &Schedule::AfterEditText, c, [log](qint32 i, QString& text, bool&) {
      log(QStringLiteral("AfterEditText %1 %2").arg(i).arg(text));
    });
  }

  // The control ends (committing an open box) while the log and the clock still exist.
  ~InPlaceEdit() override { control.reset(); }

  QPlainTextEdit* editBox() { return context().txtBox; }
  void key(QWidget* target, Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(target, k, modifiers);
    settle();
  }
  // F2 on the selected item, then the delay.
  void openOn(const std::shared_ptr<CScheduleEl>& item) {
    control->setSelectedItem(item);
    key(control.get(), Qt::Key_F2);
    clock.advanceMs(300);
    settle();
  }
  void type(const QString& text) {
    editBox()->selectAll();
    QTest::keyClicks(editBox(), text);
  }

  mv::FakeClock clock;
  mv::ScopedClock clockScope{&clock};
  static constexpr double kFirstDay = 37257;
};

TEST_F(InPlaceEdit, AClickOpensTheBoxOverTheItemAfterTheDelay) {
  auto item = add(kFirstDay, 2, 0, 60);
  click(box(*item).center());
  EXPECT_FALSE(editBox()->isVisible());
  clock.advanceMs(300);
  ASSERT_TRUE(editBox()->isVisible());
  EXPECT_TRUE(box(*item).contains(editBox()->geometry()));
  EXPECT_EQ(editBox()->toPlainText(), QStringLiteral("text"));
  EXPECT_TRUE(editBox()->hasFocus());
  EXPECT_EQ(take().filter("EditText"), (QStringList{"BeforeEditText 1"}));
}

TEST_F(InPlaceEdit, ADoubleClickOpensTheEditorAndNoBox) {
  auto item = add(kFirstDay, 2, 0, 60);
  doubleClick(box(*item).center());
  clock.advanceMs(300);
  EXPECT_FALSE(editBox()->isVisible());
  EXPECT_EQ(dialogs.edits.size(), 1u);
}

TEST_F(InPlaceEdit, EscClosesTheBoxWithoutSaving) {
  auto item = add(kFirstDay, 2, 0, 60);
  openOn(item);
  ASSERT_TRUE(editBox()->isVisible());
  type(QStringLiteral("changed"));
  key(editBox(), Qt::Key_Escape);
  EXPECT_FALSE(editBox()->isVisible());
  EXPECT_EQ(item->DisplayText(), QStringLiteral("text"));
  EXPECT_TRUE(take().filter("AfterEditText").isEmpty());
}

TEST_F(InPlaceEdit, EnterIsANewLineAndCtrlEnterCommits) {
  control->setTextDisplay(ttdcSubject);
  auto item = add(kFirstDay, 2, 0, 60);
  openOn(item);
  ASSERT_TRUE(editBox()->isVisible());
  type(QStringLiteral("a"));
  key(editBox(), Qt::Key_Return);
  QTest::keyClicks(editBox(), QStringLiteral("b"));
  EXPECT_TRUE(editBox()->isVisible());
  key(editBox(), Qt::Key_Return, Qt::ControlModifier);
  EXPECT_FALSE(editBox()->isVisible());
  EXPECT_EQ(item->Subject(), QStringLiteral("a\nb"));
  EXPECT_EQ(take().filter("AfterEditText"), (QStringList{"AfterEditText 1 a\nb"}));
}

TEST_F(InPlaceEdit, AKeyTypedInTheBoxReachesTheHostOnce) {
  Schedule* c = control.get();
  auto log = [this](QString line) { events << line; };
  QObject::connect(c, &Schedule::KeyDown, c,
                   [log](qint16& code, qint16&) { log(QStringLiteral("KeyDown %1").arg(code)); });
  QObject::connect(c, &Schedule::KeyPress, c, [log](qint16& ascii) { log(QStringLiteral("KeyPress %1").arg(ascii)); });
  QObject::connect(c, &Schedule::KeyUp, c, [log](qint16& code, qint16&) { log(QStringLiteral("KeyUp %1").arg(code)); });
  auto item = add(kFirstDay, 2, 0, 60);
  openOn(item);
  ASSERT_TRUE(editBox()->isVisible());
  take();
  // A letter the box takes, and a key it has no use for.
  key(editBox(), Qt::Key_X);
  key(editBox(), Qt::Key_F5);
  EXPECT_EQ(take().filter(QRegularExpression("^Key")),
            (QStringList{"KeyDown 88", "KeyPress 120", "KeyUp 88", "KeyDown 116", "KeyUp 116"}));
  EXPECT_TRUE(editBox()->toPlainText().contains(QLatin1Char('x')));
}

TEST_F(InPlaceEdit, TheWheelCommitsTheBoxBeforeTheGridMovesUnderIt) {
  auto item = add(kFirstDay, 2, 0, 60);
  openOn(item);
  ASSERT_TRUE(editBox()->isVisible());
  type(QStringLiteral("wheeled"));
  ASSERT_TRUE(vbar()->isEnabled());
  wheel(-120);
  settle();
  EXPECT_EQ(vbar()->value(), 1);
  EXPECT_FALSE(editBox()->isVisible());
  EXPECT_EQ(item->DisplayText(), QStringLiteral("wheeled"));
  EXPECT_EQ(take().filter("AfterEditText"), (QStringList{"AfterEditText 1 wheeled"}));
}

TEST_F(InPlaceEdit, TheHostsRefreshCommitsTheBoxFirst) {
  auto item = add(kFirstDay, 2, 0, 60);
  openOn(item);
  ASSERT_TRUE(editBox()->isVisible());
  type(QStringLiteral("refreshed"));
  control->Refresh();
  EXPECT_FALSE(editBox()->isVisible());
  EXPECT_EQ(item->DisplayText(), QStringLiteral("refreshed"));
  EXPECT_EQ(take().filter("AfterEditText"), (QStringList{"AfterEditText 1 refreshed"}));
}

TEST_F(InPlaceEdit, ResizingTheWindowKeepsWhatWasTypedInTheBox) {
  auto item = add(kFirstDay, 2, 0, 60);
  openOn(item);
  ASSERT_TRUE(editBox()->isVisible());
  type(QStringLiteral("kept"));
  control->resize(700, 500);
  settle();
  EXPECT_FALSE(editBox()->isVisible());
  EXPECT_EQ(item->DisplayText(), QStringLiteral("kept"));
  EXPECT_EQ(take().filter("AfterEditText"), (QStringList{"AfterEditText 1 kept"}));
}

TEST_F(InPlaceEdit, ANarrowItemGetsNoBox) {
  // Four items side by side share one column.
  for (int i = 0; i < 4; ++i) add(kFirstDay, 2, 0, 60);
  auto item = items().Item(1);
  ASSERT_LT(box(*item).width(), 16);
  openOn(item);
  EXPECT_FALSE(editBox()->isVisible());
}

TEST_F(InPlaceEdit, TheTextGoesToTheItemTheBoxWasOpenedFor) {
  auto first = add(kFirstDay, 1, 0, 30);
  auto edited = add(kFirstDay, 2, 0, 60);
  auto other = add(kFirstDay, 4, 0, 60);
  openOn(edited);
  ASSERT_TRUE(editBox()->isVisible());
  type(QStringLiteral("mine"));
  // The host removes an item before it: the positions shift while the box is open.
  items().Remove(first->Index());
  control->setSelectedItem(other);
  EXPECT_FALSE(editBox()->isVisible());
  EXPECT_EQ(edited->DisplayText(), QStringLiteral("mine"));
  EXPECT_EQ(other->DisplayText(), QStringLiteral("text"));
  EXPECT_EQ(take().filter("AfterEditText"), (QStringList{"AfterEditText 1 mine"}));
}

TEST_F(InPlaceEdit, TheBoxOfARemovedItemSavesNothing) {
  auto edited = add(kFirstDay, 2, 0, 60);
  auto other = add(kFirstDay, 4, 0, 60);
  openOn(edited);
  ASSERT_TRUE(editBox()->isVisible());
  type(QStringLiteral("lost"));
  items().Remove(edited->Index());
  key(editBox(), Qt::Key_Return, Qt::ControlModifier);
  EXPECT_FALSE(editBox()->isVisible());
  EXPECT_EQ(other->DisplayText(), QStringLiteral("text"));
  EXPECT_TRUE(take().filter("AfterEditText").isEmpty());
}

}  // namespace
