/*
 * Raises the events of the month view and the day planner by hand and checks what the control
 * passes on to its host and what comes back to the view. A table built by cases() holds one row
 * per view event: how to raise it, which event of the control is listened to, the arguments
 * expected there and the values the view reads afterwards. The first test runs the table as it
 * stands and the second with the control's events frozen. The later tests cover relays that act on
 * the control itself: selection, deleting, focus and the box shown when a relay fails. A row's
 * view is shown before its handler is connected, and the handler is disconnected before its log
 * goes out of scope.
 */
#include <QMetaMethod>
#include <QSet>
#include <QTest>
#include <functional>

#include "mvschedule/grid/surface/tests/support/ScheduleFixture.h"
#include "mvschedule/model/appointments/CScheduleCol.h"
#include "mvschedule/model/resources/CRoomCol.h"

namespace {

// What the host saw of one event of the control: how often, and the arguments of the last call.
struct HostLog {
  int calls = 0;
  // Recorded before the host changes anything, so these are the values as the control handed them
  // over.
  QVariantList args;
};

// Picks out shared pointers at compile time, so that value() can record an object by its address.
template <class T>
struct IsSharedPtr : std::false_type {};
template <class T>
struct IsSharedPtr<std::shared_ptr<T>> : std::true_type {};

// Brings an argument into a form that can be compared within a QVariantList. An enum becomes its
// number, so dragMove is recorded as 2, and a shared pointer becomes its address, so a match means
// the same object and an empty pointer gives 0.
template <class T>
QVariant value(const T& v) {
  // The branches must be chosen at compile time: v.get() exists only for the pointer types and the
  // cast to a number only suits the enums.
  if constexpr (std::is_enum_v<T>)
    return QVariant(static_cast<qint32>(v));
  else if constexpr (IsSharedPtr<T>::value)
    return QVariant(reinterpret_cast<quintptr>(v.get()));
  else
    return QVariant::fromValue(v);
}

// The host's answer: every by-reference flag, number and text it is handed is changed.
template <class T>
void answer(T& v) {
  // A bool is flipped, not set, so the change shows whichever value came in: doPrompt goes from
  // true to false and cancel from false to true. Types outside these four, such as double, and
  // const arguments stay as they are.
  if constexpr (std::is_same_v<T, bool>)
    v = !v;
  else if constexpr (std::is_same_v<T, qint16>)
    v = 99;
  else if constexpr (std::is_same_v<T, qint32>)
    v = 77;
  else if constexpr (std::is_same_v<T, QString>)
    v = QStringLiteral("host");
}

using Expect = std::function<void(Schedule&, HostLog&)>;

// A host handler on one event of the control.
template <auto Signal>
Expect host() {
  // The control is also the context object, so the handler runs inside the emit and its changes
  // are there when the emit returns. The arguments are copied to the log before answer() touches
  // them; in the other order args would hold 77, 99 and "host". The log is held by reference, so
  // the connection must be cut before the log dies.
  return [](Schedule& s, HostLog& log) {
    QObject::connect(&s, Signal, &s, [&log](auto&&... args) {
      ++log.calls;
      log.args = {value(std::remove_cvref_t<decltype(args)>(args))...};
      (answer(args), ...);
    });
  };
}

// Builds expected and read-back lists through the same value() as the log, so enums and pointers
// compare alike on both sides.
QVariantList list(const auto&... v) { return {value(v)...}; }

// One view event and its expected effect. The entries of args follow the parameter order of the
// control's event, which can differ from the view's, and those of back follow the order in which
// raise lists its values. With a null expect nothing is connected, so args is empty.
struct RelayCase {
  const char* event;  // the view's event
  bool month;         // raised by the month view, else by the day planner
  Expect expect;      // the control's event the host receives; none for the relays that act
  std::function<QVariantList()> raise;  // raises it; gives the view's by-reference values afterwards
  QVariantList args;  // what the host receives
  QVariantList back;  // what the view reads back
};

// Adds one item and the table of relays to the shared fixture. Its tests rely on that item being
// the only one, at position 1.
class HostedViewRelayTest : public ScheduleFixture {
 protected:
  HostedViewRelayTest() {
    // The range takes in the days next to March 2005 that the table expects, 28 February and 1
    // April.
    control->SetMinMaxDate(day(2005, 1, 1), day(2005, 12, 31));
    // Starts at 9:30 (9.5 / 24 of a day) in Room2 with a length of 30. The month rows for copy and
    // move expect this room and start, and the delete question names the room and length.
    item = control->ScheduleItems()->Add(QString(), day(2005, 3, 10), "Room2", 9.5 / 24, 30, "item");
  }

