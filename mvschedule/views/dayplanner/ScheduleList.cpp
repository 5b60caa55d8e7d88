/*
 * Runs a one-day appointment page: named settings, a date range, rows built from a shared
 * appointment collection, one selected row, scrolling and stored properties. Setters check or
 * correct their value, mark dirtyCache_ and, where the rows depend on it, call ReloadDisplayItems,
 * which rebuilds rows_ and finds the old selection again by its appointment. Adds, deletes and
 * refreshes in the collection lead to the same rebuild. A row object therefore lasts only until
 * the next reload, and code that may cause one must look its row up again. Changing the date,
 * moving the selection and scrolling store an open in-place edit first, while its item is still
 * known.
 */
#include "mvschedule/views/dayplanner/ScheduleList.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QStyle>
#include <algorithm>
#include <cmath>

#include "mvschedule/grid/interaction/ItemTextBox.h"
#include "mvschedule/model/appointments/CActivityCol.h"
#include "mvschedule/model/appointments/CMoreApptCorCol.h"
#include "mvschedule/model/appointments/CScheduleCol.h"
#include "mvschedule/model/appointments/CScheduleEl.h"
#include "mvschedule/model/common/ModelSupport.h"
#include "mvschedule/model/text/ResStrings.h"
#include "mvschedule/views/dayplanner/PlannerDrag.h"
#include "mvschedule/views/dayplanner/PlannerSurface.h"
#include "platform/ClockTimer.h"
#include "platform/Clock.h"
#include "platform/ErrorBox.h"
#include "platform/MvError.h"
#include "platform/OleDate.h"
#include "platform/PromptService.h"
#include "platform/PropertyBag.h"

namespace {

constexpr double kLatestMaxDate = 182623;  // 1 January 2400

// Says what follows once a value is stored: Store does nothing more, Redraw repaints, DirtyRedraw
// marks the cache dirty before repainting, and Reload rebuilds the rows. Special settings are
// handled by name at the end of applyTableSetting.
enum class Effect { Store, Redraw, DirtyRedraw, Reload, Special };

// The default does two jobs: it is the starting value, and its type decides how applyTableSetting
// converts what a caller passes. Colours are therefore written as quint32(0), because a plain 0
// would make the setting a signed int.
struct Row {
  const char* name;
  QVariant def;
  Effect effect;
};

// Plain settings; the ones marked Special are checked or have effects of their own.
const std::vector<Row>& table() {
  // Built on the first call and constant afterwards, so the index findRow returns stays valid for
  // the life of the program.
  static const std::vector<Row> rows = {
      {"AllowActivities", false, Effect::DirtyRedraw},
      {"AllowAdd", true, Effect::Store},
      {"AllowAddDialog", true, Effect::Store},
      {"AllowContactDrops", false, Effect::Store},
      {"AllowCopy", true, Effect::Store},
      {"AllowDelete", true, Effect::Store},
      {"AllowDragFromFile", false, Effect::Store},
      {"AllowDragToFile", false, Effect::Store},
      {"AllowEdit", true, Effect::Store},
      {"AllowEvents", true, Effect::Reload},
      {"AllowInPlaceEdit", true, Effect::Store},
      {"AllowInterWindowDrop", true, Effect::Store},
      {"AllowMove", true, Effect::Store},
      {"AllowOtherDrops", false, Effect::Store},
      {"AllowScrollBars", true, Effect::Special},
      {"AllowTaskDrops", false, Effect::Store},
      {"AllowWeekMargin", false, Effect::Redraw},
      {"AutoRedraw", true, Effect::Special},
      {"BackColor", quint32(0xFFFFFF), Effect::Redraw},
      {"BlackOutColor", quint32(0), Effect::Store},
      {"ConflictWarn", true, Effect::Store},
      {"DayLength", 24, Effect::Special},
      {"DisplayDayOfYear", true, Effect::Redraw},
      {"DisplayDoublePage", true, Effect::DirtyRedraw},
      {"DisplayDragTip", true, Effect::Store},
      {"DisplayTimeScale", true, Effect::Reload},
      {"Enabled", true, Effect::Special},
      {"EventHeaderColor", quint32(0xC0FFFF), Effect::Redraw},
      {"FirstDayOfWeek", 0, Effect::Special},
      {"ForeColor", quint32(0), Effect::Redraw},
      {"HeaderDateColor", quint32(0x800000), Effect::Redraw},
      {"HeaderDayColor", quint32(0), Effect::Redraw},
      {"HeaderLineColor", quint32(0), Effect::Redraw},
      {"HeaderSubTitleColor", quint32(0xFF), Effect::Redraw},
      {"HeaderSubTitleText", QStringLiteral("Holiday Text"), Effect::DirtyRedraw},
      {"HeaderTitleColor", quint32(0x808080), Effect::Redraw},
      {"HeaderTitleLeftText", QStringLiteral("Appts/Events"), Effect::DirtyRedraw},
      {"HeaderTitleRightText", QStringLiteral("To Do List"), Effect::DirtyRedraw},
      {"HilightBackColor", quint32(0xE0E0E0), Effect::Redraw},
      {"ItemLineColor", quint32(0x808080), Effect::Redraw},
      {"NoVertScroll", false, Effect::Redraw},
      {"RightToLeft", false, Effect::Redraw},
      {"ScheduleIncrement", 30, Effect::Special},
      {"StartTime", 0.0, Effect::Special},
      {"TextDisplay", 0, Effect::Special},
      {"TimeFormat", 1, Effect::DirtyRedraw},
      {"ToolTipTextDisplay", 0, Effect::Store},
      {"UseUnicode", false, Effect::Redraw},
      {"WeekMarginCaption", QStringLiteral("w"), Effect::Redraw},
      {"Zoom", 100, Effect::Special},
  };
  return rows;
}

// Ignores letter case and returns -1 for an unknown name. Callers then use the table's own
// spelling as the key into values_.
int findRow(const char* name) {
  const auto& rows = table();
  for (size_t i = 0; i < rows.size(); ++i)
    if (qstricmp(rows[i].name, name) == 0) return int(i);
  return -1;
}

// Accepts exactly the divisors of 60, so that 60 / increment in ReloadDisplayItems leaves no
// remainder: 15 gives four rows an hour, while 45 is refused and its caller falls back to 30.
bool isIncrement(int minutes) {
  return (minutes >= 1 && minutes <= 6) || minutes == 10 || minutes == 12 || minutes == 15 || minutes == 20 ||
         minutes == 30 || minutes == 60;
}

// Same day within the library's tolerance.
bool sameDay(double a, double b) { return mv::OleDate::equal(std::floor(a + 1e-11), std::floor(b + 1e-11)); }

// Copies the model for its remaining attributes and then fixes family, weight and size. A size of
// zero or less becomes 10, since Qt requires a point size above zero.
QFont cloneFont(const QFont& model, int size, bool bold) {
  QFont font(model);
  font.setFamily(QStringLiteral("Arial"));
  font.setBold(bold);
  font.setPointSize(size > 0 ? size : 10);
  return font;
}

}  // namespace

