/*
 * Builds the month calendar widget and keeps its state: settings, date range, shown month,
 * selected day and the host's collections. The shown month is not stored as a date but as
 * position_, a count of months from the month of minDate_, so Year, Month and the navigation are
 * worked out from those two. Changes to settings, range, month or collections update this state
 * first and then end in Refresh, or in relayout when the geometry depends on them; relayout itself
 * ends in Refresh. Signals of the appointment collection go through queueRefresh instead, which
 * gathers them into one later redraw. The constructor fills the settings and creates the child
 * widgets before the first layout, since relayout uses them all.
 */
#include "mvschedule/views/month/ScheduleMonth.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QTimer>
#include <cmath>

#include "mvschedule/editors/controls/RepeatButton.h"
#include "mvschedule/grid/interaction/ItemTextBox.h"
#include "mvschedule/model/appointments/CScheduleCol.h"
#include "mvschedule/model/appointments/CScheduleEl.h"
#include "mvschedule/model/common/Globals.h"
#include "mvschedule/model/common/ModelErrors.h"
#include "mvschedule/model/text/ResStrings.h"
#include "mvschedule/model/transfer/CTempFile.h"
#include "mvschedule/views/month/MonthDrag.h"
#include "mvschedule/views/month/MonthSettings.h"
#include "mvschedule/views/month/MonthSurface.h"
#include "platform/ClockTimer.h"
#include "platform/ErrorBox.h"
#include "platform/OleDate.h"
#include "platform/PropertyBag.h"

namespace ms = monthsettings;


namespace {

double wholeDay(double date) { return std::floor(date); }

}  // namespace

QPixmap ScheduleMonth::moreMarker(const QColor& color) {
  // A small downward triangle, drawn at 2x so it stays sharp on high-density screens.
  QPixmap pixmap(26, 14);
  // The ratio is set before the painter opens, so the points below are in logical units: 26 x 14
  // pixels at ratio 2 give an area of 13 x 7.
  pixmap.setDevicePixelRatio(2);
  // A new QPixmap has undefined contents, so it is cleared before the triangle is drawn.
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(color);
  p.drawPolygon(QPolygonF({QPointF(1, 1), QPointF(12, 1), QPointF(6.5, 6.5)}));
  return pixmap;
}

