// Layout, metrics and drawing of the day planner.
#include <QFontMetrics>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QStyle>
#include <cmath>

#include "mvschedule/model/appointments/CMoreApptCorCol.h"
#include "mvschedule/model/appointments/CScheduleEl.h"
#include "mvschedule/model/common/Globals.h"
#include "mvschedule/model/common/ModelSupport.h"
#include "mvschedule/views/dayplanner/PlannerDrag.h"
#include "mvschedule/views/dayplanner/PlannerSurface.h"
#include "mvschedule/views/dayplanner/ScheduleList.h"
#include "platform/ColorRef.h"
#include "platform/ErrorBox.h"
#include "platform/OleDate.h"

namespace {

// Lays out the day planner and renders it into an image, which the surface widget then copies to
// the screen. Refresh runs paintAll, which places the rows from the scroll position and lets
// drawItem give the items it draws a real rectangle; the hit tests later read the row tops left
// behind by that pass. Sizes that depend on fonts or window height are cached in metrics_, so code
// reading metrics_ directly must have called ensureMetrics first, itself or through a getter such
// as ClientTop. After painting, Refresh adjusts the scroll bar and paints once more if that moved
// the bar. In double-page mode, notes and a second header go on a right page, separated from the
// left one by the binder strip.
constexpr int kBinderWidth = 30;

}  // namespace

void ScheduleList::placeOffPage(CScheduleEl& item) {
  // Not on the page: the library's off-screen placeholder, which hit tests and the keyboard skip.
  constexpr qint32 kNotOnPage = CMoreApptCorCol::kOffScreen;
  // Clearing first leaves the placeholder as the item's one rectangle; drawItem swaps in the real
  // one if the row is drawn.
  item.Coordinates().Clear();
  item.Coordinates().Add(-3, kNotOnPage, kNotOnPage, 0, 0);
}


