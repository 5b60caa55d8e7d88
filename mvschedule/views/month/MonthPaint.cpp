// Drawing of the month view: the grid, the day numbers and the entry lines, into a picture at the
// screen's pixel density that the surface shows.
#include <QLocale>
#include <QPaintEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "mvschedule/grid/surface/Schedule.h"
#include "mvschedule/model/appointments/CScheduleCol.h"
#include "mvschedule/model/appointments/CScheduleEl.h"
#include "mvschedule/model/common/Globals.h"
#include "mvschedule/model/resources/CCategoryCol.h"
#include "mvschedule/model/resources/CCategoryEl.h"
#include "mvschedule/views/month/MonthSettings.h"
#include "mvschedule/views/month/MonthSurface.h"
#include "mvschedule/views/month/ScheduleMonth.h"
#include "platform/ColorRef.h"
#include "platform/ErrorBox.h"
#include "platform/OleDate.h"

namespace ms = monthsettings;


namespace {

// Rectangles here run from (left, top) to (right, bottom) with both edges drawn, as the entry
// boxes and hit tests count them.
QRect box(int left, int top, int right, int bottom) { return QRect(QPoint(left, top), QPoint(right, bottom)); }

// The outline rectangle is shrunk by one because drawRect with a one-pixel pen covers one pixel
// more than the given width and height; this keeps the outline on the last pixels inside r. The
// painter's pen and brush stay changed, so callers set their own pen before drawing text.
void fill(QPainter& p, const QRect& r, const QColor& fillColor, const QColor& outline) {
  p.fillRect(r, fillColor);
  p.setPen(outline);
  p.setBrush(Qt::NoBrush);
  p.drawRect(r.adjusted(0, 0, -1, -1));
}

// Only the fraction of the day counts, so the date part is dropped first. Format 1 gives the
// 12-hour form, where hours 0 and 12 both show as 12: 0.5 becomes "12:00pm" and 13:05 becomes
// "1:05pm". Other formats give 24-hour text such as "13:05".
QString timeText(double time, qint32 format) {
  const QTime t = mv::OleDate::toDateTime(time - std::floor(time)).time();
  if (format == 1) {
    const int hour = t.hour() % 12 == 0 ? 12 : t.hour() % 12;
    return QStringLiteral("%1:%2%3").arg(hour).arg(t.minute(), 2, 10, QLatin1Char('0')).arg(t.hour() < 12 ? "am" : "pm");
  }
  return t.toString(QStringLiteral("hh:mm"));
}

}  // namespace

// ---- Refresh ----

void ScheduleMonth::Refresh() {
  // Every redraw, drawn or not, forgets the drag outline.
  eraseDragOutline();
  // When redrawing is off or there are no items, canvas_, layout_ and the display items stay as
  // the last drawing left them.
  if (!s_->flag(ms::AutoRedraw) || !items_) return;
  mv::reportErrors("ScheduleMonth", "Refresh", [&] {
    saveDisplayText();
    const QSize size = surface_->size();
    const qreal dpr = surface_->devicePixelRatioF();
    // The pixmap is sized in device pixels but drawn on in logical ones: 700 by 500 at ratio 2
    // allocates 1400 by 1000. The minimum of 1 by 1 keeps the pixmap from being null, which a
    // painter cannot draw on.
    QPixmap picture(size.expandedTo(QSize(1, 1)) * dpr);
    picture.setDevicePixelRatio(dpr);
    QPainter painter(&picture);
    drawAll(painter, size);
    // The painter must end before the pixmap is shared, since copying a pixmap that is still being
    // painted forces a deep copy. Because canvas_ is assigned last, an exception during drawing
    // leaves the previous picture in place.
    painter.end();
    canvas_ = picture;
    surface_->update();
    picHeader_->update();
  });
}

// Draws the month into an image for GoPrint and leaves canvas_ alone. It still goes through
// drawAll, so layout_, displayItems_ and markers_ describe this image afterwards, and the caller
// has to lay the screen out again.
QImage ScheduleMonth::picture(qreal dpr) {
  const QSize size = surface_->size();
  QImage image(size.expandedTo(QSize(1, 1)) * dpr, QImage::Format_ARGB32_Premultiplied);
  image.setDevicePixelRatio(dpr);
  QPainter painter(&image);
  drawAll(painter, size);
  return image;
}

