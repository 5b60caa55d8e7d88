#include "mvschedule/grid/surface/HostedViewRelay.h"

#include <QDate>

#include "mvschedule/grid/surface/DayPlannerEvents.h"
#include "mvschedule/grid/surface/MonthViewEvents.h"
#include "mvschedule/grid/surface/ScheduleCanvas.h"
#include "mvschedule/grid/surface/ScheduleContext.h"
#include "mvschedule/model/appointments/CScheduleEl.h"
#include "mvschedule/model/common/ModelErrors.h"
#include "platform/OleDate.h"

namespace {

// Connects one view event to its relay, which runs under the error box as "<prefix><event>".
template <class Source, class Owner, class... Args, class Relay>
void on(Schedule& q, Source* source, void (Owner::*signal)(Args...), const char* prefix, const char* event,
        Relay relay) {
  const QByteArray procedure = QByteArray(prefix) + event;
  QObject::connect(source, signal, &q, [procedure, relay](Args... args) {
    mv::reportErrors("Schedule", procedure.constData(), [&] { relay(args...); });
  });
}

// Raises the control's event unless events are frozen at this moment.
template <auto Signal, class... A>
void raise(ScheduleContext& d, A&&... args) {
  if (d.settings.EventsFrozen) return;
  (d.q.*Signal)(std::forward<A>(args)...);
}

// A view event the control raises under its own name with the same arguments.
template <auto Signal, class Source, class Owner, class... Args>
void passOn(ScheduleContext& d, Source* source, void (Owner::*signal)(Args...), const char* prefix, const char* event) {
  on(d.q, source, signal, prefix, event, [&d](Args... args) { raise<Signal>(d, args...); });
}

// The view has the focus: the control's drawing surface takes it where it can; a surface that
// cannot take it (hidden while a view is shown) leaves the focus where it is.
void focusSurface(ScheduleContext& d) {
  mv::ignoreErrors([&] {
    if (d.picScreen && d.picScreen->isVisible() && d.picScreen->isEnabled())
      d.picScreen->setFocus(Qt::OtherFocusReason);
  });
}

// The day of the shown month a day number gives; numbers outside the month count into the months
// before and after. Each part is taken as a 16-bit number, as the view keeps them.
double monthDate(const HostedMonthView& view, qint32 dayNumber) {
  const qint16 year = static_cast<qint16>(view.Year());
  const qint16 month = static_cast<qint16>(view.Month());
  const qint16 day = static_cast<qint16>(dayNumber);
  const QDate date = QDate(year, 1, 1).addMonths(month - 1).addDays(day - 1);
  return mv::OleDate::fromDate(date);
}

// The events both views raise that the control acts on or passes on unchanged.
void relayCommon(ScheduleContext& d, HostedViewEvents* s, const char* p) {
  using E = HostedViewEvents;
  // A selection in a view becomes the control's, also while events are frozen; then the event.
  on(d.q, s, &E::SelectedItemChange, p, "SelectedItemChange", [&d](std::shared_ptr<CScheduleEl> item) {
    d.q.setSelectedItem(item);
    raise<&Schedule::SelectedItemChange>(d, item);
  });
  // The control asks and deletes itself, whatever the freeze; without an item nothing happens.
  on(d.q, s, &E::PromptDelete, p, "PromptDelete", [&d](std::shared_ptr<CScheduleEl> item) {
    if (item) d.q.DeleteItem(item->Index());
  });
  on(d.q, s, &E::GotFocus, p, "GotFocus", [&d] { focusSurface(d); });
  passOn<&Schedule::AfterCopy>(d, s, &E::AfterCopy, p, "AfterCopy");
  passOn<&Schedule::AfterMove>(d, s, &E::AfterMove, p, "AfterMove");
  passOn<&Schedule::ScheduleItemClick>(d, s, &E::ScheduleItemClick, p, "ScheduleItemClick");
  passOn<&Schedule::ScheduleItemDblClick>(d, s, &E::ScheduleItemDblClick, p, "ScheduleItemDblClick");
  passOn<&Schedule::BeforeEditText>(d, s, &E::BeforeEditText, p, "BeforeEditText");
  passOn<&Schedule::AfterEditText>(d, s, &E::AfterEditText, p, "AfterEditText");
  passOn<&Schedule::BeforeVerticalScroll>(d, s, &E::BeforeVerticalScroll, p, "BeforeVerticalScroll");
  passOn<&Schedule::AfterVerticalScroll>(d, s, &E::AfterVerticalScroll, p, "AfterVerticalScroll");
  passOn<&Schedule::KeyDown>(d, s, &E::KeyDown, p, "KeyDown");
  passOn<&Schedule::KeyUp>(d, s, &E::KeyUp, p, "KeyUp");
  passOn<&Schedule::KeyPress>(d, s, &E::KeyPress, p, "KeyPress");
  passOn<&Schedule::MouseDown>(d, s, &E::MouseDown, p, "MouseDown");
  passOn<&Schedule::MouseMove>(d, s, &E::MouseMove, p, "MouseMove");
  passOn<&Schedule::MouseUp>(d, s, &E::MouseUp, p, "MouseUp");
  passOn<&Schedule::Resize>(d, s, &E::Resize, p, "Resize");
  passOn<&Schedule::DblClick>(d, s, &E::DblClick, p, "DblClick");
  passOn<&Schedule::BeforeDrag>(d, s, &E::BeforeDrag, p, "BeforeDrag");
  passOn<&Schedule::DragComplete>(d, s, &E::DragComplete, p, "DragComplete");
  passOn<&Schedule::DragExitSchedule>(d, s, &E::DragExitSchedule, p, "DragExitSchedule");
  passOn<&Schedule::DragEnterSchedule>(d, s, &E::DragEnterSchedule, p, "DragEnterSchedule");
  passOn<&Schedule::DragOverOtherObject>(d, s, &E::DragOverOtherObject, p, "DragOverOtherObject");
  passOn<&Schedule::DragDropOtherObject>(d, s, &E::DragDropOtherObject, p, "DragDropOtherObject");
  passOn<&Schedule::BeforeConflictPrompt>(d, s, &E::BeforeConflictPrompt, p, "BeforeConflictPrompt");
}

// A copy or move dropped in the month view keeps the item's room and time of day; the index the
// host gets is a copy.
template <auto Signal>
auto monthReschedule(ScheduleContext& d) {
  return [&d](std::shared_ptr<CScheduleEl> item, qint32 index, ViewModeConstants oldMode, double newDate,
              ViewModeConstants newMode, bool& doPrompt, bool& cancel) {
    if (!item) throw mv::model::objectNotSet();
    raise<Signal>(d, item, index, oldMode, newDate, item->Room(), item->GetStartTime(), newMode, doPrompt, cancel);
  };
}

// The planner has no rooms: the new room is empty; the index the host gets is a copy.
template <auto Signal>
auto plannerReschedule(ScheduleContext& d) {
  return [&d](std::shared_ptr<CScheduleEl> item, qint32 index, ViewModeConstants oldMode, double newDate,
              double newTime, ViewModeConstants newMode, bool& doPrompt, bool& cancel) {
    raise<Signal>(d, item, index, oldMode, newDate, QString(), newTime, newMode, doPrompt, cancel);
  };
}

// A contact or task dropped on the planner's page: no room.
template <auto Signal, class Dropped>
auto plannerDrop(ScheduleContext& d) {
  return [&d](std::shared_ptr<Dropped> dropped, double date, qint32, double time, qint32& length,
              DragOperationConstants operation, qint32 x, qint32 y, qint32& effect,
              bool& cancel) { raise<Signal>(d, dropped, date, 0, time, length, operation, x, y, effect, cancel); };
}

// A drag over a day of the month: no room, no time, and the increment as a length the host may
// not change.
template <auto Signal>
auto monthDragOver(ScheduleContext& d) {
  return [&d](double date, DragOperationConstants operation, qint32 x, qint32 y, qint32& effect) {
    qint32 length = d.q.ScheduleIncrement();
    raise<Signal>(d, date, 0, -1.0, length, operation, x, y, effect);
  };
}

// A drag over the day planner's page: no room; the host may change the length.
template <auto Signal>
auto plannerDragOver(ScheduleContext& d) {
  return [&d](double date, double time, qint32& length, DragOperationConstants operation, qint32 x, qint32 y,
              qint32& effect) { raise<Signal>(d, date, 0, time, length, operation, x, y, effect); };
}

constexpr char kMonth[] = "ScheduleMonth1_";
constexpr char kPlanner[] = "ScheduleList1_";

}  // namespace