// The defaults go into values_ first because flag and number read a missing key as false or 0. The
// drag helper and setupScroll come last, when the surface, the scroll bar and the editors exist.
ScheduleList::ScheduleList(QWidget* parent) : QWidget(parent), events_(new DayPlannerEvents(this)) {
  setObjectName(QStringLiteral("ScheduleList1"));
  for (const Row& row : table()) values_.insert(row.name, row.def);
  metrics_ = std::make_unique<Metrics>();
  // The time of day is dropped; the date comparisons in this class work on whole days.
  displayDate_ = std::floor(mv::OleDate::fromDateTime(mv::Clock::current().now()));
  const QFont ambient = QApplication::font(this);
  font_ = cloneFont(ambient, 10, false);
  // These sizes match the base sizes in setZoom, which recomputes all four whenever the zoom is
  // set.
  headerFonts_[0] = cloneFont(ambient, 24, true);
  headerFonts_[1] = cloneFont(ambient, 16, true);
  headerFonts_[2] = cloneFont(ambient, 10, false);
  headerFonts_[3] = cloneFont(ambient, 10, true);

  surface_ = new PlannerSurface(*this, this);
  surface_->setObjectName(QStringLiteral("picScreen"));
  vScroll_ = new QScrollBar(Qt::Vertical, this);
  vScroll_->setObjectName(QStringLiteral("VScroll"));
  // Without this a click on the bar could take the keyboard focus away from the surface or an open
  // editor.
  vScroll_->setFocusPolicy(Qt::NoFocus);
  connect(vScroll_, &QScrollBar::valueChanged, this, [this](int value) { scrollChanged(value); });
  txtBox_ = new QLineEdit(surface_);
  txtBox_->setObjectName(QStringLiteral("txtBox"));
  txtBox_->setFrame(false);
  txtBox_->hide();
  txtBox_->installEventFilter(surface_);
  txtBoxMulti_ = new QPlainTextEdit(surface_);
  txtBoxMulti_->setObjectName(QStringLiteral("txtBoxMulti"));
  txtBoxMulti_->setFrameShape(QFrame::NoFrame);
  txtBoxMulti_->hide();
  txtBoxMulti_->installEventFilter(surface_);
  // Both lambdas read the member at the time of the call, so the editors follow a collection or
  // selection that changes later. Capturing the values here would tie them to the null collection
  // of construction time.
  const auto items = [this] { return items_; };
  const auto selected = [this] { return SelectedItem(); };
  // The host is asked through before and after, each with a cancel flag passed by reference, and
  // after may also alter the text. Both editors commit through SaveDisplayText, the same route
  // used when the date, the selection or the scroll position changes.
  text_ = std::make_unique<ItemTextBox<QLineEdit>>(ItemTextBox<QLineEdit>::View{
      .items = items,
      .selected = selected,
      .before = [this](qint32 index, bool& cancel) { emit events_->BeforeEditText(index, cancel); },
      .after = [this](qint32 index, QString& text, bool& cancel) { emit events_->AfterEditText(index, text, cancel); },
      .closed = {},
      .commit = [this] { SaveDisplayText(); }});
  text_->setBox(txtBox_);
  notes_ = std::make_unique<ItemTextBox<QPlainTextEdit>>(ItemTextBox<QPlainTextEdit>::View{
      .items = items,
      .selected = selected,
      .before = [this](qint32 index, bool& cancel) { emit events_->BeforeEditNotes(index, cancel); },
      .after = [this](qint32 index, QString& notes, bool& cancel) { emit events_->AfterEditNotes(index, notes, cancel); },
      .closed = {},
      .commit = [this] { SaveDisplayText(); }});
  notes_->setBox(txtBoxMulti_);
  pageTimer_ = new mv::ClockTimer(this);
  pageTimer_->setObjectName(QStringLiteral("Timer3"));
  pageTimer_->setInterval(250);
  connect(pageTimer_, &mv::ClockTimer::timeout, this,
          [this] { mv::reportErrors("ScheduleList", "Timer3_Timer", [&] { pageTurnStep(); }); });
  editTimer_ = new mv::ClockTimer(this);
  editTimer_->setObjectName(QStringLiteral("Timer4"));
  editTimer_->setInterval(300);
  connect(editTimer_, &mv::ClockTimer::timeout, this,
          [this] { mv::reportErrors("ScheduleList", "Timer4_Timer", [&] { editTimerFired(); }); });
  drag_ = new PlannerDrag(*this);
  // Focus given to the planner lands on the surface, which is the widget that handles the keys.
  setFocusProxy(surface_);
  setupScroll();
}