PlannerSurface::PlannerSurface(ScheduleList& list, QWidget* parent) : QWidget(parent), list_(list) {
  setFocusPolicy(Qt::StrongFocus);
  setMouseTracking(true);
  // This attribute tells Qt that paintEvent covers the whole widget, so Qt does not erase the
  // background first. That is why the branch without a canvas must still fill the full rectangle.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

// Copies the finished canvas and does no layout. The drop outline is painted over the copy and
// never into the canvas, so moving it takes a repaint of this widget but no new page.
void PlannerSurface::paintEvent(QPaintEvent*) {
  QPainter p(this);
  if (list_.canvas_.isNull()) {
    p.fillRect(rect(), palette().base());
    return;
  }
  p.drawImage(QPoint(0, 0), list_.canvas_);
  if (list_.drag_) list_.drag_->paintOutline(p);
}

int ScheduleList::textHeight(const QFont& font) { return QFontMetrics(font).height(); }

namespace {

bool anyDirty(const CDirtyCache& c) {
  return c.IsDirtyItemHeight || c.IsDirtyHeaderTitleHeight || c.IsDirtyHeaderSubTitleHeight ||
         c.IsDirtyHeaderDateHeight || c.IsDirtyHeaderHeightMain || c.IsDirtyHeaderHeightSub || c.IsDirtyClientTop ||
         c.IsDirtyClientHeight || c.IsDirtyFooterHeight || c.IsDirtyHeaderHeight;
}

}  // namespace

// Recomputes all sizes together when any flag is dirty or the window height differs from the one
// last measured, then clears all flags. There is no partial update: one dirty flag is enough to
// renew everything.
void ScheduleList::ensureMetrics() {
  if (!anyDirty(dirtyCache_) && metrics_->height == height()) return;
  Metrics& m = *metrics_;
  // The extra pixel holds the dotted line that drawItem puts on the last pixel line of the row,
  // below the text.
  m.itemHeight = textHeight(font_) + 1;
  m.titleHeight = textHeight(headerFonts_[2]);
  m.subTitleHeight = textHeight(headerFonts_[3]);
  m.dateHeight = textHeight(headerFonts_[0]);
  m.headerMain = std::max(textHeight(headerFonts_[1]), m.titleHeight);
  const int h = m.subTitleHeight;
  // Rounds the subtitle height up to a multiple of four and adds a quarter, which always gives a
  // whole number: 13 becomes 16 and then 20, 16 also gives 20, and 17 becomes 20 and then 25.
  m.headerSub = int((h + 3 - ((h - 1) % 4)) * 1.25);
  const int header = m.headerMain + m.headerSub;
  m.clientTop = header + 6;
  m.footerHeight = m.titleHeight;
  // The 12 is the 6 pixels above the header plus 6 below the footer. With height 400, header 50
  // and footer 20, the rows' area starts at 56 and is 318 high, so the footer runs from 374 to
  // 394. A window too small for this gets 0, not a negative height.
  m.clientHeight = std::max(0, height() - header - m.footerHeight - 12);
  m.height = height();
  CDirtyCache& c = dirtyCache_;
  c.IsDirtyItemHeight = c.IsDirtyHeaderTitleHeight = c.IsDirtyHeaderSubTitleHeight = c.IsDirtyHeaderDateHeight =
      c.IsDirtyHeaderHeightMain = c.IsDirtyHeaderHeightSub = c.IsDirtyClientTop = c.IsDirtyClientHeight =
          c.IsDirtyFooterHeight = c.IsDirtyHeaderHeight = false;
}

int ScheduleList::ItemHeight() {
  ensureMetrics();
  return metrics_->itemHeight;
}

int ScheduleList::ClientTop() {
  ensureMetrics();
  return metrics_->clientTop;
}

int ScheduleList::ClientHeight() {
  ensureMetrics();
  return metrics_->clientHeight;
}

// Counts whole rows only: 318 pixels hold 18 rows of 17, and the remaining 12 pixels stay empty.
// The lower bound of 1 guards the division.
int ScheduleList::VisibleRows() { return ClientHeight() / std::max(1, ItemHeight()); }

int ScheduleList::PageWidth() const {
  // Two equal pages share what the binder strip leaves: a width of 630 gives pages of 300, the
  // right one starting at 330. An odd width loses one pixel to the integer division.
  return flag("DisplayDoublePage") ? (width() - kBinderWidth) / 2 : width();
}

int ScheduleList::rightPageLeft() const { return PageWidth() + kBinderWidth; }

qint32 ScheduleList::GetVisibleRowCount() {
  // Measures the scroll bar, not the client area; setupScroll gives the bar the height of the
  // whole visible rows, so both lead to the same count once it has placed the bar.
  const int fit = vScroll_->height() / std::max(1, ItemHeight());
  return std::min(fit, rows_.Count());
}

// Takes the start as a fraction of a day and adds the minutes to it. 0.5 with 90 minutes is 720 +
// 90 = 810, shown as 13:30, or as 1:30p when TimeFormat is 1.
QString ScheduleList::FormatTime(double startTime, qint32 minutes) const {
  // Rounding to whole minutes matters because most times of day have no exact binary fraction;
  // truncation could show the minute before.
  const qint64 total = std::llround(startTime * 1440.0) + minutes;
  // The remainder is taken twice because C++ keeps the sign of a negative total: -30 becomes 1410,
  // which is 23:30. An end past midnight wraps the same way, 1470 becoming 00:30.
  const int ofDay = int(((total % 1440) + 1440) % 1440);
  const int hour = ofDay / 60;
  const int minute = ofDay % 60;
  if (number("TimeFormat") == 1) {
    // Hours 0 and 12 both show as 12 on the twelve-hour clock; the suffix tells them apart.
    const int shown = hour % 12 == 0 ? 12 : hour % 12;
    return QStringLiteral("%1:%2%3").arg(shown).arg(minute, 2, 10, QLatin1Char('0')).arg(hour >= 12 ? 'p' : 'a');
  }
  return QStringLiteral("%1:%2").arg(hour, 2, 10, QLatin1Char('0')).arg(minute, 2, 10, QLatin1Char('0'));
}

QString ScheduleList::FooterText() const {
  if (!flag("DisplayDayOfYear")) return QString();
  const QDate day = mv::OleDate::toDate(DisplayDate());
  const int d = day.dayOfYear();
  const int n = day.daysInYear();
  // Shows the day's number in the year and the days left after it: 1 February of a common year
  // gives 32/333.
  return QStringLiteral("%1/%2").arg(d).arg(n - d);
}

QString ScheduleList::WeekText() const {
  if (!flag("AllowWeekMargin")) return QString();
  // The week of the shown day, weeks starting on the planner's own first day (the system's at 0).
  const qint32 firstDay = Globals::ResolveFirstDayOfWeek(number("FirstDayOfWeek"));
  const QString week = QString::number(Globals::GetWeekNumber(DisplayDate(), firstDay));
  const QString caption = values_.value("WeekMarginCaption").toString();
  return caption.isEmpty() ? week : caption + QStringLiteral(": ") + week;
}

int ScheduleList::rowsBottom() { return ClientTop() + VisibleRows() * ItemHeight(); }

bool ScheduleList::rowOnPage(const CListBoxEl& row) {
  // A row cut off at either edge counts as not on the page, so it is neither drawn nor hit. The
  // answer relies on the top that paintAll last gave the row.
  return row.Top() >= ClientTop() && row.Top() + ItemHeight() <= rowsBottom();
}

std::shared_ptr<CListBoxEl> ScheduleList::GetDisplayItemFromCor(qint32 x, qint32 y) {
  // Only a drawn row is hit, from its top to just above the next row's top: a point on the line
  // between two rows lies on the lower one, as the drop outline shows it. Below the last drawn
  // row, above the bottom line, no row is hit.
  const int item = ItemHeight();
  for (const auto& row : rows_) {
    if (x > 5 && x <= PageWidth() - 6 && row->Top() <= y && y < row->Top() + item && rowOnPage(*row)) return row;
  }
  return nullptr;
}

double ScheduleList::GetTimeFromCor(qint32 y) {
  // 6 is the smallest x that the row test accepts, so only the height decides. A result of -2
  // means that no drawn row lies there.
  const auto row = GetDisplayItemFromCor(6, y);
  return row ? row->StartTime() : -2;
}

void ScheduleList::setupScroll() {
  mv::reportErrors("ScheduleList", "SetupScroll", [&] {
    bool needed = false;
    if (flag("Enabled")) {
      if (!flag("NoVertScroll")) {
        const int rows = rows_.Count();
        const int item = ItemHeight();
        // Changing the range can change the bar's value too. With signals blocked, nothing
        // connected to the bar reacts in the middle of a refresh; Refresh compares the values
        // itself afterwards.
        const QSignalBlocker block(vScroll_);
        vScroll_->setMinimum(0);
        if (rows * item < ClientHeight()) {
          vScroll_->setMaximum(0);
          vScroll_->setValue(0);
          lastScroll_ = 0;
        } else {
          const int visible = std::max(1, std::min(ClientHeight() / std::max(1, item), rows));
          // The value is the index of the first row shown. With 24 rows and 10 visible the maximum
          // is 15, where rows 15 to 23 fill nine places and the tenth stays empty.
          vScroll_->setMaximum(std::max(0, rows - visible + 1));
          needed = true;
        }
        vScroll_->setSingleStep(1);
        const int visible = std::max(0, std::min(ClientHeight() / std::max(1, item), rows));
        // A page step keeps one row of the old page in view: with 10 visible rows it moves 9. It
        // never falls below 1.
        vScroll_->setPageStep(visible >= 2 ? visible - 1 : 1);
      }
      vScroll_->setEnabled(true);
    } else {
      vScroll_->setEnabled(false);
    }
    if (ClientHeight() > 0) {
      const int w = vScroll_->width();
      // The bar stands inside the left page, 6 pixels from its right edge, and ends with the last
      // whole row. GetVisibleRowCount depends on this height.
      vScroll_->setGeometry(PageWidth() - w - 6, ClientTop(), w, rowsBottom() - ClientTop());
    }
    const bool show = needed && flag("AllowScrollBars");
    // isVisibleTo asks whether the bar would show once this widget does, so the comparison also
    // holds while the planner itself is still hidden.
    if (vScroll_->isVisibleTo(this) != show) vScroll_->setVisible(show);
    vScroll_->raise();
  });
}

void ScheduleList::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  mv::ignoreErrors([&] {
    // What was typed reaches its item before the page moves under the box.
    if (IsEditing()) SaveDisplayText();
    hideEditors();
    // ensureMetrics notices a new height by itself but not a new width, and the width picks the
    // header fonts below.
    dirtyCache_.SetDirty();
    vScroll_->resize(style()->pixelMetric(QStyle::PM_ScrollBarExtent), vScroll_->height());
    surface_->setGeometry(0, 0, width(), height());
    const int w = width();
    const int sizes[3][4] = {{24, 16, 10, 10}, {22, 14, 8, 8}, {20, 12, 8, 8}};
    // Picks a row of the size table by width: 500 pixels falls in the middle band and gives point
    // sizes 22, 14, 8 and 8. The narrowest band, below 450, also shortens the day name.
    const int band = w >= 600 ? 0 : w >= 450 ? 1 : 2;
    for (int i = 0; i < 4; ++i) headerFonts_[i].setPointSize(sizes[band][i]);
    headerFonts_[0].setBold(true);
    headerFonts_[1].setBold(true);
    dayNameFormat_ = band == 2 ? QStringLiteral("ddd") : QStringLiteral("dddd");
    Refresh();
    emit events_->Resize();
  });
}

