#pragma once

#include <QApplication>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStringList>
#include <QTest>
#include <QWheelEvent>
#include <functional>
#include <ostream>
#include <memory>
#include <vector>

#include "mvschedule/grid/layout/GridGeometry.h"
#include "mvschedule/grid/surface/ScheduleCanvas.h"
#include "mvschedule/grid/surface/ScheduleDialogs.h"
#include "mvschedule/grid/surface/tests/support/ScheduleFixture.h"
#include "mvschedule/model/appointments/CMoreApptCorCol.h"
#include "mvschedule/model/appointments/CScheduleCol.h"
#include "mvschedule/model/appointments/CScheduleEl.h"
#include "mvschedule/model/common/CAppointmentDetailCol.h"
#include "mvschedule/model/resources/CRoomCol.h"
#include "platform/OleDate.h"

// Host-event logs print as their lines.
inline void PrintTo(const QStringList& list, std::ostream* os) {
  *os << '{' << list.join(QStringLiteral(", ")).toStdString() << '}';
}

// The dialogs a control opens, recorded instead of shown: the appointment editor answers with the
// outcome a test sets (accepted by default), the occurrence picker with its own.
class FakeDialogs : public ScheduleDialogs {
 public:
  struct Edit {
    std::shared_ptr<CScheduleEl> item;
    CAppointmentDetailCol keys;
    bool series = false;
  };

  AppointmentDialogOutcome EditAppointment(Schedule&, const std::shared_ptr<CScheduleEl>& item,
                                           const CAppointmentDetailCol& keys, bool useSeries) override {
    edits.push_back({item, keys, useSeries});
    if (onEdit) onEdit(item);
    return outcome;
  }
  DialogResult PickOccurrences(Schedule&, const std::shared_ptr<CScheduleEl>& item) override {
    picked.push_back(item);
    return pickResult;
  }

  AppointmentDialogOutcome outcome{true, false, DialogResult::accepted()};
  DialogResult pickResult = DialogResult::cancelled();
  std::function<void(const std::shared_ptr<CScheduleEl>&)> onEdit;
  std::vector<Edit> edits;
  std::vector<std::shared_ptr<CScheduleEl>> picked;
};

class ScopedDialogs {
 public:
  explicit ScopedDialogs(ScheduleDialogs* dialogs) : previous_(ScheduleDialogs::install(dialogs)) {}
  ~ScopedDialogs() { ScheduleDialogs::install(previous_); }
  ScopedDialogs(const ScopedDialogs&) = delete;
  ScopedDialogs& operator=(const ScopedDialogs&) = delete;

 private:
  ScheduleDialogs* previous_;
};

