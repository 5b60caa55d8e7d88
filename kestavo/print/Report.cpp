#include "kestavo/print/Report.h"

#include <QFontMetricsF>
#include <QTextLayout>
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
  // No ligatures where the script does not need them: a PDF's "fi" ligature reads back as nothing,
  // and a name with one in it could not be found or copied from the file.
  f.setStyleStrategy(QFont::PreferNoShaping);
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
  // What a control prints in a laid-out section: one piece per line of a growing text, one piece
  // for any other control. Tops count from the section's top, after the controls above have been
  // pushed down by those that grew.
  struct Piece {
    int control;
    int top;
    int height;
    QString text;
  };
  struct Placed {
    const ReportSection* section;
    ReportRow row;
    int height;
    QList<Piece> pieces;  // in the order of the controls, each control's lines in order
  };

  Placed measure(const ReportSection& section, const ReportRow& row) const {
    const QList<ReportControl>& controls = section.controls;
    // A control that grows pushes down every control that starts at or below its designed end, and
    // the end of the section with them.
    QList<int> shift(controls.size(), 0), grown(controls.size(), 0);
    QList<QStringList> lines(controls.size());
    QList<int> order(controls.size());
    for (int i = 0; i < controls.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return controls[a].rect.top() < controls[b].rect.top(); });
    int pushed = 0;
    for (int i : order) {
      const ReportControl& c = controls[i];
      for (int above : order) {
        if (above == i) break;
        if (bottomOf(controls[above]) <= c.rect.top()) shift[i] = std::max(shift[i], shift[above] + grown[above]);
      }
      if (c.kind == ReportControl::Kind::Text && c.canGrow) {
        lines[i] = wrapped(textOf(c, row), c.font(), c.rect.width());
        // One line keeps the designed height; more lines take a line's height each.
        if (lines[i].size() > 1) grown[i] = std::max(0, int(lines[i].size()) * lineTwips(c.font()) - c.rect.height());
      }
      pushed = std::max(pushed, shift[i] + grown[i]);
    }
    Placed p{&section, row, section.height + pushed, {}};
    for (int i = 0; i < controls.size(); ++i) {
      const ReportControl& c = controls[i];
      const int top = c.rect.top() + shift[i];
      if (c.kind == ReportControl::Kind::Line) {
        p.pieces << Piece{i, top, 0, QString()};
      } else if (lines[i].size() > 1) {
        const int line = (c.rect.height() + grown[i]) / int(lines[i].size());
        for (int l = 0; l < lines[i].size(); ++l) p.pieces << Piece{i, top + l * line, line, lines[i][l]};
      } else {
        p.pieces << Piece{i, top, c.rect.height(), textOf(c, row)};
      }
    }
    return p;
  }

  static int bottomOf(const ReportControl& c) {
    return c.kind == ReportControl::Kind::Line ? c.rect.top() : c.rect.top() + c.rect.height();
  }

  static QString textOf(const ReportControl& c, const ReportRow& row) {
    if (c.column.isEmpty()) return c.text;
    QString text = row.value(c.column);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return text;
  }

  // The text's lines as they fit the width in twips: each of its own lines broken between words,
  // and a word wider than the width broken where it reaches the edge.
  static QStringList wrapped(const QString& text, const QFont& font, int width) {
    QFont sized = font;
    sized.setPixelSize(std::max(1, qRound(font.pointSizeF() * 20)));
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    QStringList lines;
    for (const QString& paragraph : text.split(u'\n')) {
      if (paragraph.isEmpty()) {
        lines << QString();
        continue;
      }
      QTextLayout layout(paragraph, sized);
      layout.setTextOption(option);
      layout.beginLayout();
      for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        const QString piece = paragraph.mid(line.textStart(), line.textLength());
        // The spaces a line ends in take no room on paper.
        qsizetype end = piece.size();
        while (end > 0 && piece[end - 1].isSpace()) --end;
        lines << piece.left(end);
      }
      layout.endLayout();
    }
    return lines;
  }

  // Keeps a group's header with its first row: the block moves to a new page when it does not fit
  // on this one and this one holds more than its header. One taller than a page starts where it
  // is, beside what came before it.
  void place(const QList<Placed>& block) {
    int height = 0;
    for (const Placed& p : block) height += p.height;
    if (startsNextPage(height)) newPage();
    for (const Placed& p : block) {
      if (startsNextPage(p.height)) newPage();
      putAcrossPages(p);
    }
  }
  bool startsNextPage(int height) const {
    return y_ + height > footerTop_ && y_ > bodyTop_ && height <= footerTop_ - bodyTop_;
  }

  // A section taller than the room left on a fresh page goes on over the next pages: each page takes
  // the lines that end above its footer, the next page starts with the first line that did not.
  void putAcrossPages(const Placed& p) {
    QList<Piece> rest = p.pieces;
    int from = 0;  // where the part not yet placed starts in the section
    for (;;) {
      const int room = footerTop_ - y_;
      if (p.height - from <= room) {
        put(p, rest, y_ - from);
        y_ += p.height - from;
        return;
      }
      int cut = p.height;
      for (const Piece& piece : rest) {
        if (piece.top - from + piece.height > room) cut = std::min(cut, piece.top);
      }
      // Nothing fits even on a fresh page (a line taller than the page): it goes there anyway.
      if (cut <= from && y_ == bodyTop_) {
        cut = p.height;
        for (const Piece& piece : rest) {
          if (piece.top > from) cut = std::min(cut, piece.top);
        }
      }
      QList<Piece> here, later;
      for (const Piece& piece : rest) (piece.top < cut ? here : later) << piece;
      put(p, here, y_ - from);
      rest = later;
      from = cut;
      newPage();
      if (rest.isEmpty()) return;
    }
  }

  // The pieces at `origin` (the section's top on the page): one item per control, with its lines.
  void put(const Placed& p, const QList<Piece>& pieces, int origin) {
    for (qsizetype first = 0; first < pieces.size();) {
      qsizetype next = first + 1;
      while (next < pieces.size() && pieces[next].control == pieces[first].control) ++next;
      const ReportControl& c = p.section->controls[pieces[first].control];
      LaidOutItem item;
      item.page = page_;
      item.section = p.section->name;
      item.field = c.name;
      item.font = c.font();
      item.font.setPointSizeF(c.points * out_.scale);
      item.line = c.kind == ReportControl::Kind::Line;
      const int top = origin + pieces[first].top;
      if (item.line) {
        item.rect = QRect(out_.onPage(QPoint(c.rect.left(), top)), out_.onPage(QPoint(c.rect.right(), top)));
      } else {
        int height = 0;
        for (qsizetype i = first; i < next; ++i) {
          item.lines += pieces[i].text.split(u'\n');
          height += pieces[i].height;
        }
        item.text = textOf(c, p.row);
        item.rect = out_.onPage(QRect(c.rect.left(), top, c.rect.width(), height));
      }
      out_.items << item;
      first = next;
    }
  }
  void put(const Placed& p, int top) { put(p, p.pieces, top); }

  void newPage() {
    endPage();
    ++page_;
    startPage();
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
    const QStringList& lines = item.lines;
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
