/*
 * Draws the day and room header cells of views 0 to 7. DrawHeaders picks the methods for the view
 * and gives them offsets; each of these supplies a function that places the k-th visible cell.
 * paintDays and paintRooms walk the visible days or rooms, let the host change caption and colours
 * through an event, and pass the result to paintCell. The constructor reads sizes, colours and
 * font once, so a painter object describes the control as it was when the object was built.
 */
#include "mvschedule/grid/layout/paint/HeaderPainter.h"

#include <QFontMetricsF>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "mvschedule/grid/layout/GridGeometry.h"
#include "mvschedule/grid/layout/paint/PaintSupport.h"
#include "mvschedule/grid/surface/Schedule.h"
#include "mvschedule/model/common/DateFormat.h"
#include "mvschedule/model/resources/CRoomCol.h"
#include "mvschedule/model/resources/CRoomEl.h"
#include "platform/Gdi.h"
#include "platform/GdiText.h"

using mv::gdi::rect;

namespace {

// DateHeaderAlign and RoomHeaderAlign: 0 left, 1 right, 2 centred, anything else left.
unsigned alignment(qint32 value) {
  // Values other than 1 and 2 fall back to left, so an unexpected setting still gives a usable
  // alignment.
  switch (value) {
    case 1:
      return mv::gdi::DtRight;
    case 2:
      return mv::gdi::DtCenter;
    default:
      return mv::gdi::DtLeft;
  }
}

// Caption lines break at CR, LF and CR LF.
const QRegularExpression& lineBreaks() {
  static const QRegularExpression breaks(QStringLiteral("\r\n|\r|\n"));
  return breaks;
}

// The room a caption has in a text rectangle of that width: clear of the borders on both sides,
// the neighbour's included.
qreal captionRoom(qint32 width) { return width - 4; }

}  // namespace

// These values stay fixed while the headers are drawn, so a host that changes the settings from a
// header event does not alter them halfway through.
HeaderPainter::HeaderPainter(ScheduleContext& context, QPainter& painter) : d_(context), painter_(painter) {
  GridGeometry& g = d_.geometry();
  mode_ = d_.viewMode();
  back_ = d_.settings.DayRoomBackColor;
  fore_ = paint::greyedText(d_) ? paint::kGrayText : d_.settings.DayRoomForeColor;
  raised_ = d_.settings.DayRoomAppearance == ac3d;
  font_ = d_.font(FontRole::DayRoomFont);
  textVisible_ = paint::textVisible(d_);
  dayHeader_ = g.dayHeaderSize();
  roomHeader_ = g.roomHeaderSize();
  colW_ = g.columnWidth();
  rowH_ = g.rowHeight();
}

// In the views with a time scale, one setting hides all headers: HideLeftMargin where time runs
// along the top, HideHeader where it runs down the left. In views 6 and 7 days and rooms lie on
// different sides, so each side is checked separately.
void HeaderPainter::DrawHeaders() {
  GridGeometry& g = d_.geometry();
  const ScheduleState::Layout& layout = d_.state.layout;
  const bool timeTop = mode_ >= vmcNormalDayLeftTimeTop && mode_ <= vmcNormalDayRoomLeftTimeTop;
  if (timeTop && layout.HideLeftMargin) return;
  if (mode_ <= vmcNormalDayRoomTopTimeLeft && layout.HideHeader) return;
  const qint32 rooms = g.totalRoomCount();
  switch (mode_) {
    case vmcNormalDayTopTimeLeft:
      DrawHeadersDayTop(0);
      break;
    case vmcNormalRoomTopTimeLeft:
      DrawHeadersRoomTop(g.leftMarginCor(), g.firstVisibleRoom());
      break;
    case vmcNormalDayLeftTimeTop:
      DrawHeadersDayLeft(0);
      break;
    case vmcNormalRoomLeftTimeTop:
      DrawHeadersRoomLeft(g.headerSize(), g.firstVisibleRoom());
      break;
    case vmcNormalDayRoomTopTimeLeft:
    case vmcNormalDayRoomLeftTimeTop: {
      // The rooms of every visible day, the first day from the first visible room on; then the
      // days over (or beside) them, the first one reaching back to its first room.
      const bool across = mode_ == vmcNormalDayRoomTopTimeLeft;
      const qint32 first = g.firstVisibleRoom();
      // Counts the days up to and including MaxDate, so no room headers are drawn for days past
      // the end of the range.
      const qint32 daysLeft =
          static_cast<qint32>(std::floor(d_.settings.MaxDate) - std::floor(g.firstVisibleDay()) + 1);
      const qint32 days = std::min(g.visibleDayCount(), daysLeft);
      const qint32 cell = across ? colW_ : rowH_;
      const qint32 start = across ? g.leftMarginCor() : g.headerSize();
      for (qint32 i = 1; i <= days; ++i) {
        // Day 1 starts at the edge with its first visible room, and later days move back by the
        // rooms scrolled away. With 4 rooms of 50 pixels, first room 3 and start 100, day 1 shows
        // rooms 3 and 4 from 100, and day 2 begins at 100 + 200 - 100 = 200.
        const qint32 at = start + rooms * (i - 1) * cell - (i == 1 ? 0 : (first - 1) * cell);
        if (across) {
          DrawHeadersRoomTop(at, i == 1 ? first : 1);
        } else {
          DrawHeadersRoomLeft(at, i == 1 ? first : 1);
        }
      }
      if (across) {
        // The offset lines the day cell up with its rooms: in the example above it is 100, so the
        // first day runs from 0 to 200 and ends where the second day's rooms begin.
        DrawHeadersDayTop((first - 1) * colW_);
      } else {
        DrawHeadersDayLeft((first - 1) * rowH_);
      }
      break;
    }
    case vmcNormalDayLeftRoomTopNoTime:
      if (!layout.HideLeftMargin) DrawHeadersDayNoTimeDaysLeft(0);
      if (!layout.HideHeader) DrawHeadersRoomNoTimeDaysLeft();
      break;
    case vmcNormalDayTopRoomLeftNoTime:
      if (!layout.HideHeader) DrawHeadersDayNoTimeDaysTop(0);
      if (!layout.HideLeftMargin) DrawHeadersRoomNoTimeDaysTop();
      break;
    default:
      break;
  }
}