// The order matters. layout_ is replaced first because drawDays and drawAppts read it, and the
// category bar fields are set before drawAppts because drawItem uses them. Days come before
// entries, as the cell fills would otherwise cover them. The reference L points into layout_, so
// nothing called from here may replace that object.
void ScheduleMonth::drawAll(QPainter& p, const QSize& size) {
  layout_ = std::make_unique<MonthLayout>(layoutInput(size));
  const MonthLayout& L = *layout_;
  const QPalette& pal = palette();
  const int lh = L.in.lineHeight;
  p.setFont(font_);
  p.setLayoutDirection(s_->flag(ms::RightToLeft) ? Qt::RightToLeft : Qt::LeftToRight);
  p.fillRect(QRect(QPoint(0, 0), size), mv::ColorRef::toQColor(s_->color(ms::MarginColor), pal));
  p.setPen(Qt::black);
  p.drawRect(0, 0, L.clientWidth + L.in.weekMargin - 1, size.height() - 1);

  // Weekday names.
  const QColor headerBack = mv::ColorRef::toQColor(s_->color(ms::HeaderBackColor), pal);
  const QColor headerFore = mv::ColorRef::toQColor(s_->color(ms::HeaderForeColor), pal);
  fill(p, box(0, 0, size.width() - 1, L.headerHeight + 1), headerBack, Qt::black);
  QFont headerFont = headerFont_ ? *headerFont_ : font_;
  headerFont.setBold(true);
  p.setFont(headerFont);
  p.setPen(headerFore);
  // Top of the weekday line. On screen the header is one line high and t is 0; on a page with line
  // height 20 the header is 40 high and t is 20, leaving the first line for the month's title.
  const int t = L.headerHeight - lh;
  const QLocale locale = QLocale::system();
  for (int i = 0; i < 7; ++i) {
    const int weekday = (L.in.firstDayOfWeek - 1 + i) % 7;  // 0 Sunday
    // QLocale counts Monday as 1 and Sunday as 7, so 0 has to become 7. With weeks starting on
    // Monday, i = 6 gives (2 - 1 + 6) % 7 = 0, which is Sunday in the last column.
    const QString name = locale.dayName(weekday == 0 ? 7 : weekday, QLocale::ShortFormat);
    p.drawText(QRect(L.columnLeft(i), t + 1, L.columnWidth, lh), Qt::AlignCenter, name);
  }
  // A printed page has no title bar above it: the month's title takes the header's first line.
  if (L.in.printing)
    p.drawText(QRect(0, 1, size.width(), lh), Qt::AlignCenter,
               locale.toString(L.firstOfMonth, QStringLiteral("MMMM yyyy")));
  if (s_->flag(ms::AllowWeekMargin)) {
    p.drawText(QRect(1, t + 1, L.in.weekMargin, lh), Qt::AlignCenter, s_->values[ms::WeekMarginCaption].toString());
    const int r = L.cellHeight;
    fill(p, box(0, L.y0, L.in.weekMargin + 1, L.y0 + 6 * r), headerBack, headerFore);
    p.setFont(font_);
    p.setPen(headerFore);
    for (int k = 0; k < 6; ++k)
      p.drawText(QRect(1, L.y0 + k * r + (r - lh) / 2, L.in.weekMargin + 1, lh), Qt::AlignCenter,
                 QString::number(L.weekOfRow(k)));
  }
  p.setFont(font_);
  // The host's category bars: their width and colours for this pass.
  barWidth_ = 0;
  // The colours are kept in the collection's order, so drawItem can look one up by the category's
  // position less one. Without a host the width is 0 and the list empty, and no bar is drawn. The
  // fields outlive this pass because setSelectedItem calls drawItem later.
  barColors_.clear();
  if (const Schedule* h = host()) {
    barWidth_ = std::max(h->CategoryBarWidth(), 0);
    if (const CCategoryCol* categories = h->Categories())
      for (const auto& category : *categories) barColors_.push_back(mv::ColorRef::toQColor(category->Color(), pal));
    categories_ = h->Categories();
  } else {
    categories_ = nullptr;
  }
  drawDays(p);
  drawAppts(p);
}