QColor ScheduleList::color(const char* name) const {
  return mv::ColorRef::toQColor(values_.value(name).toUInt(), palette());
}

void ScheduleList::Refresh() {
  // Whatever happens now, the drop outline counts as not drawn: the next drag move draws it anew.
  if (drag_) drag_->forgetOutline();
  // While redrawing is off the canvas and the row geometry stay as they were, so changes show only
  // after a later Refresh that gets past this line.
  if (refreshSuspended_ || !flag("AutoRedraw")) return;
  mv::reportErrors("ScheduleList", "Refresh", [&] {
    const auto paint = [&] {
      const qreal dpr = surface_->devicePixelRatioF();
      // The image is sized in device pixels but painted in logical ones: 400 by 300 at a ratio of
      // 2 needs 800 by 600. The minimum of 1 avoids a null image, which cannot be painted on.
      QImage image(QSize(std::max(1, width()), std::max(1, height())) * dpr, QImage::Format_ARGB32_Premultiplied);
      image.setDevicePixelRatio(dpr);
      {
        // The painter lives in its own block so that it has finished with the image before the
        // canvas takes it.
        QPainter p(&image);
        paintAll(p, size());
      }
      canvas_ = image;
    };
    paint();
    // Remembered because a smaller maximum pulls the value down silently: a bar at 15 whose
    // maximum becomes 5 now stands at 5, while the rows were painted for 15.
    const int scrolled = vScroll_->value();
    setupScroll();
    // Fewer rows than before (a longer increment, a shorter day) bring the bar's end above the
    // value the rows were laid out at: they are laid out again where the bar now stands, or the
    // page and its hit tests would show rows the bar has left.
    if (vScroll_->value() != scrolled) {
      lastScroll_ = vScroll_->value();
      paint();
    }
    surface_->update();
  });
}