// Shrinks the header font until the widest line of the caption fits, but not below
// kLeastCaptionScale of its full size; what is still too wide is left to elided(). A font set in
// pixels reports no point size, so it is measured and changed in pixels.
QFont HeaderPainter::fitted(const QString& caption, qint32 width) const {
  const qreal room = captionRoom(width);
  const QStringList lines = caption.split(lineBreaks());
  const auto widest = [&lines](const QFont& font) {
    const QFontMetricsF metrics(font);
    qreal most = 0;
    for (const QString& line : lines) most = std::max(most, metrics.horizontalAdvance(line));
    return most;
  };
  QFont font = font_;
  const bool points = font.pointSizeF() > 0;
  const qreal full = points ? font.pointSizeF() : font.pixelSize();
  // Smaller than this a caption is no easier to read than one cut at its ends.
  const qreal least = full * kLeastCaptionScale;
  qreal size = full;
  // Each pass reduces the size by at least 2 percent, so the loop ends at a fit or at the least
  // size. Without the check on `room`, a cell too narrow for any text would give a zero or
  // negative size.
  for (qreal wide = widest(font); wide > room && size > least && room > 0; wide = widest(font)) {
    // Text width does not scale exactly with font size, so the 0.98 aims slightly below the
    // computed fit. At size 10 a line of 200 in a room of 160 leads to 7.84, unless `least` is
    // larger.
    size = std::max(least, size * room / wide * 0.98);
    if (points) {
      font.setPointSizeF(size);
    } else {
      // Pixel sizes are whole numbers of at least 1, while `size` keeps its fraction, so it goes
      // on shrinking even when the font stays the same for a pass.
      font.setPixelSize(std::max(1, int(size)));
    }
  }
  return font;
}

// Shortens each line by itself, so one long line does not cost the others their text. If no line
// is too long, the caption comes back unchanged with its own line breaks; otherwise the lines are
// joined with LF.
QString HeaderPainter::elided(const QString& caption, const QFont& font, qint32 width) {
  const QFontMetricsF metrics(font);
  const qreal room = std::max<qreal>(0, captionRoom(width));
  QStringList lines = caption.split(lineBreaks());
  bool cut = false;
  for (QString& line : lines) {
    if (metrics.horizontalAdvance(line) <= room) continue;
    line = metrics.elidedText(line, Qt::ElideRight, room);
    cut = true;
  }
  return cut ? lines.join(u'\n') : caption;
}

