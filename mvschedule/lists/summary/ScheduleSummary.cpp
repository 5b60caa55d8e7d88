// The summary's surface: settings and their bag, the binding to the schedule, the scroll bars and
// the scroll commands, the layout and the paint pass. The selection, the mouse, the keys and the
// free-slot search are in ScheduleSummarySelection.cpp.
#include "mvschedule/lists/summary/ScheduleSummary.h"

#include <QHash>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollBar>
#include <QStyle>
#include <cmath>

#include "platform/ControlSupport.h"
#include "mvschedule/grid/surface/Schedule.h"
#include "mvschedule/grid/surface/ScheduleDialogs.h"
#include "mvschedule/model/appointments/CScheduleCol.h"
#include "mvschedule/model/appointments/CScheduleEl.h"
#include "mvschedule/model/common/DateFormat.h"
#include "mvschedule/model/common/Globals.h"
#include "mvschedule/model/common/ModelSupport.h"
#include "mvschedule/model/resources/CProviderCol.h"
#include "mvschedule/model/resources/CProviderEl.h"
#include "mvschedule/model/text/ResStrings.h"
#include "platform/ColorRef.h"
#include "platform/ErrorBox.h"
#include "platform/Gdi.h"
#include "platform/GdiText.h"
#include "platform/PropertyBag.h"

namespace {

constexpr const char* kModule = "SummarySchedule";
constexpr quint32 k3DHighlight = 0x80000014u;
constexpr quint32 kWindow = 0x80000005u;

// The drawing surface: shows the picture the paint pass left.
class SummarySurface : public QWidget {
 public:
  SummarySurface(QWidget* parent, const QImage& image) : QWidget(parent), image_(image) {
    setObjectName(QStringLiteral("picScreen"));
    // Moves are reported without a pressed button too; they reach ScheduleSummary through the
    // event filter set in build.
    setMouseTracking(true);
    // The picture covers the surface, so Qt need not erase the background before each paint.
    setAttribute(Qt::WA_OpaquePaintEvent);
  }

 protected:
  void paintEvent(QPaintEvent* event) override {
    QPainter p(this);
    p.setClipRegion(event->region());
    p.drawImage(0, 0, image_);
  }

 private:
  // A reference to the owner's picture, not a copy: when paintPass assigns a new image, the next
  // paint shows it without the surface being told.
  const QImage& image_;
};

// A fixed white margin under a dark desktop's light text.
using mv::ColorRef::readableOn;

// Inclusive corners, as the bars and bands are given.
QRect span(int left, int top, int right, int bottom) { return QRect(QPoint(left, top), QPoint(right, bottom)); }

}  // namespace

ScheduleSummary::ScheduleSummary(QWidget* parent) : QWidget(parent) {
  build();
  Refresh();
}

// Fills the fields directly instead of through the setters, so restoring a bag sends no
// propertyChanged and paints once, at the end.
ScheduleSummary::ScheduleSummary(const mv::PropertyBag& bag, QWidget* parent) : QWidget(parent) {
  build();
  mv::reportErrors(kModule, "UserControl_ReadProperties", [&] {
    const auto text = [&](const char* key, const QString& d) { return bag.ReadProperty(QString::fromLatin1(key), d).toString(); };
    const auto flag = [&](const char* key, bool d) { return bag.ReadProperty(QString::fromLatin1(key), d).toBool(); };
    const auto color = [&](const char* key, quint32 d) { return bag.ReadProperty(QString::fromLatin1(key), d).toUInt(); };
    enabled_ = flag("Enabled", true);
    locked_ = flag("Locked", false);
    allAttendeeText_ = text("AllAttendeeText", QStringLiteral("All Attendees"));
    allowUnassigned_ = flag("AllowUnassigned", false);
    autoRedraw_ = flag("AutoRedraw", true);
    allowLegend_ = flag("AllowLegend", true);
    summaryBarColor_ = color("SummaryBarColor", 0x00FF0000u);
    leftMarginColor_ = color("LeftMarginColor", 0x00FFFFFFu);
    // What counts is whether the key is in the bag, not its value. Without it paintPass uses the
    // window colour instead of the stored white; SelectBackColor works the same way.
    leftMarginColorSet_ = bag.contains(QStringLiteral("LeftMarginColor"));
    marginColor_ = color("MarginColor", 0x8000000Fu);
    summaryBackColor_ = color("SummaryBackColor", 0x80000010u);
    selectBarColor_ = color("SelectBarColor", 0x000040C0u);
    selectBackColor_ = color("SelectBackColor", 0x00FFFFFFu);
    selectBackColorSet_ = bag.contains(QStringLiteral("SelectBackColor"));
    backColor_ = color("BackColor", 0x8000000Fu);
    foreColor_ = color("ForeColor", 0x80000012u);
    defaultBarColor_ = color("DefaultBarColor", 0x00FF0000u);
    // Stored as a number but used as a switch: paintPass takes any value other than 0 as yes.
    useDefaultBarColor_ = color("UseDefaultBarColor", 0xFFFFFFFFu);
    dateFormat_ = text("DateFormat", QStringLiteral("dddd, mmmm dd, yyyy"));
    timeFormat_ = text("TimeFormat", QStringLiteral("h:mm"));
    const QVariant font = bag.ReadProperty(QStringLiteral("Font"));
    // A missing or unusable entry leaves font_ empty, and Font() goes on deriving one.
    if (font.canConvert<QFont>() && font.isValid()) font_ = font.value<QFont>();
    resourceIcon_ = bag.ReadProperty(QStringLiteral("ResourceIcon")).value<QPixmap>();
    // A bag from elsewhere may hold increments that are none, or a width no column fits into:
    // they are checked as the setters check them, so no ratio or width is ever 0.
    subIncrement_ = Globals::GetScheduleIncrement(bag.ReadProperty(QStringLiteral("SubIncrement"), 30).toInt(), 30);
    // Raised to a common multiple so that a major column holds whole minor columns: 30 with a sub
    // increment of 20 becomes 60, three minor columns.
    scheduleIncrement_ = Globals::GetLCM(
        Globals::GetScheduleIncrement(bag.ReadProperty(QStringLiteral("ScheduleIncrement"), 60).toInt(), 60), subIncrement_);
    majorColumnWidth_ = bag.ReadProperty(QStringLiteral("MajorColumnWidth"), 30).toInt();
    // Only a width below one pixel per minor column is corrected; others are kept as stored. With
    // 60 over 30 the limit is 2, so 1 is corrected and 30 stays.
    if (majorColumnWidth_ < scheduleIncrement_ / subIncrement_) applyColumnWidthRule();
  });
  Refresh();
}