ScheduleMonth::ScheduleMonth(QWidget* parent)
    : QWidget(parent), events_(new MonthViewEvents(this)), s_(std::make_unique<Settings>()) {
  setObjectName(QStringLiteral("ScheduleMonth1"));
  const auto& rows = ms::table();
  // Defaults are copied in directly rather than through applySetting, which would reach for child
  // widgets that do not exist yet.
  for (int i = 0; i < ms::Count; ++i) s_->values[i] = rows[i].def;
  font_ = QApplication::font(this);

  header_ = new QWidget(this);
  header_->setObjectName(QStringLiteral("fraHeader"));
  picHeader_ = new MonthTitle(*this, header_);
  picHeader_->setObjectName(QStringLiteral("picHeader"));
  prev_ = new RepeatButton(header_);
  prev_->setObjectName(QStringLiteral("repButton0"));
  prev_->setClickRate(250);
  prev_->setToolTip(tr("Previous month"));
  next_ = new RepeatButton(header_);
  next_->setObjectName(QStringLiteral("repButton1"));
  next_->setClickRate(250);
  next_->setToolTip(tr("Next month"));
  prev_->setIcon(MonthTitle::arrow(false, palette().color(QPalette::ButtonText)));
  next_->setIcon(MonthTitle::arrow(true, palette().color(QPalette::ButtonText)));
  // The ends of the range are tested at the click itself; updateButtons also hides a button that
  // has nowhere to go.
  connect(prev_, &RepeatButton::Click, this, [this] {
    if (position_ > 0) setMonthPosition(position_ - 1);
  });
  connect(next_, &RepeatButton::Click, this, [this] {
    if (position_ < monthsInRange()) setMonthPosition(position_ + 1);
  });

  surface_ = new MonthSurface(*this, this);
  surface_->setObjectName(QStringLiteral("picScreen"));
  txtBox_ = new QLineEdit(surface_);
  txtBox_->setObjectName(QStringLiteral("txtBox"));
  txtBox_->setFrame(false);
  txtBox_->hide();
  // The surface filters the box's events, so it sees keys typed into the box before the box
  // handles them.
  txtBox_->installEventFilter(static_cast<MonthSurface*>(surface_));
  // The callbacks read items_ and selected_ when they are called, so the text box follows a later
  // change of collection or selection without being told.
  text_ = std::make_unique<ItemTextBox<QLineEdit>>(ItemTextBox<QLineEdit>::View{
      .items = [this] { return items_; },
      .selected = [this] { return selected_; },
      .before = [this](qint32 index, bool& cancel) { emit events_->BeforeEditText(index, cancel); },
      .after = [this](qint32 index, QString& text, bool& cancel) { emit events_->AfterEditText(index, text, cancel); },
      .closed = [this] { surface_->setFocus(); },
      .commit = [this] { storeOpenBox(); }});
  text_->setBox(txtBox_);
  editTimer_ = new QTimer(this);
  editTimer_->setObjectName(QStringLiteral("Timer4"));
  // One shot after 300 ms: the box opens with a delay, and stopping the timer within that time
  // keeps it closed.
  editTimer_->setSingleShot(true);
  editTimer_->setInterval(300);
  connect(editTimer_, &QTimer::timeout, this, [this] { showEditBox(); });
  more_ = moreMarker(Qt::black);
  setupDrag();
  setFocusProxy(surface_);
  // A layout must exist before the first hit test, because layout() and the coordinate lookups
  // dereference the pointer unchecked. The empty size is only a start.
  layout_ = std::make_unique<MonthLayout>(layoutInput(QSize()));
  relayout();
}

// Letting go through setCollections saves an open edit and cuts the collection's signals while the
// members they use still exist.
ScheduleMonth::~ScheduleMonth() { setCollections(nullptr, nullptr, nullptr); }

// ---- Settings ----

QVariant ScheduleMonth::StoredSetting(const char* name) const {
  // These three have no row in the settings table, so they are answered before the lookup.
  if (qstrcmp(name, "Font") == 0) return font_;
  if (qstrcmp(name, "HeaderFont") == 0) return headerFont_ ? QVariant(*headerFont_) : QVariant();
  if (qstrcmp(name, "Background") == 0) return background_;
  const int row = ms::find(name);
  return row < 0 ? QVariant() : s_->values[row];
}

QVariant ScheduleMonth::Setting(const char* name) const {
  const int row = ms::find(name);
  // Combines two stored switches without changing either: with AllowCopy on and AllowMove off the
  // answer is False, and turning AllowMove on again brings copying back.
  auto both = [&](ms::Id a, ms::Id b) { return QVariant(s_->flag(a) && s_->flag(b)); };
  switch (row) {
    case ms::AllowDblClickAdd:
      return both(ms::AllowDblClickAdd, ms::AllowAdd);
    case ms::AllowInPlaceEdit:
      return both(ms::AllowInPlaceEdit, ms::AllowEdit);
    case ms::AllowCopy:
      return both(ms::AllowCopy, ms::AllowMove);
    case ms::AllowInterWindowDrop:
      return both(ms::AllowInterWindowDrop, ms::AllowMove);
    default:
      break;
  }
  // Differs from StoredSetting, which gives an empty variant while no header font is set.
  if (qstrcmp(name, "HeaderFont") == 0) return headerFont_ ? *headerFont_ : font_;
  return StoredSetting(name);
}