// Fill and border use the handler's colours. `fit` is set for days only: room names keep the full
// font size and are cut with an ellipsis when too long.
void HeaderPainter::paintCell(const Place& place, const QString& caption, quint32 back, quint32 fore, unsigned align,
                              bool captionInHeaderColor, bool fit) {
  paint::setPenFill(painter_, paint::color(d_, fore), paint::color(d_, back));
  // Flat cells reach one pixel further, so neighbours share one border line.
  mv::gdi::rectangle(painter_, raised_ ? place.cell : place.cell.adjusted(0, 0, 1, 1));
  paint::setFill(painter_, std::nullopt);
  if (raised_) mv::gdi::drawEdge(painter_, place.cell, mv::gdi::RaisedInner, mv::gdi::SideRect, d_.q.palette());
  if (!textVisible_) return;
  const QFont font = fit ? fitted(caption, place.text.width()) : font_;
  painter_.setFont(font);
  // Dates down the left keep their caption in DayRoomForeColor; the handler's colour and the
  // disabled grey reach only their outline.
  paint::setPen(painter_,
                captionInHeaderColor ? paint::color(d_, d_.settings.DayRoomForeColor) : paint::color(d_, fore));
  paint::drawText(d_, painter_, elided(caption, font, place.text.width()), place.text, align);
}

// Days are numbered from 0 at MinDate, while k counts the cells drawn, so place(0) is the first
// visible day. If that is day 3, with 5 days in view and 6 in all, the last is min(7, 5) = 5 and
// three cells are drawn.
void HeaderPainter::paintDays(const std::function<Place(qint32)>& place, bool captionInHeaderColor) {
  GridGeometry& g = d_.geometry();
  const double minDate = d_.settings.MinDate;
  const QString format = d_.settings.HeaderDateFormat;
  const unsigned align = alignment(d_.settings.DateHeaderAlign);
  const qint32 first = static_cast<qint32>(std::floor(g.firstVisibleDay()) - std::floor(minDate));
  const qint32 last = std::min(first + g.visibleDayCount() - 1, g.totalDayCount() - 1);
  for (qint32 day = first, k = 0; day <= last; ++day, ++k) {
    // Date, caption and colours are fresh copies for each day, so what a handler changes for one
    // day does not carry over to the next.
    double date = minDate + day;
    QString caption = mv::model::formatDate(date, format);
    quint32 back = back_;
    quint32 fore = fore_;
    d_.events.raise<&Schedule::BeforeDateHeaderDraw>(date, caption, back, fore);
    paintCell(place(k), caption, back, fore, align, captionInHeaderColor, true);
  }
}

// Rooms are numbered from 1, and a firstRoom of 0 or less means there is none to draw. As in
// paintDays, k starts at 0 for the first cell drawn, whatever its room number.
void HeaderPainter::paintRooms(qint32 firstRoom, const std::function<Place(qint32)>& place) {
  if (!d_.rooms || firstRoom <= 0) return;
  GridGeometry& g = d_.geometry();
  const qint32 last = std::min(firstRoom + g.visibleRoomCount() - 1, g.totalRoomCount());
  if (last <= 0) return;
  // The names first: a handler may change the rooms while the cells are drawn.
  std::vector<std::pair<qint32, QString>> shown;
  qint32 position = 0;
  for (const auto& room : *d_.rooms) {
    ++position;
    if (position > last) break;
    if (position >= firstRoom) shown.emplace_back(position, room->Name());
  }
  const unsigned align = alignment(d_.settings.RoomHeaderAlign);
  qint32 k = 0;
  for (auto& [room, name] : shown) {
    QString caption = name;
    quint32 back = back_;
    quint32 fore = fore_;
    // The handler receives the room's position in the whole collection, not its place among the
    // visible ones.
    d_.events.raise<&Schedule::BeforeRoomHeaderDraw>(room, caption, back, fore);
    paintCell(place(k++), caption, back, fore, align, false, false);
  }
}

void HeaderPainter::DrawHeadersDayTop(qint32 offset) {
  paint::run(d_, "DrawHeadersDayTop", [&] {
    // With rooms under the days, a day is as wide as all its rooms together, including those
    // scrolled out of view.
    const qint32 dayW = mode_ == vmcNormalDayRoomTopTimeLeft ? colW_ * d_.geometry().totalRoomCount() : colW_;
    const qint32 x0 = d_.geometry().leftMarginCor() - offset;
    paintDays(
        [&](qint32 k) {
          const qint32 x = x0 + k * dayW;
          return Place{rect(x, 0, x + dayW, dayHeader_), rect(x, 2, x + dayW, 2 + dayHeader_)};
        },
        false);
  });
}

// Here the rooms run down the left, so a day is always a single column wide.
void HeaderPainter::DrawHeadersDayNoTimeDaysTop(qint32 offset) {
  paint::run(d_, "DrawHeadersDayNoTimeDaysTop", [&] {
    const qint32 x0 = d_.geometry().leftMarginCor() - offset;
    paintDays(
        [&](qint32 k) {
          const qint32 x = x0 + k * colW_;
          return Place{rect(x, 0, x + colW_, dayHeader_), rect(x, 2, x + colW_, 2 + dayHeader_)};
        },
        false);
  });
}

