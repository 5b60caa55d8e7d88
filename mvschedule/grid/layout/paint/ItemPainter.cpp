#include "mvschedule/grid/layout/paint/ItemPainter.h"

#include <QPainter>
#include <QPolygon>
#include <algorithm>

#include "mvschedule/grid/layout/GridGeometry.h"
#include "mvschedule/grid/layout/PaintedItemIndex.h"
#include "mvschedule/grid/layout/paint/BuiltInIcons.h"
#include "mvschedule/grid/layout/paint/ItemIcons.h"
#include "mvschedule/grid/layout/paint/ItemLayout.h"
#include "mvschedule/grid/layout/paint/PaintFailures.h"
#include "mvschedule/grid/surface/Schedule.h"
#include "mvschedule/grid/surface/ScheduleContext.h"
#include "mvschedule/model/appointments/CMoreApptCorCol.h"
#include "mvschedule/model/appointments/CScheduleCol.h"
#include "mvschedule/model/appointments/CScheduleEl.h"
#include "mvschedule/model/resources/CCategoryCol.h"
#include "mvschedule/model/resources/CProviderCol.h"
#include "platform/ColorRef.h"
#include "platform/DrawingGlobals.h"
#include "platform/Gdi.h"
#include "platform/Numeric.h"

namespace {

constexpr quint32 kGrayText = 0x80000011;

QRect toRect(const Edges& e) { return mv::gdi::rect(e.left, e.top, e.right, e.bottom); }

// The rectangles are read and written in place: no shared handle is taken per item.
bool hasBox(CScheduleEl& item) {
  CMoreApptCorCol& boxes = item.Coordinates();
  return boxes.Count() > 0 && (*boxes.begin())->Left() != CMoreApptCorCol::kOffScreen;
}

// One rectangle: the painted box, or the placeholder of an item off screen (date -3 either way).
void setBox(CScheduleEl& item, qint32 left, qint32 top, qint32 right, qint32 bottom) {
  CMoreApptCorCol& boxes = item.Coordinates();
  if (boxes.Count() == 1) {
    CMoreApptCorEl& only = **boxes.begin();
    only.setStartDate(-3);
    only.SetObject(left, top, right, bottom);
    return;
  }
  boxes.Clear();
  boxes.Add(-3, left, top, right, bottom);
}

// The pen QPainter::setPen(QColor) makes.
QPen solidPen(const QColor& color) { return QPen(color.isValid() ? color : QColor(Qt::black)); }

void setOffScreen(CScheduleEl& item) {
  item.setIsCutTop(false);
  item.setIsCutBottom(false);
  setBox(item, CMoreApptCorCol::kOffScreen, CMoreApptCorCol::kOffScreen, 0, 0);
}

}  // namespace

// What one pass reads once: the colours, the font and the icon painter with its series counts.
struct ItemPainter::Pass {
  Pass(ScheduleContext& d, PaintFailures& failures, QPainter& painter)
      : painter(painter), icons(d, failures, painter), palette(d.q.palette()) {
    const ScheduleSettings& s = d.settings;
    auto color = [&](quint32 value) { return mv::ColorRef::toQColor(value, palette); };
    grid = color(s.GridColor);
    background = color(s.BackColor);
    bandBackground = color(s.EventHeaderColor);
    blackOut = color(s.BlackOutColor);
    hiliteTop = color(s.HiliteBarTop);
    hiliteBottom = color(s.HiliteBarBottom);
    grayText = !d.q.Enabled() && d.geometry().isUserMode();
    gray = color(kGrayText);
    gridPen = solidPen(grid);
    font = d.font(FontRole::Font);
    texts = d.state.flags.FontsReady;
    const qint32 tab = d.q.SelTab();
    barWidth = tab == 2 ? s.ProviderBarWidth : s.CategoryBarWidth;
    // Only one kind of bar shows on the items: the providers' on the provider tab, else the
    // categories'.
    if (tab == 2 && (s.ShowProviderAvailableTime || s.ShowProviderScheduledTime) && d.providers) {
      for (const auto& provider : *d.providers) barColors.push_back(color(provider->Color()));
      barsOf = Bars::Providers;
    } else if (tab != 2 && s.AppointmentCategoryBar && d.categories) {
      for (const auto& category : *d.categories) barColors.push_back(color(category->Color()));
      barsOf = Bars::Categories;
    }
    painter.setFont(font);
  }