void ScheduleMonth::drawDays(QPainter& p) {
  const MonthLayout& L = *layout_;
  const QPalette& pal = palette();
  const bool even = L.in.month % 2 == 0;
  const QColor evenBack = mv::ColorRef::toQColor(s_->color(ms::MonthEvenBackColor), pal);
  const QColor oddBack = mv::ColorRef::toQColor(s_->color(ms::MonthOddBackColor), pal);
  const quint32 ownBack = s_->color(even ? ms::MonthEvenBackColor : ms::MonthOddBackColor);
  const quint32 ownFore = s_->color(even ? ms::MonthEvenForeColor : ms::MonthOddForeColor);
  // The months before and after always have the opposite parity, also across the year's end (12
  // and 1), so one colour serves both ends of the grid.
  const QColor otherBack = even ? oddBack : evenBack;
  const bool enabled = s_->flag(ms::Enabled);
  const bool hasBackground = !background_.isNull();
  const int lh = L.in.lineHeight;
  if (hasBackground) p.drawTiledPixmap(QRect(L.x0, L.y0, 7 * L.columnWidth, 6 * L.cellHeight), background_);

  QFont bold = font_;
  bold.setBold(true);
  const QDate first = L.firstCalendarDay();
  // No day is numbered 0, so a printed page highlights none.
  const int selected = printing_ ? 0 : SelDay();
  for (int index = 0; index < 42; ++index) {
    const QRect cell = L.cellAt(index);
    const QDate date = first.addDays(index);
    // Comparing the month without the year is enough: 42 consecutive days starting in the week of
    // the 1st reach no further than the two neighbouring months.
    const bool own = date.month() == L.in.month;
    const int day = date.day();
    QColor fillColor;
    QColor textColor;
    if (!enabled) {
      fillColor = pal.color(QPalette::Button);
      textColor = pal.color(QPalette::Dark);
    } else if (own) {
      // The per-day colours are texts indexed from 0 for day 1. An empty one falls back to the
      // colour of the month's parity; a disabled view ignores them altogether.
      fillColor = mv::ColorRef::toQColor(backAttr_[day - 1].isEmpty() ? ownBack : backAttr_[day - 1].toUInt(), pal);
      textColor = mv::ColorRef::toQColor(foreAttr_[day - 1].isEmpty() ? ownFore : foreAttr_[day - 1].toUInt(), pal);
    } else {
      fillColor = otherBack;
      textColor = pal.color(QPalette::Dark);
    }
    // Filling a cell would hide the tiled background, so with a background picture just the
    // selected day's number strip is painted over it.
    if (!hasBackground) fill(p, cell, fillColor, fillColor);
    const bool isSelected = own && day == selected;
    // The number strip: the selection colour on the selected day.
    const QRect strip(cell.left() + 1, cell.top() + 1, cell.width() - 3, lh - 1);
    if (!hasBackground || isSelected)
      p.fillRect(strip, isSelected ? pal.color(QPalette::Highlight) : fillColor);
    const bool busy = own && items_ && items_->AppointmentsExist(mv::OleDate::fromDate(date));
    p.setFont(busy ? bold : font_);
    p.setPen(isSelected ? pal.color(QPalette::HighlightedText) : textColor);
    p.drawText(strip.adjusted(0, 0, -2, 0), Qt::AlignRight | Qt::AlignVCenter, QString::number(day));
  }
  p.setFont(font_);
  p.setPen(mv::ColorRef::toQColor(s_->color(ms::MonthEvenForeColor), pal));
  const int right = L.x0 + 7 * L.columnWidth;
  const int bottom = L.y0 + 6 * L.cellHeight;
  // The lines are drawn after the cells because each cell's fill covers its own left column and
  // top row, which is where the lines run.
  for (int k = 1; k <= 7; ++k) p.drawLine(L.x0 + k * L.columnWidth, L.y0, L.x0 + k * L.columnWidth, bottom);
  for (int k = 0; k <= 6; ++k) p.drawLine(L.x0, L.y0 + k * L.cellHeight, right, L.y0 + k * L.cellHeight);
}

