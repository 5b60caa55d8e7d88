#include "mvschedule/grid/surface/print/CPrint.h"

#include <QScopeGuard>
#include <vector>

#include "mvschedule/grid/surface/print/CPrinterParameter.h"
#include "mvschedule/grid/surface/print/PrintTarget.h"
#include "mvschedule/model/text/ResStrings.h"
#include "platform/ErrorBox.h"
#include "platform/Numeric.h"

namespace {
constexpr const char* kModule = "CPrint";

// Where each row (column) starts: element i is the sum of the lengths before row i + 1.
std::vector<qint64> startsOf(const CPrintRowCol& rows) {
  std::vector<qint64> starts;
  starts.reserve(std::size_t(rows.Count()) + 1);
  qint64 sum = 0;
  for (const CPrintRowCol::ElementPtr& row : rows) {
    starts.push_back(sum);
    sum += row->Length();
  }
  starts.push_back(sum);
  return starts;
}

// How a length of the picture is cut into pages: how many, and how much later than a whole
// number of pages the last one starts.
struct PageCut {
  qint64 pages = 0;
  qint64 lastStartsLater = 0;
  qint64 startOf(qint64 page) const { return page == pages - 1 ? lastStartsLater : 0; }
};

// The picture ends in its closing edge: the closing line, one pixel, and beside it the cells' last
// pixel, where the row lines run into the line. A sheet is printed for a whole pixel of the
// picture besides that edge: a length that runs past whole pages by less (the edge, and the part
// of a pixel a page that is no whole number of pixels long cuts off) takes no sheet of its own.
// The last sheet starts that much later instead, so what is left out lies at the seam between two
// sheets and the closing line prints; on a single sheet the edge is what is cut.
constexpr qint64 kClosingEdge = 2 * mv::kTwipsPerPixel;

PageCut cutIntoPages(qint64 total, qint64 page) {
  PageCut cut{total / page + (total % page != 0 ? 1 : 0), 0};
  const qint64 onLast = total - page * (cut.pages - 1);
  if (cut.pages >= 2 && onLast < kClosingEdge + mv::kTwipsPerPixel) {
    --cut.pages;
    if (cut.pages >= 2) cut.lastStartsLater = onLast;
  }
  return cut;
}

// The target's own account when it has one (a PDF file it could not write, and why), else the text.
mv::MvError failureOf(const PrintTarget& target, const char* text) {
  constexpr qint32 kPathFileAccessError = 75;
  const QString why = target.failure();
  return why.isEmpty() ? mv::MvError::plain(QString::fromLatin1(text)) : mv::MvError(kPathFileAccessError, why);
}

}  // namespace

CPrint::CPrint(QObject* parent) : QObject(parent) {}

CPrint::~CPrint() {
  mv::ignoreErrors([&] {
    DropCanvas();
    frames_.Clear();
    columns_.Clear();
    rows_.Clear();
  });
}

void CPrint::setCanvasSize(const QSize& pixels, qreal devicePixelRatio) {
  const QSize device = (QSizeF(pixels.expandedTo(QSize(1, 1))) * devicePixelRatio).toSize();
  canvas_ = QImage(device, QImage::Format_RGB32);
  canvas_.setDevicePixelRatio(devicePixelRatio);
  canvas_.fill(Qt::white);
}

qint32 CPrint::GetPrinterIndex() const {
  return mv::reportErrors(kModule, "GetPrinterIndex [Get]", qint32(-1), [&] { return printerIndexOf(deviceName_); });
}

void CPrint::Refresh() {
  mv::reportErrors(kModule, "Refresh", [&] {
    frames_.Clear();
    for (qint32 c = 1; c <= columns_.Count(); ++c)
      for (qint32 r = 1; r <= rows_.Count(); ++r) frames_.Add(r, c);
  });
}