// A shown control of 800 x 600 in view 0 (the design defaults: two rooms, the year 2002, 30-minute
// slots from midnight) with its dialogs faked, the mouse driven on its drawing surface the way Qt
// delivers it, and the host's events recorded in one log.
class InteractionFixture : public ScheduleFixture {
 protected:
  InteractionFixture() {
    // A small time font lets the rows be 20 pixels high.
    control->setTimeFont(QFont(QStringLiteral("DejaVu Sans"), 6));
    control->setRowHeight(20);
    control->show();
    control->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(control.get()));
    settle();
  }

  QWidget* surface() { return context().picScreen; }
  GridGeometry& geometry() { return context().geometry(); }
  CScheduleCol& items() { return *control->ScheduleItems(); }
  QScrollBar* vbar() { return context().vScroll; }
  QScrollBar* hbar() { return context().hScroll; }

  // Runs the queued repaints.
  static void settle() { QCoreApplication::processEvents(); }

  std::shared_ptr<CScheduleEl> add(double date, int hour, int minute, int length,
                                   const QString& room = QStringLiteral("Room1")) {
    auto item = items().Add(QString(), date, room, (hour * 60 + minute) / 1440.0, length, QStringLiteral("text"));
    settle();
    return item;
  }
  // The item's box as the last paint left it (right and bottom exclusive).
  static QRect box(CScheduleEl& item) {
    auto first = item.Coordinates().FirstObject();
    if (!first || first->Left() == CMoreApptCorCol::kOffScreen) return QRect();
    return QRect(QPoint(first->Left(), first->Top()), QPoint(first->Right() - 1, first->Bottom() - 1));
  }
  // The centre of a cell of view 0 (column from 0 as the selector counts, row a slot from 0).
  QPoint cell(qint32 column, qint32 row) {
    return QPoint(geometry().columnLeft(column) + geometry().columnWidth() / 2,
                  geometry().rowTop(row) + geometry().rowHeight() / 2);
  }

  // ---- The mouse ----

  void press(QPoint p, Qt::KeyboardModifiers keys = Qt::NoModifier, Qt::MouseButton button = Qt::LeftButton) {
    QTest::mousePress(surface(), button, keys, p);
  }
  void release(QPoint p, Qt::MouseButton button = Qt::LeftButton) {
    QTest::mouseRelease(surface(), button, Qt::NoModifier, p);
  }
  // A move with the button still held (after press).
  void drag(QPoint p) { QTest::mouseMove(surface(), p); }
  void click(QPoint p, Qt::MouseButton button = Qt::LeftButton) { QTest::mouseClick(surface(), button, Qt::NoModifier, p); }
  // Press, release, the double-click (which takes the second press's place) and its release.
  void doubleClick(QPoint p) {
    QTest::mouseClick(surface(), Qt::LeftButton, Qt::NoModifier, p);
    QTest::mouseDClick(surface(), Qt::LeftButton, Qt::NoModifier, p);
    QTest::mouseRelease(surface(), Qt::LeftButton, Qt::NoModifier, p);
  }
  // A move with no button held.
  void hover(QPoint p) {
    QMouseEvent event(QEvent::MouseMove, p, surface()->mapToGlobal(p), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(surface(), &event);
  }
  // Turns the wheel over the surface: delta in eighths of a degree (120 a notch, negative towards
  // the user). The surface passes it on to the control.
  void wheel(int delta) {
    const QPoint p = surface()->rect().center();
    QWheelEvent event(p, surface()->mapToGlobal(p), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(surface(), &event);
  }

  // ---- The host's events ----

  // Records the mouse, click, add, delete, edit, resize, drag and scroll events as short lines.
  void record() {
    Schedule* c = control.get();
    auto log = [this](QString line) { events << line; };
    QObject::connect(c, &Schedule::MouseDown, c, [log](qint16 b, qint16, qint32, qint32) { log(QStringLiteral("MouseDown %1").arg(b)); });
    QObject::connect(c, &Schedule::MouseUp, c, [log](qint16 b, qint16, qint32, qint32) { log(QStringLiteral("MouseUp %1").arg(b)); });
    QObject::connect(c, &Schedule::ScheduleItemClick, c,
                     [log](qint32 i, qint16, qint16) { log(QStringLiteral("ScheduleItemClick %1").arg(i)); });
    QObject::connect(c, &Schedule::ScheduleItemDblClick, c,
                     [log](qint32 i, qint16, qint16) { log(QStringLiteral("ScheduleItemDblClick %1").arg(i)); });
    QObject::connect(c, &Schedule::DblClick, c, [log](qint32 i) { log(QStringLiteral("DblClick %1").arg(i)); });
    QObject::connect(c, &Schedule::BackgroundClick, c,
                     [log](qint16, qint16, double, qint32, double) { log(QStringLiteral("BackgroundClick")); });
    QObject::connect(c, &Schedule::DayHeaderClick, c, [log](double d, qint16, qint16, qint32, qint32) {
      log(QStringLiteral("DayHeaderClick %1").arg(mv::OleDate::toDate(d).toString(Qt::ISODate)));
    });
    QObject::connect(c, &Schedule::BeforeAdd, c,
                     [log](double, const QString&, double, qint32 length, bool&) { log(QStringLiteral("BeforeAdd %1").arg(length)); });
    QObject::connect(c, &Schedule::ValidateAdd, c, [log](qint32 i) { log(QStringLiteral("ValidateAdd %1").arg(i)); });
    QObject::connect(c, &Schedule::AfterAdd, c, [log](qint32 i) { log(QStringLiteral("AfterAdd %1").arg(i)); });
    QObject::connect(c, &Schedule::BeforeEdit, c, [log](qint32 i, bool&) { log(QStringLiteral("BeforeEdit %1").arg(i)); });
    QObject::connect(c, &Schedule::BeforeItemResize, c,
                     [log](qint32 i, bool&) { log(QStringLiteral("BeforeItemResize %1").arg(i)); });
    QObject::connect(c, &Schedule::WhileItemResize, c, [log](qint32, double, qint32 length, bool&) {
      log(QStringLiteral("WhileItemResize %1").arg(length));
    });
    QObject::connect(c, &Schedule::AfterItemResize, c, [log](qint32 i) { log(QStringLiteral("AfterItemResize %1").arg(i)); });
    QObject::connect(c, &Schedule::BeforeDrag, c,
                     [log](qint32 i, DragOperationConstants op, bool&) { log(QStringLiteral("BeforeDrag %1 %2").arg(i).arg(op)); });
    QObject::connect(c, &Schedule::BeforeVerticalScroll, c, [log](bool&) { log(QStringLiteral("BeforeVerticalScroll")); });
    QObject::connect(c, &Schedule::AfterVerticalScroll, c, [log] { log(QStringLiteral("AfterVerticalScroll")); });
    QObject::connect(c, &Schedule::BeforeHorizontalScroll, c, [log](bool&) { log(QStringLiteral("BeforeHorizontalScroll")); });
    QObject::connect(c, &Schedule::AfterHorizontalScroll, c, [log] { log(QStringLiteral("AfterHorizontalScroll")); });
    QObject::connect(c, &Schedule::BeforeColumnResize, c, [log](bool&) { log(QStringLiteral("BeforeColumnResize")); });
    QObject::connect(c, &Schedule::AfterColumnResize, c,
                     [log](qint32 w) { log(QStringLiteral("AfterColumnResize %1").arg(w)); });
  }
  // The lines recorded since the last call.
  QStringList take() {
    QStringList taken = events;
    events.clear();
    return taken;
  }

  QStringList events;
  FakeDialogs dialogs;
  ScopedDialogs dialogsScope{&dialogs};
};