// Renders the page afresh at the given ratio instead of copying the canvas. As it goes through
// paintAll, it also renews the row tops and item rectangles.
QImage ScheduleList::picture(qreal dpr) {
  QImage image(QSize(std::max(1, width()), std::max(1, height())) * dpr, QImage::Format_ARGB32_Premultiplied);
  image.setDevicePixelRatio(dpr);
  QPainter p(&image);
  paintAll(p, size());
  // The scroll bar is a child window; draw it where it stands.
  if (vScroll_->isVisible()) vScroll_->render(&p, vScroll_->pos());
  return image;
}

void ScheduleList::paintAll(QPainter& p, const QSize& size) {
  const int w = size.width();
  const int h = size.height();
  p.fillRect(QRect(0, 0, w, h), color("BackColor"));
  p.setRenderHint(QPainter::TextAntialiasing);
  // Rows.
  const int itemHeight = ItemHeight();
  // Rows scrolled past get tops above the client area: with a client top of 56, a row height of 17
  // and a value of 3, the first row starts at 5 and the fourth at 56.
  int y = ClientTop() - vScroll_->value() * itemHeight;
  dayItemCount_ = 0;
  for (const auto& row : rows_) {
    row->setTop(y);
    // A row scrolled out of view leaves no stale rectangle behind.
    if (const auto& item = row->ScheduleItem()) placeOffPage(*item);
    // The first pass draws all rows plain. The selected one is drawn again highlighted after the
    // loop, which also fills the notes page.
    drawItem(p, *row, false);
    y += itemHeight;
    // Counts the rows holding an item, including those scrolled off the page.
    if (row->ScheduleItem()) ++dayItemCount_;
  }
  if (selectedRow_) drawItem(p, *selectedRow_, true);
  else drawNotes(p, nullptr);
  drawHeaderLeft(p);
  drawHeaderRight(p);
  drawFooter(p);
  drawBinders(p);
  p.setPen(color("ForeColor"));
  p.setBrush(Qt::NoBrush);
  // The half-pixel offset centres the one-pixel pen on the outermost pixels, so the frame is not
  // cut off at the right and bottom.
  p.drawRect(QRectF(0.5, 0.5, w - 1, h - 1));
}

