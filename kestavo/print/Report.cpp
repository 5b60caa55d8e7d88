#include "kestavo/print/Report.h"

#include <QFontMetricsF>
#include <algorithm>
#include <cmath>

#include "mvschedule/grid/surface/print/CPrinterParameter.h"
#include "mvschedule/grid/surface/print/PrintTarget.h"

namespace kestavo {

ReportControl ReportControl::label(const QString& name, const QRect& rect, const QString& text, qreal points,
                                   bool bold) {
  ReportControl c;
  c.name = name;
  c.rect = rect;
  c.text = text;
  c.points = points;
  c.bold = bold;
  return c;
}

ReportControl ReportControl::field(const QString& name, const QRect& rect, const QString& column, qreal points,
                                   bool bold) {
  ReportControl c = label(name, rect, QString(), points, bold);
  c.column = column;
  return c;
}

ReportControl ReportControl::line(const QString& name, int left, int top, int right) {
  ReportControl c;
  c.name = name;
  c.kind = Kind::Line;
  c.rect = QRect(QPoint(left, top), QPoint(right, top));
  return c;
}

QFont ReportControl::font() const {
  QFont f(QStringLiteral("Arial"));
  f.setStyleHint(QFont::SansSerif);
  f.setPointSizeF(points);
  f.setBold(bold);
  return f;
}

QList<LaidOutItem> ReportLayout::itemsOf(const QString& field) const {
  QList<LaidOutItem> found;
  for (const LaidOutItem& i : items) {
    if (i.field == field) found << i;
  }
  return found;
}

LaidOutItem ReportLayout::item(const QString& field) const {
  for (const LaidOutItem& i : items) {
    if (i.field == field) return i;
  }
  return {};
}

QPoint ReportLayout::onPage(const QPoint& designed) const {
  return origin + QPoint(qRound(designed.x() * scale), qRound(designed.y() * scale));
}

QRect ReportLayout::onPage(const QRect& designed) const {
  const QPoint topLeft = onPage(designed.topLeft());
  return QRect(topLeft, onPage(designed.topLeft() + QPoint(designed.width(), designed.height())) - QPoint(1, 1));
}

namespace {

// The height of one line of the font, in twips.
int lineTwips(const QFont& font) {
  QFont sized = font;
  sized.setPixelSize(std::max(1, qRound(font.pointSizeF() * 20)));
  return int(std::ceil(QFontMetricsF(sized).lineSpacing()));
}

// The right edge of the design's widest control, in twips.
int designWidth(const ReportDesign& design) {
  int widest = 0;
  const auto widen = [&widest](const ReportSection& section) {
    for (const ReportControl& c : section.controls) widest = std::max(widest, c.rect.left() + c.rect.width());
  };
  widen(design.pageHeader);
  for (const ReportSection& s : design.groupHeaders) widen(s);
  widen(design.detail);
  widen(design.pageFooter);
  return widest;
}

class Layouter {
 public:
  // Works in the design's twips: the page is the space between the margins, scaled back.
  Layouter(const ReportDesign& design, const QSize& page) : d_(design) {
    out_.pageTwips = page;
    const QMargins& m = design.margins;
    out_.origin = QPoint(m.left(), m.top());
    const int width = std::max(1, page.width() - m.left() - m.right());
    const int widest = designWidth(design);
    if (widest > width) out_.scale = qreal(width) / widest;
    const int height = int((page.height() - m.top() - m.bottom()) / out_.scale);
    footerTop_ = std::max(0, height - d_.pageFooter.height);
  }

  ReportLayout run(const QList<ReportRow>& rows) {
    startPage();
    const ReportRow* previous = nullptr;
    for (const ReportRow& row : rows) {
      // A new value of a group starts it and every group inside it.
      int firstNew = int(d_.groupHeaders.size());
      for (int g = 0; g < d_.groupHeaders.size(); ++g) {
        const QString& column = d_.groupHeaders[g].groupColumn;
        if (!previous || previous->value(column) != row.value(column)) {
          firstNew = g;
          break;
        }
      }
      QList<Placed> block;
      for (int g = firstNew; g < d_.groupHeaders.size(); ++g) block << measure(d_.groupHeaders[g], row);
      block << measure(d_.detail, row);
      place(block);
      previous = &row;
    }
    endPage();
    return out_;
  }

 private:
  struct Placed {
    const ReportSection* section;
    ReportRow row;
    int height;
    QList<int> grown;  // each control's height
  };

  Placed measure(const ReportSection& section, const ReportRow& row) const {
    Placed p{&section, row, section.height, {}};
    for (const ReportControl& c : section.controls) {
      int h = c.rect.height();
      if (c.canGrow && c.kind == ReportControl::Kind::Text) {
        // One line keeps the designed height; more lines take a line's height each.
        const int lines = int(textOf(c, row).split(u'\n').size());
        if (lines > 1) h = std::max(h, lines * lineTwips(c.font()));
        p.height = std::max(p.height, section.height + (c.rect.top() + h) - c.rect.bottom() - 1);
      }
      p.grown << h;
    }
    return p;
  }