// The returns inside leave only the lambda, which runs under reportErrors with the setting's name
// as the place of the error.
void ScheduleMonth::setSetting(const char* name, const QVariant& value) {
  mv::reportErrors("ScheduleMonth", name, [&] {
    if (qstrcmp(name, "Font") == 0) {
      font_ = value.value<QFont>();
      // The band height and the week margin are measured from the font, so a new font needs a full
      // relayout and not just a redraw.
      surface_->setFont(font_);
      relayout();
      return;
    }
    if (qstrcmp(name, "HeaderFont") == 0) {
      // An empty value removes the header's own font, and the header follows Font again.
      if (value.isValid() && !value.isNull()) headerFont_ = value.value<QFont>();
      else headerFont_.reset();
      Refresh();
      return;
    }
    if (qstrcmp(name, "Background") == 0) {
      background_ = value.value<QPixmap>();
      Refresh();
      return;
    }
    const int row = ms::find(name);
    if (row >= 0) applySetting(row, value);
  });
}

// Stores first and acts afterwards, so the redraw already reads the new value. Cases that return
// skip the row's effect; cases that break go on to it.
void ScheduleMonth::applySetting(int row, const QVariant& value) {
  const ms::Row& r = ms::table()[row];
  const QVariant stored = ms::normalise(r.rule, value);
  // Read before the store below, which may overwrite this very switch.
  const bool wasAutoRedraw = s_->flag(ms::AutoRedraw);
  s_->values[row] = stored;
  switch (row) {
    case ms::NavRepeatClick:
      prev_->setAllowRepeat(stored.toBool());
      next_->setAllowRepeat(stored.toBool());
      return;
    case ms::AutoRedraw:
      // Only the step from off to on redraws, to catch up with what was skipped while redrawing
      // was off.
      if (stored.toBool() && !wasAutoRedraw) Refresh();
      return;
    case ms::HeaderBackColor:
    case ms::HeaderForeColor:
      // The title is a widget of its own with its own paintEvent, so it is updated in addition to
      // the redraw of the grid.
      picHeader_->update();
      break;
    default:
      break;
  }
  switch (r.effect) {
    case ms::Effect::Store:
      break;
    case ms::Effect::DirtyRedraw:
      // Marked dirty before the redraw, so that the redraw does not work from cached results of
      // the old value.
      dirtyCache_.SetDirty();
      Refresh();
      break;
    case ms::Effect::Redraw:
      Refresh();
      break;
    case ms::Effect::Relayout:
      dirtyCache_.SetDirty();
      relayout();
      break;
  }
}

// ---- Collections ----

void ScheduleMonth::setCollections(CScheduleCol* items, CRoomCol* rooms, CScheduleAreaCol* noDropAreas) {
  // Rooms and no-drop areas are taken over even when the appointment collection stays the same, so
  // the cache is dirtied ahead of that test.
  rooms_ = rooms;
  noDropAreas_ = noDropAreas;
  dirtyCache_.SetDirty();
  // With the same collection the connections stay as they are; connecting again would run each
  // handler twice per signal.
  if (items == items_) return Refresh();
  // An open edit reaches its item before the view lets go of the collection.
  saveDisplayText();
  // The old collection is disconnected before the pointer changes, so its later signals cannot
  // redraw the view or touch the selection.
  for (const auto& c : itemConnections_) disconnect(c);
  itemConnections_.clear();
  items_ = items;
  // The selection survives the host hiding the view, as long as the item is still in the collection.
  if (selected_ && (!selected_->Parent() || (items_ && selected_->Parent() != items_))) selected_.reset();
  // Refresh does nothing without a collection, so the entries and markers of the last redraw are
  // dropped by hand.
  if (!items_) {
    displayItems_.Clear();
    markers_.Clear();
    placed_.clear();
    return;
  }
  auto redraw = [this] { queueRefresh(); };
  // An item without a parent has left its collection, so a selection pointing at it is cleared
  // before the redraw is queued.
  itemConnections_.push_back(connect(items_, &CScheduleCol::AfterDelete, this, [this](qint32, bool) {
    if (selected_ && !selected_->Parent()) selected_.reset();
    queueRefresh();
  }));
  itemConnections_.push_back(connect(items_, &CScheduleCol::AfterAdd, this, redraw));
  itemConnections_.push_back(connect(items_, &CScheduleCol::GoRefresh, this, redraw));
  itemConnections_.push_back(connect(items_, &CScheduleCol::GoEdit, this, redraw));
  // The collection may die before the view. Qt drops its connections by itself; the pointer is
  // cleared so that nothing here uses the dead object.
  itemConnections_.push_back(connect(items_, &QObject::destroyed, this, [this] {
    items_ = nullptr;
    itemConnections_.clear();
  }));
  Refresh();
}

