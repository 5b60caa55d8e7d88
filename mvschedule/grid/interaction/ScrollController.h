#pragma once

#include <QObject>
#include <QVariant>
#include <QtGlobal>

class QScrollBar;
class ScheduleContext;

// The two scroll bars of the grid and what moves them: their ranges for the view (SetupScroll,
// run first among the paint layers), their changes with the before, while and after events (a
// host may cancel a change: the bar jumps back), the tip that names the first visible column or
// row while a thumb is dragged, the show operations and the mouse wheel.
//
// A value change (a click on the bar, a thumb released, a value set in code) is the Change of the
// bar; thumb moves are its Scroll. The wheel on the control moves the vertical bar one row per
// notch (a high-resolution wheel or a touchpad adds up to notches); in views 8 and 9 it scrolls
// the hosted view.
class ScrollController : public QObject {
 public:
  explicit ScrollController(ScheduleContext& context);

  // Connects the bars and the wheel, once the control's child widgets exist.
  void attach();

  // The bars' ranges, steps, enabled state and visibility for the current view; every value is
  // written only when it differs, so no needless change event fires.
  void SetupScroll();
  // Scroll so that the day, room, time or item is in view; False where the view has no such axis
  // or the value lies outside the grid.
  bool ShowDay(double date);
  bool ShowRoom(const QVariant& room);
  bool ShowTime(double time);
  bool ShowItem(qint32 index);
  // One wheel notch, down or up.
  void wheelNotch(bool down);
  // Moves a bar by delta within its range (nothing when it is disabled or at that end); True when
  // the value changed. The bar's change handling follows.
  static bool step(QScrollBar* bar, qint32 delta);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void onChange(bool horizontal);
  void onThumbMoved(bool horizontal);
  void onTipTimer();
  QString thumbTipText(bool horizontal);

  // One layout of the control's children once the present paint has run.
  void requestLayout();

  ScheduleContext& d_;
  bool barAction_[2] = {false, false};  // the user worked the bar (not code)
  bool layoutQueued_ = false;
};
