#include "platform/ScreenPlacement.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QFontMetrics>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <algorithm>

namespace mv {
namespace {

bool isPlaced(const QWidget* window) {
  switch (window->windowType()) {
    case Qt::Window:
    case Qt::Dialog:
    case Qt::Sheet:
    case Qt::Tool:
    case Qt::SplashScreen: return true;
    default: return false;  // menus, pop-ups and tips place themselves
  }
}

bool hasFrame(const QWidget* window) {
  return !window->windowFlags().testFlag(Qt::FramelessWindowHint) && window->windowType() != Qt::SplashScreen;
}

QMargins frameOf(const QWidget* window) {
  const QWindow* handle = window->windowHandle();
  return handle ? handle->frameMargins() : QMargins();
}

// The frame the window has or will have: its own once the desktop drew it, else the largest of the
// other windows' frames, else a title bar as high as a line of the title bar's font and thin sides.
QMargins frameFor(const QWidget* window) {
  if (!hasFrame(window)) return {};
  if (const QMargins own = frameOf(window); !own.isNull()) return own;
  QMargins other;
  for (const QWidget* w : QApplication::topLevelWidgets()) {
    if (w == window || !w->isVisible() || !hasFrame(w) || !isPlaced(w)) continue;
    const QMargins m = frameOf(w);
    other = QMargins(std::max(other.left(), m.left()), std::max(other.top(), m.top()),
                     std::max(other.right(), m.right()), std::max(other.bottom(), m.bottom()));
  }
  if (!other.isNull()) return other;
  const int title = std::max(24, QFontMetrics(QApplication::font("QMdiSubWindowTitleBar")).height() + 10);
  return QMargins(4, title, 4, 4);
}

// The window the new window belongs to: its parent's, else the active one.
const QWidget* ownerOf(const QWidget* window) {
  if (const QWidget* parent = window->parentWidget()) return parent->window();
  const QWidget* active = QApplication::activeWindow();
  return active && active != window && active->isVisible() ? active : nullptr;
}

}  // namespace

void placeOnScreen(QWidget* window) {
  if (!window || !window->isWindow() || !isPlaced(window)) return;
  const QWidget* owner = ownerOf(window);
  QScreen* screen = owner ? owner->screen() : window->screen();
  if (!screen) screen = QGuiApplication::primaryScreen();
  if (!screen) return;
  const QRect area = screen->availableGeometry();
  const QMargins frame = frameFor(window);

  // The client area no larger than the screen's area less the frame, and not below its least size.
  const QSize room(area.width() - frame.left() - frame.right(), area.height() - frame.top() - frame.bottom());
  const QSize size = window->size().boundedTo(room).expandedTo(window->minimumSize());
  QRect client(window->geometry().topLeft(), size);
  // Qt centres a dialog itself; any other window the program did not place is centred here.
  if (!qobject_cast<QDialog*>(window) && !window->testAttribute(Qt::WA_Moved)) {
    client.moveCenter(owner ? owner->frameGeometry().center() : area.center());
  }
  // Back inside, right and bottom first, so that a window too large keeps its title bar on screen.
  client.moveRight(std::min(client.right(), area.right() - frame.right()));
  client.moveBottom(std::min(client.bottom(), area.bottom() - frame.bottom()));
  client.moveLeft(std::max(client.left(), area.left() + frame.left()));
  client.moveTop(std::max(client.top(), area.top() + frame.top()));
  if (client != window->geometry()) window->setGeometry(client);
}

ScreenPlacement::ScreenPlacement() {
  setObjectName(QStringLiteral("mvScreenPlacement"));
  if (QCoreApplication::instance()) QCoreApplication::instance()->installEventFilter(this);
}

ScreenPlacement::~ScreenPlacement() {
  if (QCoreApplication::instance()) QCoreApplication::instance()->removeEventFilter(this);
}

bool ScreenPlacement::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::Show || event->spontaneous() || showing_.contains(watched)) return false;
  auto* window = qobject_cast<QWidget*>(watched);
  if (!window || !window->isWindow() || !isPlaced(window)) return false;
  // The window's own show handling first (a dialog centres itself there, a message box takes its
  // size); the window reaches the screen only after this event.
  showing_.insert(watched);
  QCoreApplication::sendEvent(watched, event);
  showing_.remove(watched);
  placeOnScreen(window);
  return true;
}

}  // namespace mv