void ScheduleMonth::CleanUp() {
  mv::reportErrors("ScheduleMonth", "CleanUp", [&] {
    // Nothing pending may reach back into what is let go.
    editTimer_->stop();
    holdTimer_->stop();
    scrollTimer_->stop();
    drag_->armed = false;
    drag_->scroll = 0;
    hideDragTip();
    eraseDragOutline();
    // An open in-place edit is saved first, as a redraw would.
    saveDisplayText();
    setCollections(nullptr, nullptr, nullptr);
    // setCollections keeps a selection whose item still has a parent once there is no collection,
    // so it is cleared here, directly and thus without an event.
    selected_.reset();
    // Repeated here because setCollections returns early, before its own clearing, when the view
    // already had no collection.
    displayItems_.Clear();
    markers_.Clear();
    dayCounts_.fill(0);
    dirtyCache_.SetDirty();
    // The picture is emptied as well, since without a collection no redraw would replace it.
    canvas_ = QPixmap();
    surface_->update();
    // A drag under way keeps its file until the target has read it; its end deletes it.
    if (drag_->pending == 0) tempFile_ = std::make_unique<CTempFile>();
  });
}

// Ten items added in one go set the flag once and cause one redraw, when control is back in the
// event loop. Passing the view as context drops the call if the view is destroyed first.
void ScheduleMonth::queueRefresh() {
  if (refreshQueued_) return;
  refreshQueued_ = true;
  QMetaObject::invokeMethod(
      this,
      [this] {
        // Cleared before the redraw, so a change made during it can queue another one.
        refreshQueued_ = false;
        Refresh();
      },
      Qt::QueuedConnection);
}

// ---- Range and navigation ----

void ScheduleMonth::SetMinMaxDate(double minDate, double maxDate) {
  // Whole days are compared, so a maximum of 10.2 with a minimum of 10.9 is accepted as the same
  // day. The throw comes before anything is changed.
  if (wholeDay(maxDate) < wholeDay(minDate)) throw ResError(400);
  // Taken before minDate_ changes, because Year and Month are counted from it.
  const QDate shown = QDate(Year(), Month(), 1);
  minDate_ = wholeDay(minDate);
  maxDate_ = wholeDay(maxDate);
  // The shown month stays where it is when the new range still holds it.
  const QDate first = mv::OleDate::toDate(minDate_);
  // With May 2024 shown and a new range from November 2023 this is 1 * 12 + 5 - 11 = 6. The clamp
  // then moves a month outside the range to its nearest end. No scroll or date event is raised on
  // this path.
  const int wanted = (shown.year() - first.year()) * 12 + shown.month() - first.month();
  position_ = std::clamp(wanted, 0, monthsInRange());
  updateButtons();
  Refresh();
}

void ScheduleMonth::setMinDate(double value) {
  // Tested here as well as in SetMinMaxDate so that the error names the bound being set: 401 for
  // the minimum, 403 for the maximum, not the general 400.
  if (wholeDay(value) > maxDate_) throw ResError(401);
  SetMinMaxDate(value, maxDate_);
}

void ScheduleMonth::setMaxDate(double value) {
  if (wholeDay(value) < minDate_) throw ResError(403);
  if (wholeDay(value) > mv::model::kMaxDate) throw mv::model::maxDateError();
  SetMinMaxDate(minDate_, value);
}

