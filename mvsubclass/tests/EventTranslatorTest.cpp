/*
 * Feeds hand-built Qt events to translateEvent and compares the resulting messages, in order, with
 * literal parameter values. One helper copies the messages into a plain list, the other compares
 * two such lists field by field. The widgets are never shown, so the results do not depend on a
 * window system delivering events. An empty list means that the event has no message at all.
 */
#include <gtest/gtest.h>

#include <QCloseEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QWheelEvent>
#include <QWidget>

#include "mvsubclass/EventTranslator.h"
#include "mvsubclass/MessageDecoder.h"

namespace mv {
namespace {

struct Expected {
  int message;
  qintptr wParam;
  qintptr lParam;
};

QList<Expected> translate(QWidget* w, QEvent* e) {
  Translation t;
  translateEvent(w, e, t);
  QList<Expected> result;
  // Only the first t.count entries belong to this event, so the loop stops there.
  for (int i = 0; i < t.count; ++i) result.append({t.messages[i].message, t.messages[i].wParam, t.messages[i].lParam});
  return result;
}

void expectMessages(const QList<Expected>& actual, const QList<Expected>& expected) {
  // The size check must be fatal, since the loop indexes both lists by the length of actual. It
  // ends only this helper, not the calling test.
  ASSERT_EQ(actual.size(), expected.size());
  for (qsizetype i = 0; i < actual.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(actual[i].message, expected[i].message);
    EXPECT_EQ(actual[i].wParam, expected[i].wParam);
    EXPECT_EQ(actual[i].lParam, expected[i].lParam);
  }
}

TEST(EventTranslator, MouseButtonsCarryKeyStateAndSignedClientCoordinates) {
  QWidget w;
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(-1, 5), QPointF(-1, 5), QPointF(99, 105), Qt::RightButton,
                    Qt::LeftButton | Qt::RightButton, Qt::ShiftModifier);
  // The client position (-1, 5) packs to 0x0005FFFF: y in the high word, x as 0xFFFF in the low
  // word. The global position (99, 105) must not appear.
  expectMessages(translate(&w, &press), {{WM_RBUTTONDOWN, MK_LBUTTON | MK_RBUTTON | MK_SHIFT, 0x0005FFFF}});

  QMouseEvent move(QEvent::MouseMove, QPointF(3, 4), QPointF(3, 4), QPointF(3, 4), Qt::NoButton,
                   Qt::LeftButton | Qt::MiddleButton, Qt::ControlModifier);
  expectMessages(translate(&w, &move), {{WM_MOUSEMOVE, MK_LBUTTON | MK_MBUTTON | MK_CONTROL, makeLong(3, 4)}});

  QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(1, 2), QPointF(1, 2), QPointF(1, 2), Qt::MiddleButton,
                  Qt::MiddleButton, Qt::NoModifier);
  expectMessages(translate(&w, &dbl), {{WM_MBUTTONDBLCLK, MK_MBUTTON, makeLong(1, 2)}});

  // The back button has no message here, so the press gives an empty list.
  QMouseEvent back(QEvent::MouseButtonPress, QPointF(1, 2), QPointF(1, 2), QPointF(1, 2), Qt::BackButton,
                   Qt::BackButton, Qt::NoModifier);
  EXPECT_TRUE(translate(&w, &back).isEmpty());
}

TEST(EventTranslator, WheelPutsTheDeltaInTheHighWordAndScreenPositionInLParam) {
  QWidget w;
  QWheelEvent towardsUser(QPointF(5, 5), QPointF(50, 100), QPoint(), QPoint(0, -120), Qt::NoButton,
                          Qt::ControlModifier, Qt::NoScrollPhase, false);
  const auto messages = translate(&w, &towardsUser);
  // The low word of wParam holds the key state and the high word the delta. lParam takes the
  // global position (50, 100), not the local (5, 5).
  expectMessages(messages, {{WM_MOUSEWHEEL, makeLong(MK_CONTROL, -120), makeLong(50, 100)}});
  EXPECT_EQ(hiWord(messages[0].wParam), -120);

  // The vertical delta is 0, and a purely horizontal turn gives no WM_MOUSEWHEEL.
  QWheelEvent sideways(QPointF(5, 5), QPointF(50, 100), QPoint(), QPoint(120, 0), Qt::NoButton, Qt::NoModifier,
                       Qt::NoScrollPhase, false);
  EXPECT_TRUE(translate(&w, &sideways).isEmpty());
}

TEST(EventTranslator, KeysGiveTheVirtualKeyThenTheirCharacters) {
  QWidget w;
  QKeyEvent a(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
  expectMessages(translate(&w, &a), {{WM_KEYDOWN, 0x41, 1}, {WM_CHAR, 'a', 1}});

  QKeyEvent altF(QEvent::KeyPress, Qt::Key_F, Qt::AltModifier, "f");
  // Alt switches both messages to their system forms and sets bit 29 of lParam; the 1 is the
  // repeat count.
  expectMessages(translate(&w, &altF), {{WM_SYSKEYDOWN, 0x46, 1 | (1 << 29)}, {WM_SYSCHAR, 'f', 1 | (1 << 29)}});

  QKeyEvent upRelease(QEvent::KeyRelease, Qt::Key_Up, Qt::NoModifier);
  // A release sets bits 30 and 31 beside the repeat count of 1. It carries no text, so no
  // character message follows.
  expectMessages(translate(&w, &upRelease), {{WM_KEYUP, 0x26, static_cast<qintptr>(0xC0000001u)}});

  QKeyEvent keypad(QEvent::KeyPress, Qt::Key_7, Qt::KeypadModifier, "7");
  // The keypad modifier selects the keypad's own key code, 0x60 + 7 = 0x67, while the character
  // stays '7'.
  expectMessages(translate(&w, &keypad), {{WM_KEYDOWN, 0x67, 1}, {WM_CHAR, '7', 1}});

  QKeyEvent euro(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(QChar(0x20AC)));
  // Without a known key there is no WM_KEYDOWN, but the text still arrives as a character.
  expectMessages(translate(&w, &euro), {{WM_CHAR, 0x20AC, 1}});
}

TEST(EventTranslator, OnlyAWindowResizedByTheWindowSystemSizes) {
  QWidget w;
  w.setGeometry(40, 30, 200, 100);
  QResizeEvent ours(QSize(200, 100), QSize(10, 10));
  // An event built by hand is not spontaneous, so it does not count as a resize by the window
  // system: WM_SIZE comes alone, with no WM_SIZING before it.
  expectMessages(translate(&w, &ours), {{WM_SIZE, 0, makeLong(200, 100)}});

  // Declared after w so that it is destroyed first; otherwise w would delete a child that lives on
  // the stack.
  QWidget child(&w);
  QCloseEvent close;
  expectMessages(translate(&child, &close), {{WM_CLOSE, 0, 0}});
  QEvent paint(QEvent::Paint);
  expectMessages(translate(&child, &paint), {{WM_ERASEBKGND, 0, 0}, {WM_PAINT, 0, 0}});
  QEvent activate(QEvent::WindowActivate);
  // Activation belongs to windows: the child gives nothing, while its top-level parent gives the
  // non-client message first.
  EXPECT_TRUE(translate(&child, &activate).isEmpty());
  expectMessages(translate(&w, &activate), {{WM_NCACTIVATE, 1, 0}, {WM_ACTIVATE, 1, 0}});
}

}  // namespace
}  // namespace mv