void ScheduleMonth::drawAppts(QPainter& p) {
  const MonthLayout& L = *layout_;
  const int n = L.linesPerCell();
  displayItems_.Clear();
  markers_.Clear();
  dayCounts_.fill(0);
  std::array<int, 31> used{};
  // Items placed by the previous pass are moved off screen first, so one that has left the shown
  // month keeps no old position. The references are weak, so items destroyed since then are
  // skipped. This runs before the test of items_ so that it also happens when there are none.
  for (const auto& weak : placed_)
    if (const auto item = weak.lock()) {
      CMoreApptCorCol& coordinates = item->Coordinates();
      coordinates.Clear();
      coordinates.Add(-3, CMoreApptCorCol::kOffScreen, CMoreApptCorCol::kOffScreen, 0, 0);
      item->setIsCutTop(false);
      item->setIsCutBottom(false);
    }
  placed_.clear();
  if (!items_) return;

  // Only the shown month's items (and multi-day items reaching into it) are looked at.
  const double firstDay = mv::OleDate::fromDate(L.firstOfMonth);
  auto found = items_->ItemsOverDays(firstDay, firstDay + L.daysInMonth - 1);
  // Lines are given out in loop order, so sorting by Index decides which entries appear on top and
  // which no longer fit.
  std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a->Index() < b->Index(); });
  const bool showTime = s_->flag(ms::DisplayTime);
  const qint32 textDisplay = s_->number(ms::TextDisplay);
  const qint32 timeFormat = s_->number(ms::TimeFormat);
  const bool markers = s_->flag(ms::AllowMonthMoreAppointments);
  const QSize marker = more_.deviceIndependentSize().toSize();
  const QPixmap more = moreMarker(mv::ColorRef::toQColor(s_->color(ms::MonthEvenForeColor), palette()));
  for (const auto& item : found) {
    // s is the start day counted from the 1st and is negative for an earlier start. An activity
    // starting three days before the 1st and ending on the 2nd has s = -3 and span = 4, so k runs
    // from 3 to 4 and reaches day indexes 0 and 1.
    const int s = static_cast<int>(std::floor(item->StartDate()) - firstDay);
    const int span = item->IsActivity() ? static_cast<int>(std::floor(item->EndDate()) - std::floor(item->StartDate())) : 0;
    if (s > L.daysInMonth - 1) continue;
    CMoreApptCorCol& coordinates = item->Coordinates();
    coordinates.Clear();
    coordinates.Add(-3, CMoreApptCorCol::kOffScreen, CMoreApptCorCol::kOffScreen, 0, 0);
    placed_.push_back(item);
    QString text = textDisplay == 1 ? item->Subject() : item->DisplayText();
    if (showTime) text = timeText(item->StartTimeValue(), timeFormat) + QLatin1Char(' ') + text;
    // A multi-day item that began before this month shows on its days inside it.
    for (int k = std::max(0, -s); k <= span; ++k) {
      const int dayIndex = s + k;
      // Keeps the index within the 31 elements of used.
      if (dayIndex > 30) break;
      ++dayCounts_[dayIndex];
      const int cellIndex = dayIndex + L.leadingCells;
      const int u = used[dayIndex]++;
      if (u < n) {
        const QRect r = L.entryBox(cellIndex, u);
        const auto entry = displayItems_.Add(item);
        entry->setLeft(r.left());
        entry->setTop(r.top());
        entry->setRight(r.right());
        entry->setBottom(r.bottom());
        entry->setText(text);
        // The one coordinate added above is overwritten on each drawn day, so a multi-day item
        // ends with the box of its last drawn day. If no day had a free line, it stays off screen.
        const auto spot = coordinates.Item(1);
        spot->SetObject(r.left(), r.top(), r.right(), r.bottom());
        spot->setStartDate(firstDay + dayIndex);
        drawItem(p, *entry, false);
      } else if (u == n && markers) {
        const QRect cell = L.cellAt(cellIndex);
        // The marker must fit under the number strip without touching the cell's sides; a marker
        // 16 high with line height 20 needs a cell taller than 38.
        if (L.cellHeight > marker.height() + L.in.lineHeight + 2 && L.columnWidth > marker.width() + 6) {
          const int cellBottom = L.headerHeight + (cellIndex / 7 + 1) * L.cellHeight;
          const QPoint at(cell.left() + L.columnWidth - 4 - marker.width(), cellBottom - marker.height());
          p.drawPixmap(at, more);
          // The later of the two dates is stored, so an item that began on an earlier day gives
          // its marker the day of the cell it stands in.
          markers_.Add(item->StartDate() > firstDay + dayIndex ? item->StartDate() : firstDay + dayIndex, at.x(),
                       at.y(), at.x() + marker.width(), at.y() + marker.height());
        }
      }
    }
  }
  // Entries were first drawn unselected; those of the selected item are painted over here, one for
  // each day it shows on.
  if (selected_ && !printing_)
    for (const auto& entry : displayItems_)
      if (entry->ScheduleItem() == selected_) drawItem(p, *entry, true);
}