// The position of the last month, not the number of months: 0 when both dates lie in one month.
// Days do not count, so 31 January to 1 February gives 1.
int ScheduleMonth::monthsInRange() const {
  const QDate a = mv::OleDate::toDate(minDate_);
  const QDate b = mv::OleDate::toDate(maxDate_);
  return std::max((b.year() - a.year()) * 12 + b.month() - a.month(), 0);
}

qint32 ScheduleMonth::Year() const {
  return mv::OleDate::toDate(minDate_).addMonths(position_).year();
}

qint32 ScheduleMonth::Month() const {
  const QDate first = mv::OleDate::toDate(minDate_);
  // Counted from the first of the month, so the day of the minimum date plays no part.
  return QDate(first.year(), first.month(), 1).addMonths(position_).month();
}

void ScheduleMonth::SetCurDate(qint32 month, qint32 year) {
  if (month < 1 || month > 12) return;
  const QDate first = mv::OleDate::toDate(minDate_);
  // Goes negative for a month before the range, which the next line turns away together with one
  // past the end.
  const int wanted = (year - first.year()) * 12 + month - first.month();
  if (wanted < 0 || wanted > monthsInRange()) return;
  dirtyCache_.SetDirty();
  setMonthPosition(wanted);
}

void ScheduleMonth::ScrollUpBy(bool all) {
  if (position_ > 0) setMonthPosition(all ? 0 : position_ - 1);
}

void ScheduleMonth::ScrollDownBy(bool all) {
  const int last = monthsInRange();
  if (position_ < last) setMonthPosition(all ? last : position_ + 1);
}

// The common path of buttons, scrolling and SetCurDate. It does not check the range, so a caller
// must pass 0 to monthsInRange(). The host is asked before anything changes, and a cancel leaves
// the month as it was; while printing no scroll or date event is raised.
void ScheduleMonth::setMonthPosition(int position) {
  if (position == position_) return;
  bool cancel = false;
  if (!printing_) emit events_->BeforeVerticalScroll(cancel);
  if (cancel) return;
  position_ = position;
  // The edit is saved while its item is still selected, since the text box asks for the selection
  // through its callback.
  saveDisplayText();
  setSelectedItem(nullptr);
  Refresh();
  updateButtons();
  if (printing_) return;
  emit events_->AfterVerticalScroll();
  emit events_->SelectedDateChanged(GetCurrentDate());
}

void ScheduleMonth::updateButtons() {
  prev_->setVisible(position_ > 0);
  next_->setVisible(position_ < monthsInRange());
  // The title fills the whole band as a sibling of the buttons, so they are kept above it to stay
  // visible and clickable.
  prev_->raise();
  next_->raise();
  picHeader_->update();
}

// Clamps the answer without writing it back: a stored 31 reads as 30 in April and as 31 again in
// May, unless validateSelDay has stored the 30 meanwhile.
qint32 ScheduleMonth::SelDay() const {
  const int days = QDate(Year(), Month(), 1).daysInMonth();
  return std::clamp(selDay_, 1, days);
}

void ScheduleMonth::validateSelDay() { selDay_ = SelDay(); }

void ScheduleMonth::setSelDay(qint32 day) {
  if (day == selDay_) return;
  selDay_ = day;
  // Runs after the new day is stored, so 0 becomes 1 and 31 in April becomes 30 before the event
  // reports the date.
  validateSelDay();
  setSelectedItem(nullptr);
  Refresh();
  emit events_->SelectedDateChanged(GetCurrentDate());
}

double ScheduleMonth::GetCurrentDate() const { return mv::OleDate::fromDate(QDate(Year(), Month(), SelDay())); }

// ---- Day attributes ----

QVariant ScheduleMonth::GetMonthAttribute(qint32 day, qint32 attribute) const {
  if (day < 1 || day > 31 || (attribute != 1 && attribute != 2)) return {};
  const QString& text = (attribute == 1 ? backAttr_ : foreAttr_)[day - 1];
  // Colours are kept as text so that unset differs from 0: unset gives an empty string, a stored
  // "0" gives the number 0.
  if (text.isEmpty()) return QString();
  return text.toLongLong();
}