ScheduleSummary::~ScheduleSummary() = default;

// The defaults here have to match those in the reading constructor, so change the two together.
// Otherwise a value equal to one default could come back as the other.
void ScheduleSummary::WriteProperties(mv::PropertyBag& bag) const {
  mv::reportErrors(kModule, "UserControl_WriteProperties", [&] {
    bag.WriteProperty(QStringLiteral("Enabled"), enabled_, true);
    bag.WriteProperty(QStringLiteral("Locked"), locked_, false);
    bag.WriteProperty(QStringLiteral("AllAttendeeText"), allAttendeeText_, QStringLiteral("All Attendees"));
    bag.WriteProperty(QStringLiteral("MajorColumnWidth"), majorColumnWidth_, 30);
    bag.WriteProperty(QStringLiteral("ScheduleIncrement"), scheduleIncrement_, 60);
    bag.WriteProperty(QStringLiteral("SubIncrement"), subIncrement_, 30);
    bag.WriteProperty(QStringLiteral("AllowUnassigned"), allowUnassigned_, false);
    // Written only when the host set a font, so a derived one is derived again after loading.
    if (font_) bag.WriteProperty(QStringLiteral("Font"), *font_);
    bag.WriteProperty(QStringLiteral("AutoRedraw"), autoRedraw_, true);
    if (!resourceIcon_.isNull()) bag.WriteProperty(QStringLiteral("ResourceIcon"), resourceIcon_);
    bag.WriteProperty(QStringLiteral("SummaryBarColor"), summaryBarColor_, 0x00FF0000u);
    // A colour the host set is kept in the bag even when it is the default white, so it stays fixed.
    const auto setColor = [](bool set, quint32 fallback) { return set ? QVariant() : QVariant(fallback); };
    bag.WriteProperty(QStringLiteral("LeftMarginColor"), leftMarginColor_, setColor(leftMarginColorSet_, 0x00FFFFFFu));
    bag.WriteProperty(QStringLiteral("MarginColor"), marginColor_, 0x8000000Fu);
    bag.WriteProperty(QStringLiteral("SummaryBackColor"), summaryBackColor_, 0x80000010u);
    bag.WriteProperty(QStringLiteral("SelectBarColor"), selectBarColor_, 0x000040C0u);
    bag.WriteProperty(QStringLiteral("SelectBackColor"), selectBackColor_, setColor(selectBackColorSet_, 0x00FFFFFFu));
    bag.WriteProperty(QStringLiteral("BackColor"), backColor_, 0x8000000Fu);
    bag.WriteProperty(QStringLiteral("ForeColor"), foreColor_, 0x80000012u);
    bag.WriteProperty(QStringLiteral("DefaultBarColor"), defaultBarColor_, 0x00FF0000u);
    bag.WriteProperty(QStringLiteral("UseDefaultBarColor"), useDefaultBarColor_, 0xFFFFFFFFu);
    bag.WriteProperty(QStringLiteral("DateFormat"), dateFormat_, QStringLiteral("dddd, mmmm dd, yyyy"));
    bag.WriteProperty(QStringLiteral("TimeFormat"), timeFormat_, QStringLiteral("h:mm"));
    // Kept for older hosts; the control draws no legend.
    bag.WriteProperty(QStringLiteral("AllowLegend"), false, true);
  });
}

// Both constructors call this before anything else, because Font(), layoutChildren and paintPass
// use the surface and the scroll bars made here.
void ScheduleSummary::build() {
  setObjectName(QStringLiteral("ScheduleSummary"));
  setFocusPolicy(Qt::StrongFocus);
  surface_ = new SummarySurface(this, image_);
  surface_->installEventFilter(this);
  hbar_ = new QScrollBar(Qt::Horizontal, this);
  hbar_->setObjectName(QStringLiteral("HScroll1"));
  vbar_ = new QScrollBar(Qt::Vertical, this);
  vbar_->setObjectName(QStringLiteral("VScroll1"));
  for (QScrollBar* bar : {hbar_, vbar_}) {
    // Keeps the keyboard focus on the control itself when a bar is clicked.
    bar->setFocusPolicy(Qt::NoFocus);
    // The bars start disabled, and paintPass reads that state as "everything fits, do not scroll"
    // until it enables them.
    bar->setEnabled(false);
    bar->hide();
  }
  // The picture is redrawn before the signal goes out, so a host handling HScroll sees the new
  // position. The same holds for the vertical bar.
  connect(hbar_, &QScrollBar::valueChanged, this, [this] {
    paintPass();
    emit HScroll();
  });
  connect(vbar_, &QScrollBar::valueChanged, this, [this] {
    paintPass();
    emit VScroll();
  });
  resize(400, 200);
}

// Setters store their value first and call this last, so the repaint and the listeners both see
// the new value.
void ScheduleSummary::changed(const char* name, bool repaint) {
  if (repaint) Refresh();
  emit propertyChanged(QString::fromLatin1(name));
}

// ---- Settings ----