// Teardown runs in a fixed order: open edits are stored while the items are still reachable, then
// the drag helper goes, then the connections and rows. The steps that may throw run inside
// ignoreErrors, because an exception leaving a destructor ends the program.
ScheduleList::~ScheduleList() {
  // An open edit reaches its item before the planner goes, as on any other leaving.
  mv::ignoreErrors([&] {
    text_->save();
    notes_->save();
  });
  // The drag helper filters the surface's events: it goes before the planner stops being one.
  delete drag_;
  drag_ = nullptr;
  mv::ignoreErrors([&] {
    // Disconnecting comes before the rows are cleared, so that no signal from the collection can
    // start a reload halfway through.
    for (const auto& c : itemConnections_) disconnect(c);
    itemConnections_.clear();
    // Reset directly and not through selectRow, so the host gets no SelectedItemChange from a
    // planner that is going away.
    selectedRow_.reset();
    rows_.Clear();
  });
}

// ---- Settings ----

bool ScheduleList::flag(const char* name) const { return values_.value(name).toBool(); }
qint32 ScheduleList::number(const char* name) const { return values_.value(name).toInt(); }

// Gives the value as it was set, without the combining and limits that Setting applies. An unknown
// name gives an invalid QVariant.
QVariant ScheduleList::StoredSetting(const char* name) const {
  if (qstricmp(name, "Font") == 0) return font_;
  if (qstricmp(name, "DisplayDate") == 0) return displayDate_;
  if (qstricmp(name, "MinDate") == 0) return minDate_;
  if (qstricmp(name, "MaxDate") == 0) return maxDate_;
  const int row = findRow(name);
  return row < 0 ? QVariant() : values_.value(table()[row].name);
}

// Gives the value in force, which can differ from the stored one. With AllowMove off, AllowCopy
// reads false even when stored as true, and it reads true again once moving is allowed, because
// the stored value was never touched.
QVariant ScheduleList::Setting(const char* name) const {
  if (qstricmp(name, "AllowCopy") == 0) return flag("AllowCopy") && flag("AllowMove");
  if (qstricmp(name, "AllowInterWindowDrop") == 0) return flag("AllowInterWindowDrop") && flag("AllowMove");
  if (qstricmp(name, "DayLength") == 0) return std::max(1, number("DayLength"));
  if (qstricmp(name, "ScheduleIncrement") == 0) return incrementMinutes();
  if (qstricmp(name, "StartTime") == 0) return startMinutes() / 1440.0;
  if (qstricmp(name, "DisplayDate") == 0) return DisplayDate();
  return StoredSetting(name);
}

int ScheduleList::startMinutes() const {
  // Rounding to the minute can reach a full day, and the remainder wraps that to midnight: 0.9999
  // is 1439.856 minutes, rounds to 1440 and becomes 0.
  return int(std::lround(mv::model::timePart(values_.value("StartTime").toDouble()) * 1440.0)) % 1440;
}

// The result is at least 1, which matters because ReloadDisplayItems and setTopTime divide by it.
int ScheduleList::incrementMinutes() const {
  const int increment = number("ScheduleIncrement");
  return increment < 1 ? 30 : increment;
}

// Names outside the table go to their own setters, some of which throw on a bad value. A name
// known to neither is ignored without an error.
void ScheduleList::setSetting(const char* name, const QVariant& value) {
  if (qstricmp(name, "Font") == 0) return setFontSetting(value.value<QFont>());
  if (qstricmp(name, "DisplayDate") == 0) return setDisplayDate(value.toDouble());
  if (qstricmp(name, "MinDate") == 0) return setMinDate(value.toDouble());
  if (qstricmp(name, "MaxDate") == 0) return setMaxDate(value.toDouble());
  if (qstricmp(name, "TopTime") == 0) return setTopTime(value.toDouble());
  const int row = findRow(name);
  if (row >= 0) applyTableSetting(row, value);
}

// Stores one table setting and carries out its effect. The switch returns for the plain effects;
// only Special falls out of it to the checks by name below.
void ScheduleList::applyTableSetting(int index, const QVariant& value) {
  const Row& row = table()[index];
  const QByteArray key(row.name);
  auto reload = [&] {
    dirtyCache_.SetDirty();
    ReloadDisplayItems();
  };
  switch (row.effect) {
    case Effect::Store:
      // Only booleans are converted here. Other types are kept as the caller passed them and are
      // converted when they are read.
      values_[key] = row.def.typeId() == QMetaType::Bool ? QVariant(value.toBool()) : value;
      return;
    case Effect::Redraw:
    case Effect::DirtyRedraw:
      // The default's type picks the conversion, so a TimeFormat passed as the string "2" is
      // stored as the number 2 and a colour stays unsigned.
      values_[key] = row.def.typeId() == QMetaType::Bool                     ? QVariant(value.toBool())
                     : row.def.typeId() == QMetaType::QString               ? QVariant(value.toString())
                     : row.def.typeId() == QMetaType::UInt                  ? QVariant(value.toUInt())
                                                                             : QVariant(value.toInt());
      if (row.effect == Effect::DirtyRedraw) dirtyCache_.SetDirty();
      Refresh();
      return;
    case Effect::Reload:
      // Both settings with this effect, AllowEvents and DisplayTimeScale, are switches. A numeric
      // setting marked Reload would be reduced to true or false here.
      values_[key] = value.toBool();
      reload();
      return;
    case Effect::Special:
      break;
  }
  if (key == "DayLength") return setDayLength(value.toInt());
  if (key == "StartTime") return setStartTime(value.toDouble());
  if (key == "Zoom") return setZoom(value.toInt());
  if (key == "ScheduleIncrement") {
    const int minutes = value.toInt();
    dirtyCache_.SetDirty();
    values_[key] = isIncrement(minutes) ? minutes : 30;
    reload();
    return;
  }
  if (key == "FirstDayOfWeek") {
    const int day = value.toInt();
    // Values 0 to 7 are kept, including the default 0; anything outside becomes 1 and not the
    // default, so 8 is stored as 1.
    values_[key] = day < 0 || day > 7 ? 1 : day;
    Refresh();
    return;
  }
  if (key == "TextDisplay") {
    const int display = value.toInt();
    // Only 1 selects the other display; 2 or -1 is stored as 0.
    values_[key] = display == 1 ? 1 : 0;
    Refresh();
    return;
  }
  if (key == "AutoRedraw") {
    const bool was = flag("AutoRedraw");
    values_[key] = value.toBool();
    // Only the change from off to on repaints. Switching it on again while it is already on does
    // nothing further.
    if (!was && value.toBool()) Refresh();
    return;
  }
  if (key == "AllowScrollBars") {
    values_[key] = value.toBool();
    Refresh();
    dirtyCache_.SetDirty();
    vScroll_->setVisible(value.toBool());
    setupScroll();
    return;
  }
  if (key == "Enabled") {
    // setEnabled makes Qt send a change event to the widget, and a handler may come back to this
    // setter. The flag drops such a nested call, and the outer one finishes the work.
    if (inEnabledSetter_) return;
    inEnabledSetter_ = true;
    const bool on = value.toBool();
    if (isEnabled() != on) setEnabled(on);
    values_[key] = on;
    inEnabledSetter_ = false;
    Refresh();
  }
}