  // A pen or brush made from a colour allocates; the colours most items share are made once.
  const QPen& pen(const QColor& color) {
    if (color != penColor) {
      penColor = color;
      colorPen = solidPen(color);
    }
    return colorPen;
  }
  const QBrush& brush(const QColor& color) {
    if (color != brushColor) {
      brushColor = color;
      colorBrush = QBrush(color);
    }
    return colorBrush;
  }

  QPainter& painter;
  ItemIcons icons;
  const QPalette palette;
  QColor grid, background, bandBackground, blackOut, hiliteTop, hiliteBottom, gray;
  QPen gridPen;
  QColor penColor, brushColor;
  QPen colorPen = solidPen(QColor());
  QBrush colorBrush{QColor()};
  bool grayText = false;
  QFont font;
  bool texts = true;
  qint32 barWidth = 0;
  enum class Bars { None, Categories, Providers } barsOf = Bars::None;
  std::vector<QColor> barColors;
};

ItemPainter::ItemPainter(ScheduleContext& context, PaintFailures& failures) : d_(context), failures_(failures) {}

ItemPainter::~ItemPainter() = default;

void ItemPainter::DrawAppts(QPainter& painter, qint32 index, bool highlight) {
  if (!d_.items) return;
  std::unique_ptr<ItemLayout> layout = ItemLayout::forView(d_, d_.viewMode());
  if (!layout) return;
  failures_.run(layout->name(), [&] { run(painter, *layout, index, highlight); });
}

void ItemPainter::forgetPainted() {
  // Items that left the collection too: one taken in again later must not bring an old box along.
  for (const auto& weak : painted_) {
    if (const std::shared_ptr<CScheduleEl> item = weak.lock()) setOffScreen(*item);
  }
  painted_.clear();
}

void ItemPainter::run(QPainter& painter, ItemLayout& layout, qint32 index, bool highlight) {
  qint32& hilited = d_.state.paint.HilitedItemIndex;
  if (index > 0 && highlight && index == hilited) return;
  Pass pass(d_, failures_, painter);
  if (index <= 0) {
    forgetPainted();
    d_.paintedItems().beginPass(QSize(d_.state.layout.ScreenWidth, d_.state.layout.ScreenHeight));
    hilited = 0;
    if (!layout.begin()) return;
    if (!copied_.isEmpty()) layout.keepOnly(copied_);
    std::vector<std::shared_ptr<CScheduleEl>> items = layout.candidates();
    // Collection order: later items lie over earlier ones and the band stacks them so.
    std::vector<std::pair<qint32, std::shared_ptr<CScheduleEl>>> ordered;
    ordered.reserve(items.size());
    for (auto& item : items) ordered.emplace_back(item->Index(), std::move(item));
    std::sort(ordered.begin(), ordered.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [position, item] : ordered) paintItem(pass, layout, item, position, true, false);
    return;
  }
  if (index > d_.items->Count()) return;
  const std::shared_ptr<CScheduleEl> item = d_.items->Item(ItemKey(index));
  if (!item) return;
  // Taking the highlight off an item out of view still leaves no item drawn highlighted.
  if (!highlight && index == hilited) hilited = 0;
  if (!layout.begin()) {
    setOffScreen(*item);
    return;
  }
  paintItem(pass, layout, item, index, false, highlight);
}