// Draws one row and records where it lies. An early return leaves the item at the off-page place
// paintAll gave it, so a row that is not drawn cannot be hit through its item.
void ScheduleList::drawItem(QPainter& p, CListBoxEl& row, bool highlight) {
  if (!rowOnPage(row)) return;
  CScheduleEl* item = row.ScheduleItem().get();
  if (item && item->IsEvent() && !flag("AllowEvents")) return;
  const int L = 0;
  const int PW = PageWidth();
  const int itemHeight = ItemHeight();
  QFont font = font_;
  QColor back;
  QString timeText;
  QString text;
  if (!item) {
    back = highlight ? color("HilightBackColor") : color("BackColor");
    text = FormatTime(row.StartTime(), 0);
  } else {
    if (item->UseFontDetails()) {
      font.setBold(item->FontBold());
      font.setItalic(item->FontItalics());
      font.setUnderline(item->FontUnderline());
      font.setStrikeOut(item->FontStrikethru());
    }
    // An item takes exactly one row here, whatever its length, so it is never cut at the top or
    // bottom.
    item->setIsCutTop(false);
    item->setIsCutBottom(false);
    if (item->IsActivity() || item->IsEvent()) {
      back = highlight ? color("HilightBackColor") : color("EventHeaderColor");
    } else {
      back = highlight ? color("HilightBackColor") : color("BackColor");
      const double start = row.StartTime();
      // The end is computed from the row's start and the item's length: 09:00 with 45 minutes
      // reads 09:00 - 09:45. Activities and events skip this and show no time.
      timeText =
          FormatTime(start, 0) + QStringLiteral(" - ") + FormatTime(start, item->Length()) + QStringLiteral("  ");
    }
    text = timeText + (number("TextDisplay") == 1 ? item->Subject() : item->DisplayText());
  }
  p.setFont(font);
  const QFontMetrics fm(font);
  const int tw = timeText.isEmpty() ? 0 : fm.horizontalAdvance(timeText);
  // A QRect built from two points includes both corners, hence the -1 on right and bottom: a page
  // 300 wide is filled from x 6 to 293.
  p.fillRect(QRect(QPoint(L + 6, row.Top()), QPoint(L + PW - 6 - 1, row.Top() + itemHeight - 1)), back);
  const QRect textRect(QPoint(L + 14, row.Top()), QPoint(L + PW - 6 - 1, row.Top() + itemHeight - 1));
  p.setPen(flag("Enabled") ? color("ForeColor") : palette().color(QPalette::Disabled, QPalette::Text));
  const bool rtl = flag("RightToLeft");
  p.drawText(textRect, Qt::AlignVCenter | (rtl ? Qt::AlignRight : Qt::AlignLeft) | Qt::TextSingleLine,
             text);
  // Stores the x just after the time prefix, or the plain text margin when there is no prefix.
  row.setApptLeft(L + 14 + tw);
  if (item) {
    item->Coordinates().Clear();
    // Replaces the placeholder. Right and bottom are passed here without the -1 used for the
    // filled rectangles.
    item->Coordinates().Add(-3, L + 14, row.Top(), L + PW - 6, row.Top() + itemHeight);
  }
  // Painted after the text in order to cover it. The fill begins behind the time prefix, so an
  // ordinary appointment still shows its hours, while an activity or event is covered from the
  // text margin on.
  if (item && item->BlackOut())
    p.fillRect(QRect(QPoint(L + 14 + tw, row.Top()), QPoint(L + PW - 6 - 1, row.Top() + itemHeight - 1)),
               color("BlackOutColor"));
  // A dotted line under the row, one pixel high.
  const int lineY = row.Top() + itemHeight - 1;
  const QColor dot = color("ItemLineColor");
  // Drawn after the fills, as either of them would otherwise paint over the dots.
  for (int x = L + 6; x < L + PW - 6; x += 2) p.fillRect(QRect(x, lineY, 1, 1), dot);
  if (highlight) drawNotes(p, &row);
}