// Stacks the days down the left edge. Where each day has its rooms beside it, a day is as high as
// all of them together.
void HeaderPainter::DrawHeadersDayLeft(qint32 offset) {
  paint::run(d_, "DrawHeadersDayLeft", [&] {
    const qint32 dayH = mode_ == vmcNormalDayRoomLeftTimeTop ? rowH_ * d_.geometry().totalRoomCount() : rowH_;
    // On screen the first day is cut at the top of the rows; on paper it reaches above them.
    const qint32 cut = d_.printing() ? 0 : offset;
    const qint32 y0 = d_.geometry().headerSize() - (d_.printing() ? offset : 0);
    paintDays(
        [&](qint32 k) {
          // With rows of 20, 4 rooms, an offset of 40 and a header of 60, the first day runs from
          // 60 to 100 on screen and from 20 to 100 on paper. The second runs from 100 to 180 in
          // both, so only the first day's top edge differs.
          const qint32 top = k == 0 ? y0 : y0 + k * dayH - cut;
          const qint32 bottom = y0 + (k + 1) * dayH - cut;
          const QRect cell = rect(0, top, dayHeader_, bottom);
          return Place{cell, rect(2, top + 2, dayHeader_ - 2, bottom - 2)};
        },
        true);
  });
}

// Cuts the first day as DrawHeadersDayLeft does, but a day is one row high because the rooms are
// the columns.
void HeaderPainter::DrawHeadersDayNoTimeDaysLeft(qint32 offset) {
  paint::run(d_, "DrawHeadersDayNoTimeDaysLeft", [&] {
    const qint32 cut = d_.printing() ? 0 : offset;
    const qint32 y0 = d_.geometry().headerSize() - (d_.printing() ? offset : 0);
    paintDays(
        [&](qint32 k) {
          const qint32 top = k == 0 ? y0 : y0 + k * rowH_ - cut;
          const qint32 bottom = y0 + (k + 1) * rowH_ - cut;
          return Place{rect(0, top, dayHeader_, bottom), rect(2, top + 2, dayHeader_ - 4, bottom - 2)};
        },
        true);
  });
}

// The caller passes the left edge, since in the view with days and rooms this runs once per
// visible day. The cells start below the day header.
void HeaderPainter::DrawHeadersRoomTop(qint32 left, qint32 firstRoom) {
  paint::run(d_, "DrawHeadersRoomTop", [&] {
    paintRooms(firstRoom, [&](qint32 k) {
      const qint32 x = left + k * colW_;
      return Place{rect(x, dayHeader_, x + colW_, dayHeader_ + roomHeader_),
                   rect(x + 2, dayHeader_ + 2, x + colW_ - 2, dayHeader_ + 2 + roomHeader_)};
    });
  });
}

// The days are at the left in this view, so the room cells start at the very top instead of below
// a day header.
void HeaderPainter::DrawHeadersRoomNoTimeDaysLeft() {
  paint::run(d_, "DrawHeadersRoomNoTimeDaysLeft", [&] {
    const qint32 x0 = d_.geometry().leftMarginCor();
    paintRooms(d_.geometry().firstVisibleRoom(), [&](qint32 k) {
      const qint32 x = x0 + k * colW_;
      return Place{rect(x, 0, x + colW_, roomHeader_), rect(x + 2, 2, x + colW_, 2 + roomHeader_)};
    });
  });
}

// The counterpart of DrawHeadersRoomTop for rows: the cells stand to the right of the day column,
// and `top` is where the day's first drawn room begins.
void HeaderPainter::DrawHeadersRoomLeft(qint32 top, qint32 firstRoom) {
  paint::run(d_, "DrawHeadersRoomLeft", [&] {
    paintRooms(firstRoom, [&](qint32 k) {
      const qint32 y = top + k * rowH_;
      return Place{rect(dayHeader_, y, dayHeader_ + roomHeader_, y + rowH_),
                   rect(dayHeader_ + 2, y, dayHeader_ + roomHeader_, y + rowH_)};
    });
  });
}

// The days are along the top in this view, so the room cells start at the left edge, below the
// header.
void HeaderPainter::DrawHeadersRoomNoTimeDaysTop() {
  paint::run(d_, "DrawHeadersRoomNoTimeDaysTop", [&] {
    const qint32 y0 = d_.geometry().headerSize();
    paintRooms(d_.geometry().firstVisibleRoom(), [&](qint32 k) {
      const qint32 y = y0 + k * rowH_;
      return Place{rect(0, y, roomHeader_, y + rowH_), rect(2, y, roomHeader_ - 2, y + rowH_)};
    });
  });
}