void ItemPainter::paintItem(Pass& pass, ItemLayout& layout, const std::shared_ptr<CScheduleEl>& item,
                            qint32 position, bool fullPass, bool highlight) {
  CScheduleEl& el = *item;
  if (!copied_.isEmpty()) {
    // A print frame copies only part of the surface, and what an item draws stays near its box.
    // An item that cannot reach that part is still placed (the band stacks its events in order)
    // but keeps the box it had: most items of a frame's surface lie outside the copied part, and
    // the control is painted again when the print ends.
    const std::optional<PlacedItem> placed = layout.place(el, fullPass);
    if (!placed) return;
    if (!toRect(placed->box).normalized().adjusted(0, 0, kOverhangRight, kOverhang).intersects(copied_)) {
      d_.state.paint.HilitedItemIndex = highlight ? position : 0;
      return;
    }
    const bool known = hasBox(el);
    setOffScreen(el);
    finishItem(pass, item, *placed, position, fullPass, highlight, known);
    return;
  }
  const bool known = hasBox(el);
  setOffScreen(el);
  const std::optional<PlacedItem> placed = layout.place(el, fullPass);
  if (!placed) return;
  finishItem(pass, item, *placed, position, fullPass, highlight, known);
}

void ItemPainter::finishItem(Pass& pass, const std::shared_ptr<CScheduleEl>& item, const PlacedItem& placed,
                             qint32 position, bool fullPass, bool highlight, bool known) {
  CScheduleEl& el = *item;
  el.setIsCutTop(placed.cutTop);
  el.setIsCutBottom(placed.cutBottom);

  // A new item is left out of its first paint so that it appears with the next one.
  const bool hidden = !d_.printing() && el.IsNew() && d_.settings.AllowEffects;
  if (hidden) el.setIsNew(false);
  else drawBox(pass, el, placed, highlight);

  setBox(el, placed.box.left, placed.box.top, placed.box.right, placed.box.bottom);
  el.setDrawOrigin(placed.origin);
  if (!hidden && d_.settings.AppointmentShape == asFolded) drawFold(pass, placed);
  d_.state.paint.HilitedItemIndex = highlight ? position : 0;
  d_.paintedItems().record(item, fullPass && !known);
  if (!known) painted_.push_back(item);
}