// Fills the notes area of the right page. Without a row, or with a row that has no item, the area
// is still cleared and its rectangle kept, but no text appears.
void ScheduleList::drawNotes(QPainter& p, const CListBoxEl* row) {
  if (!flag("DisplayDoublePage")) return;
  const CScheduleEl* item = row ? row->ScheduleItem().get() : nullptr;
  if (item && item->BlackOut()) {
    // A blacked-out item shows no notes, and the empty rectangle keeps the area of an earlier
    // selection from staying on record.
    notesRect_ = QRect();
    return;
  }
  const int R = rightPageLeft();
  const int PW = PageWidth();
  notesRect_ = QRect(QPoint(R, ClientTop()), QPoint(R + PW - 6 - 1, ClientTop() + ClientHeight() - 1));
  p.fillRect(notesRect_, color("BackColor"));
  p.setFont(font_);
  p.setPen(color("ForeColor"));
  p.drawText(notesRect_, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, item ? item->Notes() : QString());
}

void ScheduleList::drawHeaderLeft(QPainter& p) {
  const int h = PageWidth() - 6;
  const QDate day = mv::OleDate::toDate(DisplayDate());
  // The comma expression refreshes the cache before the field is read; the later direct reads of
  // metrics_ in this method rely on it.
  const int headerMain = (ensureMetrics(), metrics_->headerMain);
  const QString number = QString::number(day.day());
  const QFontMetrics dateMetrics(headerFonts_[0]);
  dayNumberRect_ = QRect(6, 6, dateMetrics.horizontalAdvance(number), metrics_->dateHeight);
  p.setFont(headerFonts_[0]);
  p.setPen(color("HeaderDateColor"));
  p.drawText(dayNumberRect_, Qt::AlignLeft | Qt::AlignTop, number);
  const QString name = QLocale().toString(day, dayNameFormat_);
  const QFontMetrics dayMetrics(headerFonts_[1]);
  // QRect's right() is the last pixel inside, so 1 is added before the gap of 10: a day number 40
  // wide covers 6 to 45, and the name starts at 56.
  dayNameRect_ = QRect(dayNumberRect_.right() + 1 + 10, 6, dayMetrics.horizontalAdvance(name), headerMain);
  p.setFont(headerFonts_[1]);
  p.setPen(color("HeaderDayColor"));
  p.drawText(dayNameRect_, Qt::AlignLeft | Qt::AlignTop, name);
  const QString title = values_.value("HeaderTitleLeftText").toString();
  const QFontMetrics titleMetrics(headerFonts_[2]);
  const int titleWidth = titleMetrics.horizontalAdvance(title);
  const int titleBottom = 6 + headerMain - 2;
  p.setFont(headerFonts_[2]);
  p.setPen(color("HeaderTitleColor"));
  p.drawText(QRect(h - 6 - titleWidth, titleBottom - metrics_->titleHeight, titleWidth, metrics_->titleHeight),
             Qt::AlignRight | Qt::AlignTop, title);
  // Works out to headerMain + 8, the height drawHeaderRight uses for its own line, so the lines of
  // both pages meet at one level. Change the two together.
  const int subTop = dayNameRect_.bottom() + 1 + 2;
  const QString sub = values_.value("HeaderSubTitleText").toString();
  const QRect subRect(QPoint(dayNameRect_.left(), subTop), QPoint(h - 1, subTop + metrics_->subTitleHeight + 2 - 1));
  p.setFont(headerFonts_[3]);
  p.setPen(color("HeaderSubTitleColor"));
  p.drawText(subRect, Qt::AlignLeft | Qt::AlignTop, sub);
  p.setPen(color("HeaderLineColor"));
  p.drawLine(dayNameRect_.left(), subTop, h - 6, subTop);
  // The second line closes off the subtitle and is left out when the subtitle is blank.
  if (!sub.trimmed().isEmpty()) p.drawLine(6, subRect.bottom() + 1, h - 6, subRect.bottom() + 1);
}