HostedViewRelay::HostedViewRelay(ScheduleContext& context) : d_(context) {}

void HostedViewRelay::connectAll() {
  if (d_.month && d_.month->events()) connectMonth();
  if (d_.dayPlanner && d_.dayPlanner->events()) connectDayPlanner();
}

void HostedViewRelay::connectMonth() {
  ScheduleContext& d = d_;
  Schedule& q = d.q;
  MonthViewEvents* m = d.month->events();
  const HostedMonthView& view = *d.month;
  relayCommon(d, m, kMonth);
  passOn<&Schedule::SelectedDateChanged>(d, m, &MonthViewEvents::SelectedDateChanged, kMonth, "SelectedDateChanged");
  passOn<&Schedule::DragDropScheduleItem>(d, m, &MonthViewEvents::DragDropSchedule, kMonth, "DragDropSchedule");
  passOn<&Schedule::DragDropContact>(d, m, &MonthViewEvents::DragDropContact, kMonth, "DragDropContact");
  passOn<&Schedule::DragDropTask>(d, m, &MonthViewEvents::DragDropTask, kMonth, "DragDropTask");
  on(q, m, &MonthViewEvents::BeforeCopy, kMonth, "BeforeCopy", monthReschedule<&Schedule::BeforeCopy>(d));
  on(q, m, &MonthViewEvents::BeforeMove, kMonth, "BeforeMove", monthReschedule<&Schedule::BeforeMove>(d));
  on(q, m, &MonthViewEvents::DayHeaderClick, kMonth, "DayHeaderClick",
     [&d, &view](qint32 day, qint16 button, qint16 shift, qint32 x, qint32 y) {
       raise<&Schedule::MonthDateHeaderClick>(d, monthDate(view, day), button, shift, x, y);
     });
  on(q, m, &MonthViewEvents::DayClick, kMonth, "DayClick",
     [&d, &view](qint32 day, qint16 button, qint16 shift, qint32 x, qint32 y) {
       raise<&Schedule::MonthDateClick>(d, monthDate(view, day), button, shift, x, y);
     });
  on(q, m, &MonthViewEvents::DayHeaderDblClick, kMonth, "DayHeaderDblClick",
     [&d, &view](qint32 day, qint16 button, qint16 shift) {
       raise<&Schedule::MonthDateHeaderDblClick>(d, monthDate(view, day), button, shift);
     });
  on(q, m, &MonthViewEvents::DayDblClick, kMonth, "DayDblClick", [&d, &view](qint32 day, qint16 button, qint16 shift) {
    raise<&Schedule::MonthDateDblClick>(d, monthDate(view, day), button, shift);
  });

  on(q, m, &MonthViewEvents::DragOverScheduleItem, kMonth, "DragOverScheduleItem",
     monthDragOver<&Schedule::DragOverScheduleItem>(d));
  on(q, m, &MonthViewEvents::DragOverContact, kMonth, "DragOverContact", monthDragOver<&Schedule::DragOverContact>(d));
  on(q, m, &MonthViewEvents::DragOverTask, kMonth, "DragOverTask", monthDragOver<&Schedule::DragOverTask>(d));

  // The one relayed event a freeze lets through.
  on(q, m, &MonthViewEvents::BeforeDragTip, kMonth, "BeforeDragTip",
     [&d](QString& prompt) { d.events.raise<&Schedule::BeforeDragTip>(prompt); });
}