void ItemPainter::drawBox(Pass& pass, CScheduleEl& item, const PlacedItem& p, bool highlight) {
  QPainter& painter = pass.painter;
  const ScheduleSettings& s = d_.settings;
  const QPalette& palette = pass.palette;
  const QColor text = pass.grayText ? pass.gray : mv::ColorRef::toQColor(item.ForeColor(), palette);
  const QColor fill = item.BlackOut() ? pass.blackOut : mv::ColorRef::toQColor(item.BackColor(), palette);
  const QColor background = p.band ? pass.bandBackground : pass.background;
  const QRect box = toRect(p.box);

  if (s.AppointmentShape == asRounded) {
    painter.setPen(pass.pen(background));
    painter.setBrush(pass.brush(background));
    mv::gdi::rectangle(painter, toRect(p.clear));
    painter.setPen(pass.gridPen);
    painter.setBrush(pass.brush(fill));
    mv::gdi::roundRect(painter, box, p.corner.width(), p.corner.height());
  } else {
    painter.setPen(pass.gridPen);
    painter.setBrush(pass.brush(fill));
    mv::gdi::rectangle(painter, box);
  }
  painter.setBrush(Qt::NoBrush);

  if (p.clockMarks) {
    const QPixmap clock = BuiltInIcon(QStringLiteral("clock"), painter.device()->devicePixelRatioF());
    painter.drawPixmap(QRect(p.left + pass.barWidth + 2, p.top + 4, 16, 16), clock);
    painter.drawPixmap(QRect(p.left + p.width - 18, p.top + 4, 16, 16), clock);
  }
  if (item.BlackOut()) return;

  Edges textRect = p.text;
  // An item narrower than its bar and margins shows neither icons nor caption: the icons would
  // be cut to nothing, the caption has no room. Busy days make many such slivers.
  const bool roomForText = textRect.right >= textRect.left;
  if (roomForText) {
    if (s.IconAlign == acTop) textRect.top = pass.icons.DrawApptIconsTop(&item, textRect, textRect);
    else textRect.left = pass.icons.DrawApptIconsLeft(&item, textRect, textRect);
  }

  if (pass.texts && roomForText) {
    painter.setPen(pass.pen(text));
    const QString& caption = s.TextDisplay == ttdcSubject ? item.Subject() : item.DisplayText();
    if (item.UseFontDetails()) {
      QFont font = pass.font;
      font.setBold(item.FontBold());
      font.setItalic(item.FontItalics());
      font.setUnderline(item.FontUnderline());
      font.setStrikeOut(item.FontStrikethru());
      painter.setFont(font);
    }
    QRect r = toRect(textRect);
    texts_.draw(painter, caption, r, p.textFlags, s.RightToLeft, s.UseUnicode);
    if (item.UseFontDetails()) painter.setFont(pass.font);
  }

  if (highlight) {
    if (p.band) {
      painter.setPen(QPen(pass.grid, 2));
      painter.setBrush(Qt::NoBrush);
      mv::gdi::rectangle(painter, mv::gdi::rect(p.left + 1, p.top + 1, p.box.right - 1, p.box.bottom));
    } else {
      painter.setPen(pass.grid);
      painter.setBrush(pass.hiliteTop);
      mv::gdi::rectangle(painter, toRect(p.markStart));
      painter.setBrush(pass.hiliteBottom);
      mv::gdi::rectangle(painter, toRect(p.markEnd));
    }
    painter.setBrush(Qt::NoBrush);
  }

  if (p.itemBar && pass.barsOf != Pass::Bars::None) {
    const QVariant& key = pass.barsOf == Pass::Bars::Providers ? item.Provider() : item.Category();
    const qint32 position = pass.barsOf == Pass::Bars::Providers ? d_.providers->Index(key) : d_.categories->Index(key);
    if (position >= 1 && position <= qint32(pass.barColors.size())) {
      painter.setPen(text);
      painter.setBrush(pass.barColors[std::size_t(position - 1)]);
      mv::gdi::rectangle(painter, mv::gdi::rect(p.left, p.top, std::min(p.left + pass.barWidth, p.left + p.width),
                                                p.box.bottom));
      painter.setBrush(Qt::NoBrush);
    }
  }
}

void ItemPainter::drawFold(Pass& pass, const PlacedItem& p) {
  QPainter& painter = pass.painter;
  qint32 f = 0;
  if (p.band) {
    f = d_.geometry().eventItemHeight() / 2;
  } else {
    const qint32 row = d_.q.RowHeight();
    f = std::min(std::max(mv::roundToInt(row * 0.5), 3), row);
  }
  f = std::min({f, p.width, p.height});
  const qint32 r = p.box.right;
  const qint32 b = p.box.bottom;
  const QPoint p0(r - 1, b - f), p1(r - 1, b - 1), p2(r - f, b - 1);
  const QColor background = p.band ? pass.bandBackground : pass.background;
  painter.setPen(background);
  painter.setBrush(background);
  mv::gdi::polygon(painter, QPolygon({p0, p1, p2}));
  painter.setPen(pass.grid);
  painter.setBrush(Qt::NoBrush);
  if (p.band) {
    mv::gdi::line(painter, p2, p0);
    return;
  }
  mv::gdi::polygon(painter, QPolygon({p0, p1, p2}));
  if (d_.settings.AppointmentBorderWidth >= 1) {
    painter.setPen(background);
    if (p.foldEdgeIsBottom) mv::gdi::line(painter, QPoint(r - f + 1, b - 1), p1);
    else mv::gdi::line(painter, QPoint(r - 1, b - f + 1), p1);
  }
}
