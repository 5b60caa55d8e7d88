#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class CPrinterParameter;

// Where printed pages go: a printer or a PDF file in production, a recorder in tests. Positions
// and sizes are twips on the printable area of the page, from its top-left corner. One target
// prints one document: begin, pages separated by newPage, then end or abort.
class PrintTarget {
 public:
  virtual ~PrintTarget() = default;

  // Starts the document with the job's page settings (a setting the device cannot take is left as
  // the device has it). False when the document cannot be started.
  virtual bool begin(const CPrinterParameter& settings) = 0;
  // The printable width and height of the present page, in twips.
  virtual QSize pageSize() const = 0;
  // The printable width and height, in twips, of a portrait page with the job's settings, read
  // before any document is started (whoever sizes pictures to the page asks first).
  virtual QSize printableSize(const CPrinterParameter& settings) {
    Q_UNUSED(settings);
    return pageSize();
  }
  // Portrait (1) or landscape (2) from the next page on.
  virtual void setOrientation(qint32 orientation) = 0;

  // The picture stretched over the rectangle; what falls outside the page is clipped.
  virtual void drawPicture(const QRect& area, const QImage& picture) = 0;
  // The size of a line of text in the target's present font.
  virtual QSize textSize(const QString& text) = 0;
  // The font of the texts drawn from now on, sized in points; a new page starts with the target's
  // own font. Targets that draw no text ignore it.
  virtual void setTextFont(const QFont& font) { Q_UNUSED(font); }
  // A line of text whose top-left corner is at the point.
  virtual void drawText(const QPoint& topLeft, const QString& text, const QColor& color = Qt::black) = 0;
  virtual void fillBox(const QRect& box, const QColor& color) = 0;
  // The outline of a box; right and bottom edges inside the rectangle.
  virtual void drawBox(const QRect& box, const QColor& color) = 0;
  virtual void drawLine(const QPoint& from, const QPoint& to, const QColor& color) = 0;

  // Ends the present page and starts the next one. False when the device failed.
  virtual bool newPage() = 0;
  // Ends the document: the pages are printed or the file is written. False when that failed.
  virtual bool end() = 0;
  // Drops the document: nothing is printed and no file is left behind.
  virtual void abort() = 0;
  // Why the last begin, newPage or end failed, naming the file when the pages go to one; empty
  // when the device gave no reason.
  virtual QString failure() const { return QString(); }
};

// Makes the targets of print jobs. The installed factory serves the whole library; tests install
// one that records pages. The production factory lists the printers the system has and makes a
// QPrinter target for the one a job names, or for a PDF file when the job names an output file.
struct PrintTargetFactory {
  // The device names of the installed printers, in the system's order.
  std::function<QStringList()> printerNames;
  // The target of a job, or nullptr when its printer cannot be opened.
  std::function<std::unique_ptr<PrintTarget>(const CPrinterParameter& settings)> make;

  static const PrintTargetFactory& current();
  // Installs a factory (not owned); nullptr goes back to the production one. Returns the previous.
  static const PrintTargetFactory* install(const PrintTargetFactory* factory);
};

// Position (0-based) of the first installed printer of that name, without regard to case; -1 for
// none.
qint32 printerIndexOf(const QString& deviceName);