void ScheduleList::setZoom(qint32 zoom) {
  // Inside 25 to 200 the value goes down to a multiple of 25, so 90 becomes 75. Outside that range
  // it becomes 100, so both 10 and 250 end up there.
  zoom = zoom >= 25 && zoom <= 200 ? zoom - zoom % 25 : 100;
  values_["Zoom"] = zoom;
  // Sizes at 100 percent. At 75 they come out as 18, 12, 7.5 and 7.5, with the halves going to 8;
  // at 25 the tens give 2.5 and go to 2.
  static const int base[4] = {24, 16, 10, 10};
  for (int i = 0; i < 4; ++i) {
    // Halves go to the even point, as the platform's rounding does.
    const double size = base[i] * zoom / 100.0;
    headerFonts_[i].setPointSize(std::max(1, int(std::nearbyint(size))));
  }
  dirtyCache_.SetDirty();
}

void ScheduleList::setFontSetting(const QFont& font) {
  font_ = font;
  // The headers take over only the family and keep their own size and weight.
  for (QFont& header : headerFonts_) header.setFamily(font.family());
  dirtyCache_.SetDirty();
  Refresh();
}

// An index outside 0 to 3 is ignored. The size set here holds until the next setZoom, and the
// family until the next setFontSetting, as both write to all four fonts.
void ScheduleList::setHeaderFont(int which, const QFont& font) {
  if (which < 0 || which > 3) return;
  headerFonts_[which] = font;
  dirtyCache_.SetDirty();
  Refresh();
}

// The check comes before any assignment, so a refused date changes nothing. A displayed day before
// the new minimum is moved up to it, without the DateChanged signal that setDisplayDate sends.
void ScheduleList::setMinDate(double date) {
  if (std::floor(maxDate_) < std::floor(date)) throw ResError(401);
  minDate_ = std::floor(date);
  if (displayDate_ < minDate_) displayDate_ = minDate_;
  dirtyCache_.SetDirty();
  ReloadDisplayItems();
}

void ScheduleList::setMaxDate(double date) {
  if (std::floor(date) < std::floor(minDate_)) throw ResError(403);
  if (date > kLatestMaxDate) throw ResErrorMaxDate(mv::model::formatShortDate(kLatestMaxDate));
  maxDate_ = std::floor(date);
  if (displayDate_ > maxDate_) displayDate_ = maxDate_;
  dirtyCache_.SetDirty();
  ReloadDisplayItems();
}

// Moves both ends at once, which the single setters cannot always do. Going from 100-200 to
// 300-400, setMinDate(300) would be refused because 300 lies beyond the old maximum.
void ScheduleList::SetMinMaxDate(double minDate, double maxDate) {
  if (std::floor(minDate) > std::floor(maxDate)) throw ResError(400);
  if (maxDate > kLatestMaxDate) throw ResErrorMaxDate(mv::model::formatShortDate(kLatestMaxDate));
  minDate_ = std::floor(minDate);
  maxDate_ = std::floor(maxDate);
  // std::clamp needs its bounds in order; the first check above guarantees that.
  displayDate_ = std::clamp(displayDate_, minDate_, maxDate_);
  dirtyCache_.SetDirty();
  ReloadDisplayItems();
}

// Accepts whole hours only. Counting in rounded seconds absorbs the inexact fraction: 8/24 gives
// 28800 and passes, while 8:30 gives 30600, leaves 1800 and is refused.
void ScheduleList::setStartTime(double time) {
  const qint64 seconds = std::llround(mv::model::timePart(time) * 86400.0);
  if (seconds % 3600 != 0) throw ResError(402);
  const int minutes = int(seconds / 60) % 1440;
  dirtyCache_.SetDirty();
  values_["StartTime"] = minutes / 1440.0;
  const int hoursLeft = (1440 - minutes) / 60;
  // The page may not run past midnight, so a later start can shorten the day: starting at 18:00
  // leaves 6 hours, and a length of 24 becomes 6. An earlier start does not lengthen it again.
  if (hoursLeft < number("DayLength")) values_["DayLength"] = hoursLeft;
  dirtyCache_.SetDirty();
  ReloadDisplayItems();
  vScroll_->setValue(vScroll_->minimum());
  Refresh();
}

