#include "mvschedule/grid/layout/paint/ItemIcons.h"

#include <QPainter>

#include "mvschedule/grid/layout/paint/BuiltInIcons.h"
#include "mvschedule/grid/layout/paint/PaintFailures.h"
#include "mvschedule/grid/surface/ImageList.h"
#include "mvschedule/grid/surface/ScheduleContext.h"
#include "mvschedule/model/appointments/CScheduleCol.h"
#include "mvschedule/model/appointments/CScheduleEl.h"
#include "mvschedule/model/resources/CScheduleIconCol.h"

namespace {

constexpr qint32 kIcon = 16;

// A host picture that is set wins; the custom one counts only when it holds an image.
QPixmap firstSet(const QPixmap& icon, const QPixmap& custom) { return !icon.isNull() ? icon : custom; }

}  // namespace

ItemIcons::ItemIcons(ScheduleContext& context, PaintFailures& failures, QPainter& painter)
    : d_(context),
      failures_(failures),
      painter_(painter), ratio_(painter.device() ? painter.device()->devicePixelRatioF() : 1.0) {}

qint32 ItemIcons::seriesSize(const CScheduleEl& item) const {
  // One probe of the collection's series index; the id is never turned into text.
  return d_.items ? d_.items->GroupCountOf(item) : 0;
}

void ItemIcons::fixedIcons(const CScheduleEl& item, FixedIcons& icons) {
  const ScheduleSettings& s = d_.settings;
  if (item.IsCutBottom() && s.AllowCutIcon) icons.append({QPixmap(), BuiltInIcon(QStringLiteral("continuedn"), ratio_)});
  if (item.IsCutTop() && s.AllowCutIcon) icons.append({QPixmap(), BuiltInIcon(QStringLiteral("continueup"), ratio_)});
  if (item.Alarm() && s.AllowAlarmIcon)
    icons.append({firstSet(s.IconBell, s.CustomIconAlarm), BuiltInIcon(QStringLiteral("bell"), ratio_)});
  if (s.AllowRecurrenceIcon && seriesSize(item) > 1)
    icons.append({firstSet(s.IconRecurrence, s.CustomIconRecurrence), BuiltInIcon(QStringLiteral("recur"), ratio_)});
  if (item.IsFlagged() && s.AllowFlagIcon)
    icons.append({firstSet(s.IconFlag, s.CustomIconFlag), BuiltInIcon(QStringLiteral("flag"), ratio_)});
}

void ItemIcons::paintPart(const QPixmap& picture, qint32 x, qint32 y, qint32 w, qint32 h) {
  if (picture.isNull() || w <= 0 || h <= 0) return;
  // Logical pixels of the picture, so a high-DPI picture keeps its sharpness.
  const qreal scale = picture.devicePixelRatio();
  painter_.drawPixmap(QRectF(x, y, w, h), picture, QRectF(0, 0, w * scale, h * scale));
}

qint32 ItemIcons::DrawApptPredefinedIcon(const QPixmap& picture, const QPixmap& fallback, qint32 x, qint32 y,
                                         const Edges& text) {
  return failures_.run("DrawApptPredefinedIcon", qint32{0}, [&] {
    const qint32 w = text.right < x + kIcon ? text.right - x + 1 : kIcon;
    const qint32 h = text.bottom < y + kIcon ? text.bottom - y : kIcon;
    if (w > 0 && h > 0) paintPart(!picture.isNull() ? picture : fallback, x, y, w, kIcon);
    return w;
  });
}

qint32 ItemIcons::DrawApptIconsLeft(const CScheduleEl* item, const Edges& text, const Edges& clip) {
  return failures_.run("DrawApptIconsLeft", qint32{0}, [&] { return drawIcons(item, text, clip, true); });
}

qint32 ItemIcons::DrawApptIconsTop(const CScheduleEl* item, const Edges& text, const Edges& clip) {
  return failures_.run("DrawApptIconsTop", qint32{0}, [&] { return drawIcons(item, text, clip, false); });
}

qint32 ItemIcons::drawIcons(const CScheduleEl* item, const Edges& text, const Edges& clip, bool down) {
  if (!item) return 0;
  qint32 x = text.left;
  qint32 y = text.top;
  bool drawn = false;
  // The column (row) is full when the next icon would pass the far edge; the first icon of a
  // column always goes in.
  auto wrapIfFull = [&] {
    if (down && text.bottom < y + kIcon && text.top < y) {
      y = text.top;
      x += kIcon;
    } else if (!down && text.right < x + kIcon && text.left < x) {
      x = text.left;
      y += kIcon;
    }
  };

  FixedIcons fixed;
  fixedIcons(*item, fixed);
  for (const Fixed& icon : fixed) {
    const qint32 w = DrawApptPredefinedIcon(icon.picture, icon.fallback, x, y, text);
    (down ? y : x) += w;
    wrapIfFull();
    drawn = true;
  }

  // The item's icon list is made on first asking: asked only when there is a host list to draw from.
  mv::ImageList* list = d_.imageList.data();
  const CScheduleIconCol* icons = list ? item->Icons() : nullptr;
  if (icons && icons->Count() > 0) {
    // The host's transparent colour applies while its icons are drawn.
    const bool useMask = list->UseMaskColor();
    list->setUseMaskColor(true);
    for (const auto& icon : *icons) {
      wrapIfFull();
      const qint32 h = text.bottom < y + kIcon ? text.bottom - y : kIcon;
      const qint32 w = text.right < x + kIcon ? text.right - x + 1 : kIcon;
      if (w < 1 || h < 1) continue;
      const QPixmap picture = list->Picture(icon->Name());
      if (picture.isNull()) continue;
      const qint32 u = clip.bottom < y + kIcon ? clip.bottom - y : kIcon;
      if (u > 0 && clip.right - x > 0) paintPart(picture, x, y, w, u);
      drawn = true;
      (down ? y : x) += kIcon;
    }
    list->setUseMaskColor(useMask);
  }
  if (!drawn) return down ? x : y;
  return down ? x + 18 : y + 18;
}
