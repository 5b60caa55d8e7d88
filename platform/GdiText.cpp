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

constexpr qsizetype kFirstProbe = 64;  // characters read first; doubled until the width is passed

bool isLineBreak(QChar c) { return c == QLatin1Char('\n') || c == QLatin1Char('\r'); }

// The last grapheme boundary at or before `at` (0 when there is none): found in the text up to the
// character at `at`, whose boundaries are those of the whole text.
qsizetype cutAtOrBefore(QStringView text, qsizetype at) {
  if (at >= text.size()) return text.size();
  QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text.left(at + 1));
  finder.setPosition(at);
  if (finder.isAtBoundary()) return at;
  return std::max<qsizetype>(0, finder.toPreviousBoundary());
}

// What one line `width` wide shows of `text`: the whole text when it fits, else the longest start,
// cut between whole characters, that fits with "..." after it. With firstLine the text ends at its
// first CR or LF and a line that follows also calls for the dots. Only the start that can be seen is
// read: it is looked at in pieces that double until one is wider than the line, so a long text costs
// what a short one does.
QString elide(const QFontMetrics& metrics, int flags, QStringView text, int width, bool firstLine) {
  const auto advance = [&](QStringView s) { return metrics.size(flags, s.toString()).width(); };
  QStringView line = text;
  bool cut = false;  // something of the text is left out
  qsizetype scanned = 0;
  for (qsizetype probe = kFirstProbe;; probe *= 2) {
    const qsizetype end = std::min(probe, line.size());
    if (firstLine) {
      const auto at = std::find_if(line.begin() + scanned, line.begin() + end, isLineBreak);
      scanned = end;
      if (at != line.begin() + end) {
        line = line.left(at - line.begin());
        cut = true;
      }
    }
    if (end >= line.size()) break;
    const qsizetype piece = cutAtOrBefore(line, probe);
    if (piece > 0 && advance(line.left(piece)) > width) {
      line = line.left(piece);
      cut = true;
      break;
    }
  }
  if (!cut && advance(line) <= width) return line.toString();
  const QString dots = QStringLiteral("...");
  QVector<qsizetype> cuts;  // grapheme boundaries, so no cut splits a surrogate pair or an accent
  QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, line);
  for (qsizetype at = finder.toNextBoundary(); at > 0; at = finder.toNextBoundary()) cuts.append(at);
  // Widths grow with the prefix: the last cut that fits is found by halving.
  qsizetype lo = 0, hi = cuts.size();  // cuts[0, lo) fit; cuts[hi, end) do not
  while (lo < hi) {
    const qsizetype mid = (lo + hi) / 2;
    if (advance(line.left(cuts[mid]).toString() + dots) <= width) lo = mid + 1;
    else hi = mid;
  }
  return (lo == 0 ? QString() : line.left(cuts[lo - 1]).toString()) + dots;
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
      t = elide(metrics, flags, t, r.width(), false);
    } else {
      QStringList lines = t.split(QLatin1Char('\n'));
      for (QString& line : lines) line = elide(metrics, flags, line, r.width(), false);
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

QString linesShown(const QFontMetrics& metrics, const QString& text, int width, int lines) {
  QString shown;
  QStringView rest = text;
  for (int line = 1; line <= lines; ++line) {
    if (line == lines) return shown + elide(metrics, Qt::TextSingleLine, rest, width, true);
    const auto at = std::find_if(rest.begin(), rest.end(), isLineBreak);
    shown += elide(metrics, Qt::TextSingleLine, rest.left(at - rest.begin()), width, false);
    if (at == rest.end()) break;
    shown += QLatin1Char('\n');
    const bool pair = *at == QLatin1Char('\r') && at + 1 != rest.end() && at[1] == QLatin1Char('\n');
    rest = rest.mid(at - rest.begin() + (pair ? 2 : 1));
  }
  return shown;
}

}  // namespace mv::gdi