// Black-out takes precedence over selection, selection over event, and event over the plain day
// colours. The day colours follow the item's start date and not the cell, so a multi-day item
// looks alike on all its days. An event swaps the roles: the day's fore colour fills the box and
// its back colour outlines it.
void ScheduleMonth::drawItem(QPainter& p, const CDisplayItemEl& entry, bool selected) {
  const CScheduleEl& item = *entry.ScheduleItem();
  const QPalette& pal = palette();
  const QRect r = box(entry.Left(), entry.Top(), entry.Right(), entry.Bottom());
  const QDate start = mv::OleDate::toDate(item.StartDate());
  const bool even = start.month() % 2 == 0;
  const int day = start.day();
  const quint32 parityBack = s_->color(even ? ms::MonthEvenBackColor : ms::MonthOddBackColor);
  const quint32 parityFore = s_->color(even ? ms::MonthEvenForeColor : ms::MonthOddForeColor);
  auto attr = [](const QString& text, quint32 fallback) { return text.isEmpty() ? fallback : text.toUInt(); };
  QColor fillColor;
  QColor outline;
  if (item.BlackOut()) {
    fillColor = outline = mv::ColorRef::toQColor(s_->color(ms::BlackOutColor), pal);
  } else if (selected) {
    fillColor = outline = pal.color(QPalette::Highlight);
  } else if (item.IsEvent()) {
    fillColor = mv::ColorRef::toQColor(attr(foreAttr_[day - 1], s_->color(ms::AppointmentEventColor)), pal);
    outline = mv::ColorRef::toQColor(attr(backAttr_[day - 1], parityFore), pal);
  } else {
    fillColor = outline = mv::ColorRef::toQColor(attr(backAttr_[day - 1], parityBack), pal);
  }
  fill(p, r, fillColor, outline);
  // The category bar: the item's category among the host's, outlined in the item's fore colour.
  if (categories_ && !barColors_.empty() && barWidth_ > 0) {
    const qint32 position = categories_->Index(item.Category());
    // Positions count from 1, so a category that is not found within the colours leaves the entry
    // without a bar. The bar's right edge is held inside a narrow entry.
    if (position >= 1 && position <= qint32(barColors_.size())) {
      const QRect bar = box(r.left(), r.top(), std::min(r.left() + barWidth_, r.right()), r.bottom());
      fill(p, bar, barColors_[std::size_t(position - 1)], mv::ColorRef::toQColor(item.ForeColor(), pal));
    }
  }
  QFont font = font_;
  // These details change just the four styles; family and size still come from font_.
  if (item.UseFontDetails()) {
    font.setBold(item.FontBold());
    font.setItalic(item.FontItalics());
    font.setUnderline(item.FontUnderline());
    font.setStrikeOut(item.FontStrikethru());
  }
  p.setFont(font);
  QColor textColor =
      selected ? pal.color(QPalette::HighlightedText) : mv::ColorRef::toQColor(s_->color(ms::MonthEvenForeColor), pal);
  // A blacked-out entry is filled in its own colour, which the text colour was never chosen for
  // (black on black by default).
  if (item.BlackOut()) textColor = mv::ColorRef::readableOn(textColor, fillColor);
  p.setPen(textColor);
  // The bar's width is left free even when this entry has no bar, so the texts of all entries line
  // up.
  const QRect textBox = box(r.left() + barWidth_ + 2, r.top(), r.right(), r.bottom());
  const QString line = Globals::FormatToOneLine(entry.Text());
  p.drawText(textBox, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, line);
  p.setFont(font_);
}