void ScheduleSummary::setEnabled(bool value) {
  enabled_ = value;
  changed("Enabled");
}
void ScheduleSummary::setLocked(bool value) {
  locked_ = value;
  changed("Locked");
}
void ScheduleSummary::setAllAttendeeText(const QString& value) {
  allAttendeeText_ = value;
  changed("AllAttendeeText");
}
void ScheduleSummary::setAllowUnassigned(bool value) {
  allowUnassigned_ = value;
  changed("AllowUnassigned");
}
void ScheduleSummary::setResourceIcon(const QPixmap& value) {
  resourceIcon_ = value;
  changed("ResourceIcon");
}
void ScheduleSummary::setSummaryBarColor(quint32 value) {
  summaryBarColor_ = value;
  changed("SummaryBarColor");
}
void ScheduleSummary::setLeftMarginColor(quint32 value) {
  leftMarginColor_ = value;
  // From now on the colour counts as chosen, even if it is the default white, and no longer
  // follows the window background.
  leftMarginColorSet_ = true;
  changed("LeftMarginColor");
}
void ScheduleSummary::setMarginColor(quint32 value) {
  marginColor_ = value;
  changed("MarginColor");
}
void ScheduleSummary::setSummaryBackColor(quint32 value) {
  summaryBackColor_ = value;
  changed("SummaryBackColor");
}
void ScheduleSummary::setSelectBarColor(quint32 value) {
  selectBarColor_ = value;
  changed("SelectBarColor");
}
void ScheduleSummary::setSelectBackColor(quint32 value) {
  selectBackColor_ = value;
  // As with the left margin, the flag and not the value separates a chosen white from the default.
  selectBackColorSet_ = true;
  changed("SelectBackColor");
}
void ScheduleSummary::setBackColor(quint32 value) {
  backColor_ = value;
  changed("BackColor");
}
void ScheduleSummary::setForeColor(quint32 value) {
  foreColor_ = value;
  changed("ForeColor");
}
void ScheduleSummary::setDefaultBarColor(quint32 value) {
  defaultBarColor_ = value;
  changed("DefaultBarColor");
}
void ScheduleSummary::setUseDefaultBarColor(quint32 value) {
  useDefaultBarColor_ = value;
  changed("UseDefaultBarColor");
}
void ScheduleSummary::setDateFormat(const QString& value) {
  dateFormat_ = value;
  changed("DateFormat");
}
void ScheduleSummary::setTimeFormat(const QString& value) {
  timeFormat_ = value;
  changed("TimeFormat");
}

QFont ScheduleSummary::Font() const {
  if (font_) return *font_;
  // Derived on each call from the surface's font, so until the host sets a font the result follows
  // changes to that one.
  return mv::controls::derivedFont(surface_->font(), QStringLiteral("Tahoma"), 8, false);
}

void ScheduleSummary::setFont(const QFont& value) {
  font_ = value;
  changed("Font");
}

void ScheduleSummary::setAutoRedraw(bool value) {
  const bool was = autoRedraw_;
  autoRedraw_ = value;
  // Passes are skipped while redraw is off, so only the step from off to on has something to catch
  // up with. Setting true again just emits the signal.
  changed("AutoRedraw", value && !was);
}

qint32 ScheduleSummary::MinorColumnWidth() const {
  return mv::reportErrors(kModule, "GetIncrementRatio", 0, [&] {
    // Width 30 with increments 60 and 30 gives 30 / 2 = 15 pixels. The inner max guards the
    // division against a zero sub increment, the outer one keeps the ratio at 1 or more.
    return majorColumnWidth_ / std::max(1, scheduleIncrement_ / std::max(1, subIncrement_));
  });
}

void ScheduleSummary::applyColumnWidthRule() {
  mv::reportErrors(kModule, "CalculateColumnWidths", [&] {
    const qint32 ratio = std::max(1, scheduleIncrement_ / std::max(1, subIncrement_));
    // A width below one pixel per minor column would leave nothing to divide by.
    const qint32 q = std::max(1, majorColumnWidth_) / ratio;
    // The width comes out as a multiple of ratio, so each minor column gets whole pixels, and it
    // is at least ratio squared: 60 over 15 gives a ratio of 4 and no less than 16 pixels.
    majorColumnWidth_ = ratio * std::max(ratio, Globals::GetNextMultiple(q, ratio));
  });
}

void ScheduleSummary::setMajorColumnWidth(qint32 value) {
  majorColumnWidth_ = value;
  applyColumnWidthRule();
  changed("MajorColumnWidth");
}

void ScheduleSummary::setScheduleIncrement(qint32 value) {
  mv::reportErrors(kModule, "ScheduleIncrement [Let]", [&] {
    scheduleIncrement_ = Globals::GetScheduleIncrement(value, 60);
    // A schedule increment below the sub increment pulls the latter down with it: 15 against 30
    // leaves 15 and 15, a ratio of 1 instead of 0.
    if (scheduleIncrement_ < subIncrement_) subIncrement_ = scheduleIncrement_;
    applyColumnWidthRule();
  });
  changed("ScheduleIncrement");
}

void ScheduleSummary::setSubIncrement(qint32 value) {
  mv::reportErrors(kModule, "SubIncrement [Let]", [&] {
    subIncrement_ = Globals::GetScheduleIncrement(value, 30);
    // Here the schedule increment gives way: 30 with a new sub increment of 20 becomes 60. The
    // width rule has to run after this, as it depends on the ratio.
    scheduleIncrement_ = Globals::GetLCM(scheduleIncrement_, subIncrement_);
    applyColumnWidthRule();
    if (schedule_) schedule_->setScheduleIncrement(static_cast<ScheduleIncrementConstants>(subIncrement_));
  });
  changed("SubIncrement");
}

void ScheduleSummary::setScheduleObject(Schedule* value) {
  mv::reportErrors(kModule, "ScheduleObject [Set]", [&] {
    schedule_ = value;
    takeOverSchedule();
  });
  changed("ScheduleObject");
}

