/*
 * Tests four small Qt widgets (a header, a title bar, a 3-D line and a repeat button) through
 * their public setters, signals and painted pixels. Mouse input is built by hand and delivered
 * synchronously, so a QSignalSpy can be read on the very next line. Persistence is checked by
 * writing a control to a property bag, loading that bag into a fresh control and comparing what
 * the second one writes. The fixtures install a scripted prompt service first, and for the repeat
 * button a fake clock as well, before the control under test is built. A running QApplication is
 * needed before any of these widgets or pixmaps is created.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>

#include "mvschedule/editors/controls/Header.h"
#include "mvschedule/editors/controls/RepeatButton.h"
#include "mvschedule/editors/controls/ThreeDLine.h"
#include "mvschedule/editors/controls/TitleBar.h"
#include "platform/Clock.h"
#include "platform/ClockTimer.h"
#include "platform/MvError.h"
#include "platform/PropertyBag.h"
#include "platform/ScriptedPrompt.h"

namespace {

// Hands the event straight to the widget without hit testing, so a position outside its bounds
// still arrives, as it would while the mouse is captured. The drag-off tests depend on that.
// sendEvent returns after the handlers have run, which is why the event can live on the stack.
void send(QWidget& widget, QEvent::Type type, QPoint pos, Qt::MouseButton button, Qt::MouseButtons buttons,
          Qt::KeyboardModifiers modifiers = {}) {
  QMouseEvent event(type, QPointF(pos), widget.mapToGlobal(QPointF(pos)), button, buttons, modifiers);
  QApplication::sendEvent(&widget, &event);
}
void press(QWidget& w, QPoint p, Qt::MouseButton b = Qt::LeftButton) { send(w, QEvent::MouseButtonPress, p, b, b); }
// In Qt a move carries no button of its own, just the set still held. The default models a drag;
// pass Qt::NoButton for a plain hover.
void move(QWidget& w, QPoint p, Qt::MouseButtons held = Qt::LeftButton) {
  send(w, QEvent::MouseMove, p, Qt::NoButton, held);
}
void release(QWidget& w, QPoint p, Qt::MouseButton b = Qt::LeftButton) {
  // The last argument is the button state after the event, so a release reports nothing held while
  // a press includes its own button.
  send(w, QEvent::MouseButtonRelease, p, b, Qt::NoButton);
}

// Writes a control's bag, reads it into a fresh control and writes that one again.
template <class Control>
std::pair<mv::PropertyBag, mv::PropertyBag> roundTrip(Control& control) {
  // A property that ReadProperties drops shows up as a difference, because the copy writes its
  // default instead; this works when the test has set a value other than the default. A key that
  // WriteProperties omits is missing from both bags and compares equal, so some tests also check
  // the number of names.
  mv::PropertyBag first;
  control.WriteProperties(first);
  Control copy;
  copy.ReadProperties(first);
  mv::PropertyBag second;
  copy.WriteProperties(second);
  return {first, second};
}

// The name lists are compared first, then the values under the names of the first bag.
void expectSameBags(const mv::PropertyBag& a, const mv::PropertyBag& b) {
  EXPECT_EQ(a.names(), b.names());
  for (const QString& name : a.names()) {
    const QVariant x = a.ReadProperty(name);
    const QVariant y = b.ReadProperty(name);
    // QPixmap has no equality operator, so a QVariant comparison can't tell that two pictures
    // match. They are compared as images, by content. The exact type check keeps values that are
    // merely convertible to a pixmap on the ordinary path.
    if (x.canConvert<QPixmap>() && x.typeId() == QMetaType::QPixmap)
      EXPECT_EQ(x.value<QPixmap>().toImage(), y.value<QPixmap>().toImage()) << name.toStdString();
    else
      EXPECT_EQ(x, y) << name.toStdString();
  }
}

// One solid colour means a single sampled pixel is enough to tell whether the picture covers that
// spot.
QPixmap picture(QColor colour) {
  QPixmap p(8, 8);
  p.fill(colour);
  return p;
}

class SmallControls : public ::testing::Test {
 protected:
  // Must stay declared before scope_, which takes its address: members are built in this order and
  // destroyed in reverse, so the prompt outlives the scope that refers to it.
  mv::ScriptedPrompt prompt_;
  mv::ScopedPromptService scope_{&prompt_};
};

// ---- Header ----

TEST_F(SmallControls, HeaderLayoutFollowsSpacerBorderAndAutoSize) {
  Header header;
  header.resize(300, 60);
  header.show();
  header.setCaption(QStringLiteral("Title"));
  header.setHasSpacer(false);
  header.setBorderStyle(bcNone);
  // No margin: the header area starts at the corner and fills the width.
  EXPECT_EQ(header.HeaderRect().topLeft(), QPoint(0, 0));
  EXPECT_EQ(header.HeaderRect().width(), 300);
  // With no margin, auto-sizing takes the caption font's height but not less than 32, so the 60
  // requested above does not survive.
  EXPECT_EQ(header.height(), std::max(32, QFontMetrics(header.Font()).height()));

  header.setHasSpacer(true);
  header.setBorderStyle(bcFixedSingle);
  // Spacer and border together give a margin of 5 on each side, so the width is 300 - 2 * 5 = 290.
  EXPECT_EQ(header.HeaderRect().topLeft(), QPoint(5, 5));
  EXPECT_EQ(header.HeaderRect().width(), 290);

  // With auto-size off the requested height of 80 is kept, and the header area loses the margin at
  // top and bottom: 80 - 10 = 70.
  header.setAutoSize(false);
  header.resize(300, 80);
  EXPECT_EQ(header.height(), 80);
  EXPECT_EQ(header.HeaderRect().height(), 80 - 10);
}

TEST_F(SmallControls, HeaderTallCaptionFontMakesItCaptionPlusTwiceTheMargin) {
  Header header;
  header.resize(300, 40);
  header.show();
  QFont big = header.Font();
  big.setPixelSize(60);
  header.setFont(big);
  header.setCaption(QStringLiteral("Big"));
  // A 60-pixel font is taller than the 32-pixel minimum, so the caption decides the height. The
  // margin here is 4 on each side, without the further pixel seen when the fixed border is
  // switched on.
  EXPECT_EQ(header.height(), QFontMetrics(big).height() + 2 * 4);
}

TEST_F(SmallControls, HeaderSettersNormaliseTheirEnumerations) {
  Header header;
  // Out-of-range values are replaced rather than rejected, and the replacement differs by
  // property: 5 becomes iaRight, border style 2 becomes bcNone and icon size -3 becomes
  // hiSmallIcon.
  header.setIconAlignment(5);
  EXPECT_EQ(header.IconAlignment(), iaRight);
  header.setIconAlignment(0);
  EXPECT_EQ(header.IconAlignment(), iaLeft);
  header.setBorderStyle(2);
  EXPECT_EQ(header.BorderStyle(), bcNone);
  header.setIconSize(-3);
  EXPECT_EQ(header.IconSize(), hiSmallIcon);
}

TEST_F(SmallControls, HeaderIconReleaseBeyondItsWidthGivesMouseUpWithoutIconClick) {
  Header header;
  header.resize(300, 40);
  header.show();
  QSignalSpy up(&header, &Header::MouseUp), iconClick(&header, &Header::IconClick), click(&header, &Header::Click);
  const QRect icon = header.IconRect();
  // A press and release on the icon raises both IconClick and Click, besides MouseUp.
  press(header, icon.center());
  release(header, icon.center());
  ASSERT_EQ(iconClick.count(), 1);
  EXPECT_EQ(iconClick.first().at(0).value<qint16>(), 1);
  // X and Y are twips relative to the icon.
  EXPECT_EQ(iconClick.first().at(2).toInt(), (icon.center().x() - icon.left()) * 15);
  EXPECT_EQ(click.count(), 1);

  // The second press starts on the icon but ends 40 pixels past its right edge. MouseUp still
  // follows, taking its count to 2, while both click counts stay at 1.
  press(header, icon.center());
  move(header, QPoint(icon.right() + 40, icon.center().y()));
  release(header, QPoint(icon.right() + 40, icon.center().y()));
  EXPECT_EQ(up.count(), 2);
  EXPECT_EQ(iconClick.count(), 1);
  EXPECT_EQ(click.count(), 1);
}

TEST_F(SmallControls, HeaderAreaItselfRaisesOnlyClick) {
  Header header;
  header.resize(400, 40);
  header.show();
  QSignalSpy down(&header, &Header::MouseDown), click(&header, &Header::Click);
  // Left of the caption and below it, inside the header area.
  const QPoint inArea(header.HeaderRect().left() + 1, header.HeaderRect().bottom());
  // These assertions guard the choice of point. If a layout change put the icon or caption under
  // it, the test would stop here instead of measuring the wrong part.
  ASSERT_FALSE(header.CaptionRect().contains(inArea));
  ASSERT_FALSE(header.IconRect().contains(inArea));
  ASSERT_TRUE(header.HeaderRect().contains(inArea));
  press(header, inArea);
  release(header, inArea);
  EXPECT_EQ(down.count(), 0);
  EXPECT_EQ(click.count(), 1);
}

TEST_F(SmallControls, HeaderBagRoundTripsEveryKey) {
  Header header;
  header.setCaption(QStringLiteral("Warnings"));
  header.setBackColor(0x123456);
  // This value has its top bit set, so the round trip also covers colours above the signed 32-bit
  // maximum.
  header.setHeaderBackColor(0x80000005);
  header.setHeaderForeColor(0xFF);
  header.setHasSpacer(false);
  header.setAutoSize(false);
  header.setIconSize(hiSmallIcon);
  header.setBorderStyle(bcFixedSingle);
  header.setIconAlignment(iaLeft);
  header.setMousePointer(11);
  header.setToolTipText(QStringLiteral("tip"));
  header.setIcon(picture(Qt::red));
  QFont font(QStringLiteral("Arial"), 9);
  header.setFont(font);
  auto [first, second] = roundTrip(header);
  // Thirteen setters are called above and the bag must hold 14 names, so adding or removing a
  // stored property means changing this number.
  EXPECT_EQ(first.names().size(), 14);
  expectSameBags(first, second);
}

// ---- Title bar ----

class TitleBarTest : public SmallControls {
 protected:
  // The base fixture is complete before bar is constructed, so the prompt service is already in
  // place. Pending events from show() are processed here so that tests start from a settled
  // widget.
  TitleBarTest() {
    bar.resize(200, 120);
    bar.show();
    QApplication::processEvents();
  }
  TitleBar bar;
};

TEST_F(TitleBarTest, HitTableOfPressAndRelease) {
  QSignalSpy close(&bar, &TitleBar::CloseButtonClick), header(&bar, &TitleBar::HeaderClick),
      background(&bar, &TitleBar::BackgroundClick), up(&bar, &TitleBar::MouseUp);
  const QRect hit = bar.CloseButtonBox();
  const int H = bar.HeaderHeight();
  struct Case {
    const char* name;
    QPoint pressAt, releaseAt;
    int close, header, background;
  } cases[] = {
      {"close button", hit.center(), hit.center(), 1, 0, 0},
      // Released outside the hit box after pressing on it: no close.
      {"close pressed, released off", hit.center(), QPoint(10, H / 2), 0, 1, 0},
      {"header", QPoint(10, H / 2), QPoint(10, H / 2), 0, 1, 0},
      {"body", QPoint(10, H + 20), QPoint(10, H + 20), 0, 0, 1},
  };
  bar.setAllowAsCaption(false);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The spies live across all rows, so they are emptied to make each row's expected counts
    // absolute.
    close.clear();
    header.clear();
    background.clear();
    up.clear();
    // Hover first, then press, drag and release, in the order a real mouse would produce.
    move(bar, c.pressAt, Qt::NoButton);
    press(bar, c.pressAt);
    move(bar, c.releaseAt);
    release(bar, c.releaseAt);
    EXPECT_EQ(up.count(), 1);
    EXPECT_EQ(close.count(), c.close);
    EXPECT_EQ(header.count(), c.header);
    EXPECT_EQ(background.count(), c.background);
  }
}

TEST_F(TitleBarTest, OutlookIconPressAndReleaseGiveIconClick) {
  bar.setStyle(tbOutLook);
  bar.setIcon(picture(Qt::blue));
  QSignalSpy icon(&bar, &TitleBar::IconClick), header(&bar, &TitleBar::HeaderClick);
  press(bar, QPoint(8, 8));
  release(bar, QPoint(8, 8));
  EXPECT_EQ(icon.count(), 1);
  // Pressing on the icon and releasing at x = 60 counts as a header click. The header total of 1
  // also shows that the earlier full icon click raised no HeaderClick.
  press(bar, QPoint(8, 8));
  release(bar, QPoint(60, 8));
  EXPECT_EQ(icon.count(), 1);
  EXPECT_EQ(header.count(), 1);
}

TEST_F(TitleBarTest, HeaderPressWithoutAHostWindowBecomesAHeaderMouseDown) {
  int asked = 0;
  // The signal passes a pointer by reference for the handler to fill in. This handler leaves it
  // alone, which means no window is offered, and the press is then reported as HeaderMouseDown.
  QObject::connect(&bar, &TitleBar::GetContainerhWnd, [&](QWidget*&) { ++asked; });
  QSignalSpy down(&bar, &TitleBar::HeaderMouseDown);
  press(bar, QPoint(10, 5));
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(down.count(), 1);
  release(bar, QPoint(10, 5));

  // A host that names a window gets it moved instead.
  QWidget window;
  // Both handlers now run, and this one supplies a target, so the HeaderMouseDown count stays at
  // 1. Using window as the context object drops the connection when window is destroyed, which
  // happens before bar goes.
  QObject::connect(&bar, &TitleBar::GetContainerhWnd, &window, [&](QWidget*& target) { target = &window; });
  press(bar, QPoint(10, 5));
  EXPECT_EQ(down.count(), 1);
}

TEST_F(TitleBarTest, AltF4FollowsTheCloseButton) {
  QSignalSpy close(&bar, &TitleBar::CloseButtonClick);
  QList<qint16> keyDowns;
  QObject::connect(&bar, &TitleBar::KeyDown, [&](qint16& code, qint16&) { keyDowns.append(code); });
  QTest::keyClick(&bar, Qt::Key_F4, Qt::AltModifier);
  EXPECT_EQ(close.count(), 1);
  // 115 is the code KeyDown reports for F4. While the close button is allowed, the key press is
  // consumed as a close and doesn't appear as a KeyDown; once it is off, the same keys raise
  // KeyDown and no close.
  EXPECT_FALSE(keyDowns.contains(115));
  bar.setAllowCloseButton(false);
  EXPECT_FALSE(bar.AllowALTF4());
  QTest::keyClick(&bar, Qt::Key_F4, Qt::AltModifier);
  EXPECT_EQ(close.count(), 1);
  EXPECT_TRUE(keyDowns.contains(115));
}

TEST_F(TitleBarTest, StyleAndBodyRules) {
  bar.setStyle(7);
  EXPECT_EQ(bar.Style(), tb3D);
  bar.setAllowBody(false);
  // Without a body the control shrinks to its header, leaving a client height of 0.
  EXPECT_EQ(bar.height(), bar.HeaderHeight());
  EXPECT_EQ(bar.ClientHeight(), 0);
  bar.setStyle(tbOutLook);
  EXPECT_EQ(bar.HeaderHeight(), 18);
  EXPECT_EQ(bar.ClientTop(), 18);
  // In this style the client area is 2 pixels narrower than the 200-pixel bar, and it begins
  // directly below the 18-pixel header.
  EXPECT_EQ(bar.ClientWidth(), 198);
}

TEST_F(TitleBarTest, BagKeepsAltF4AsStoredWhileTheCloseButtonIsOff) {
  bar.setAllowCloseButton(false);
  bar.setCaption(QStringLiteral("Note"));
  bar.setStyle(tbOutLook);
  bar.setHeaderBarColorActive(0x112233);
  bar.setIcon(picture(Qt::green));
  auto [first, second] = roundTrip(bar);
  // Switching the close button on again brings Alt+F4 back with it.
  EXPECT_FALSE(first.contains(QStringLiteral("AllowALTF4")));
  expectSameBags(first, second);
  TitleBar copy;
  copy.ReadProperties(first);
  copy.setAllowCloseButton(true);
  EXPECT_TRUE(copy.AllowALTF4());
}

// ---- 3-D line ----

TEST_F(SmallControls, LineRaisesCheckedOnceWhenSetFromCode) {
  ThreeDLine line;
  line.setAllowChecked(true);
  QSignalSpy checked(&line, &ThreeDLine::Checked);
  line.setChecked(true);
  // Setting the property also ticks the inner check box, and that update must not come back as a
  // second Checked event. Setting the same value again raises nothing.
  ASSERT_EQ(checked.count(), 1);
  EXPECT_TRUE(checked.first().at(0).toBool());
  EXPECT_TRUE(line.checkBox()->isChecked());
  line.setChecked(true);
  EXPECT_EQ(checked.count(), 1);
  // The user's tick reaches the property and the event as well.
  line.checkBox()->click();
  EXPECT_EQ(checked.count(), 2);
  EXPECT_FALSE(line.IsChecked());
}

TEST_F(SmallControls, PlainHorizontalLineIsTwoPixelsOfGreyOverWhite) {
  ThreeDLine line;
  line.resize(50, 20);
  // The requested height of 20 is overridden: a horizontal line without a caption is held at 2
  // pixels.
  EXPECT_EQ(line.height(), 2);
  const QImage image = line.grab().toImage();
  EXPECT_EQ(image.pixelColor(10, 0), QColor(0x80, 0x80, 0x80));
  EXPECT_EQ(image.pixelColor(10, 1), QColor(0xFF, 0xFF, 0xFF));
  // The outset bevel puts white in the top row, where the default has grey.
  line.setBevel(bcOutset);
  const QImage outset = line.grab().toImage();
  EXPECT_EQ(outset.pixelColor(10, 0), QColor(0xFF, 0xFF, 0xFF));
}

TEST_F(SmallControls, LineCaptionRulesAndNormalisation) {
  ThreeDLine line;
  line.setAllowChecked(true);
  line.setCaption(QStringLiteral("Recurrence"));
  // A caption adds one font height to the 2 pixels of the line itself.
  EXPECT_EQ(line.height(), 2 + QFontMetrics(line.Font()).height());
  // The line is not shown in this test, so isVisible() would be false regardless. isVisibleTo asks
  // whether the box would appear if its parent were shown.
  EXPECT_TRUE(line.checkBox()->isVisibleTo(&line));
  line.setAlignment(2);
  EXPECT_FALSE(line.checkBox()->isVisibleTo(&line));
  line.setBevel(5);
  EXPECT_EQ(line.Bevel(), bcInset);
  line.setDisplayMode(7);
  EXPECT_EQ(line.DisplayMode(), dtcHorizontal);
  // Switching the mode resizes the control, so setting the mode it already has must leave the size
  // untouched.
  const QSize before = line.size();
  line.setDisplayMode(dtcHorizontal);
  EXPECT_EQ(line.size(), before);
  line.setDisplayMode(dtcVertical);
  EXPECT_EQ(line.width(), 2);
  EXPECT_EQ(line.height(), 100);
}

TEST_F(SmallControls, LineBagRoundTripsAndTicksTheBox) {
  ThreeDLine line;
  line.setCaption(QStringLiteral("Time"));
  line.setAlignment(1);
  line.setAppearance(0);
  line.setLineColor(0x0000FF);
  line.setAllowChecked(true);
  line.setChecked(true);
  line.setForeColor(0x80000008);
  auto [first, second] = roundTrip(line);
  expectSameBags(first, second);
  ThreeDLine copy;
  // The spy is attached before loading because ReadProperties itself raises Checked, once, when
  // the stored state is ticked.
  QSignalSpy checked(&copy, &ThreeDLine::Checked);
  copy.ReadProperties(first);
  EXPECT_EQ(checked.count(), 1);
  EXPECT_TRUE(copy.checkBox()->isChecked());
}

// ---- Repeat button ----

class RepeatButtonTest : public SmallControls {
 protected:
  RepeatButtonTest() {
    button.resize(16, 16);
    button.show();
    // Records the fake time of each click, so the tests can compare exact moments as well as
    // counts.
    QObject::connect(&button, &RepeatButton::Click, [this] { clicks.append(clock.tickCount()); });
  }
  // The order of these members matters: the clock exists before the scope that installs it, and
  // the button is built with the fake clock already in place. Destruction runs the other way
  // round.
  mv::FakeClock clock;
  mv::ScopedClock clockScope{&clock};
  RepeatButton button;
  QList<qint64> clicks;
};

TEST_F(RepeatButtonTest, HoldingClicksAtOnceAfterThePauseAndThenAtTheRate) {
  press(button, QPoint(5, 5));
  clock.advanceMs(445);
  // One click comes at the press, the next after the 400 ms pause, then one each 20 ms. The click
  // due at 460 lies beyond 445, and the release cancels it.
  EXPECT_EQ(clicks, (QList<qint64>{0, 400, 420, 440}));
  release(button, QPoint(5, 5));
  clock.advanceMs(200);
  EXPECT_EQ(clicks.size(), 4);
  EXPECT_FALSE(button.IsLeftPressed());
}

TEST_F(RepeatButtonTest, DraggingOffStopsTheRepeatsUntilTheNextPress) {
  press(button, QPoint(5, 5));
  clock.advanceMs(410);
  // x = 40 is outside the 16-pixel button. The click due at 420 doesn't come, and moving back in
  // at 510 with the button still held doesn't resume the repeats.
  move(button, QPoint(40, 5));
  clock.advanceMs(100);
  EXPECT_EQ(clicks, (QList<qint64>{0, 400}));
  move(button, QPoint(5, 5));
  clock.advanceMs(100);
  EXPECT_EQ(clicks.size(), 2);
  release(button, QPoint(5, 5));
}

TEST_F(RepeatButtonTest, OneClickPerPressWithoutRepeatsAndNoneForOtherButtons) {
  button.setAllowRepeat(false);
  press(button, QPoint(5, 5));
  // Held well past the 400 ms pause, so a repeat would have shown up by now.
  clock.advanceMs(1000);
  release(button, QPoint(5, 5));
  EXPECT_EQ(clicks.size(), 1);

  QSignalSpy down(&button, &RepeatButton::MouseDown), up(&button, &RepeatButton::MouseUp);
  // Other buttons raise MouseDown and MouseUp but no Click.
  press(button, QPoint(5, 5), Qt::RightButton);
  release(button, QPoint(5, 5), Qt::RightButton);
  EXPECT_EQ(down.count(), 1);
  EXPECT_EQ(up.count(), 1);
  EXPECT_EQ(clicks.size(), 1);
}

TEST_F(RepeatButtonTest, DisabledIgnoresTheMouseButManualPressStillClicks) {
  button.setEnabled(false);
  QSignalSpy down(&button, &RepeatButton::MouseDown);
  press(button, QPoint(5, 5));
  release(button, QPoint(5, 5));
  EXPECT_EQ(down.count(), 0);
  EXPECT_TRUE(clicks.isEmpty());
  // ManualPress goes round the enabled check that holds back mouse and keyboard input.
  button.ManualPress();
  EXPECT_EQ(clicks.size(), 1);
}

TEST_F(RepeatButtonTest, SpaceClicksOncePerKeyPress) {
  // Space and Return each give one click per press and release, hence the total of 2.
  QTest::keyClick(&button, Qt::Key_Space);
  QTest::keyClick(&button, Qt::Key_Return);
  EXPECT_EQ(clicks.size(), 2);
  button.setEnabled(false);
  QTest::keyClick(&button, Qt::Key_Space);
  EXPECT_EQ(clicks.size(), 2);
}

TEST_F(RepeatButtonTest, DelaysAcceptOneToAThousand) {
  struct Case {
    qint32 value;
    const char* clickRateText;  // empty: accepted
  } cases[] = {{1000, ""},
               {1, ""},
               {1001, "The ClickRate must be less than 1000!"},
               {0, "The ClickRate must be greater than 0!"},
               {-5, "The ClickRate must be greater than 0!"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    // Restores a known valid rate, so a rejected value can be seen to leave the property
    // unchanged: after 1001 throws, ClickRate is still 20.
    button.setClickRate(20);
    QString raised;
    try {
      button.setClickRate(c.value);
    } catch (const mv::MvError& e) {
      raised = e.Description();
      EXPECT_EQ(e.Number(), mv::MvError::kBase);
    }
    EXPECT_EQ(raised, QString::fromLatin1(c.clickRateText));
    EXPECT_EQ(button.ClickRate(), raised.isEmpty() ? c.value : 20);
  }
  EXPECT_THROW(button.setInitPause(1001), mv::MvError);
  EXPECT_EQ(button.InitPause(), 400);
}

TEST_F(RepeatButtonTest, BagDelaysAreClampedSoNoTimerSpins) {
  mv::PropertyBag bag;
  bag.WriteProperty(QStringLiteral("ClickRate"), 0);
  bag.WriteProperty(QStringLiteral("InitPause"), 50000);
  // Loading clamps where the setters throw: 0 becomes 1 and 50000 becomes 1000. A stored bag with
  // bad delays therefore still loads.
  button.ReadProperties(bag);
  EXPECT_EQ(button.ClickRate(), 1);
  EXPECT_EQ(button.InitPause(), 1000);
  press(button, QPoint(5, 5));
  clock.advanceMs(1003);
  // The clamped pause puts the first repeat at 1000, and the 1 ms rate then gives one click per
  // millisecond up to 1003.
  EXPECT_EQ(clicks, (QList<qint64>{0, 1000, 1001, 1002, 1003}));
  release(button, QPoint(5, 5));
}

TEST_F(RepeatButtonTest, BagRoundTrips) {
  button.setClickRate(250);
  button.setInitPause(300);
  button.setBackColor(0x00FF00);
  button.setAllowRepeat(false);
  button.setIcon(picture(Qt::black));
  auto [first, second] = roundTrip(button);
  EXPECT_EQ(first.names().size(), 5);
  expectSameBags(first, second);
}

TEST_F(RepeatButtonTest, PressedFrameShiftsThePicture) {
  button.setIcon(picture(Qt::red));
  EXPECT_EQ(button.grab().toImage().pixelColor(1, 1), QColor(Qt::red));
  press(button, QPoint(5, 5));
  const QImage pressed = button.grab().toImage();
  // Pressing moves the picture's corner down and right: pixel (1, 1) was covered before and no
  // longer is, while (2, 2) still shows red.
  EXPECT_NE(pressed.pixelColor(1, 1), QColor(Qt::red));
  EXPECT_EQ(pressed.pixelColor(2, 2), QColor(Qt::red));
  release(button, QPoint(5, 5));
}

}  // namespace