void ScheduleList::drawHeaderRight(QPainter& p) {
  if (!flag("DisplayDoublePage")) return;
  const int R = rightPageLeft();
  const int PW = PageWidth();
  const int headerMain = (ensureMetrics(), metrics_->headerMain);
  const QString month = QLocale().toString(mv::OleDate::toDate(DisplayDate()), QStringLiteral("MMMM yyyy"));
  const int monthWidth = QFontMetrics(headerFonts_[1]).horizontalAdvance(month);
  p.setFont(headerFonts_[1]);
  p.setPen(color("HeaderDayColor"));
  p.drawText(QRect(R + PW - 6 - monthWidth, 6, monthWidth, headerMain), Qt::AlignLeft | Qt::AlignTop, month);
  const QString title = values_.value("HeaderTitleRightText").toString();
  const int titleWidth = QFontMetrics(headerFonts_[2]).horizontalAdvance(title);
  const int titleBottom = 6 + headerMain - 2;
  p.setFont(headerFonts_[2]);
  p.setPen(color("HeaderTitleColor"));
  p.drawText(QRect(R + 6, titleBottom - metrics_->titleHeight, titleWidth, metrics_->titleHeight),
             Qt::AlignRight | Qt::AlignTop, title);
  p.setPen(color("HeaderLineColor"));
  p.drawLine(R + 6, headerMain + 8, R + PW - 6, headerMain + 8);
}