// Copies the schedule's range and this control's increments into columns_, on which the column
// arithmetic rests. Methods that turn a date into a column call it first, so changes made in the
// schedule since the last paint count.
void ScheduleSummary::takeOverSchedule() {
  columns_.bound = schedule_ != nullptr;
  columns_.scheduleIncrement = scheduleIncrement_;
  columns_.subIncrement = subIncrement_;
  columns_.majorWidth = majorColumnWidth_;
  if (!schedule_) return;
  // The schedule's increment corresponds to the sub increment here, not to scheduleIncrement_. It
  // is set only when it differs.
  if (schedule_->ScheduleIncrement() != subIncrement_)
    schedule_->setScheduleIncrement(static_cast<ScheduleIncrementConstants>(subIncrement_));
  // Dates are day numbers with the time as a fraction, so floor leaves the bare day.
  columns_.minDate = std::floor(schedule_->MinDate());
  columns_.maxDate = std::floor(schedule_->MaxDate());
  // Every selection setter takes the schedule over: its start time text is parsed only when it
  // changed.
  const QString startText = schedule_->StartTime();
  if (startText != startTimeText_) {
    const std::optional<double> start = mv::model::readDateText(startText);
    // A day has 1440 minutes, so 0.375 becomes 540, which is 9:00. Rounding absorbs fractions that
    // are not exact in binary; a text that cannot be read counts as midnight.
    columns_.startMinutes = start ? static_cast<qint32>(std::nearbyint(mv::model::timePart(*start) * 1440)) : 0;
    startTimeText_ = startText;
  }
  columns_.dayLength = schedule_->DayLength();
}

// ---- Commands ----

void ScheduleSummary::AboutBox() {
  mv::reportErrors(kModule, "AboutBox", [&] {
    if (ScheduleDialogs* dialogs = ScheduleDialogs::current()) dialogs->AboutBox(this);
  });
}

// Values out of range are held at the nearest end. A real change goes through valueChanged, which
// repaints and emits the scroll signal.
void ScheduleSummary::setScrollValue(QScrollBar* bar, qint32 value) {
  value = std::clamp(value, bar->minimum(), bar->maximum());
  if (value != bar->value()) bar->setValue(value);
}

void ScheduleSummary::ShowProvider(const QVariant& vProvider) {
  mv::reportErrors(kModule, "ShowProvider", [&] {
    if (!schedule_ || !schedule_->Providers()->Exists(vProvider)) return;
    // Provider indexes start at 1 and scroll positions at 0, so the third provider scrolls to 2.
    setScrollValue(vbar_, schedule_->Providers()->Index(vProvider) - 1);
  });
}

void ScheduleSummary::ShowDateTime(double dtDate, double dtTime) {
  mv::reportErrors(kModule, "ShowDateTime", [&] {
    if (!schedule_) return;
    takeOverSchedule();
    const qint32 minutes = static_cast<qint32>(std::nearbyint(mv::model::timePart(dtTime) * 1440));
    // columnOf counts minor columns while the bar counts major ones: with a ratio of 2, column 19
    // scrolls to 9.
    setScrollValue(hbar_, columns_.columnOf(dtDate, minutes) / columns_.ratio());
  });
}

bool ScheduleSummary::ShowTime(double dtDate, double dtTime, qint32 lLength) {
  mv::reportErrors(kModule, "ShowTime", [&] {
    if (!schedule_) return;
    takeOverSchedule();
    const qint32 minutes = static_cast<qint32>(std::nearbyint(mv::model::timePart(dtTime) * 1440));
    const qint32 start = columns_.columnOf(dtDate, minutes);
    const qint32 length = std::max(0, lLength);
    const qint32 end = length == 0 ? start : start + length / std::max(1, subIncrement_) + 1;
    if (start < 0 || start > columns_.totalColumns()) return;
    const qint32 ratio = columns_.ratio();
    // The comparison is done in minor columns, so the bar's major position is multiplied by the
    // ratio here and divided again below.
    const qint32 first = hbar_->value() * ratio;
    // gridWidth_ is what the last paint pass left, so the answer fits the picture on screen.
    const qint32 visible = gridWidth_ / columns_.minorWidth() + 1;
    // A start left of the view scrolls to that start, and an end already in view scrolls nothing.
    // Otherwise the view moves just far enough: with a ratio of 2, 21 visible columns and an end
    // of 33, the position is (33 - 21 + 1) / 2 = 6, and 12 + 21 reaches 33.
    qint32 position = hbar_->value();
    if (start < first)
      position = start / ratio;
    else if (first + visible >= end)
      return;
    else
      position = (end - visible + 1) / ratio;
    setScrollValue(hbar_, position);
  });
  return false;
}

std::optional<qint32> ScheduleSummary::ProviderRowAt(qint32 y) const {
  // The header and the totals band above the first row belong to no provider. The height test also
  // covers a call before the first paint pass, when there is no row height to divide by.
  if (y < headerHeight_ + lineHeight_ || rowHeight_ <= 0) return std::nullopt;
  // Rows count from 1 and include the scrolled ones. With a header of 42 and lines of 20, rows
  // begin at y = 62, so y = 85 is row 2 when the bar is at 0.
  const qint32 row = (y - headerHeight_ - lineHeight_) / rowHeight_ + 1 + vbar_->value();
  if (row < 1 || row > rowCount_) return std::nullopt;
  return row;
}

// ---- Layout and painting ----

void ScheduleSummary::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  paintPass();
}

void ScheduleSummary::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  paintPass();
}

void ScheduleSummary::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  // Colours and font sizes change here but appointments do not, so this paints without marking the
  // index dirty.
  if (event->type() == QEvent::PaletteChange || event->type() == QEvent::FontChange) paintPass();
}

// Uses the header height, grid height and left margin of the current pass, so paintPass sets them
// before calling it. Without a schedule the surface takes the full width.
void ScheduleSummary::layoutChildren() {
  const int barHeight = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, hbar_);
  const int barWidth = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, vbar_);
  const int surfaceWidth = std::max(0, width() - (schedule_ ? barWidth : 0));
  surface_->setGeometry(0, 0, surfaceWidth, height());
  if (!schedule_) return;
  vbar_->setGeometry(surfaceWidth, 0, barWidth, std::max(0, headerHeight_ + gridHeight_));
  hbar_->setGeometry(columns_.leftMargin, headerHeight_ + gridHeight_, std::max(0, surfaceWidth - columns_.leftMargin),
                     barHeight);
}