  static QString textOf(const ReportControl& c, const ReportRow& row) {
    if (c.column.isEmpty()) return c.text;
    QString text = row.value(c.column);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return text;
  }

  // Keeps a group's header with its first row: the block moves to a new page when it does not fit
  // on this one and this one holds more than its header.
  void place(const QList<Placed>& block) {
    int height = 0;
    for (const Placed& p : block) height += p.height;
    if (y_ + height > footerTop_ && y_ > bodyTop_) {
      endPage();
      ++page_;
      startPage();
    }
    for (const Placed& p : block) {
      if (y_ + p.height > footerTop_ && y_ > bodyTop_) {
        endPage();
        ++page_;
        startPage();
      }
      put(p, y_);
      y_ += p.height;
    }
  }

  void put(const Placed& p, int top) {
    for (int i = 0; i < p.section->controls.size(); ++i) {
      const ReportControl& c = p.section->controls[i];
      LaidOutItem item;
      item.page = page_;
      item.section = p.section->name;
      item.field = c.name;
      item.font = c.font();
      item.font.setPointSizeF(c.points * out_.scale);
      item.line = c.kind == ReportControl::Kind::Line;
      item.text = item.line ? QString() : textOf(c, p.row);
      if (item.line) {
        const QRect at = c.rect.translated(0, top);
        item.rect = QRect(out_.onPage(at.topLeft()), out_.onPage(at.topRight()));
      } else {
        item.rect = out_.onPage(QRect(c.rect.left(), c.rect.top() + top, c.rect.width(),
                                      i < p.grown.size() ? p.grown[i] : c.rect.height()));
      }
      out_.items << item;
    }
  }

  void startPage() {
    out_.pageCount = page_ + 1;
    const Placed header = measure(d_.pageHeader, {});
    put(header, 0);
    y_ = bodyTop_ = header.height;
  }
  void endPage() { put(measure(d_.pageFooter, {}), footerTop_); }

  const ReportDesign& d_;
  ReportLayout out_;
  int page_ = 0;
  int y_ = 0;
  int bodyTop_ = 0;
  int footerTop_ = 0;
};

}  // namespace

ReportLayout layOutReport(const ReportDesign& design, const QList<ReportRow>& rows, const QSize& pageTwips) {
  return Layouter(design, pageTwips).run(rows);
}

bool paintReport(const ReportLayout& layout, PrintTarget& target, const ReportProgress& progress) {
  int page = 0;
  for (qsizetype i = 0; i < layout.items.size(); ++i) {
    const LaidOutItem& item = layout.items[i];
    while (item.page > page) {
      if (progress && !progress(page + 1, layout.pageCount)) return false;
      if (!target.newPage()) return false;
      ++page;
    }
    if (item.line) {
      target.drawLine(item.rect.topLeft(), item.rect.topRight(), Qt::black);
      continue;
    }
    if (item.text.isEmpty()) continue;
    target.setTextFont(item.font);
    const QStringList lines = item.text.split(u'\n');
    // A line wider than its field is set smaller rather than run into its neighbour (the
    // printer's substitute for a font can be wider than the font the report was drawn for).
    int widest = 0;
    for (const QString& l : lines) widest = std::max(widest, target.textSize(l).width());
    if (widest > item.rect.width() && widest > 0) {
      QFont smaller = item.font;
      smaller.setPointSizeF(std::max(5.0, item.font.pointSizeF() * item.rect.width() / widest));
      target.setTextFont(smaller);
    }
    const int step = lines.size() > 1 ? item.rect.height() / int(lines.size()) : 0;
    for (qsizetype l = 0; l < lines.size(); ++l)
      target.drawText(QPoint(item.rect.left(), item.rect.top() + int(l) * step), lines[l], Qt::black);
  }
  return !progress || progress(layout.pageCount, layout.pageCount);
}

ReportOutcome printReport(const ReportDesign& design, const QList<ReportRow>& rows, PrintTarget& target,
                          const CPrinterParameter& settings, const ReportProgress& progress, ReportLayout* layout) {
  const ReportLayout laidOut = layOutReport(design, rows, target.printableSize(settings));
  if (layout) *layout = laidOut;
  if (!target.begin(settings)) return ReportOutcome::Failed;
  bool cancelled = false;
  const ReportProgress watched = [&](int done, int count) {
    cancelled = progress && !progress(done, count);
    return !cancelled;
  };
  if (!paintReport(laidOut, target, watched)) {
    target.abort();
    return cancelled ? ReportOutcome::Cancelled : ReportOutcome::Failed;
  }
  return target.end() ? ReportOutcome::Printed : ReportOutcome::Failed;
}

}  // namespace kestavo
