#pragma once

#include <QFont>
#include <QHash>
#include <QList>
#include <QMargins>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <functional>

class CPrinterParameter;
class PrintTarget;

namespace kestavo {

// A control of a report section. Positions and sizes are twips from the section's top-left
// corner. A text control shows its fixed text, or the value of its column in the row being laid
// out; a line runs from the rectangle's top-left to its top-right corner.
struct ReportControl {
  enum class Kind { Text, Line };

  QString name;
  QRect rect;
  Kind kind = Kind::Text;
  qreal points = 9.75;
  bool bold = false;
  QString text;
  QString column;
  // A text wider than the control goes on further lines, broken between words (or inside a word
  // wider than the control), and a text of several lines takes one line each: the control grows
  // down instead of overflowing, and pushes the controls below it and its section's end down.
  // Without it a text is set smaller until it fits.
  bool canGrow = false;

  static ReportControl label(const QString& name, const QRect& rect, const QString& text, qreal points = 9.75,
                             bool bold = false);
  static ReportControl field(const QString& name, const QRect& rect, const QString& column, qreal points = 9.75,
                             bool bold = false);
  static ReportControl line(const QString& name, int left, int top, int right);

  QFont font() const;
};

// A band of a report: laid out once per page (page header and footer), once per new value of its
// group column (group headers), or once per row (detail).
struct ReportSection {
  QString name;
  int height = 0;
  QList<ReportControl> controls;
  QString groupColumn;
};

// What a report prints: its sections from the top of a page down. Group headers nest in order:
// a new value of an outer group starts every inner group again.
struct ReportDesign {
  ReportSection pageHeader;
  QList<ReportSection> groupHeaders;
  ReportSection detail;
  ReportSection pageFooter;
  // Paper left blank inside the printer's printable area on each side, in twips; the sections'
  // positions count from its inner corner. Half an inch, so that with the printer's own margin
  // (10 pt on a PDF, about a quarter inch on most printers) no ink comes within 16 mm of the edge.
  QMargins margins{720, 720, 720, 720};
};

// One row of data for a report: column name to the text printed for it.
using ReportRow = QHash<QString, QString>;

// A control placed on a page: where it lands (twips on the printable area), what it says and the
// lines of paper it takes there. A control whose lines go on over a page break is placed once on
// each page, with the lines printed there.
struct LaidOutItem {
  int page = 0;  // from 0
  QString section;
  QString field;
  QString text;
  QStringList lines;
  QRect rect;
  QFont font;
  bool line = false;
};

// Where every control of a report landed, page by page, in the order they were laid out.
struct ReportLayout {
  QSize pageTwips;
  int pageCount = 0;
  QList<LaidOutItem> items;
  // Where the design's twips land: its origin on the printable area (the inner corner of the
  // margins) and the factor its positions and points are scaled by, below 1 only when the
  // design is wider than the space between the margins.
  QPoint origin;
  qreal scale = 1;

  // A point or a rectangle of the design, in twips from its origin, where it lands on the page.
  QPoint onPage(const QPoint& designed) const;
  QRect onPage(const QRect& designed) const;

  QList<LaidOutItem> itemsOf(const QString& field) const;
  // The first item of that field; an empty item when there is none.
  LaidOutItem item(const QString& field) const;
};

// Lays the report out on pages of the given printable size, inside the design's margins, scaled
// down to the width between them when it is wider. There is always one page, with its header,
// even without rows. A section taller than a page goes on over the pages after it.
ReportLayout layOutReport(const ReportDesign& design, const QList<ReportRow>& rows, const QSize& pageTwips);

// Told after each page is painted; False stops the print.
using ReportProgress = std::function<bool(int pagesDone, int pageCount)>;

enum class ReportOutcome { Printed, Cancelled, Failed };

// Lays the report out for the target's page and paints it there. A cancelled or failed print is
// dropped whole: nothing is printed and no file is left. `layout` receives what was laid out.
ReportOutcome printReport(const ReportDesign& design, const QList<ReportRow>& rows, PrintTarget& target,
                          const CPrinterParameter& settings, const ReportProgress& progress = {},
                          ReportLayout* layout = nullptr);
// Paints a laid-out report on a target that has begun its document; False when cancelled or when
// the device failed. The caller ends or aborts the document.
bool paintReport(const ReportLayout& layout, PrintTarget& target, const ReportProgress& progress = {});

}  // namespace kestavo