void HostedViewRelay::connectDayPlanner() {
  ScheduleContext& d = d_;
  Schedule& q = d.q;
  DayPlannerEvents* p = d.dayPlanner->events();
  relayCommon(d, p, kPlanner);
  passOn<&Schedule::SelectedDateChanged>(d, p, &DayPlannerEvents::DateChanged, kPlanner, "DateChanged");
  passOn<&Schedule::BeforeEditNotes>(d, p, &DayPlannerEvents::BeforeEditNotes, kPlanner, "BeforeEditNotes");
  passOn<&Schedule::AfterEditNotes>(d, p, &DayPlannerEvents::AfterEditNotes, kPlanner, "AfterEditNotes");
  on(q, p, &DayPlannerEvents::BeforeCopy, kPlanner, "BeforeCopy", plannerReschedule<&Schedule::BeforeCopy>(d));
  on(q, p, &DayPlannerEvents::BeforeMove, kPlanner, "BeforeMove", plannerReschedule<&Schedule::BeforeMove>(d));
  on(q, p, &DayPlannerEvents::BackgroundClick, kPlanner, "BackgroundClick",
     [&d](qint16 button, qint16 shift, double date, double time) {
       raise<&Schedule::BackgroundClick>(d, button, shift, date, 0, time);
     });

  on(q, p, &DayPlannerEvents::DragOverScheduleItem, kPlanner, "DragOverScheduleItem",
     plannerDragOver<&Schedule::DragOverScheduleItem>(d));
  on(q, p, &DayPlannerEvents::DragOverContact, kPlanner, "DragOverContact",
     plannerDragOver<&Schedule::DragOverContact>(d));
  on(q, p, &DayPlannerEvents::DragOverTask, kPlanner, "DragOverTask", plannerDragOver<&Schedule::DragOverTask>(d));

  // The planner names the time before the room; the control's event the room first.
  on(q, p, &DayPlannerEvents::DragDropSchedule, kPlanner, "DragDropSchedule",
     [&d](double date, double time, qint32 room, qint32& length, DragOperationConstants operation, qint32 x, qint32 y,
          qint32& effect, bool& cancel) {
       raise<&Schedule::DragDropScheduleItem>(d, date, room, time, length, operation, x, y, effect, cancel);
     });
  on(q, p, &DayPlannerEvents::DragDropContact, kPlanner, "DragDropContact",
     plannerDrop<&Schedule::DragDropContact, CContactEl>(d));
  on(q, p, &DayPlannerEvents::DragDropTask, kPlanner, "DragDropTask", plannerDrop<&Schedule::DragDropTask, CTaskEl>(d));
}