// ---- Selection ----

void ScheduleMonth::setSelectedItem(const std::shared_ptr<CScheduleEl>& item) {
  saveDisplayText();
  const std::shared_ptr<CScheduleEl> previous = selected_;
  selected_ = item;
  if (!canvas_.isNull() && previous != item) {
    QPainter p(&canvas_);
    for (const auto& entry : displayItems_) {
      if (entry->ScheduleItem() == previous) drawItem(p, *entry, false);
      if (item && entry->ScheduleItem() == item) drawItem(p, *entry, true);
    }
    surface_->update();
  }
  if (printing_) return;
  if (!item) {
    emit events_->SelectedItemChange(nullptr);
    return;
  }
  // An item without a drawn entry, for instance one beyond the last line that fits, becomes
  // selected_ but is not announced.
  if (displayItems_.GetObject(item.get())) emit events_->SelectedItemChange(item);
}

// Searches the entries of the latest drawAll, so an item hidden for lack of lines cannot be hit.
std::shared_ptr<CDisplayItemEl> ScheduleMonth::GetItemFromCor(qint32 x, qint32 y) const {
  return displayItems_.Contains(x, y);
}

// ---- The surface and the title ----

MonthSurface::MonthSurface(ScheduleMonth& view, QWidget* parent) : QWidget(parent), view_(view) {
  setFocusPolicy(Qt::StrongFocus);
  setMouseTracking(true);
  // Tells Qt not to erase the background before painting, so paintEvent has to cover the area
  // itself, even while there is no picture yet.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void MonthSurface::paintEvent(QPaintEvent* event) {
  QPainter p(this);
  if (view_.canvas().isNull()) {
    p.fillRect(event->rect(), palette().color(QPalette::Button));
    return;
  }
  // The outline is laid over the finished picture and never drawn into it, so a drag can move it
  // with a plain repaint.
  p.drawPixmap(0, 0, view_.canvas());
  if (const QRegion outline = view_.dragOutline(); !outline.isEmpty()) {
    p.setPen(QPen(QColor(0, 255, 0), 4, Qt::DashLine));
    p.setBrush(Qt::NoBrush);
    // The 4-pixel pen is centred on the rectangle's edge, so moving the edge in by 2 keeps the
    // stroke within the cells.
    for (const QRect& cells : outline) p.drawRect(cells.adjusted(2, 2, -2, -2));
  }
}

MonthTitle::MonthTitle(ScheduleMonth& view, QWidget* parent) : QWidget(parent), view_(view) {}

// Sixteen pixels at ratio 2 make a drawing area of 8 by 8, which the coordinates refer to. The
// left arrow is the right one mirrored about x = 4, so 2.5 becomes 5.5 and 6.5 becomes 1.5.
QPixmap MonthTitle::arrow(bool right, const QColor& color) {
  QPixmap pixmap(16, 16);
  pixmap.setDevicePixelRatio(2);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(color);
  if (right) p.drawPolygon(QPolygonF({QPointF(2.5, 1), QPointF(6.5, 4), QPointF(2.5, 7)}));
  else p.drawPolygon(QPolygonF({QPointF(5.5, 1), QPointF(1.5, 4), QPointF(5.5, 7)}));
  return pixmap;
}

// Reads colours, font and month from the view at each paint and keeps no picture of its own, so a
// repaint is enough to show a changed setting.
void MonthTitle::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const QPalette& pal = palette();
  p.fillRect(rect(), mv::ColorRef::toQColor(view_.Setting("HeaderBackColor").toUInt(), pal));
  QFont font = view_.Font();
  font.setBold(true);
  p.setFont(font);
  p.setPen(mv::ColorRef::toQColor(view_.Setting("HeaderForeColor").toUInt(), pal));
  const QDate first(view_.Year(), view_.Month(), 1);
  p.drawText(rect(), Qt::AlignCenter, QLocale::system().toString(first, QStringLiteral("MMMM yyyy")));
}