void ScheduleList::drawFooter(QPainter& p) {
  const int W = width();
  const int H = height();
  const int PW = PageWidth();
  const QString text = FooterText();
  QFont footerFont = headerFonts_[2];
  // The footer keeps 8 points in all width bands; setting it on a copy leaves the header font
  // alone.
  footerFont.setPointSize(8);
  const QFontMetrics fm(footerFont);
  const int right = PW - 20;
  const int left = right - fm.horizontalAdvance(text);
  const int top = ClientTop() + ClientHeight();
  p.fillRect(QRect(QPoint(0, top - 2), QPoint(right - 1, H - 1)), color("BackColor"));
  p.setFont(footerFont);
  p.setPen(color("ForeColor"));
  p.drawText(QRect(left, top, right - left, metrics_->footerHeight), Qt::AlignRight | Qt::AlignTop, text);
  if (const QString weekText = WeekText(); !weekText.isEmpty()) {
    const int ww = fm.horizontalAdvance(weekText);
    // The week stands 10 pixels left of the day count. With no day count, left equals right and
    // the week moves up to that edge.
    p.drawText(QRect(left - 10 - ww, top, ww, metrics_->footerHeight), Qt::AlignRight | Qt::AlignTop, weekText);
  }
  // Page-turn corners, one where there is a page to turn to.
  const QColor face = palette().color(QPalette::Button);
  p.setRenderHint(QPainter::Antialiasing, false);
  auto triangle = [&](QPointF a, QPointF b, QPointF c, const QColor& fill) {
    p.setPen(color("ForeColor"));
    p.setBrush(fill);
    p.drawPolygon(QPolygonF({a, b, c}));
  };
  // Both rectangles are emptied first, so at the first or last date the corner that is not drawn
  // keeps no old area.
  leftCorner_ = rightCorner_ = QRect();
  const double day = DisplayDate();
  if (!mv::OleDate::equal(day, minDate_)) {
    leftCorner_ = QRect(0, H - 10, 15, 10);
    // Two triangles split the 15 by 10 corner along its diagonal: one in the button colour, the
    // other in the page's background colour.
    triangle({0, double(H - 10)}, {0, double(H)}, {15, double(H)}, face);
    triangle({0, double(H - 10)}, {15, double(H)}, {15, double(H - 10)}, color("BackColor"));
  }
  if (!mv::OleDate::equal(day, maxDate_)) {
    rightCorner_ = QRect(W - 15, H - 10, 15, 10);
    triangle({double(W), double(H - 10)}, {double(W), double(H)}, {double(W - 15), double(H)}, face);
    triangle({double(W), double(H - 10)}, {double(W - 15), double(H)}, {double(W - 15), double(H - 10)},
             color("BackColor"));
  }
  p.setBrush(Qt::NoBrush);
}

void ScheduleList::drawBinders(QPainter& p) {
  if (!flag("DisplayDoublePage")) return;
  const int H = height();
  const int L = 0;
  const int PW = PageWidth();
  const int R = rightPageLeft();
  const QColor fore = color("ForeColor");
  p.setPen(fore);
  // The line runs down the middle of the 30-pixel strip.
  p.drawLine(L + PW + 15, 0, L + PW + 15, H);
  const QColor face = palette().color(QPalette::Button);
  // Puts pairs of 8-pixel squares at the top, middle and bottom, one at either edge of the strip.
  // A height of 400 gives tops of 8, 208 and 384.
  for (int t : {8, H / 2 + 8, H - 16}) {
    p.fillRect(QRect(L + PW, t, 8, 8), fore);
    p.fillRect(QRect(R - 8, t, 8, 8), fore);
  }
  // These tops are the squares' tops plus 1, and each ring spans from the left square to the right
  // one. The two lists must change together or the rings slip off their squares.
  for (int t : {9, H / 2 + 9, H - 15}) {
    const QRect ring(QPoint(L + PW + 3, t), QPoint(R - 3, t + 6));
    p.setBrush(face);
    p.setPen(fore);
    p.drawRect(ring);
    const int m = (ring.left() + ring.right()) / 2;
    p.drawLine(m, t, m - 3, t + 3);
    p.drawLine(m - 3, t + 3, m, t + 6);
  }
  p.setBrush(Qt::NoBrush);
}

void ScheduleList::repaintSelection(const std::shared_ptr<CListBoxEl>&) {
  // A full redraw is cheap at these sizes and keeps the picture and the rows' geometry in step.
  Refresh();
}