ScheduleSummary::CaptionSpacing ScheduleSummary::timeCaptionSpacing(const QFont& font) const {
  const qint32 perDay = columns_.majorPerDay();
  // The key holds what the measurement depends on, so scrolling reuses the last result instead of
  // formatting a day of captions again. Anything new that affects the spacing must be added to it.
  const QString key = QStringLiteral("%1|%2|%3|%4|%5|%6")
                          .arg(font.key(), timeFormat_)
                          .arg(columns_.startMinutes)
                          .arg(scheduleIncrement_)
                          .arg(perDay)
                          .arg(majorColumnWidth_);
  if (key == captionKey_) return captionSpacing_;
  const QFontMetrics fm(font);
  int widest = 0;
  // Starts at 1 because the line where a day begins carries no time caption.
  for (qint32 j = 1; j < perDay; ++j)
    widest = std::max(widest, fm.horizontalAdvance(mv::model::formatDate(
                                  (columns_.startMinutes + j * scheduleIncrement_) / 1440.0, timeFormat_)));
  CaptionSpacing spacing;
  // The room is the widest caption plus a space, and the step doubles until its columns offer that
  // much. With 30-pixel columns and a room of 70, a step of 1 grows to 2 (60) and then to 4 (120).
  spacing.room = widest + fm.horizontalAdvance(QLatin1Char(' '));
  while (spacing.step < perDay && spacing.step * std::max(1, majorColumnWidth_) < spacing.room) spacing.step *= 2;
  captionKey_ = key;
  captionSpacing_ = spacing;
  return spacing;
}

// The host calls Refresh after it changed the schedule's appointments, providers or range: the
// appointments are read again. Scrolling, resizing and moving the select bars reuse what was read.
void ScheduleSummary::Refresh() {
  // Only marks the index; paintPass rebuilds it when it gets that far. With redraw off, several
  // calls therefore lead to a single reading later.
  indexDirty_ = true;
  paintPass();
}

// Sorts the appointments into one list per day of the range, so a paint pass touches only the days
// in view. The cached rows are dropped as well, since providers may have been added, removed or
// reordered.
void ScheduleSummary::buildIndex() {
  indexDirty_ = false;
  rowOf_.clear();
  const qint32 dayCount = columns_.dayCount();
  // The lists keep their capacity from one reading to the next.
  for (auto& day : index_) day.clear();
  index_.resize(schedule_ ? std::max(0, dayCount) : 0);
  if (!schedule_ || dayCount <= 0) return;
  for (const auto& item : *schedule_->ScheduleItems()) {
    // The day is counted from the start of the range: with a first day of 45000, a start of
    // 45002.75 goes to list 2. Items starting outside the range are left out.
    const qint32 day = static_cast<qint32>(std::floor(item->StartDate()) - columns_.minDate);
    if (day >= 0 && day < dayCount) index_[day].append(item);
  }
}

// Finds the row of an appointment, counted from 0, and remembers it by provider text until the
// next buildIndex. An empty or unknown provider gets the row after the last provider when
// unassigned rows are on (row 3 after three providers), otherwise -1, which keeps it undrawn.
qint32 ScheduleSummary::rowOf(const CScheduleEl& item) {
  const QVariant& provider = item.Provider();
  const QString key = provider.toString();
  auto it = rowOf_.constFind(key);
  if (it != rowOf_.constEnd()) return it.value();
  CProviderCol* providers = schedule_->Providers();
  qint32 row = -1;
  if (!key.isEmpty() && providers->Exists(provider)) row = providers->Index(provider) - 1;
  if (row < 0 && allowUnassigned_) row = providers->Count();
  rowOf_.insert(key, row);
  return row;
}