void ScheduleMonth::SetMonthAttribute(qint32 day, qint32 attribute, const QVariant& value) {
  if (day < 1 || day > 31 || (attribute != 1 && attribute != 2)) return;
  QString text;
  const QString raw = value.isValid() ? value.toString() : QString();
  if (!raw.isEmpty()) {
    bool ok = false;
    const double number = raw.toDouble(&ok);
    // Text that is no number leaves the old attribute in place; only an empty one clears it.
    if (!ok) return;
    // Halves round away from zero: "2.5" is stored as "3".
    text = QString::number(static_cast<qint64>(std::llround(number)));
  }
  (attribute == 1 ? backAttr_ : foreAttr_)[day - 1] = text;
  Refresh();
}

// ---- Stored properties ----

namespace {
// Keys in the order they are read; the writer puts "Font" before "SelDay".
constexpr const char* kBagKeys[] = {
    "MonthEvenBackColor", "MonthEvenForeColor", "MonthOddBackColor", "MonthOddForeColor",
    "Enabled",            "SelDay",             "Font",              "AllowEdit",
    "AllowInterWindowDrop", "AllowAdd",         "AllowMove",         "AllowCopy",
    "AllowDelete",        "AllowOtherDrops",    "DefaultStartTime",  "AllowAddDialog",
    "AutoRedraw",         "ConflictWarn",       "DisplayDragTip",    "ToolTipTextDisplay",
    "TextDisplay",        "AppointmentEventColor", "AllowInPlaceEdit", "AllowDblClickAdd",
    "BlackOutColor",      "UseUnicode",         "FirstDayOfWeek",    "RightToLeft",
    "AllowScrollBars",    "HeaderBackColor",    "HeaderForeColor",   "MarginColor",
    "AllowWeekMargin",    "WeekMarginCaption",  "DragFormatDate",    "AllowRowColTips",
    "NavRepeatClick",     "AllowMonthMoreAppointments"};
}  // namespace

void ScheduleMonth::ReadProperties(const mv::PropertyBag& bag) {
  mv::reportErrors("ScheduleMonth", "ReadProperties", [&] {
    for (const char* key : kBagKeys) {
      const QString name = QString::fromLatin1(key);
      if (qstrcmp(key, "SelDay") == 0) {
        // Taken unchecked, as SelDay clamps it to the shown month whenever it is asked.
        selDay_ = bag.ReadProperty(name, 0).toInt();
      } else if (qstrcmp(key, "Font") == 0) {
        const QVariant font = bag.ReadProperty(name, QVariant());
        // A bag without a font leaves the present one.
        if (font.isValid()) {
          font_ = font.value<QFont>();
          surface_->setFont(font_);
        }
      } else {
        // Stored as read: the values were checked when they were written.
        const int row = ms::find(key);
        // The index is used unchecked, so a key added to kBagKeys needs a row in the table or a
        // branch of its own above.
        s_->values[row] = bag.ReadProperty(name, ms::table()[row].def);
      }
    }
    // The loop only stored values, so effects are run here once. The first call passes the repeat
    // switch to the buttons; the second has the Relayout effect and so dirties the cache and lays
    // out with everything that was read.
    applySetting(ms::NavRepeatClick, s_->values[ms::NavRepeatClick]);
    applySetting(ms::AllowScrollBars, s_->values[ms::AllowScrollBars]);
  });
}

void ScheduleMonth::WriteProperties(mv::PropertyBag& bag) const {
  mv::reportErrors("ScheduleMonth", "WriteProperties", [&] {
    for (const char* key : kBagKeys) {
      const QString name = QString::fromLatin1(key);
      if (qstrcmp(key, "AllowMonthMoreAppointments") == 0) continue;
      if (qstrcmp(key, "SelDay") == 0) continue;
      if (qstrcmp(key, "Font") == 0) {
        bag.WriteProperty(name, font_);
        // Written here, right after the font, and skipped at its own place in the key list.
        bag.WriteProperty(QStringLiteral("SelDay"), selDay_, 0);
        continue;
      }
      // The stored value, not the getter's combination: a switch turned off only through
      // AllowMove or AllowEdit comes back on with them.
      const int row = ms::find(key);
      bag.WriteProperty(name, s_->values[row], ms::table()[row].def);
    }
  });
}

