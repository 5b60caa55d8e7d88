#include "platform/GdiText.h"

#include <QFontMetrics>
#include <QStringList>
#include <QTextBoundaryFinder>
#include <QVector>
#include <algorithm>

namespace mv::gdi {

namespace {

int qtFlags(unsigned format) {
  // Absolute, so that right-to-left reading does not swap left and right as Qt would.
  int flags = Qt::AlignAbsolute;
  if (format & DtCenter) flags |= Qt::AlignHCenter;
  else if (format & DtRight) flags |= Qt::AlignRight;
  else flags |= Qt::AlignLeft;
  if (format & DtSingleLine) {
    flags |= Qt::TextSingleLine;
    if (format & DtVCenter) flags |= Qt::AlignVCenter;
    else if (format & DtBottom) flags |= Qt::AlignBottom;
    else flags |= Qt::AlignTop;
  } else {
    flags |= Qt::AlignTop;
    if (format & DtWordBreak) flags |= Qt::TextWordWrap;
  }
  if (!(format & DtNoPrefix)) flags |= (format & DtHidePrefix) ? Qt::TextHideMnemonic : Qt::TextShowMnemonic;
  if (format & DtExpandTabs) flags |= Qt::TextExpandTabs;
  if (format & DtNoClip) flags |= Qt::TextDontClip;
  return flags;
}

// The longest start of `line`, cut between whole characters, that fits `width` with "..." after it.
QString elide(const QFontMetrics& metrics, int flags, const QString& line, int width) {
  const auto advance = [&](const QString& s) { return metrics.size(flags, s).width(); };
  if (advance(line) <= width) return line;
  const QString dots = QStringLiteral("...");
  QVector<qsizetype> cuts;  // grapheme boundaries, so no cut splits a surrogate pair or an accent
  QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, line);
  for (qsizetype at = finder.toNextBoundary(); at > 0 && at < line.size(); at = finder.toNextBoundary())
    cuts.append(at);
  // Widths grow with the prefix: the last cut that fits is found by halving.
  qsizetype lo = 0, hi = cuts.size();  // cuts[0, lo) fit; cuts[hi, end) do not
  while (lo < hi) {
    const qsizetype mid = (lo + hi) / 2;
    if (advance(line.left(cuts[mid]) + dots) <= width) lo = mid + 1;
    else hi = mid;
  }
  return (lo == 0 ? QString() : line.left(cuts[lo - 1])) + dots;
}

}  // namespace

int drawText(QPainter& painter, const QString& text, QRect& r, unsigned format) {
  QString t = text;
  if (!(format & DtSingleLine)) {
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  }
  const int flags = qtFlags(format);
  const QFontMetrics metrics = painter.fontMetrics();
  if ((format & (DtEndEllipsis | DtWordEllipsis)) && !(format & DtWordBreak)) {
    if (format & DtSingleLine) {
      t = elide(metrics, flags, t, r.width());
    } else {
      QStringList lines = t.split(QLatin1Char('\n'));
      for (QString& line : lines) line = elide(metrics, flags, line, r.width());
      t = lines.join(QLatin1Char('\n'));
    }
  }
  // A text is laid out in its own direction (its first letter's, as Unicode has it), so a name in
  // Arabic or Hebrew reads from its start even in a left-to-right control.
  const bool rightToLeft = (format & DtRtlReading) || t.isRightToLeft();
  const Qt::LayoutDirection direction = rightToLeft ? Qt::RightToLeft : Qt::LeftToRight;

  // What the text covers from r's corner, lines broken at r's width where words break.
  const auto measure = [&] {
    const int wrapWidth = (format & DtWordBreak) && !(format & DtSingleLine) ? std::max(0, r.width()) : 0;
    const int measureFlags = flags & ~(Qt::AlignHorizontal_Mask | Qt::AlignVertical_Mask);
    return metrics.boundingRect(QRect(0, 0, wrapWidth, 0), measureFlags | Qt::AlignLeft | Qt::AlignTop, t);
  };

  if (format & DtCalcRect) {
    const QRect bound = measure();
    r.setWidth(bound.width());
    r.setHeight(bound.height());
    return bound.height();
  }

  if (r.isEmpty() && !(format & DtNoClip)) return 0;
  int placed = flags;
  // Too wide for r, a right-to-left text starts at r's right edge and is cut at its own end.
  if (rightToLeft && !(format & DtRight) && measure().width() > r.width())
    placed = (flags & ~Qt::AlignHorizontal_Mask) | Qt::AlignRight | Qt::AlignAbsolute;
  QRect drawn;
  painter.save();
  painter.setLayoutDirection(direction);
  painter.drawText(r, placed, t, &drawn);
  painter.restore();
  // As DrawText: the height of the text, counted from r's top when it is centred or at the bottom.
  if ((format & DtSingleLine) && (format & (DtVCenter | DtBottom))) return drawn.bottom() + 1 - r.top();
  return drawn.height();
}

}  // namespace mv::gdi