// Measures, sets the scroll ranges and draws the whole control into image_, which the surface then
// shows. A valid dirty rectangle limits only the drawing; the sizes are worked out each time,
// because ProviderRowAt and ShowTime read what the pass leaves behind.
void ScheduleSummary::paintPass(const QRect& dirty) {
  // Returns before anything is measured, so sizes and a dirty index stay as they are until a pass
  // is allowed.
  if (updating_ || !autoRedraw_) return;
  mv::reportErrors(kModule, "Refresh", [&] {
    const qreal ratio = devicePixelRatioF();
    // At least 1 x 1, since a painter cannot be opened on an empty image.
    const QSize logical(std::max(1, width()), std::max(1, height()));
    const QPalette& pal = palette();
    const auto color = [&](quint32 value) { return mv::ColorRef::toQColor(value, pal); };
    const QFont font = Font();
    const QFontMetrics fm(font);
    const int textHeight = fm.height();
    // A text height of 16 gives lines and rows of 20 and a header of 42: one line for dates, one
    // for times and 2 pixels over.
    lineHeight_ = rowHeight_ = textHeight + 4;
    headerHeight_ = 2 * lineHeight_ + 2;

    if (!schedule_) {
      columns_.bound = false;
      hbar_->hide();
      vbar_->hide();
      layoutChildren();
      // The image has device pixels while the drawing uses logical ones: a 400 x 200 control at a
      // ratio of 2 gets 800 x 400 pixels.
      image_ = QImage(logical * ratio, QImage::Format_ARGB32_Premultiplied);
      image_.setDevicePixelRatio(ratio);
      QPainter p(&image_);
      p.setFont(font);
      p.fillRect(QRect(QPoint(0, 0), logical), Qt::white);
      p.setPen(Qt::black);
      p.setBrush(Qt::NoBrush);
      mv::gdi::rectangle(p, QRect(QPoint(0, 0), logical));
      QRect band = mv::gdi::rect(2, 2, logical.width() - 2, 2 + textHeight);
      mv::gdi::drawText(p, QStringLiteral("<Uninitialized Schedule Summary>"), band, mv::gdi::DtCenter);
      p.end();
      lastPaintRect_ = QRect(QPoint(0, 0), logical);
      surface_->update();
      emit Repaint();
      return;
    }

    // 1. Values of the schedule, sizes.
    takeOverSchedule();
    CProviderCol* providers = schedule_->Providers();
    const qint32 providerCount = providers->Count();
    // The unassigned row, when shown, comes last, at index providerCount.
    rowCount_ = providerCount + (allowUnassigned_ ? 1 : 0);
    const QString unassigned = LoadResString(328);
    int widest = fm.horizontalAdvance(allAttendeeText_);
    if (allowUnassigned_) widest = std::max(widest, fm.horizontalAdvance(unassigned));
    for (const auto& provider : *providers) widest = std::max(widest, fm.horizontalAdvance(provider->Name()));
    // Captions start at x = 22, after the 20-pixel icon column, so adding 28 leaves 6 pixels to
    // their right.
    columns_.leftMargin = std::max(50, widest + 28);
    hbar_->show();
    vbar_->show();
    const int barHeight = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, hbar_);
    const int barWidth = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, vbar_);
    const int surfaceWidth = std::max(1, logical.width() - barWidth);
    const int surfaceHeight = logical.height();
    const qint32 lm = columns_.leftMargin;
    gridWidth_ = std::max(0, surfaceWidth - lm);
    gridHeight_ = std::max(0, surfaceHeight - headerHeight_ - barHeight);
    layoutChildren();
    surface_->setEnabled(enabled_);

    // 3. Scroll ranges, without the repaints their changes would ask for.
    {
      const QSignalBlocker h(hbar_);
      const QSignalBlocker v(vbar_);
      const qint32 total = columns_.dayCount() * columns_.majorPerDay();
      // Counts a partly visible column too, while the maximum below uses whole ones. For 168
      // columns of 30 pixels in a grid of 300, visible is 11 and the maximum 158, so the last
      // position ends with column 167.
      const qint32 visible = gridWidth_ / std::max(1, majorColumnWidth_) + 1;
      if (visible < total) {
        hbar_->setMaximum(total - gridWidth_ / std::max(1, majorColumnWidth_));
        hbar_->setPageStep(visible);
        if (!hbar_->isEnabled() && !locked_) hbar_->setEnabled(true);
      } else {
        hbar_->setEnabled(false);
        hbar_->setValue(0);
      }
      // One line of the grid belongs to the totals band, hence the -1: 200 / 20 gives 9 rows.
      // Twelve rows then scroll up to 13 - 9 = 4, which leaves one empty line after the last.
      const qint32 rowsVisible = gridHeight_ / rowHeight_ - 1;
      const qint32 rows = rowCount_ + 1;
      if (rowsVisible < rows) {
        vbar_->setMaximum(rows - rowsVisible);
        vbar_->setPageStep(std::max(1, rowsVisible));
        if (!vbar_->isEnabled() && !locked_) vbar_->setEnabled(true);
      } else {
        vbar_->setEnabled(false);
        vbar_->setValue(0);
      }
    }
    const qint32 hValue = hbar_->isEnabled() ? hbar_->value() : 0;
    const qint32 vValue = vbar_->value();
    // The bar moves by major columns, whereas columns_ works in minor ones.
    columns_.firstMinor = hValue * columns_.ratio();
    const qint32 mw = columns_.minorWidth();
    const qint32 majPerDay = columns_.majorPerDay();
    const qint32 minPerDay = columns_.minorPerDay();
    const qint32 dayCount = columns_.dayCount();
    const qint32 gridRight = lm + gridWidth_;
    const qint32 gridBottom = headerHeight_ + gridHeight_;
    // Lets in one row more than a page, so that a row cut by the lower edge is still drawn. With
    // the bar disabled each row passes.
    const auto rowInView = [&](qint32 r) {
      return !vbar_->isEnabled() || (vValue <= r && r <= vValue + vbar_->pageStep());
    };
    // With a header of 42, lines of 20 and the bar at 2, row 3 starts at 42 + 20 + 20 = 82.
    const auto rowTop = [&](qint32 r) { return headerHeight_ + lineHeight_ + (r - vValue) * rowHeight_; };

    if (image_.size() != logical * ratio || image_.devicePixelRatio() != ratio || !dirty.isValid()) {
      image_ = QImage(logical * ratio, QImage::Format_ARGB32_Premultiplied);
      image_.setDevicePixelRatio(ratio);
    }
    const QRect area = dirty.isValid() ? dirty.intersected(QRect(QPoint(0, 0), logical)) : QRect(QPoint(0, 0), logical);
    lastPaintRect_ = area;
    QPainter p(&image_);
    // The steps below draw their full shapes; this clip is what keeps a partial pass from touching
    // the rest of the picture.
    p.setClipRect(area);
    p.setFont(font);
    const QColor fore = color(foreColor_);
    // The default whites stand for the window background, which a dark desktop makes dark.
    const QColor leftMargin = leftMarginColorSet_ ? color(leftMarginColor_) : color(kWindow);
    const QColor selectBack = selectBackColorSet_ ? color(selectBackColor_) : color(kWindow);
    const auto fill = [&](const QRect& r, const QColor& c) { p.fillRect(r, c); };
    const auto outline = [&](const QRect& r, const QColor& c) {
      p.setPen(c);
      p.setBrush(Qt::NoBrush);
      mv::gdi::rectangle(p, r);
    };

    // 2. Margins, 4. grid, 5. totals band, 6. selected area.
    fill(QRect(QPoint(0, 0), logical), color(marginColor_));
    // The order of the steps matters from here on: later ones paint over what earlier ones let run
    // past their edges, and the select bars come after the bars and the left margin so that they
    // stay on top.
    fill(QRect(lm, headerHeight_, gridWidth_, gridHeight_), color(backColor_));
    outline(QRect(lm, headerHeight_, gridWidth_, gridHeight_), fore);
    fill(QRect(lm, headerHeight_, gridWidth_, lineHeight_), color(summaryBackColor_));
    holdColumns();
    {
      // The selected area lies between the two select bars, clear of their thickness, and
      // disappears when the bars are too close together.
      const qint32 selLeft = barX(leftCol_) + 2;
      const qint32 selRight = barX(rightCol_) - 1;
      if (selRight > selLeft) {
        const QRect selected = mv::gdi::rect(std::max(selLeft, lm), headerHeight_, std::min(selRight, gridRight), gridBottom);
        fill(selected, selectBack);
        outline(selected, fore);
      }
    }

    // 7. Header.
    {
      const qint32 n = hbar_->isEnabled() ? hbar_->pageStep() / majPerDay + 1 : dayCount;
      // With a page of 11 columns and 24 to a day n is 1, so the first day and the next are drawn,
      // which covers a view that crosses midnight.
      const qint32 firstDay = hbar_->isEnabled() ? hValue / majPerDay : 0;
      const qint32 lastDay = std::min(dayCount - 1, hbar_->isEnabled() ? firstDay + n : dayCount - 1);
      const QColor highlight = color(k3DHighlight);
      for (qint32 d = firstDay; d <= lastDay; ++d) {
        // The day may begin left of the grid: at position 30 with 24 columns to a day, its start
        // lies 6 columns to the left. The caption is then held at the grid's edge, so the date
        // stays readable while its day scrolls by.
        const qint32 left0 = lm - (hValue % majPerDay) * majorColumnWidth_ + (d - firstDay) * majPerDay * majorColumnWidth_ + 2;
        const qint32 left = std::max(left0, lm + 2);
        const qint32 right = left0 + majorColumnWidth_ * majPerDay - 2;
        QRect caption = mv::gdi::rect(left, 2, right, 2 + lineHeight_);
        p.setPen(fore);
        mv::gdi::drawText(p, mv::model::formatDate(columns_.minDate + d, dateFormat_), caption,
                          mv::gdi::DtLeft | mv::gdi::DtSingleLine | mv::gdi::DtEndEllipsis | mv::gdi::DtNoPrefix);
        p.setPen(highlight);
        mv::gdi::line(p, QPoint(left - 1, 1), QPoint(right - 1, 1));
        mv::gdi::line(p, QPoint(left - 1, 1 + lineHeight_), QPoint(right - 1, 1 + lineHeight_));
        p.fillRect(QRect(right, 0, 2, gridBottom), fore);
      }
      const qint32 lastK = std::min(hValue + n * majPerDay, dayCount * majPerDay);
      const qint32 timeTop = lineHeight_ + 2;
      const CaptionSpacing spacing = timeCaptionSpacing(font);
      const qint32 captionWidth = spacing.step * majorColumnWidth_;
      for (qint32 k = hValue + 1; k <= lastK; ++k) {
        if (k % majPerDay == 0) continue;
        const qint32 x = lm + (k - hValue) * majorColumnWidth_;
        if (x > gridRight) break;
        p.setPen(fore);
        // Every line is drawn; the captions from each day's start, every step columns, and none
        // that would reach over the line where the day ends.
        const qint32 j = k % majPerDay;
        // A caption is centred on its line and needs half its room before the day ends. With nine
        // 20-pixel columns, a room of 70 and a step of 4, column 4 has 2 * 5 * 20 = 200 and is
        // written; column 8 has only 40 and is not.
        if (j % spacing.step == 0 && 2 * (majPerDay - j) * majorColumnWidth_ >= spacing.room) {
          const double minutes = columns_.startMinutes + j * scheduleIncrement_;
          // The remainder gives back the pixel an odd width loses when halved: 45 becomes 22 to
          // the left and 23 to the right.
          QRect caption = mv::gdi::rect(x - captionWidth / 2, timeTop, x + captionWidth / 2 + captionWidth % 2,
                                        timeTop + lineHeight_);
          mv::gdi::drawText(p, mv::model::formatDate(minutes / 1440.0, timeFormat_), caption,
                            mv::gdi::DtCenter | mv::gdi::DtSingleLine | mv::gdi::DtNoPrefix);
        }
        mv::gdi::line(p, QPoint(x, headerHeight_ - 3), QPoint(x, gridBottom));
      }
      outline(mv::gdi::rect(lm, 0, gridRight, lineHeight_ + 1), fore);
      outline(mv::gdi::rect(lm, 0, gridRight, headerHeight_ + 1), fore);
    }

    // 8. Appointment bars of the days in view, from the index by day.
    {
      // The size is checked as well as the flag, because the loop below indexes index_ by day and
      // the range may have changed without a Refresh.
      if (indexDirty_ || index_.size() != dayCount) buildIndex();
      const qint32 firstVisibleDay = std::max(0, columns_.firstMinor / minPerDay);
      // With 48 minor columns of 15 pixels to a day, a first column of 40 and a grid of 300, the
      // last one is 40 + 20 + 1 = 61, so days 0 and 1 are walked.
      const qint32 lastVisibleDay = std::min(dayCount - 1, (columns_.firstMinor + gridWidth_ / mw + 1) / minPerDay);
      const qint32 dayMinutes = columns_.dayMinutes();
      const bool useDefault = useDefaultBarColor_ != 0;
      const QColor defaultBar = color(defaultBarColor_);
      const QColor summaryBar = color(summaryBarColor_);
      // Resolved once per pass and in provider order, so a row number indexes it directly. The
      // unassigned row lies past its end and falls back to the default colour.
      QList<QColor> providerColors;
      if (!useDefault)
        for (const auto& provider : *providers) providerColors.append(color(provider->Color()));
      for (qint32 day = firstVisibleDay; day <= lastVisibleDay; ++day) {
        for (const auto& item : index_[day]) {
          const qint32 row = rowOf(*item);
          if (row < 0) continue;
          // Held within the day's shown hours: what lies outside them is not drawn into the next day.
          const double start = mv::model::timePart(item->StartTimeValue()) * 1440.0 - columns_.startMinutes;
          // An appointment at 8:30 of 90 minutes in a day starting at 9:00 has a start of -30 and
          // is drawn from 0 to 60. One wholly outside the shown hours ends with to <= from and is
          // skipped.
          const double from = std::max(0.0, start);
          const double to = std::min<double>(dayMinutes, start + item->Length());
          if (to <= from) continue;
          qint32 left = columns_.xOf(day, from) + 1;
          qint32 right = left + columns_.widthOf(to - from) - 1;
          // Cuts the bar to the visible grid; one entirely to the side comes out with right < left
          // and is dropped.
          left = std::max(left, lm);
          right = std::min(right, gridRight - 1);
          if (right < left) continue;
          const QColor& bar = !useDefault && row < providerColors.size() ? providerColors[row] : defaultBar;
          // Only the row's own bar depends on the vertical position. The totals band below gets
          // its bar regardless, so it also shows appointments of providers scrolled out of view.
          if (rowInView(row)) {
            const qint32 top = rowTop(row);
            fill(span(left, top + 4, right, top + rowHeight_ - 2), bar);
          }
          fill(span(left, headerHeight_ + 4, right, headerHeight_ + rowHeight_ - 2), summaryBar);
        }
      }
    }

    // 9. Left margin.
    {
      const QRect margin = mv::gdi::rect(0, headerHeight_, lm + 1, gridBottom);
      fill(margin, leftMargin);
      outline(margin, fore);
      outline(mv::gdi::rect(0, headerHeight_, 20, gridBottom), fore);
      const QColor face = color(0x8000000Fu);
      for (const QRect& cell : {mv::gdi::rect(0, headerHeight_, 20, headerHeight_ + lineHeight_ + 1),
                                mv::gdi::rect(20, headerHeight_, lm + 1, headerHeight_ + lineHeight_ + 1)}) {
        fill(cell, face);
        mv::gdi::drawEdge(p, cell, mv::gdi::EdgeRaised, mv::gdi::SideRect, pal);
      }
      p.setPen(color(0x80000012u));
      QRect caption = mv::gdi::rect(22, headerHeight_ + 2, lm, headerHeight_ + 2 + textHeight);
      mv::gdi::drawText(p, allAttendeeText_, caption, mv::gdi::DtLeft | mv::gdi::DtSingleLine | mv::gdi::DtNoPrefix);
      p.setPen(fore);
      mv::gdi::line(p, QPoint(lm, headerHeight_ + lineHeight_), QPoint(gridRight, headerHeight_ + lineHeight_));
      QFont underlined = font;
      underlined.setUnderline(true);
      p.setFont(underlined);
      // The text colour was chosen without regard to the margin's background, so it is adjusted to
      // stay legible there.
      const QColor captionColor = readableOn(fore, leftMargin);
      const auto drawRow = [&](qint32 r, QString caption) {
        const qint32 top = rowTop(r);
        if (!resourceIcon_.isNull()) p.drawPixmap(QRect(2, top + 2, 16, 16), resourceIcon_);
        p.setPen(captionColor);
        QRect box = mv::gdi::rect(22, top + 2, lm, top + 2 + textHeight);
        mv::gdi::drawText(p, caption, box, mv::gdi::DtLeft | mv::gdi::DtSingleLine | mv::gdi::DtNoPrefix);
        outline(mv::gdi::rect(0, top, lm + 1, top + rowHeight_ + 1), fore);
        p.setPen(fore);
        mv::gdi::line(p, QPoint(lm, top + rowHeight_), QPoint(gridRight, top + rowHeight_));
      };
      qint32 r = 0;
      for (const auto& provider : *providers) {
        // The second test is needed because rowInView looks only at row numbers and may admit a
        // row that starts below the grid.
        if (rowInView(r) && rowTop(r) < gridBottom) {
          QString caption = provider->Name();
          // Emitted just before the text is drawn, for rows in view only, with the row number
          // counted from 1.
          emit BeforeDrawProvider(caption, r + 1);
          drawRow(r, caption);
        }
        // Counted for skipped providers too, so each keeps its own row.
        ++r;
      }
      if (allowUnassigned_ && rowInView(providerCount) && rowTop(providerCount) < gridBottom)
        drawRow(providerCount, unassigned);
      p.setFont(font);
    }

    // 10. Select bars.
    {
      const QColor barColor = color(selectBarColor_);
      const auto drawBar = [&](qint32 x) {
        fill(mv::gdi::rect(x - 2, headerHeight_, x + 3, gridBottom), barColor);
        outline(mv::gdi::rect(x - 2, headerHeight_, x + 3, gridBottom), fore);
        p.setPen(Qt::NoPen);
        p.setBrush(barColor);
        p.drawPolygon(QPolygon({QPoint(x - 2, headerHeight_ - 1), QPoint(x, headerHeight_ - 3), QPoint(x + 2, headerHeight_ - 1)}));
        p.setPen(barColor);
        mv::gdi::line(p, QPoint(x - 1, headerHeight_), QPoint(x + 2, headerHeight_));
        mv::gdi::line(p, QPoint(x - 1, headerHeight_ - 1), QPoint(x + 2, headerHeight_ - 1));
      };
      const qint32 lx = barX(leftCol_);
      const qint32 rx = barX(rightCol_);
      // A bar reaches from x - 2 to x + 3, so one that only partly overlaps the grid is still
      // drawn.
      if (lx + 3 >= lm && lx - 2 < gridRight) drawBar(lx);
      if (rx + 3 > lm && rx - 2 < gridRight) drawBar(rx);
    }

    // 11. Margin fill over what ran past the grid.
    {
      const QColor marginColor = color(marginColor_);
      fill(mv::gdi::rect(0, 0, lm, headerHeight_), marginColor);
      qint32 n = gridHeight_ / rowHeight_ + 1;
      // Limits the kept lines to the rows left plus the totals band. With three rows, no scrolling
      // and a grid of 200 over 20, n drops from 11 to 4, and the margin colour starts right after
      // the fourth line.
      if (n + vValue > rowCount_ + 1) n = rowCount_ - vValue + 1;
      const qint32 y = std::min(headerHeight_ + n * rowHeight_ - 1, headerHeight_ + gridHeight_ - 1);
      const QRect below = mv::gdi::rect(0, y, surfaceWidth, surfaceHeight);
      fill(below, marginColor);
      outline(below, fore);
      qint32 m = gridWidth_ / mw + 1;
      // The same limit sideways: with 48 columns in all and the first at 40, 8 remain, and what
      // lies to the right of them is filled.
      m = std::min(m, columns_.totalColumns() - columns_.firstMinor);
      const qint32 x = lm + m * mw;
      fill(mv::gdi::rect(x, 1, surfaceWidth, surfaceHeight), marginColor);
    }
    // The painter is closed before the surface is asked to draw the image, and Repaint follows
    // once the picture is complete.
    p.end();
    surface_->update(area);
    emit Repaint();
  });
}