  // Shows the view that raises the event, as only a shown view raises any.
  void showViewOf(const RelayCase& c) {
    control->setViewMode(c.month ? vmcMonth : vmcList);
    // Fixes the month that day numbers count from: with March 2005 shown, day 5 is 5 March. The
    // month comes before the year in this call.
    views.month->SetCurDate(3, 2005);
  }

  std::vector<RelayCase> cases();

  std::shared_ptr<CScheduleEl> item;
};

// Builds the table anew for the calling test. The raising lambdas keep plain pointers to the
// views' event objects, and some keep this, so the table must not outlive the fixture.
std::vector<RelayCase> HostedViewRelayTest::cases() {
  MonthViewEvents* m = &views.month->raised;
  DayPlannerEvents* p = &views.dayPlanner->raised;
  // A local copy lets the lambdas that capture by value hold the item itself; naming the member
  // there would capture this instead.
  auto it = item;
  const double D = day(2005, 3, 10);
  // 14:00, which differs from the item's 9:30, so a row shows whether the control passed on the
  // time of the event or the item's own start.
  const double T = 14 / 24.0;
  const double start = item->GetStartTime();
  // These two and x and y below all differ, so arguments passed on in the wrong order make a row
  // fail.
  const qint16 b = 1, s = 2;
  const qint32 x = 5, y = 6;
  // Views raise their selection after making it their own.
  auto select = [this](auto* source, auto* view) {
    return [this, source, view] {
      view->selected = item;
      emit source->SelectedItemChange(item);
      return QVariantList{};
    };
  };
  // Wraps an event without by-reference values: the empty list it returns matches an empty back.
  auto none = [](auto emitter) {
    return [emitter] {
      emitter();
      return QVariantList{};
    };
  };
  // Takes the signal as a member pointer, so KeyDown and KeyUp of both views share it. The locals
  // go in as 65 and 1 and come back as 99 and 99, the host's answer for qint16.
  auto keys = [](auto* source, auto signal) {
    return [source, signal] {
      qint16 code = 65, shift = 1;
      (source->*signal)(code, shift);
      return list(code, shift);
    };
  };
  // The one value goes in as 97 and is read back as 99.
  auto keyPress = [](auto* source) {
    return [source] {
      qint16 key = 97;
      emit source->KeyPress(key);
      return list(key);
    };
  };
  // The outer lambda captures nothing and can still use b, s, x and y because they are constants
  // with constant initial values that are only read. Without the const this line would not
  // compile.
  auto mouse = [](auto* source, auto signal) { return [=] { (source->*signal)(b, s, x, y); return QVariantList{}; }; };
  // Starts at false, so the host's flip is read back as true.
  auto cancelOnly = [](auto* source, auto signal) {
    return [source, signal] {
      bool cancel = false;
      (source->*signal)(cancel);
      return list(cancel);
    };
  };
  // Raises the event for position 1 and reads back both the text, which becomes "host", and
  // cancel, which becomes true. Only the pointer to the text is kept, so pass a string literal,
  // which lives as long as the program.
  auto editText = [](auto* source, auto signal, const char* text) {
    return [source, signal, text] {
      QString edited = QString::fromLatin1(text);
      bool cancel = false;
      (source->*signal)(1, edited, cancel);
      return list(edited, cancel);
    };
  };
  // The position 1 is passed by value, so only cancel is read back.
  auto beforeEdit = [](auto* source, auto signal) {
    return [source, signal] {
      bool cancel = false;
      (source->*signal)(1, cancel);
      return list(cancel);
    };
  };
  // The host receives dragMove as the number 2 between the position and cancel.
  auto beforeDrag = [](auto* source) {
    return [source] {
      bool cancel = false;
      emit source->BeforeDrag(1, dragMove, cancel);
      return list(cancel);
    };
  };
  // The effect goes in as 2 and comes back as 77, the host's answer for qint32.
  auto dragComplete = [](auto* source) {
    return [source] {
      qint32 effect = 2;
      emit source->DragComplete(effect);
      return list(effect);
    };
  };
  // Serves the events whose only argument is a text the host may replace: "tip" goes in and "host"
  // comes back.
  auto prompt = [](auto* source, auto signal) {
    return [source, signal] {
      QString text = QStringLiteral("tip");
      (source->*signal)(text);
      return list(text);
    };
  };
  // The month view's signal carries neither room, time nor length. The host still receives them,
  // so the 0, -1 and 30 in these rows come from the control, and only the effect is read back.
  auto monthOver = [=](auto signal) {
    return [=] {
      qint32 effect = 1;
      (m->*signal)(D, dragMove, x, y, effect);
      return list(effect);
    };
  };
  // Here time and length come from the view and only the room, 0, is put in by the control. The
  // length is a local passed by reference, so the host's 77 reaches it as well as the effect.
  auto plannerOver = [=](auto signal) {
    return [=] {
      qint32 length = 45, effect = 1;
      (p->*signal)(D, T, length, dragMove, x, y, effect);
      return list(length, effect);
    };
  };
  // Both views name a room in this event, so the 2 must arrive unchanged, and length and effect
  // both come back as 77.
  auto otherOver = [=](auto* source) {
    return [=] {
      qint32 length = 45, effect = 1;
      emit source->DragOverOtherObject(D, 2, T, length, dragMove, x, y, effect);
      return list(length, effect);
    };
  };
  // For the drops whose signal has the room before the time. The room is a parameter because the
  // rows use different ones, 0 and 3.
  auto drop = [=](auto* source, auto signal, qint32 room) {
    return [=] {
      qint32 length = 45, effect = 1;
      bool cancel = false;
      (source->*signal)(D, room, T, length, dragMove, x, y, effect, cancel);
      return list(length, effect, cancel);
    };
  };
  // Drops with an object in front; an empty one is passed and the host must see address 0. Room 4
  // reaches the host from the month view, while the planner's rows expect 0 in its place.
  auto dropOf = [=](auto* source, auto signal) {
    return [=] {
      qint32 length = 45, effect = 1;
      bool cancel = false;
      (source->*signal)(nullptr, D, 4, T, length, dragMove, x, y, effect, cancel);
      return list(length, effect, cancel);
    };
  };
  const QVariantList dropped = list(45, 1, false);
  // What a drop reads back after the host's answer: length 45 and effect 1 both become 77, and
  // cancel turns from false to true.
  const QVariantList answered = list(77, 77, true);
  const QVariantList held = list(qint16(65), qint16(1));
  const QVariantList pointer = list(b, s, x, y);
  // The same number value() makes of the item's shared pointer, so a row passes only if the host
  // got this very item.
  const quintptr itemPtr = reinterpret_cast<quintptr>(item.get());
  const quintptr noObject = 0;

  // The day numbers in the month rows are chosen to cross the ends of the month. With March 2005
  // shown, 5 gives 5 March, 0 gives 28 February, and 32 gives 1 April since March has 31 days.
  // Rows with nullptr for the handler, GotFocus and PromptDelete, are relays that act on the
  // control and have no host event to compare.
  return {
      // ---- Month view ----
      {"GotFocus", true, nullptr, none([m] { emit m->GotFocus(); }), {}, {}},
      {"BeforeCopy", true, host<&Schedule::BeforeCopy>(),
       [=] {
         // The signal names only the new day and view. The host also gets a room and a time, and
         // the control takes both from the item: "Room2" and its 9:30 start. The two view modes
         // arrive as 0 and 8.
         bool doPrompt = true, cancel = false;
         emit m->BeforeCopy(it, 1, vmcNormalDayTopTimeLeft, D, vmcMonth, doPrompt, cancel);
         return list(doPrompt, cancel);
       },
       list(itemPtr, 1, 0, D, QString("Room2"), start, 8, true, false), list(false, true)},
      {"BeforeMove", true, host<&Schedule::BeforeMove>(),
       [=] {
         bool doPrompt = true, cancel = false;
         emit m->BeforeMove(it, 1, vmcNormalDayTopTimeLeft, D, vmcMonth, doPrompt, cancel);
         return list(doPrompt, cancel);
       },
       list(itemPtr, 1, 0, D, QString("Room2"), start, 8, true, false), list(false, true)},
      {"AfterCopy", true, host<&Schedule::AfterCopy>(), none([=] { emit m->AfterCopy(it); }), list(itemPtr), {}},
      {"AfterMove", true, host<&Schedule::AfterMove>(), none([=] { emit m->AfterMove(it); }), list(itemPtr), {}},
      {"SelectedItemChange", true, host<&Schedule::SelectedItemChange>(), select(m, views.month), list(itemPtr), {}},
      {"ScheduleItemDblClick", true, host<&Schedule::ScheduleItemDblClick>(),
       none([=] { emit m->ScheduleItemDblClick(1, b, s); }), list(1, b, s), {}},
      {"BeforeEditText", true, host<&Schedule::BeforeEditText>(), beforeEdit(m, &MonthViewEvents::BeforeEditText),
       list(1, false), list(true)},
      {"AfterEditText", true, host<&Schedule::AfterEditText>(), editText(m, &MonthViewEvents::AfterEditText, "old"),
       list(1, QString("old"), false), list(QString("host"), true)},
      {"DayHeaderClick", true, host<&Schedule::MonthDateHeaderClick>(),
       none([=] { emit m->DayHeaderClick(5, b, s, x, y); }), list(day(2005, 3, 5), b, s, x, y), {}},
      {"DayClick", true, host<&Schedule::MonthDateClick>(), none([=] { emit m->DayClick(0, b, s, x, y); }),
       list(day(2005, 2, 28), b, s, x, y), {}},
      {"DayHeaderDblClick", true, host<&Schedule::MonthDateHeaderDblClick>(),
       none([=] { emit m->DayHeaderDblClick(32, b, s); }), list(day(2005, 4, 1), b, s), {}},
      {"DayDblClick", true, host<&Schedule::MonthDateDblClick>(), none([=] { emit m->DayDblClick(5, b, s); }),
       list(day(2005, 3, 5), b, s), {}},
      {"BeforeVerticalScroll", true, host<&Schedule::BeforeVerticalScroll>(),
       cancelOnly(m, &MonthViewEvents::BeforeVerticalScroll), list(false), list(true)},
      {"AfterVerticalScroll", true, host<&Schedule::AfterVerticalScroll>(), none([=] { emit m->AfterVerticalScroll(); }),
       {}, {}},
      {"SelectedDateChanged", true, host<&Schedule::SelectedDateChanged>(),
       none([=] { emit m->SelectedDateChanged(D); }), list(D), {}},
      {"PromptDelete", true, nullptr, none([=] { emit m->PromptDelete(nullptr); }), {}, {}},
      {"ScheduleItemClick", true, host<&Schedule::ScheduleItemClick>(),
       none([=] { emit m->ScheduleItemClick(1, b, s); }), list(1, b, s), {}},
      {"KeyDown", true, host<&Schedule::KeyDown>(), keys(m, &MonthViewEvents::KeyDown), held, list(qint16(99), qint16(99))},
      {"KeyUp", true, host<&Schedule::KeyUp>(), keys(m, &MonthViewEvents::KeyUp), held, list(qint16(99), qint16(99))},
      {"KeyPress", true, host<&Schedule::KeyPress>(), keyPress(m), list(qint16(97)), list(qint16(99))},
      {"MouseDown", true, host<&Schedule::MouseDown>(), mouse(m, &MonthViewEvents::MouseDown), pointer, {}},
      {"MouseMove", true, host<&Schedule::MouseMove>(), mouse(m, &MonthViewEvents::MouseMove), pointer, {}},
      {"MouseUp", true, host<&Schedule::MouseUp>(), mouse(m, &MonthViewEvents::MouseUp), pointer, {}},
      {"Resize", true, host<&Schedule::Resize>(), none([=] { emit m->Resize(); }), {}, {}},
      {"DblClick", true, host<&Schedule::DblClick>(), none([=] { emit m->DblClick(1); }), list(1), {}},
      {"BeforeDrag", true, host<&Schedule::BeforeDrag>(), beforeDrag(m), list(1, 2, false), list(true)},
      {"DragComplete", true, host<&Schedule::DragComplete>(), dragComplete(m), list(2), list(77)},
      {"DragExitSchedule", true, host<&Schedule::DragExitSchedule>(), none([=] { emit m->DragExitSchedule(); }), {}, {}},
      {"DragEnterSchedule", true, host<&Schedule::DragEnterSchedule>(),
       none([=] { emit m->DragEnterSchedule(dragCopy); }), list(3), {}},
      // Over a day: room 0, time -1, the increment as a length the view never gets back.
      {"DragOverScheduleItem", true, host<&Schedule::DragOverScheduleItem>(),
       monthOver(&MonthViewEvents::DragOverScheduleItem), list(D, 0, -1.0, 30, 2, x, y, 1), list(77)},
      {"DragOverContact", true, host<&Schedule::DragOverContact>(), monthOver(&MonthViewEvents::DragOverContact),
       list(D, 0, -1.0, 30, 2, x, y, 1), list(77)},
      {"DragOverTask", true, host<&Schedule::DragOverTask>(), monthOver(&MonthViewEvents::DragOverTask),
       list(D, 0, -1.0, 30, 2, x, y, 1), list(77)},
      {"DragOverOtherObject", true, host<&Schedule::DragOverOtherObject>(), otherOver(m),
       list(D, 2, T, 45, 2, x, y, 1), list(77, 77)},
      {"DragDropSchedule", true, host<&Schedule::DragDropScheduleItem>(),
       drop(m, &MonthViewEvents::DragDropSchedule, 0), list(D, 0, T, 45, 2, x, y, 1, false), answered},
      {"DragDropContact", true, host<&Schedule::DragDropContact>(), dropOf(m, &MonthViewEvents::DragDropContact),
       list(noObject, D, 4, T, 45, 2, x, y, 1, false), answered},
      {"DragDropTask", true, host<&Schedule::DragDropTask>(), dropOf(m, &MonthViewEvents::DragDropTask),
       list(noObject, D, 4, T, 45, 2, x, y, 1, false), answered},
      {"DragDropOtherObject", true, host<&Schedule::DragDropOtherObject>(),
       drop(m, &MonthViewEvents::DragDropOtherObject, 3), list(D, 3, T, 45, 2, x, y, 1, false), answered},
      {"BeforeDragTip", true, host<&Schedule::BeforeDragTip>(), prompt(m, &MonthViewEvents::BeforeDragTip),
       list(QString("tip")), list(QString("host"))},
      {"BeforeConflictPrompt", true, host<&Schedule::BeforeConflictPrompt>(),
       prompt(m, &MonthViewEvents::BeforeConflictPrompt), list(QString("tip")), list(QString("host"))},

      // ---- Day planner ----
      {"GotFocus", false, nullptr, none([p] { emit p->GotFocus(); }), {}, {}},
      {"DateChanged", false, host<&Schedule::SelectedDateChanged>(), none([=] { emit p->DateChanged(D); }), list(D),
       {}},
      {"BeforeEditText", false, host<&Schedule::BeforeEditText>(), beforeEdit(p, &DayPlannerEvents::BeforeEditText),
       list(1, false), list(true)},
      {"AfterEditText", false, host<&Schedule::AfterEditText>(), editText(p, &DayPlannerEvents::AfterEditText, "old"),
       list(1, QString("old"), false), list(QString("host"), true)},
      {"BeforeEditNotes", false, host<&Schedule::BeforeEditNotes>(), beforeEdit(p, &DayPlannerEvents::BeforeEditNotes),
       list(1, false), list(true)},
      {"AfterEditNotes", false, host<&Schedule::AfterEditNotes>(),
       editText(p, &DayPlannerEvents::AfterEditNotes, "notes"), list(1, QString("notes"), false),
       list(QString("host"), true)},
      {"BeforeDrag", false, host<&Schedule::BeforeDrag>(), beforeDrag(p), list(1, 2, false), list(true)},
      // No rooms in the planner: the new room is empty.
      {"BeforeCopy", false, host<&Schedule::BeforeCopy>(),
       [=] {
         // The planner does name a time, so the host must get T, 14:00, and not the item's own
         // 9:30. The list view arrives as 9.
         bool doPrompt = true, cancel = false;
         emit p->BeforeCopy(it, 1, vmcNormalDayTopTimeLeft, D, T, vmcList, doPrompt, cancel);
         return list(doPrompt, cancel);
       },
       list(itemPtr, 1, 0, D, QString(), T, 9, true, false), list(false, true)},
      {"BeforeMove", false, host<&Schedule::BeforeMove>(),
       [=] {
         bool doPrompt = true, cancel = false;
         emit p->BeforeMove(it, 1, vmcNormalDayTopTimeLeft, D, T, vmcList, doPrompt, cancel);
         return list(doPrompt, cancel);
       },
       list(itemPtr, 1, 0, D, QString(), T, 9, true, false), list(false, true)},
      {"AfterCopy", false, host<&Schedule::AfterCopy>(), none([=] { emit p->AfterCopy(it); }), list(itemPtr), {}},
      {"AfterMove", false, host<&Schedule::AfterMove>(), none([=] { emit p->AfterMove(it); }), list(itemPtr), {}},
      {"BeforeVerticalScroll", false, host<&Schedule::BeforeVerticalScroll>(),
       cancelOnly(p, &DayPlannerEvents::BeforeVerticalScroll), list(false), list(true)},
      {"AfterVerticalScroll", false, host<&Schedule::AfterVerticalScroll>(),
       none([=] { emit p->AfterVerticalScroll(); }), {}, {}},
      {"SelectedItemChange", false, host<&Schedule::SelectedItemChange>(), select(p, views.dayPlanner), list(itemPtr),
       {}},
      {"PromptDelete", false, nullptr, none([=] { emit p->PromptDelete(nullptr); }), {}, {}},
      {"ScheduleItemClick", false, host<&Schedule::ScheduleItemClick>(),
       none([=] { emit p->ScheduleItemClick(1, b, s); }), list(1, b, s), {}},
      {"ScheduleItemDblClick", false, host<&Schedule::ScheduleItemDblClick>(),
       none([=] { emit p->ScheduleItemDblClick(1, b, s); }), list(1, b, s), {}},
      {"BackgroundClick", false, host<&Schedule::BackgroundClick>(), none([=] { emit p->BackgroundClick(b, s, D, T); }),
       list(b, s, D, 0, T), {}},
      {"KeyDown", false, host<&Schedule::KeyDown>(), keys(p, &DayPlannerEvents::KeyDown), held,
       list(qint16(99), qint16(99))},
      {"KeyUp", false, host<&Schedule::KeyUp>(), keys(p, &DayPlannerEvents::KeyUp), held, list(qint16(99), qint16(99))},
      {"KeyPress", false, host<&Schedule::KeyPress>(), keyPress(p), list(qint16(97)), list(qint16(99))},
      {"MouseDown", false, host<&Schedule::MouseDown>(), mouse(p, &DayPlannerEvents::MouseDown), pointer, {}},
      {"MouseMove", false, host<&Schedule::MouseMove>(), mouse(p, &DayPlannerEvents::MouseMove), pointer, {}},
      {"MouseUp", false, host<&Schedule::MouseUp>(), mouse(p, &DayPlannerEvents::MouseUp), pointer, {}},
      {"DblClick", false, host<&Schedule::DblClick>(), none([=] { emit p->DblClick(1); }), list(1), {}},
      {"Resize", false, host<&Schedule::Resize>(), none([=] { emit p->Resize(); }), {}, {}},
      // The planner's length is the host's to change.
      {"DragOverScheduleItem", false, host<&Schedule::DragOverScheduleItem>(),
       plannerOver(&DayPlannerEvents::DragOverScheduleItem), list(D, 0, T, 45, 2, x, y, 1), list(77, 77)},
      {"DragOverContact", false, host<&Schedule::DragOverContact>(), plannerOver(&DayPlannerEvents::DragOverContact),
       list(D, 0, T, 45, 2, x, y, 1), list(77, 77)},
      {"DragOverTask", false, host<&Schedule::DragOverTask>(), plannerOver(&DayPlannerEvents::DragOverTask),
       list(D, 0, T, 45, 2, x, y, 1), list(77, 77)},
      {"DragOverOtherObject", false, host<&Schedule::DragOverOtherObject>(), otherOver(p),
       list(D, 2, T, 45, 2, x, y, 1), list(77, 77)},
      {"DragExitSchedule", false, host<&Schedule::DragExitSchedule>(), none([=] { emit p->DragExitSchedule(); }), {},
       {}},
      {"DragComplete", false, host<&Schedule::DragComplete>(), dragComplete(p), list(2), list(77)},
      {"DragEnterSchedule", false, host<&Schedule::DragEnterSchedule>(),
       none([=] { emit p->DragEnterSchedule(dragCopy); }), list(3), {}},
      // The planner names the time before the room; the control the room first.
      {"DragDropSchedule", false, host<&Schedule::DragDropScheduleItem>(),
       [=] {
         // Room 3 comes after T in this call but before it in args. Passed on in the view's order,
         // the two would be swapped and the row would fail.
         qint32 length = 45, effect = 1;
         bool cancel = false;
         emit p->DragDropSchedule(D, T, 3, length, dragMove, x, y, effect, cancel);
         return list(length, effect, cancel);
       },
       list(D, 3, T, 45, 2, x, y, 1, false), answered},
      {"DragDropContact", false, host<&Schedule::DragDropContact>(), dropOf(p, &DayPlannerEvents::DragDropContact),
       list(noObject, D, 0, T, 45, 2, x, y, 1, false), answered},
      {"DragDropTask", false, host<&Schedule::DragDropTask>(), dropOf(p, &DayPlannerEvents::DragDropTask),
       list(noObject, D, 0, T, 45, 2, x, y, 1, false), answered},
      {"DragDropOtherObject", false, host<&Schedule::DragDropOtherObject>(),
       drop(p, &DayPlannerEvents::DragDropOtherObject, 3), list(D, 3, T, 45, 2, x, y, 1, false), answered},
      {"BeforeConflictPrompt", false, host<&Schedule::BeforeConflictPrompt>(),
       prompt(p, &DayPlannerEvents::BeforeConflictPrompt), list(QString("tip")), list(QString("host"))},
  };
}

// The signals a view class declares, its own and those both views share.
QSet<QString> signalsOf(const QMetaObject& mo) {
  // A set, since overloads and the shorter forms of signals with default arguments appear as
  // methods of the same name.
  QSet<QString> names;
  // methodCount() includes inherited methods, so starting after QObject's own leaves out destroyed
  // and objectNameChanged but keeps the signals of a base class shared by the views.
  for (int i = QObject::staticMetaObject.methodCount(); i < mo.methodCount(); ++i)
    if (mo.method(i).methodType() == QMetaMethod::Signal) names.insert(QString::fromLatin1(mo.method(i).name()));
  return names;
}

TEST_F(HostedViewRelayTest, EveryViewEventReachesTheHostWithItsArgumentsAndAnswers) {
  const std::vector<RelayCase> table = cases();
  QSet<QString> month, planner;
  // Collects the event names per view, so the comparison below fails both for a view signal
  // without a row and for a row whose signal no longer exists. A new signal in a view therefore
  // needs a new row.
  for (const RelayCase& c : table) (c.month ? month : planner).insert(QString::fromLatin1(c.event));
  EXPECT_EQ(month, signalsOf(MonthViewEvents::staticMetaObject));
  EXPECT_EQ(planner, signalsOf(DayPlannerEvents::staticMetaObject));

  for (const RelayCase& c : table) {
    // Names the view and event in a failure message, as the checks below are the same lines for
    // the whole table.
    SCOPED_TRACE(std::string(c.month ? "month " : "planner ") + c.event);
    showViewOf(c);
    HostLog log;
    // Connected only after the view is shown, so nothing the control raises while switching views
    // is counted.
    if (c.expect) c.expect(*control, log);
    const QVariantList back = c.raise();
    // Exactly one call: a relay connected twice would fail here just as a missing one would.
    EXPECT_EQ(log.calls, c.expect ? 1 : 0);
    EXPECT_EQ(log.args, c.args);
    EXPECT_EQ(back, c.back);
    // Cuts the connections from the control to itself, which include the host's handler because
    // host() uses the control as its context. Left in place, the handler would write to a log that
    // ended with this round.
    QObject::disconnect(control.get(), nullptr, control.get(), nullptr);
  }
  // The events only announce things: after all the copies, moves, drops and the delete prompt
  // without an item, the one item is still alone and no box was shown.
  EXPECT_EQ(control->ScheduleItems()->Count(), 1);
  EXPECT_EQ(boxes(), 0);
}

TEST_F(HostedViewRelayTest, WhileFrozenOnlyTheMonthDragTipReachesTheHost) {
  control->setEventsFrozen(true);
  for (const RelayCase& c : cases()) {
    // Without a host event there is nothing to hold back; the frozen selection, delete and focus
    // relays are not judged by this loop.
    if (!c.expect) continue;
    SCOPED_TRACE(std::string(c.month ? "month " : "planner ") + c.event);
    showViewOf(c);
    HostLog log;
    c.expect(*control, log);
    const QVariantList back = c.raise();
    // The event name is wrapped in a QByteArray because comparing two char pointers would compare
    // addresses, not text.
    const bool passes = c.month && QByteArray(c.event) == "BeforeDragTip";
    EXPECT_EQ(log.calls, passes ? 1 : 0);
    // The tip still has to bring the host's text back to the view; for the events held back, only
    // the absence of a call is checked.
    if (passes) {
      EXPECT_EQ(back, c.back);
    }
    QObject::disconnect(control.get(), nullptr, control.get(), nullptr);
  }
}

TEST_F(HostedViewRelayTest, SelectionInAViewBecomesTheControlsAlsoWhileFrozen) {
  control->setEventsFrozen(true);
  control->setViewMode(vmcMonth);
  emit views.month->raised.SelectedItemChange(item);
  // The test does not set the view's own selection first, unlike the table's select helper, so
  // this does not pass by the test's own assignment.
  EXPECT_EQ(views.month->selected, item);
  EXPECT_EQ(control->SelectedItem(), item);
  control->setViewMode(vmcList);
  emit views.dayPlanner->raised.SelectedItemChange(item);
  EXPECT_EQ(views.dayPlanner->selected, item);
}

TEST_F(HostedViewRelayTest, DeletePromptOfAViewRunsTheControlsDeleteAlsoWhileFrozen) {
  for (bool frozen : {false, true}) {
    SCOPED_TRACE(frozen ? "frozen" : "not frozen");
    control->setEventsFrozen(frozen);
    // Added in each round because the round before deleted its own. The fixture's item stays,
    // which is why one item is expected afterwards.
    auto victim = control->ScheduleItems()->Add(QString(), day(2005, 3, 11), "Room1", 0.5, 30, "victim");
    QString seenPrompt;
    // Writes to a local of this round by reference, so it must be disconnected before the round
    // ends.
    QObject::connect(control.get(), &Schedule::BeforeDelete, control.get(),
                     [&](qint32, QString& prompt, bool&) { seenPrompt = prompt; });
    // Yes lets the deletion go through; the answer has to be ready before the event is raised, as
    // the question is asked during the emit.
    prompt_.answer(mv::prYes);
    // The month view is used unfrozen and the planner frozen, so the two rounds cover the relays
    // of both views.
    control->setViewMode(frozen ? vmcList : vmcMonth);
    if (frozen)
      emit views.dayPlanner->raised.PromptDelete(victim);
    else
      emit views.month->raised.PromptDelete(victim);
    // An item that has left the collection has index 0; positions in it start at 1.
    EXPECT_EQ(victim->Index(), 0);
    EXPECT_EQ(control->ScheduleItems()->Count(), 1);
    // The control asks; the question names the item's time and length.
    EXPECT_EQ(prompt_.messageCount(), 1);
    // Freezing silences only the host's BeforeDelete, so the text stays empty, while the user is
    // still asked once, as the count above shows.
    EXPECT_EQ(seenPrompt.isEmpty(), frozen);
    if (!frozen) {
      EXPECT_TRUE(seenPrompt.startsWith(ResText(102))) << seenPrompt.toStdString();
    }
    QObject::disconnect(control.get(), &Schedule::BeforeDelete, nullptr, nullptr);
    // Resets the message count, so the next round again expects exactly one.
    prompt_.clear();
  }
}

TEST_F(HostedViewRelayTest, FocusOfAViewGoesToTheSurfaceOnlyWhereTheSurfaceCanTakeIt) {
  control->show();
  QApplication::setActiveWindow(control.get());
  // A widget has the focus only in an active window, so without this the focus checks below would
  // fail for reasons unrelated to the relay.
  ASSERT_TRUE(QTest::qWaitForWindowActive(control.get()));
  QWidget* surface = control->findChild<QWidget*>("picScreen");
  QWidget* month = views.month->widget();
  control->setViewMode(vmcMonth);
  month->setFocus();
  // Makes sure the view really holds the keyboard, as otherwise the check after the event could
  // not show that it kept it.
  ASSERT_TRUE(month->hasFocus());
  // The surface is hidden behind the month view: the view keeps the keyboard.
  emit views.month->raised.GotFocus();
  EXPECT_TRUE(month->hasFocus());
  // In a day mode the surface is on screen, so the same event from the same view must now move the
  // focus to it.
  control->setViewMode(vmcNormalDayTopTimeLeft);
  emit views.month->raised.GotFocus();
  EXPECT_TRUE(surface->hasFocus());
}

TEST_F(HostedViewRelayTest, FailingRelayIsShownUnderTheViewsEventName) {
  control->setViewMode(vmcMonth);
  bool doPrompt = true, cancel = false;
  // With no item there is no room or start to pass on, so the relay fails. The error must end in a
  // box and not leave the emit.
  emit views.month->raised.BeforeMove(nullptr, 1, vmcNormalDayTopTimeLeft, day(2005, 3, 1), vmcMonth, doPrompt, cancel);
  // Stops the test if no box came up, as the next check reads the last message.
  ASSERT_EQ(boxes(), 1);
  EXPECT_TRUE(prompt_.lastMessage().text.contains("Procedure: ScheduleMonth1_BeforeMove"))
      << prompt_.lastMessage().text.toStdString();
}

TEST_F(HostedViewRelayTest, DeleteItemAsksWithTheItemsPlaceAndRefusesAPositionOutsideTheItems) {
  control->setViewMode(vmcNormalDayRoomTopTimeLeft);
  // No makes DeleteItem return false and leaves the item in place, so the question can be examined
  // without losing the item.
  prompt_.answer(mv::prNo);
  EXPECT_FALSE(control->DeleteItem(1));
  EXPECT_EQ(control->ScheduleItems()->Count(), 1);
  const QString asked = prompt_.lastMessage().text;
  // The question comes first, then an empty line, then the lines describing the item.
  EXPECT_TRUE(asked.startsWith(ResText(102) + "\r\n\r\n")) << asked.toStdString();
  // The room's label is read from the rooms collection, so the check holds whatever name that
  // collection displays.
  EXPECT_TRUE(asked.contains(control->Rooms()->DisplayName() + ": Room2\r\n")) << asked.toStdString();
  EXPECT_TRUE(asked.endsWith(ResText(308) + ": 30")) << asked.toStdString();
  // Valid positions run from 1 to the count, here 1, so 0 and 2 are the nearest ones outside on
  // either side.
  for (qint32 bad : {0, 2}) {
    try {
      control->DeleteItem(bad);
      // Reached only when DeleteItem returns normally, so a missing error counts as a failure.
      ADD_FAILURE() << bad;
    } catch (const mv::MvError& e) {
      EXPECT_EQ(e.Number(), mv::MvError::kSubscriptOutOfRange);
      // The text carries the position that was asked for, so it ends in "Index: 0" for the first
      // round and "Index: 2" for the second.
      EXPECT_EQ(e.Description(), QStringLiteral("The specified index is out of range! Index: %1").arg(bad));
    }
  }
}

}  // namespace