// Throws unless the length is 1 to 24 hours and ends by midnight. To go from 18:00 with 6 hours to
// 8:00 with 10, set the start first: 600 minutes do not fit into the 360 left after 18:00.
void ScheduleList::setDayLength(qint32 hours) {
  if (hours < 1 || hours > 24) throw mv::MvError(mv::MvError::kSubscriptOutOfRange, ResText(404));
  if (hours * 60 > 1440 - startMinutes()) throw ResError(405);
  if (hours == number("DayLength")) return;
  values_["DayLength"] = hours;
  dirtyCache_.SetDirty();
  ReloadDisplayItems();
}

bool ScheduleList::GoPrint(double, double, double, double, CPrinterParameter&, CPrint*, CPrinterCol&) {
  mv::MsgBox(QStringLiteral("Printing for his viewmode has not been implemented!"), mv::pbOKOnly | mv::piInformation);
  return false;
}

double ScheduleList::DisplayDate() const { return std::floor(displayDate_); }

void ScheduleList::setDisplayDate(double date) {
  // Comes before the date changes, while the edited appointment still has its row.
  SaveDisplayText();
  // The small addition lifts a day that arithmetic left a hair too low: 37299.99999999999 counts
  // as 37300 and not as the day before.
  double day = std::floor(date + 1e-11);
  // A day outside the range is moved to the nearest end without an error.
  if (day < minDate_ || sameDay(day, minDate_)) day = minDate_;
  if (day > maxDate_ || sameDay(day, maxDate_)) day = maxDate_;
  // Only a real change reloads, returns to the top and tells the host. The signal comes last, so
  // its handler sees the new rows.
  if (!mv::OleDate::equal(day, displayDate_)) {
    displayDate_ = day;
    dirtyCache_.SetDirty();
    ReloadDisplayItems();
    vScroll_->setValue(vScroll_->minimum());
    Refresh();
    emit events_->DateChanged(day);
  }
  // Runs even when the date stayed the same, so a page with rows does not remain without a
  // selection.
  if (rows_.Count() > 0 && !selectedRow_) setSelectedDisplayItem(rows_.Item(1));
}

// ---- Collections ----

void ScheduleList::setCollections(CScheduleCol* items, CRoomCol* rooms, CScheduleAreaCol*) {
  rooms_ = rooms;
  // For the collection already shown only rooms_ is taken over; connections and rectangles stay as
  // they are.
  if (items == items_) return;
  // An open edit reaches its item before the planner lets go of the collection.
  if (IsEditing()) SaveDisplayText();
  // The former collection must fall silent, or its changes would go on reloading this planner.
  for (const auto& c : itemConnections_) disconnect(c);
  itemConnections_.clear();
  items_ = items;
  if (!items_) return;
  // Rectangles another view drew mean nothing here; the page's rows get theirs as they are drawn.
  for (qint32 i = 1; i <= items_->Count(); ++i)
    if (const auto item = items_->Item(ItemKey(i))) placeOffPage(*item);
  auto changed = [this] { mv::reportErrors("ScheduleList", "ScheduleItems_Changed", [&] { itemsChanged(); }); };
  itemConnections_.push_back(connect(items_, &CScheduleCol::AfterAdd, this, [this, changed](qint32 index) {
    // A new appointment is off the page until a redraw puts it on a row. The host heard of the add
    // first and may have taken the item out again: its position may be past the end now.
    const auto item = index >= 1 && index <= items_->Count() ? items_->Item(ItemKey(index)) : nullptr;
    if (item && item->Coordinates().Count() == 0) placeOffPage(*item);
    changed();
  }));
  itemConnections_.push_back(connect(items_, &CScheduleCol::AfterDelete, this, changed));
  itemConnections_.push_back(connect(items_, &CScheduleCol::GoRefresh, this, changed));
  connect(items_, &QObject::destroyed, this, [this] {
    items_ = nullptr;
    itemConnections_.clear();
  });
}

void ScheduleList::itemsChanged() {
  dirtyCache_.SetDirty();
  ReloadDisplayItems();
}

// ---- Rows ----

void ScheduleList::ReloadDisplayItems() {
  // The appointment is remembered and not the row, because the row objects are about to be
  // replaced. A selection that survives reaches the host as two changes, first to nothing and then
  // back to the item.
  const std::shared_ptr<CScheduleEl> remembered = selectedRow_ ? selectedRow_->ScheduleItem() : nullptr;
  if (selectedRow_) selectRow(nullptr);
  // Appointments that leave the page keep no rectangle on it.
  for (const auto& row : rows_)
    if (const auto& item = row->ScheduleItem()) placeOffPage(*item);
  rows_.Clear();
  dirtyCache_.SetDirty();
  const int start = startMinutes();
  const int increment = incrementMinutes();
  if (flag("DisplayTimeScale")) {
    // The loop runs one past the count to add a closing row. A start at 8:00 with 10 hours and 30
    // minutes gives 20 steps and 21 rows, from 8:00 to 18:00.
    const int count = std::max(1, number("DayLength")) * (60 / increment);
    for (int i = 0; i <= count; ++i) rows_.Add((start + i * increment) / 1440.0, rows_.Count() + 1);
  }
  if (items_) {
    const double day = DisplayDate();
    std::vector<std::shared_ptr<CScheduleEl>> shown = items_->ItemsOverDays(day, day);
    // Collection order decides which of several appointments at the same time is placed first,
    // whatever order the query returned.
    std::sort(shown.begin(), shown.end(), [](const auto& a, const auto& b) { return a->Index() < b->Index(); });
    const bool activities = flag("AllowActivities");
    const bool eventsShown = flag("AllowEvents");
    for (const auto& item : shown) {
      // Activities depend on AllowActivities alone, even with AllowEvents off. Other items are
      // hidden only when they are events and events are off.
      const bool show = item->IsActivity() ? activities : (eventsShown || !item->IsEvent());
      if (!show) continue;
      // Only an activity can last beyond its first day, with the end taken from its own record if
      // there is one. An activity from day 100 to 102 shows on 101, whereas an ordinary
      // appointment shows only on the day it starts.
      double last = std::floor(item->StartDate());
      if (item->IsActivity() && items_->Activities().Exists(item->UKey()))
        last = std::floor(items_->Activities().Item(item->UKey())->EndCol().value);
      const bool covers = (day > std::floor(item->StartDate()) || sameDay(day, item->StartDate())) &&
                          (day < last || sameDay(day, last));
      if (!covers) continue;
      // Activities get -1, which sorts them ahead of midnight. Other times are rounded to the
      // minute and divided by 1440 just like the scale rows, so 9:00 is 540 / 1440 in both and the
      // two match.
      const double time = item->IsActivity() ? -1.0 : std::round(item->StartTimeValue() * 1440.0) / 1440.0;
      std::shared_ptr<CListBoxEl> row = rows_.GetObject(time, true);
      if (!row) {
        // Reached when rows_ offers no row for this time, for instance with the time scale off. A
        // position of 0 or less means adding at the end.
        const int before = rows_.GetInsertIndex(time);
        row = rows_.Add(time, before > 0 ? before : rows_.Count() + 1);
      }
      row->setScheduleItem(item);
    }
  }
  if (remembered) {
    // An appointment that was deleted, hidden or moved to another day is not found, and the
    // selection then stays empty.
    if (auto row = rows_.GetObjectByScheduleItem(remembered.get())) selectRow(row);
  }
  Refresh();
}

