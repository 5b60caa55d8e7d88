/*
 * Drives mv::Subclass against a live window: a control hooks the window with sethWnd, messages
 * come in as Qt events or straight through WinProc, and signal spies and the widget's counters
 * show what was raised and what still got through. One fixture holds the window that the tests
 * share in shape but not in state, since gtest builds a new fixture for each test. No hook may
 * survive a test; TearDown checks that. The tests need a platform that really exposes windows,
 * because several of them resize, activate or repaint one.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QWindow>
#include <memory>
#include <vector>

#include "mvsubclass/MessageDecoder.h"
#include "mvsubclass/Subclass.h"
#include "mvsubclass/WinProc.h"
#include "mvsubclass/tests/MessageCases.h"
#include "mvsubclass/tests/RecordingWidget.h"
#include "platform/MvError.h"
#include "platform/PropertyBag.h"
#include "platform/testing/ErrorBoxTest.h"

namespace mv {
namespace {

using testing::RecordingWidget;

// Searches from methodOffset(), so only methods Subclass itself declares can match, not inherited
// ones of the same name. Without a match it returns an invalid QMetaMethod; a spy built on that is
// invalid too, which callers must check.
QMetaMethod signalNamed(const char* name) {
  const QMetaObject& mo = Subclass::staticMetaObject;
  for (int i = mo.methodOffset(); i < mo.methodCount(); ++i) {
    const QMetaMethod m = mo.method(i);
    if (m.methodType() == QMetaMethod::Signal && m.name() == name) return m;
  }
  return {};
}

// Flattens mixed signal arguments so that a table row can be compared as one list of integers: a
// bool counts as 1 or 0, so (0, 2, 30, 40, true) becomes 0, 2, 30, 40, 1.
QList<qint32> intsOf(const QList<QVariant>& args) {
  QList<qint32> result;
  for (const QVariant& v : args) result << (v.typeId() == QMetaType::Bool ? (v.toBool() ? 1 : 0) : v.toInt());
  return result;
}

// A wheel turned over `local` of a window, delivered the way the window system delivers it: to the
// window, which hands it to the widget under that point.
void turnWheel(QWidget* window, QPoint local, int delta, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  // The pixel delta stays null, so the turn is carried by the angle delta alone. In Qt 120 is one
  // notch; a negative value turns towards the user, which the tests expect as scrolling down.
  QWheelEvent e(local, window->mapToGlobal(local), QPoint(), QPoint(0, delta), Qt::NoButton, modifiers,
                Qt::NoScrollPhase, false);
  // Sent to the QWindow, not the widget, because the lookup of the child under the point happens
  // there. The handle exists only once the window has been created, so show the window first.
  QCoreApplication::sendEvent(window->windowHandle(), &e);
}

// Calls the hook directly, without a Qt event, so the widget's own handlers and counters are not
// touched. True means the message may go on to the widget, false that a control kept it.
bool send(QWidget* w, int message, qintptr wParam = 0, qintptr lParam = 0) {
  WinMessage m{message, wParam, lParam};
  return WinProc::instance().WndProc(w, m);
}

// Gives each test a shown window and ends by checking that no hook is left. Controls declared in a
// test body are gone before TearDown runs, so a count above 0 there is a hook that outlived its
// control.
class SubclassTest : public ErrorBoxTest {
 protected:
  void SetUp() override {
    window.setGeometry(100, 100, 300, 200);
    window.show();
    // A failed ASSERT in SetUp makes gtest skip the test body, so no test runs against a window
    // without a usable handle.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  }
  void TearDown() override {
    EXPECT_EQ(WinProc::instance().hookedWindowCount(), 0);
    ErrorBoxTest::TearDown();
  }

  // The way holders bind a control: AllEvents False, the messages they want, then the window.
  void watch(Subclass& c, std::initializer_list<int> messages) {
    c.setAllEvents(false);
    for (int m : messages) c.Messages()->Add(m);
    // Hooking comes last: with AllEvents still at its initial True, a control hooked earlier could
    // report messages before its filter is in place.
    c.sethWnd(&window);
  }

  // Belongs to the fixture, so it outlives the controls that a test body declares on its stack.
  RecordingWidget window;
};

// Pins the numbering: event id n must be the signal declared n - 1 places after Message, so id 1
// is Message itself and id 3 sits at first + 2. Inserting or reordering signals without changing
// SubclassEvent to match fails here, as does renaming a parameter.
TEST_F(SubclassTest, EventsAndParametersCarryTheNamesHostsLookFor) {
  const QMetaObject& mo = Subclass::staticMetaObject;
  const int first = mo.indexOfMethod(signalNamed("Message").methodSignature());
  ASSERT_GE(first, 0);
  for (int id = 1; id <= kSubclassEventCount; ++id) {
    const QMetaMethod m = mo.method(first + id - 1);
    EXPECT_EQ(m.methodType(), QMetaMethod::Signal);
    EXPECT_EQ(m.name(), subclassEventName(static_cast<SubclassEvent>(id)));
  }
  EXPECT_EQ(signalNamed("MouseWheel").parameterNames(),
            (QList<QByteArray>{"Button", "Shift", "X", "Y", "bScrollDown"}));
  EXPECT_EQ(signalNamed("WinSizing").parameterNames(),
            (QList<QByteArray>{"lWidth", "lHeight", "lMinWidth", "lMinHeight", "lMaxWidth", "lMaxHeight"}));
  EXPECT_EQ(signalNamed("Message").parameterNames(), (QList<QByteArray>{"lMessage", "wParam", "lParam"}));
}

TEST_F(SubclassTest, EveryMessageRaisesMessageThenOnlyTheEventOfItsName) {
  Subclass c;
  c.sethWnd(&window);
  QSignalSpy generic(&c, &Subclass::Message);
  // Indexed by event id. Slots 0 and 1 stay null, because Message has its own spy, and so do the
  // two events skipped below; later loops must test for null.
  std::vector<std::unique_ptr<QSignalSpy>> typed(kSubclassEventCount + 1);
  for (int id = 2; id <= kSubclassEventCount; ++id) {
    const auto e = static_cast<SubclassEvent>(id);
    // A spy stores arguments as QVariants, which cannot hold these signals' references. Nothing
    // counts these two events here, so a table row that names one would fail the final count;
    // their own tests cover them.
    if (e == SubclassEvent::WinSizing || e == SubclassEvent::GetMinMaxInfo) continue;  // by reference
    typed[id] = std::make_unique<QSignalSpy>(&c, signalNamed(subclassEventName(e)));
    ASSERT_TRUE(typed[id]->isValid()) << subclassEventName(e);
  }
  for (const auto& tc : testing::messageCases()) {
    SCOPED_TRACE(tc.message);
    generic.clear();
    for (auto& spy : typed)
      if (spy) spy->clear();
    EXPECT_TRUE(send(&window, tc.message, tc.wParam, tc.lParam));
    // Fatal, because the next line reads the first entry.
    ASSERT_EQ(generic.count(), 1);
    EXPECT_EQ(generic.at(0), (QList<QVariant>{tc.message, QVariant::fromValue(tc.wParam), QVariant::fromValue(tc.lParam)}));
    // Summed over all typed spies, so a second event, a wrong one or the right one raised twice
    // each breaks the final comparison. A row with SubclassEvent::None demands that Message came
    // alone.
    int fired = 0;
    for (int id = 2; id <= kSubclassEventCount; ++id) {
      if (!typed[id] || typed[id]->isEmpty()) continue;
      fired += static_cast<int>(typed[id]->count());
      EXPECT_EQ(static_cast<SubclassEvent>(id), tc.event) << subclassEventName(static_cast<SubclassEvent>(id));
      EXPECT_EQ(intsOf(typed[id]->at(0)), tc.args);
    }
    EXPECT_EQ(fired, tc.event == SubclassEvent::None ? 0 : 1);
  }
  c.sethWnd(nullptr);
}

TEST_F(SubclassTest, RealEventsArriveAsTheirMessages) {
  QWidget child(&window);
  child.setGeometry(10, 10, 40, 40);
  child.show();
  Subclass onWindow;
  Subclass onChild;
  onWindow.sethWnd(&window);
  onChild.sethWnd(&child);
  // One log for both controls, so the order across them is checked as well as the arguments.
  QStringList log;
  auto record = [&log](const QString& name, const QList<int>& args) {
    QStringList parts{name};
    for (int a : args) parts << QString::number(a);
    log << parts.join(' ');
  };
  QObject::connect(&onWindow, &Subclass::KeyDown, [&](int k) { record("KeyDown", {k}); });
  QObject::connect(&onWindow, &Subclass::KeyPress, [&](int k) { record("KeyPress", {k}); });
  QObject::connect(&onWindow, &Subclass::KeyUp, [&](int k) { record("KeyUp", {k}); });
  QObject::connect(&onWindow, &Subclass::MouseDown, [&](int b, int s, int x, int y) { record("MouseDown", {b, s, x, y}); });
  QObject::connect(&onWindow, &Subclass::MouseUp, [&](int b, int s, int x, int y) { record("MouseUp", {b, s, x, y}); });
  QObject::connect(&onChild, &Subclass::WinMove, [&](int x, int y) { record("WinMove", {x, y}); });
  QObject::connect(&onChild, &Subclass::WinSize, [&](int w, int h) { record("WinSize", {w, h}); });
  // Connected to prove a negative: resizing a child from code must give WinSize without WinSizing,
  // so this name must not turn up in the log.
  QObject::connect(&onChild, &Subclass::WinSizing, [&](int&, int&, int&, int&, int&, int&) { record("WinSizing", {}); });

  QTest::keyClick(&window, Qt::Key_A);
  // The child covers 10 to 49 on both axes, so this point hits the window itself.
  QTest::mouseClick(&window, Qt::LeftButton, Qt::ShiftModifier, QPoint(120, 80));
  child.move(-5, 7);
  child.resize(50, 60);
  EXPECT_EQ(log.join(", ").toStdString(),
            "KeyDown 65, KeyPress 97, KeyUp 65, MouseDown 1 1 120 80, MouseUp 1 1 120 80, WinMove -5 7, WinSize 50 60");
  onChild.sethWnd(nullptr);
  onWindow.sethWnd(nullptr);
}

// The filter is consulted as each message arrives: WM_CLOSE goes unreported at first and is raised
// once it has been added, with no new hook. WM_PAINT, never added, leaves the count at 1.
TEST_F(SubclassTest, WithAllEventsFalseOnlyMessagesInTheFilterRaiseEvents) {
  Subclass c;
  c.setAllEvents(false);
  c.sethWnd(&window);
  QSignalSpy generic(&c, &Subclass::Message);
  QSignalSpy closed(&c, &Subclass::WinClose);
  QTest::mouseClick(&window, Qt::LeftButton);
  EXPECT_TRUE(send(&window, WM_CLOSE));
  EXPECT_EQ(generic.count(), 0);
  EXPECT_EQ(window.presses, 1);  // unreported messages still reach the widget

  c.Messages()->Add(WM_CLOSE);
  EXPECT_TRUE(send(&window, WM_CLOSE));
  EXPECT_TRUE(send(&window, WM_PAINT));
  EXPECT_EQ(generic.count(), 1);
  EXPECT_EQ(closed.count(), 1);
  c.sethWnd(nullptr);
}

// The point (30, 40) lies in the child, which accepts the wheel, so Qt does not pass it up to the
// hooked window; the control must report it all the same. The position is expected in screen
// coordinates, and Ctrl arrives as shift value 2.
TEST_F(SubclassTest, WheelOverAChildOfTheHookedWidgetRaisesMouseWheel) {
  RecordingWidget child(&window);
  child.setGeometry(20, 20, 100, 80);
  child.show();
  RecordingWidget stranger;
  stranger.setGeometry(700, 100, 200, 200);
  stranger.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&stranger));
  Subclass c;
  watch(c, {WM_MOUSEWHEEL});
  QList<QList<int>> turns;
  QObject::connect(&c, &Subclass::MouseWheel, [&](int button, int shift, int x, int y, bool down) {
    turns.append({button, shift, x, y, down ? 1 : 0});
  });

  turnWheel(&window, QPoint(30, 40), -120, Qt::ControlModifier);
  turnWheel(&window, QPoint(30, 40), 120);
  // A turn over a window that is not hooked must add nothing to the list, though that window still
  // gets it.
  turnWheel(&stranger, QPoint(30, 40), -120);
  const QPoint g = window.mapToGlobal(QPoint(30, 40));
  EXPECT_EQ(turns, (QList<QList<int>>{{0, 2, g.x(), g.y(), 1}, {0, 0, g.x(), g.y(), 0}}));
  EXPECT_EQ(child.wheels, 2);
  EXPECT_EQ(stranger.wheels, 1);
  c.sethWnd(nullptr);
}

// The editor passes a wheel event on to its scroll bar, which is a second delivery inside the same
// hooked window. Both belong to one turn and may raise only one event.
TEST_F(SubclassTest, WheelHandedOnToAScrollBarIsStillOneTurn) {
  QPlainTextEdit editor(&window);
  editor.setGeometry(10, 10, 200, 150);
  // Far more lines than fit into 150 pixels, so that the scroll bar has room to move.
  editor.setPlainText(QString("line\n").repeated(200));
  editor.show();
  Subclass c;
  c.sethWnd(&window);
  QSignalSpy wheel(&c, &Subclass::MouseWheel);
  turnWheel(&window, QPoint(60, 60), -120);
  EXPECT_EQ(wheel.count(), 1);
  EXPECT_GT(editor.verticalScrollBar()->value(), 0);  // the editor still scrolled
  c.sethWnd(nullptr);
}

TEST_F(SubclassTest, ApplicationDeactivationRaisesAppDeactivate) {
  window.activateWindow();
  // Waits before hooking, so that the window's real activation is over before the spies start to
  // count.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  Subclass c;
  watch(c, {WM_ACTIVATEAPP});
  QSignalSpy activated(&c, &Subclass::AppActivate);
  QSignalSpy deactivated(&c, &Subclass::AppDeactivate);
  // Sent to the application object, not to the window, yet the hooked control must raise them.
  // Inactive gives the one deactivation, hidden changes nothing, active gives the one activation.
  for (Qt::ApplicationState state : {Qt::ApplicationInactive, Qt::ApplicationHidden, Qt::ApplicationActive}) {
    QApplicationStateChangeEvent change(state);
    QCoreApplication::sendEvent(qApp, &change);
  }
  EXPECT_EQ(deactivated.count(), 1);  // hidden after inactive is no second deactivation
  EXPECT_EQ(activated.count(), 1);
  c.sethWnd(nullptr);
}

TEST_F(SubclassTest, WinSizingHoldsTheWindowToTheHandlersLimits) {
  Subclass c;
  watch(c, {WM_SIZING});
  QList<QSize> dragged;
  QObject::connect(&c, &Subclass::WinSizing, [&](int& w, int& h, int& minW, int& minH, int& maxW, int& maxH) {
    dragged << QSize(w, h);
    minW = 200;
    minH = 150;
    maxW = 400;
    maxH = 300;
  });
  // Resizes the QWindow, not the widget, to act as a drag from outside. The result arrives through
  // the event loop, hence the retrying comparison: 100 x 100 lies below the handler's minimum and
  // ends at 200 x 150, and 600 x 600 below is cut to 400 x 300.
  window.windowHandle()->resize(100, 100);
  QTRY_COMPARE(window.size(), QSize(200, 150));
  // The handler must see the size as dragged, before its limits are applied; value(0) gives an
  // invalid size instead of failing if it never ran.
  EXPECT_EQ(dragged.value(0), QSize(100, 100));
  EXPECT_EQ(window.minimumSize(), QSize(200, 150));
  EXPECT_EQ(window.maximumSize(), QSize(400, 300));
  window.windowHandle()->resize(600, 600);
  QTRY_COMPARE(window.size(), QSize(400, 300));
  c.sethWnd(nullptr);
}

TEST_F(SubclassTest, WinSizingWithoutLimitsLeavesTheDraggedSizeAndTheWindowsOwnLimits) {
  window.setMinimumSize(50, 40);
  Subclass c;
  watch(c, {WM_SIZING});
  // Message can stand in for WinSizing here, as WM_SIZING is the only message in the filter. No
  // handler is connected to WinSizing itself, so no limits are set.
  QSignalSpy sizing(&c, &Subclass::Message);
  window.windowHandle()->resize(120, 90);
  QTRY_COMPARE(window.size(), QSize(120, 90));
  EXPECT_EQ(sizing.count(), 1);
  EXPECT_EQ(window.minimumSize(), QSize(50, 40));
  EXPECT_EQ(window.maximumSize(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
  c.sethWnd(nullptr);
}

// The address of a record travels as lParam, and what the handlers write must be back in that
// record when the call returns. Fields they leave alone, such as ptMaxSize, keep their values.
TEST_F(SubclassTest, RecordsBehindLParamAreRewrittenAfterTheEvent) {
  Subclass c;
  c.sethWnd(&window);
  QObject::connect(&c, &Subclass::GetMinMaxInfo, [](MINMAXINFO& info) { info.ptMinTrackSize = POINT{120, 90}; });
  QObject::connect(&c, &Subclass::WinSizing, [](int&, int&, int&, int& minH, int&, int& maxH) { minH = maxH = 120; });
  MINMAXINFO info;
  info.ptMaxSize = POINT{800, 600};
  send(&window, WM_GETMINMAXINFO, 0, reinterpret_cast<qintptr>(&info));
  EXPECT_EQ(info.ptMinTrackSize.X, 120);
  EXPECT_EQ(info.ptMaxSize.Y, 600);
  RECT rect{10, 20, 310, 520};
  send(&window, WM_SIZING, 2, reinterpret_cast<qintptr>(&rect));
  // The rectangle starts 300 wide and 500 high. The handler holds the height to 120, so Bottom
  // moves to 20 + 120 = 140; Top stays, and without width limits so do Left and Right.
  EXPECT_EQ((QList<qint32>{rect.Left, rect.Top, rect.Right, rect.Bottom}), (QList<qint32>{10, 20, 310, 140}));
  c.sethWnd(nullptr);
}

TEST_F(SubclassTest, TwoControlsOnOneWindowKeepTheirEventsWhenTheFirstUnhooks) {
  Subclass first;
  // On the heap so that it can end in mid-test while another control still hooks the same window.
  auto third = std::make_unique<Subclass>();
  Subclass second;
  first.sethWnd(&window);
  third->sethWnd(&window);
  second.sethWnd(&window);
  QSignalSpy firstDown(&first, &Subclass::MouseDown);
  QSignalSpy secondDown(&second, &Subclass::MouseDown);
  QTest::mouseClick(&window, Qt::LeftButton);
  EXPECT_EQ(firstDown.count(), 1);
  EXPECT_EQ(secondDown.count(), 1);

  first.sethWnd(nullptr);
  third.reset();  // a control that ends unhooks only itself too
  QTest::mouseClick(&window, Qt::LeftButton);
  EXPECT_EQ(firstDown.count(), 1);
  EXPECT_EQ(secondDown.count(), 2);
  EXPECT_EQ(second.hWnd(), &window);
  EXPECT_EQ(first.hWnd(), nullptr);

  second.sethWnd(&window);  // hooking again does not double the events
  QTest::mouseClick(&window, Qt::LeftButton);
  EXPECT_EQ(secondDown.count(), 3);
  second.sethWnd(nullptr);
}

TEST_F(SubclassTest, CallWndProcFalseKeepsTheEventFromTheWidget) {
  Subclass c;
  watch(c, {WM_LBUTTONDOWN, WM_CLOSE});
  c.setCallWndProc(false);
  QSignalSpy down(&c, &Subclass::MouseDown);
  QSignalSpy closed(&c, &Subclass::WinClose);

  QTest::mouseClick(&window, Qt::LeftButton);
  // A Qt close event starts out accepted, so withholding it from the widget is not enough: it must
  // also end up ignored for close() to return false and the window to stay visible.
  EXPECT_FALSE(window.close());
  QTest::keyClick(&window, Qt::Key_B);
  EXPECT_EQ(down.count(), 1);
  EXPECT_EQ(closed.count(), 1);
  EXPECT_EQ(window.presses, 0);
  EXPECT_EQ(window.closes, 0);
  EXPECT_TRUE(window.isVisible());
  EXPECT_EQ(window.keys, 1);  // not reported, so not kept

  // Takes effect on a window already hooked, from the next message on.
  c.setCallWndProc(true);
  QTest::mouseClick(&window, Qt::LeftButton);
  EXPECT_EQ(window.presses, 1);
  c.sethWnd(nullptr);
}

// CallWndProc False covers only the window its control hooks. Any other window gets true from
// WinProc and keeps its events, and the test's own window counts as such again once it is
// unhooked.
TEST_F(SubclassTest, UnknownWindowIsNeverSwallowed) {
  RecordingWidget stranger;
  stranger.setGeometry(700, 100, 100, 100);
  stranger.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&stranger));
  Subclass c;
  c.setCallWndProc(false);  // keeps every message of the window it hooks
  c.sethWnd(&window);
  EXPECT_TRUE(send(&stranger, WM_CLOSE));
  EXPECT_TRUE(send(&stranger, WM_LBUTTONDOWN));
  QTest::mouseClick(&stranger, Qt::LeftButton);
  EXPECT_EQ(stranger.presses, 1);

  c.sethWnd(nullptr);
  EXPECT_TRUE(send(&window, WM_LBUTTONDOWN));
  QTest::mouseClick(&window, Qt::LeftButton);
  EXPECT_EQ(window.presses, 1);
}

// Unhooking must not depend on reporting: quiet has an empty filter and raises nothing, yet loses
// its window just as loud does after raising both destroy events.
TEST_F(SubclassTest, DestroyedWindowRaisesItsLastMessagesAndUnhooksItself) {
  auto* doomed = new QWidget;
  Subclass quiet;
  quiet.setAllEvents(false);
  Subclass loud;
  quiet.sethWnd(doomed);
  loud.sethWnd(doomed);
  QSignalSpy quietMessages(&quiet, &Subclass::Message);
  QSignalSpy destroyed(&loud, &Subclass::WinDestroy);
  QSignalSpy ncDestroyed(&loud, &Subclass::NCDestroy);
  delete doomed;
  EXPECT_EQ(destroyed.count(), 1);
  EXPECT_EQ(ncDestroyed.count(), 1);
  EXPECT_EQ(quietMessages.count(), 0);
  EXPECT_EQ(quiet.hWnd(), nullptr);
  EXPECT_EQ(loud.hWnd(), nullptr);

  quiet.sethWnd(nullptr);  // hooks nothing: nothing happens
  EXPECT_EQ(WinProc::instance().hookedWindowCount(), 0);
}

// Holders create the control as their own child and hook themselves.
TEST_F(SubclassTest, HolderThatOwnsItsControlEndsCleanly) {
  auto* holder = new QWidget;
  holder->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(holder));
  auto* c = new Subclass(holder);
  c->sethWnd(holder);
  // The spy starts after the first exposure, so earlier paints do not count; repaint() paints
  // before it returns, so the count can be read at once.
  QSignalSpy paints(c, &Subclass::WinPaint);
  holder->repaint();
  EXPECT_EQ(paints.count(), 1);
  // Deletes the control as a child from inside the holder's destructor, so the hooked window and
  // its control go down together.
  delete holder;
  EXPECT_EQ(WinProc::instance().hookedWindowCount(), 0);
}

TEST_F(SubclassTest, FailingHandlerIsReportedAndTheWidgetStillGetsTheMessage) {
  Subclass c;
  watch(c, {WM_LBUTTONDOWN});
  // Connected before the throwing handler: slots run in connection order and the throw ends the
  // emission, so a later spy would see nothing. Its count of 1 also shows that a failure in
  // Message does not stop MouseDown.
  QSignalSpy down(&c, &Subclass::MouseDown);
  QObject::connect(&c, &Subclass::Message, [] { throw MvError(5, "Invalid procedure call"); });
  QObject::connect(&c, &Subclass::MouseDown, [] { throw MvError(13, "Type mismatch"); });
  QTest::mouseClick(&window, Qt::LeftButton);
  EXPECT_EQ(down.count(), 1);
  EXPECT_EQ(window.presses, 1);
  expectedBoxes = 1;  // the generic event's failure is ignored
  EXPECT_EQ(lastBox(),
            "Error Number: 13\r\nModule: Subclass\r\nProcedure: MouseDown\r\n\r\nType mismatch\r\n");
  c.sethWnd(nullptr);
}

TEST_F(SubclassTest, PropertyBagHoldsOnlyAllEvents) {
  Subclass c;
  QSignalSpy changed(&c, &Subclass::propertyChanged);
  c.setAllEvents(false);
  // Setting the value it already has must not announce a change, so the count stays at 1.
  c.setAllEvents(false);
  ASSERT_EQ(changed.count(), 1);
  EXPECT_EQ(changed.at(0).at(0).toString(), "AllEvents");

  PropertyBag bag;
  c.WriteProperties(bag);
  EXPECT_EQ(bag.names(), QStringList{"AllEvents"});
  Subclass loaded;
  // Put in so that the zero count below proves something: the filter is not saved, and loading
  // leaves it empty.
  loaded.Messages()->Add(WM_MOUSEWHEEL);
  loaded.ReadProperties(bag);
  EXPECT_FALSE(loaded.AllEvents());
  EXPECT_EQ(loaded.Messages()->Count(), 0);

  loaded.InitProperties();
  EXPECT_TRUE(loaded.AllEvents());
  // AllEvents is back at its default of True, which is not written; reading the empty bag must
  // therefore give True again.
  PropertyBag defaults;
  loaded.WriteProperties(defaults);
  EXPECT_TRUE(defaults.isEmpty());
  loaded.ReadProperties(defaults);
  EXPECT_TRUE(loaded.AllEvents());
}

TEST_F(SubclassTest, ControlStaysHiddenAtItsFixedSize) {
  Subclass c(&window);
  c.resize(400, 400);
  EXPECT_EQ(c.size(), QSize(32, 32));
  EXPECT_FALSE(c.isVisible());
}

}  // namespace
}  // namespace mv