// ---- Layout ----

int ScheduleMonth::lineHeight() const {
  return QFontMetrics(font_).boundingRect(QStringLiteral("W")).height() + 4;
}

MonthLayout::Input ScheduleMonth::layoutInput(const QSize& size) const {
  MonthLayout::Input in;
  in.surfaceWidth = size.width();
  in.surfaceHeight = size.height();
  in.lineHeight = lineHeight();
  // relayout measures the same margin to place the previous button; the two must agree for the
  // button to clear the week column.
  in.weekMargin = s_->flag(ms::AllowWeekMargin) ? QFontMetrics(font_).horizontalAdvance(QStringLiteral("WW")) : 0;
  in.firstDayOfWeek = Globals::ResolveFirstDayOfWeek(s_->number(ms::FirstDayOfWeek));
  in.year = Year();
  in.month = Month();
  in.printing = printing_;
  return in;
}

void ScheduleMonth::relayout() {
  // The surface keeps the page size while the pages are drawn; the end of printing lays out again.
  if (inLayout_ || printing_) return;
  // What was typed reaches its item before the cells move under the box.
  saveDisplayText();
  inLayout_ = true;
  QFont bold = font_;
  bold.setBold(true);
  // A bold font 17 pixels high gives a band of 23; one of 12 would give 18 and is raised to 20.
  const int band = std::max(QFontMetrics(bold).height() + 6, 20);
  header_->setGeometry(1, 1, std::max(width() - 2, 0), band);
  picHeader_->setGeometry(0, 0, header_->width(), band);
  const int margin = s_->flag(ms::AllowWeekMargin) ? QFontMetrics(font_).horizontalAdvance(QStringLiteral("WW")) : 0;
  const int buttonSize = band - 4;
  prev_->setGeometry(margin + 2, 2, buttonSize, buttonSize);
  // Leaves three pixels at the right: a header 300 wide with buttons of 20 puts this one at 277,
  // ending at 297.
  next_->setGeometry(header_->width() - 3 - buttonSize, 2, buttonSize, buttonSize);
  // The grid gets what is left below the band, and never a negative height when the view is
  // smaller than the band.
  surface_->setGeometry(0, band + 1, width(), std::max(height() - band - 1, 0));
  updateButtons();
  // Released before the redraw and the Resize event, so a handler that changes a layout setting
  // can lay out again.
  inLayout_ = false;
  Refresh();
  emit events_->Resize();
}

void ScheduleMonth::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  relayout();
}

void ScheduleMonth::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  // Palette colours (selection, button face) follow the desktop's scheme.
  if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange) {
    // The arrows are pictures with the colour drawn in, so they are made anew for a new palette.
    prev_->setIcon(MonthTitle::arrow(false, palette().color(QPalette::ButtonText)));
    next_->setIcon(MonthTitle::arrow(true, palette().color(QPalette::ButtonText)));
    Refresh();
  }
}

// ---- Installation ----

void installMonthView() {
  // Static because the address is registered and used whenever a view is created later.
  static HostedViewFactory factory;
  const HostedViewFactory* previous = HostedViewFactory::install(nullptr);
  // The new factory replaces the old one whole, so an already installed day planner maker is
  // carried over.
  if (previous) factory.dayPlanner = previous->dayPlanner;
  factory.month = [](QWidget* parent) { return std::unique_ptr<HostedMonthView>(new ScheduleMonth(parent)); };
  HostedViewFactory::install(&factory);
}

namespace {
// The variable exists for its initialiser, which registers the view at load time. Errors are held
// back there, as an exception leaving a static initialiser ends the program.
[[maybe_unused]] const bool kInstalled = [] {
  mv::ignoreErrors([] { installMonthView(); });
  return true;
}();
}  // namespace