std::shared_ptr<CScheduleEl> ScheduleList::SelectedItem() const {
  return selectedRow_ ? selectedRow_->ScheduleItem() : nullptr;
}

void ScheduleList::setSelectedDisplayItem(const std::shared_ptr<CListBoxEl>& row) {
  if (row == selectedRow_) return;
  if (!IsEditing()) return selectRow(row);
  // Storing the open edit may have the rows rebuilt: what the row shows is kept to find it again.
  const std::shared_ptr<CScheduleEl> item = row ? row->ScheduleItem() : nullptr;
  const double time = row ? row->StartTime() : 0;
  // A selection moved on ends the open edit first; its text goes to its own item.
  SaveDisplayText();
  if (!row || std::find(rows_.begin(), rows_.end(), row) != rows_.end()) return selectRow(row);
  // A row with an appointment is found again by that appointment, an empty one by its time. If
  // neither is there any more, the selection is left as it stands.
  if (const auto now = item ? rows_.GetObjectByScheduleItem(item.get()) : rows_.GetObject(time, true)) selectRow(now);
}

// The bare selection step, which does not store an open edit; setSelectedDisplayItem does that
// before calling it. A null row clears the selection.
void ScheduleList::selectRow(const std::shared_ptr<CListBoxEl>& row) {
  if (row == selectedRow_) return;
  const std::shared_ptr<CListBoxEl> previous = selectedRow_;
  selectedRow_ = row;
  // A row drawn whole on the page, the last one too, is selected where it is. Only one off the page
  // moves it: into view, then its time to the top (SelectorStartTime), as an arrow key pages past
  // the edge. That time's window is the scroll bar's page, a row short of the page, so asked about
  // the last whole row it would page as well.
  bool offPage = false;
  if (row) {
    const int index = row->Index();
    const int visible = std::max(1, VisibleRows());
    offPage = index < TopRow() || index >= TopRow() + visible;
    // Brings the row in as the last visible one: with 10 visible rows and row 15 wanted, the top
    // row becomes 6.
    if (index >= TopRow() + visible) setTopRow(index - visible + 1);
    else if (index < TopRow()) setTopRow(index);
  }
  emit events_->SelectedItemChange(row ? row->ScheduleItem() : nullptr);
  // The host's handler may have selected something else during the signal; in that case the page
  // is left where it is.
  if (selectedRow_ && selectedRow_ == row && offPage) {
    // Without the guard setSelectorStartTime would select the row it finds by time, which can be a
    // different one when several rows share a time.
    reselectGuard_ = true;
    setSelectorStartTime(row->StartTime());
    reselectGuard_ = false;
  }
  repaintSelection(previous);
}

void ScheduleList::setSelectedItem(const std::shared_ptr<CScheduleEl>& item) {
  // Ignores an item that does not belong to the collection shown; an index of 0 means not found,
  // as positions count from 1.
  if (!item || !items_ || items_->Index(ItemKey(item)) == 0 || item->Parent() != items_) return;
  // The open edit ends before the rows are looked at: its host handler may change them.
  if (IsEditing() && item != SelectedItem()) SaveDisplayText();
  const bool redraw = flag("AutoRedraw");
  // Written straight into values_, since going through setSetting could repaint. The steps below
  // each ask for a redraw, and the old value is put back before one final Refresh.
  values_["AutoRedraw"] = false;
  if (!sameDay(item->StartDate(), DisplayDate())) setDisplayDate(item->StartDate());
  std::shared_ptr<CListBoxEl> row = rows_.GetObjectByScheduleItem(item.get());
  if (row) {
    const int index = row->Index();
    if (index < TopRow() || index >= TopRow() + VisibleRows()) {
      // Activities and events are reached by going to the very top, other appointments by their
      // start time.
      if (item->IsActivity() || item->IsEvent()) vScroll_->setValue(vScroll_->minimum());
      else setTopTime(item->StartTimeValue());
    }
    setSelectedDisplayItem(row);
  }
  values_["AutoRedraw"] = redraw;
  if (redraw) Refresh();
}

double ScheduleList::SelectorStartTime() const { return selectedRow_ ? selectedRow_->StartTime() : 0; }

