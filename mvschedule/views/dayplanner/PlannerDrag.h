#pragma once

#include <QObject>
#include <QPoint>
#include <QRect>
#include <QString>
#include <Qt>
#include <memory>

#include "mvschedule/grid/interaction/LastDragMove.h"

class CListBoxEl;
class CScheduleEl;
class CTempFile;
class DragMimeData;
class QMimeData;
class QPainter;
class Schedule;
class ScheduleList;
namespace mv {
class ClockTimer;
}

// The day planner as a drag source and a drop target. An appointment held on its row until Timer1
// fires leaves on the library's drag data (its temp file, its length and time, and a saved schedule
// file while AllowDragToFile is on); what lands on the page goes to the row under the pointer:
// appointments are moved or copied there (with the host's events and the conflict and From/To
// questions), contacts and tasks become new appointments, saved schedule files are imported
// through the host and other data becomes a new appointment after DragDropOtherObject.
//
// The drag data and its checks are the grid's: a temp-file path is used only when it names a drag
// temp file of this program, dropped file lists go through the host's saved-schedule test (links,
// devices and huge lists refused there), and files or data from outside the library are copies,
// never moves, so their source never deletes anything.
class PlannerDrag : public QObject {
 public:
  enum State { Enter = 0, Leave = 1, Over = 2 };
  static constexpr qint32 kNone = 0;
  static constexpr qint32 kCopy = 1;
  static constexpr qint32 kMove = 2;

  explicit PlannerDrag(ScheduleList& list);
  ~PlannerDrag() override;

  // Timer1's tick: the drag of the selected row's appointment, after BeforeDrag (DragRun: its end
  // completes it once Qt is done with the drag).
  void StartDrag();
  // The pieces of a drag out of the selected row's appointment: the data object (none without an
  // appointment), a format's data on request, and the end with the action the drop took; the
  // last two for the drag begun last.
  DragMimeData* begin(Qt::DropActions& allowed);
  QByteArray supply(int format);
  void complete(Qt::DropAction effect);

  // A drag over the page and a drop on it: the effect (0 none, 1 copy, 2 move).
  qint32 dragOver(const QMimeData* data, Qt::DropActions offered, bool ctrl, QPoint at, State state);
  qint32 drop(const QMimeData* data, Qt::DropActions offered, bool ctrl, QPoint at);
  // Timer2's tick: one row toward the edge the drag hovers at, then the drag-over again at the
  // resting pointer when the rows moved.
  void RefreshDragOver();

  // Where an item added on the row of a time (a double-click, Enter, a dropped contact, task or other
  // data) starts: at the row's time, but the last row shows the day's end, where no item of the day
  // starts, and there it ends with the day (as a dropped appointment lands).
  double addedStart(double rowTime, qint32 length) const;

  // A drag started here has not completed yet.
  bool IsDraggingOut() const { return pending_ > 0; }
  qint32 DragLength() const { return dragLength_; }
  // The drop outline as drawn now; null when none is drawn.
  QRect DragOverOutline() const { return outlineDrawn_ ? outline_ : QRect(); }
  // A full redraw repaints the page: the outline counts as not drawn afterwards.
  void forgetOutline() { outlineDrawn_ = false; }
  void paintOutline(QPainter& p) const;
  mv::ClockTimer* startTimer() const { return timer1_; }
  mv::ClockTimer* scrollTimer() const { return timer2_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // One drag out, kept apart from a drag started after it.
  struct Ticket {
    std::weak_ptr<CScheduleEl> item;
    qint32 uniqueKey = 0;
    QString tempFile;  // made when a target asked for the item
    bool fileListRead = false;
  };
  DragMimeData* begin(const std::shared_ptr<CScheduleEl>& item, Qt::DropActions& allowed);
  QByteArray supply(Ticket& ticket, int format);
  void complete(Ticket& ticket, Qt::DropAction effect);

  enum Kind { kNoKind = 0, kAppointment = 1, kContact = 2, kTask = 4, kOther = 5 };
  // What the page makes of drag data at a point before its host is asked. The drag-over answers
  // from it, and the drop refuses what it refuses: Qt drops wherever its last move was taken, even
  // after the rows scrolled under the resting pointer.
  struct Target {
    Kind kind = kNoKind;   // kNoKind: the page takes no such data
    bool file = false;     // saved schedule files: read as a copy, no row is asked about
    qint32 length = 0;     // the dragged length
    double time = 0;       // the time of the row under the point
    double start = 0;      // the time the drop puts it at (an appointment may move back, landing)
    bool corner = false;   // over a page-turn corner
    bool outside = false;  // off the page, above the rows or on no row
    bool enabled = true;   // no no-drop area of the host where it lands, for the length it has there
    bool refused() const { return kind == kNoKind || corner || outside || !enabled; }
  };
  Target target(const QMimeData* data, QPoint at);
  // Where a dropped appointment lands on the row of a time (rowTime), from the start and length it
  // had: the time it starts there and the length it keeps. An item over several days takes its part
  // of a day on a time row, and a timed item ends with the planner's day at the latest, so it
  // starts that much earlier, though not before the day starts. The activity row and no row change
  // nothing.
  struct Landing {
    double time = 0;
    qint32 length = 0;
  };
  Landing landing(double rowTime, double start, qint32 length, bool event) const;
  // The end of the planner's day, in minutes from midnight.
  qint32 dayEndMinutes() const;
  Schedule* host() const;
  bool enabledArea(double time, qint32 length) const;
  bool isScheduleFile(const QMimeData* data, bool load) const;
  // Frames the row the drop puts the dragged object on, the one that holds the time start.
  void drawOutline(QPoint at, State state, double start);
  // The row drawn on the page whose time span holds the time (the latest such row, the first of
  // its time); none when no row on the page holds it.
  std::shared_ptr<CListBoxEl> rowHolding(double time) const;
  void eraseOutline();
  qint32 dropAppointment(const QMimeData* data, Qt::DropActions offered, bool ctrl, QPoint at);
  qint32 dropContact(const QMimeData* data, Qt::DropActions offered, QPoint at);
  qint32 dropTask(const QMimeData* data, Qt::DropActions offered, QPoint at);
  qint32 dropOther(const QMimeData* data, QPoint at);
  // Places a dropped appointment at the row under the point; True when it was placed.
  bool RescheduleAppt(CTempFile& file, QPoint at, bool copy, qint32 operation, qint32& effect);
  // The part of RescheduleAppt up to the answer; placed is the item once it went in.
  bool reschedule(CTempFile& file, QPoint at, bool copy, qint32 operation, qint32& effect,
                  std::shared_ptr<CScheduleEl>& placed);
  QString confirmation(const CScheduleEl& item, double time, bool copy) const;
  QString timeText(double time) const;

  ScheduleList& l_;
  mv::ClockTimer* timer1_;
  mv::ClockTimer* timer2_;
  std::unique_ptr<CTempFile> tempFile_;
  std::shared_ptr<Ticket> current_;  // the drag begun last, until its completion
  int pending_ = 0;                  // drags started here and not yet completed
  qint32 dragUniqueKey_ = 0;         // UniqueKey of the item last saved for a drag of this planner
  qint32 dragLength_ = 0;
  QPoint lastOver_{-1, -1};
  qint32 lastRows_ = 0;
  qint32 scrollDirection_ = 0;
  LastDragMove lastMove_;
  QRect outline_;
  bool outlineDrawn_ = false;
  Kind kind_ = kNoKind;
  qint32 sourceMode_ = 0;
};