bool CPrint::GoPrint(const CPrinterParameter& oPrinterParameters, PrintTarget* given) {
  std::unique_ptr<PrintTarget> owned;
  PrintTarget* target = given;
  bool started = false;
  const auto done = qScopeGuard([&] {
    // A document not ended is dropped: nothing printed, no file left.
    if (started) mv::ignoreErrors([&] { target->abort(); });
    frames_.Clear();
    // The painter belongs to this job; the last frame drawn goes with it.
    framePainter_ = nullptr;
    DropCanvas();
  });
  const bool toFile = !oPrinterParameters.OutputFileName().isEmpty();
  if (!given && !toFile && GetPrinterIndex() < 0) throw ResError(415);
  return mv::reportErrors(kModule, "GoPrint", false, [&] {
    if (!target) {
      owned = PrintTargetFactory::current().make(oPrinterParameters);
      target = owned.get();
    }
    if (!target) throw ResError(415);
    if (!target->begin(oPrinterParameters)) throw failureOf(*target, "The printer could not start the document.");
    started = true;

    const QSize page = target->pageSize();
    if (page.width() <= 0 || page.height() <= 0)
      throw mv::MvError::plain(QStringLiteral("The printer has no printable area."));
    const std::vector<qint64> left = startsOf(columns_);
    const std::vector<qint64> top = startsOf(rows_);
    const PageCut across = cutIntoPages(left.back(), page.width());
    const PageCut down = cutIntoPages(top.back(), page.height());
    const qint64 pagesAcross = across.pages;
    const qint64 pagesDown = down.pages;
    const qint64 columns = columns_.Count();
    const qint64 rows = rows_.Count();
    const qint64 totalSteps = pagesAcross * pagesDown * columns * rows;
    // Frames drawn as the pages need them make the whole job; stored ones were drawn before.
    const qint32 firstPercent = framePainter_ ? 0 : 50;
    qint64 steps = 0;
    qint32 lastPercent = -1;
    qint32 pageNumber = 0;

    const auto cancelled = [&] {
      target->abort();
      started = false;
      emit PrintCancel();
      return false;
    };

    for (qint64 X = 0; X < pagesAcross; ++X) {
      for (qint64 Y = 0; Y < pagesDown; ++Y) {
        ++pageNumber;
        for (qint64 c = 1; c <= columns; ++c) {
          for (qint64 r = 1; r <= rows; ++r) {
            ++steps;
            const qint64 w = left[c] - left[c - 1];
            const qint64 h = top[r] - top[r - 1];
            const qint64 x = left[c - 1] - page.width() * X - across.startOf(X);
            const qint64 y = top[r - 1] - page.height() * Y - down.startOf(Y);
            const bool outside = (x < 0 && x + w < 0) || (y < 0 && y + h < 0) || x > page.width() || y > page.height();
            if (!outside) {
              const CPrintFrameCol::ElementPtr frame = frames_.ItemByCor(qint32(r), qint32(c));
              const QRect area{int(x), int(y), int(w), int(h)};
              if (frame && framePainter_) {
                // Drawn on demand, a frame none of whose pixels falls on this page is left out.
                if (x < page.width() && y < page.height() && x + w > 0 && y + h > 0) {
                  if (!framePainter_(*frame)) return cancelled();
                  target->drawPicture(area, canvas_);
                }
              } else if (frame && frame->HasPicture()) {
                target->drawPicture(area, frame->Picture());
              }
            }
            const qint32 percent = qint32(firstPercent + steps * (100 - firstPercent) / totalSteps);
            if (totalSteps >= 1 && percent > lastPercent) {
              bool cancel = false;
              emit PrintProgess(percent, cancel);
              if (cancel) return cancelled();
              lastPercent = percent;
            }
          }
        }
        if (printPageInfo_) {
          const QString stamp = QStringLiteral("[%1, %2]").arg(X + 1).arg(Y + 1);
          const QSize size = target->textSize(stamp);
          target->fillBox(QRect(QPoint(0, 0), size), Qt::white);
          target->drawBox(QRect(QPoint(0, 0), size), Qt::black);
          target->drawText(QPoint(0, 0), stamp, Qt::black);
        }
        const bool last = X == pagesAcross - 1 && Y == pagesDown - 1;
        target->setOrientation(oPrinterParameters.Orientation());
        if (!last && !target->newPage()) throw failureOf(*target, "The printer could not start a new page.");
        bool cancel = false;
        emit PrintPageDone(pageNumber, qint32(X + 1), qint32(Y + 1), cancel);
        if (cancel) return cancelled();
      }
    }
    started = false;
    if (!target->end()) throw failureOf(*target, "The pages could not be printed.");
    return true;
  });
}