// Scrolls the time into view and selects its row. With nothing selected the first row is taken
// first, so on an empty page nothing happens.
void ScheduleList::setSelectorStartTime(double time) {
  if (rows_.Count() > 0 && !selectedRow_) setSelectedDisplayItem(rows_.Item(1));
  if (!selectedRow_) return;
  std::shared_ptr<CListBoxEl> row = rows_.GetObject(time, false);
  if (!row) return;
  const double top = TopTime();
  const double large = incrementMinutes() * vScroll_->pageStep() / 1440.0;
  // The window includes its first moment but not its end. With a top of 8:00, 30 minutes and a
  // page step of 16, it covers 480 minutes: 15:30 stays put, and 16:00 moves the page.
  if (!(time >= top - 1e-11 && time < top + large - 1e-11)) setTopTime(time);
  if (!reselectGuard_) setSelectedDisplayItem(row);
}

// ---- Scrolling ----

qint32 ScheduleList::TopRow() const { return vScroll_->value() + 1; }

// Rows count from 1 and the bar from 0. A row out of range goes to the nearest end, and the
// repaint happens even when the bar does not move.
void ScheduleList::setTopRow(qint32 row) {
  vScroll_->setValue(std::clamp(row - 1, vScroll_->minimum(), vScroll_->maximum()));
  Refresh();
}

// Without a row at the top the start of the day is returned, so callers get a usable time on an
// empty page.
double ScheduleList::TopTime() const {
  const int top = TopRow();
  if (top >= 1 && top <= rows_.Count()) return rows_.Item(top)->StartTime();
  return startMinutes() / 1440.0;
}

void ScheduleList::setTopTime(double time) {
  if (time < -1.5) return;
  // The row is worked out from the scale: with a start of 8:00 and 30 minutes, 9:10 is 70 minutes
  // in, 70 / 30 gives 2, and row 3 at 9:00 goes to the top. The activities' time of -1 comes out
  // negative and is held at the first row by setTopRow.
  const int minutes = int(std::lround(time * 1440.0)) - startMinutes();
  setTopRow(minutes / incrementMinutes() + 1);
}

// Moves no further than needed: a row above the page becomes its first, a row below becomes its
// last.
void ScheduleList::showItem(const std::shared_ptr<CListBoxEl>& row) {
  if (!row) return;
  const int index = row->Index();
  if (index < TopRow()) setTopRow(index);
  else if (index >= TopRow() + VisibleRows()) setTopRow(std::max(1, index - VisibleRows() + 1));
}

void ScheduleList::ScrollUpBy(bool allTheWay) {
  // Going all the way works with the bar hidden too, whereas the single step needs a visible bar.
  if (allTheWay) vScroll_->setValue(vScroll_->minimum());
  else if (vScroll_->isVisible() && vScroll_->value() > vScroll_->minimum()) vScroll_->setValue(vScroll_->value() - 1);
}

void ScheduleList::ScrollDownBy(bool allTheWay) {
  if (allTheWay) vScroll_->setValue(vScroll_->maximum());
  else if (vScroll_->isVisible() && vScroll_->value() < vScroll_->maximum()) vScroll_->setValue(vScroll_->value() + 1);
}

void ScheduleList::scrollChanged(int value) {
  mv::reportErrors("ScheduleList", "VScroll_Change", [&] {
    // Swallows the one signal caused by putting the bar back below, so the host is not asked again
    // about its own refusal.
    if (restoreGuard_) {
      restoreGuard_ = false;
      return;
    }
    bool cancel = false;
    emit events_->BeforeVerticalScroll(cancel);
    if (cancel) {
      // The bar has already moved when the host is asked, so a refusal has to set it back. The
      // comparison matters: setting an unchanged value sends no signal, and the guard would stay
      // set and swallow the next real scroll.
      if (value != lastScroll_) {
        restoreGuard_ = true;
        vScroll_->setValue(lastScroll_);
      }
      return;
    }
    lastScroll_ = value;
    // The edit is stored before the repaint, because the rows are about to move under the editor.
    SaveDisplayText();
    Refresh();
    emit events_->AfterVerticalScroll();
  });
}

// ---- Stored properties ----

void ScheduleList::WriteProperties(mv::PropertyBag& bag) const {
  auto put = [&](const char* name, const QVariant& def) {
    bag.WriteProperty(QString::fromLatin1(name), StoredSetting(name), def);
  };
  put("Zoom", 100);
  // These three are written as Setting reports them, within their limits, and not as stored.
  bag.WriteProperty(QStringLiteral("DayLength"), Setting("DayLength"), 24);
  bag.WriteProperty(QStringLiteral("StartTime"), Setting("StartTime"), 0.0);
  bag.WriteProperty(QStringLiteral("ScheduleIncrement"), Setting("ScheduleIncrement"), 30);
  for (const char* name : {"Enabled"}) put(name, true);
  put("BackColor", quint32(0xFFFFFF));
  put("ForeColor", quint32(0));
  put("TimeFormat", 1);
  put("AutoRedraw", true);
  put("DisplayDragTip", true);
  put("NoVertScroll", false);
  put("HeaderDateColor", quint32(0x800000));
  put("HeaderDayColor", quint32(0));
  put("HeaderTitleColor", quint32(0x808080));
  put("HeaderSubTitleColor", quint32(0xFF));
  put("HeaderTitleLeftText", QString());
  put("HeaderSubTitleText", QString());
  // There is no fixed default to compare with: ReadProperties falls back to the current day.
  bag.WriteProperty(QStringLiteral("DisplayDate"), DisplayDate(), QVariant());
  put("HeaderLineColor", quint32(0));
  put("HeaderTitleLeftText", QStringLiteral("Appts/Events"));
  put("HeaderTitleRightText", QStringLiteral("To Do List"));
  put("HeaderSubTitleText", QStringLiteral("Holiday Text"));
  put("AllowEvents", true);
  put("EventHeaderColor", quint32(0xC0FFFF));
  put("ItemLineColor", quint32(0x808080));
  put("TextDisplay", 0);
  put("HilightBackColor", quint32(0xE0E0E0));
  // The switches are stored as set, not as combined by their getters, so a copy or drop allowed
  // while moving was off is still allowed after loading once moving is on again.
  for (const char* name : {"AllowAdd", "AllowEdit", "AllowDelete", "AllowCopy", "AllowMove", "AllowAddDialog"})
    put(name, true);
  // The defaults here must stay equal to those in ReadProperties.
  bag.WriteProperty(QStringLiteral("MinDate"), minDate_, 37257.0);
  bag.WriteProperty(QStringLiteral("MaxDate"), maxDate_, 37621.0);
  put("AllowInPlaceEdit", true);
  put("AllowInterWindowDrop", true);
  put("AllowOtherDrops", false);
  put("ConflictWarn", true);
  put("BlackOutColor", quint32(0));
  put("DisplayTimeScale", true);
  put("DisplayDoublePage", true);
  put("UseUnicode", false);
  put("DisplayDayOfYear", true);
  put("RightToLeft", false);
  put("AllowActivities", false);
  put("AllowScrollBars", true);
  put("AllowWeekMargin", false);
  put("WeekMarginCaption", QStringLiteral("w"));
  put("FirstDayOfWeek", 0);
}

