#pragma once

#include <QDrag>
#include <QLabel>
#include <QMimeData>
#include <QRegularExpression>

#include "mvschedule/grid/interaction/DragSource.h"
#include "mvschedule/model/transfer/DragMimeData.h"
#include "mvschedule/grid/interaction/tests/support/InteractionFixture.h"
#include "mvschedule/grid/interaction/tests/support/ScopedRunner.h"
#include "platform/Clock.h"
#include "platform/testing/DragEvents.h"

// The minutes of the time line in a question or tip ("Time: 12:30 AM" or "Time: 00:30"); -1
// without one.
inline qint32 minutesIn(const QString& text) {
  const QRegularExpressionMatch m =
      QRegularExpression(QStringLiteral("Time: (\\d\\d):(\\d\\d)( AM| PM)?")).match(text);
  if (!m.hasMatch()) return -1;
  const qint32 hour = m.captured(1).toInt() % (m.captured(3).isEmpty() ? 24 : 12);
  return (hour + (m.captured(3) == QStringLiteral(" PM") ? 12 : 0)) * 60 + m.captured(2).toInt();
}

// A shown control whose moves, copies, drag ends and conflict prompts are logged, with the drag
// started the way a user starts it (press and hold on the item) and timers on a test clock.
class DragDrop : public InteractionFixture {
 protected:
  DragDrop() {
    record();
    Schedule* c = control.get();
    auto log = [this](QString line) { events << line; };
    QObject::connect(c, &Schedule::AfterMove, c, [log](std::shared_ptr<CScheduleEl> item) {
      log(QStringLiteral("AfterMove %1").arg(item->Index()));
    });
    QObject::connect(c, &Schedule::AfterCopy, c, [log](std::shared_ptr<CScheduleEl> item) {
      log(QStringLiteral("AfterCopy %1").arg(item->Index()));
    });
    QObject::connect(c, &Schedule::DragComplete, c, [log](qint32& effect) { log(QStringLiteral("DragComplete %1").arg(effect)); });
    QObject::connect(c, &Schedule::BeforeConflictPrompt, c, [log](QString&) { log(QStringLiteral("BeforeConflictPrompt")); });
  }

  // Holds the item until the hold-to-drag delay passed; the installed runner takes the drag.
  void holdToDrag(CScheduleEl& item, Qt::KeyboardModifiers keys = Qt::NoModifier) {
    const QPoint at = box(item).center();
    press(at, keys);
    clock.advanceMs(1000);
    release(at);
  }

  // Presses at grab, holds until the control's own handler starts the drag, drags to pointer and
  // lets the button go there: the action the drop took.
  Qt::DropAction pressHoldAndDrag(QPoint grab, QPoint pointer) {
    Qt::DropAction answer = Qt::IgnoreAction;
    ScopedRunner runner([&](QDrag& drag, Qt::DropActions offered, Qt::DropAction) {
      mv::DragSession session(surface(), drag.mimeData(), offered);
      session.moveTo(grab);
      session.moveTo(pointer);
      return answer = session.release();
    });
    press(grab);
    clock.advanceMs(1000);
    release(grab);
    return answer;
  }

  // Where the pointer goes for the dragged item's start to land on the cell: the grab offset below.
  QPoint grabbed(QPoint cellCentre) { return cellCentre + QPoint(0, context().state.drag.DragGrabOffset); }

  // A second control, shown, for drags between controls.
  std::unique_ptr<Schedule> makeOther() {
    auto other = std::make_unique<Schedule>();
    other->resize(800, 600);
    other->setTimeFont(QFont(QStringLiteral("DejaVu Sans"), 6));
    other->setRowHeight(20);
    other->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(other.get()));
    settle();
    return other;
  }
  static QWidget* surfaceOf(Schedule& c) { return ScheduleContext::of(c).picScreen; }

  // The data a control puts on a drag of its selected item, as a target reads it.
  static std::unique_ptr<QMimeData> dragDataOf(Schedule& c, const std::shared_ptr<CScheduleEl>& item) {
    c.setSelectedItem(item);
    Qt::DropActions allowed;
    return std::unique_ptr<QMimeData>(ScheduleContext::of(c).dragSource().begin(allowed));
  }

  static constexpr double kFirstDay = 37257;  // 1 January 2002, the first day in view
  mv::FakeClock clock;
  mv::ScopedClock useClock{&clock};
};

// What the user sees as the button goes up (outline, tip), taken before the surface handles the
// drop or the leave.
struct AtRelease : QObject {
  explicit AtRelease(ScheduleContext& c) : context(c) { context.picScreen->installEventFilter(this); }
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Drop || event->type() == QEvent::DragLeave) {
      seen = true;
      outlined = context.picScreen->hasOverlay();
      outline = context.state.drag.DragOutline;
      tip = context.lblToolTip && context.lblToolTip->isVisible() ? context.lblToolTip->text() : QString();
    }
    return false;
  }
  ScheduleContext& context;
  bool seen = false;
  bool outlined = false;
  QRect outline;
  QString tip;
};