// Loads straight into values_ and not through the setters, whose checks depend on the order of the
// calls and would reload the rows each time. One reload at the end covers everything.
void ScheduleList::ReadProperties(const mv::PropertyBag& bag) {
  const bool redraw = bag.ReadProperty(QStringLiteral("AutoRedraw"), true).toBool();
  values_["AutoRedraw"] = false;
  auto get = [&](const char* name, const QVariant& def) { return bag.ReadProperty(QString::fromLatin1(name), def); };
  auto store = [&](const char* name, const QVariant& def) {
    // As in applyTableSetting, the default's type decides the conversion, here with doubles added
    // for StartTime.
    const QVariant value = get(name, def);
    values_[name] = def.typeId() == QMetaType::Bool     ? QVariant(value.toBool())
                    : def.typeId() == QMetaType::UInt   ? QVariant(value.toUInt())
                    : def.typeId() == QMetaType::QString ? QVariant(value.toString())
                    : def.typeId() == QMetaType::Double ? QVariant(value.toDouble())
                                                        : QVariant(value.toInt());
  };
  const int zoom = get("Zoom", 100).toInt();
  store("DayLength", 24);
  store("StartTime", 0.0);
  store("ScheduleIncrement", 30);
  store("Enabled", true);
  for (const auto& [name, def] : std::initializer_list<std::pair<const char*, QVariant>>{
           {"BackColor", quint32(0xFFFFFF)}, {"ForeColor", quint32(0)}, {"TimeFormat", 1},
           {"DisplayDragTip", true}, {"NoVertScroll", false}, {"HeaderDateColor", quint32(0x800000)},
           {"HeaderDayColor", quint32(0)}, {"HeaderTitleColor", quint32(0x808080)},
           {"HeaderSubTitleColor", quint32(0xFF)}, {"HeaderLineColor", quint32(0)},
           {"HeaderTitleLeftText", QStringLiteral("Appts/Events")},
           {"HeaderTitleRightText", QStringLiteral("To Do List")},
           {"HeaderSubTitleText", QStringLiteral("Holiday Text")}, {"AllowEvents", true},
           {"EventHeaderColor", quint32(0xC0FFFF)}, {"ItemLineColor", quint32(0x808080)}, {"TextDisplay", 0},
           {"HilightBackColor", quint32(0xE0E0E0)}, {"AllowAdd", true}, {"AllowEdit", true}, {"AllowDelete", true},
           {"AllowCopy", true}, {"AllowMove", true}, {"AllowAddDialog", true}, {"AllowInPlaceEdit", true},
           {"AllowInterWindowDrop", true}, {"AllowOtherDrops", false}, {"ConflictWarn", true},
           {"BlackOutColor", quint32(0)}, {"DisplayTimeScale", true}, {"DisplayDoublePage", true},
           {"UseUnicode", false}, {"AllowWeekMargin", false}, {"WeekMarginCaption", QStringLiteral("w")},
           {"DisplayDayOfYear", true}, {"RightToLeft", false}, {"AllowActivities", false}, {"AllowScrollBars", true},
           {"FirstDayOfWeek", 0}})
    store(name, def);
  minDate_ = std::floor(get("MinDate", 37257.0).toDouble());
  maxDate_ = std::floor(get("MaxDate", 37621.0).toDouble());
  displayDate_ = std::floor(get("DisplayDate", mv::OleDate::fromDateTime(mv::Clock::current().now())).toDouble());
  // A stored maximum before the minimum would give std::clamp reversed bounds; the larger of the
  // two is used, so the day then becomes the minimum.
  displayDate_ = std::clamp(displayDate_, minDate_, std::max(minDate_, maxDate_));
  dirtyCache_.SetDirty();
  // Zoom alone goes through its setter, which corrects the value and resizes the header fonts.
  setZoom(zoom);
  vScroll_->setVisible(flag("AllowScrollBars"));
  // Restored before the reload, so that its Refresh runs under the loaded setting.
  values_["AutoRedraw"] = redraw;
  ReloadDisplayItems();
}

// ---- Installation ----

void installDayPlanner() {
  // Static because install receives its address, which has to stay valid after this function
  // returns.
  static HostedViewFactory factory;
  const HostedViewFactory* previous = HostedViewFactory::install(nullptr);
  // Keeps a month view that was registered earlier; otherwise installing this factory would drop
  // it.
  if (previous) factory.month = previous->month;
  factory.dayPlanner = [](QWidget* parent) { return std::unique_ptr<HostedDayPlanner>(new ScheduleList(parent)); };
  HostedViewFactory::install(&factory);
}

namespace {
// Its initializer registers the planner during static initialization, and the value itself is not
// read. The order across source files is not fixed, which is why installDayPlanner takes over what
// is already registered.
[[maybe_unused]] const bool kInstalled = [] {
  mv::ignoreErrors([] { installDayPlanner(); });
  return true;
}();
}  // namespace
