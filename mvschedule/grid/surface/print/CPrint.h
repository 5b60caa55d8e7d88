#pragma once

#include <QImage>
#include <QObject>
#include <QString>
#include <functional>

#include "mvschedule/grid/surface/print/CPrintFrameCol.h"
#include "mvschedule/grid/surface/print/CPrintRowCol.h"

class CPrinterParameter;
class PrintTarget;

// The print engine: prints a picture cut into a grid of frames at its own size (twips) on as many
// pages as it needs. The caller describes the picture by its column widths and row heights,
// lets Refresh make one frame per cell, draws each frame on the Canvas and stores it as that
// frame's picture, then calls GoPrint. Pages go down the first page column, then down the next;
// with PrintPageInfo each carries its position "[column, row]" at its top-left corner.
//
// A caller with a long picture draws each frame when a page needs it (setFramePainter) instead
// of storing them all first: the job then holds one frame however long the stretch.
//
// The pages go to the target the installed PrintTargetFactory makes for the job (a printer, a
// PDF file, or a recorder in tests). Events are raised whatever the holder's freeze: the holder
// decides what to pass on.
class CPrint : public QObject {
  Q_OBJECT

 public:
  explicit CPrint(QObject* parent = nullptr);
  ~CPrint() override;

  // The printer to use, compared with the installed ones without regard to case.
  QString DeviceName() const { return deviceName_; }
  void setDeviceName(const QString& value) { deviceName_ = value; }
  bool PrintPageInfo() const { return printPageInfo_; }
  void setPrintPageInfo(bool value) { printPageInfo_ = value; }

  CPrintFrameCol& Frames() { return frames_; }
  CPrintRowCol& Rows() { return rows_; }
  CPrintRowCol& Columns() { return columns_; }

  // The picture the caller draws each frame on before storing it: sized (and cleared to white)
  // by setCanvasSize, in logical pixels with the given device pixel ratio.
  QImage& Canvas() { return canvas_; }
  void setCanvasSize(const QSize& pixels, qreal devicePixelRatio = 1);
  void DropCanvas() { canvas_ = QImage(); }

  // Draws a frame on the Canvas (sized by the painter) each time a page needs it; False cancels
  // the job. Set, it takes the place of the stored pictures, and the progress counts the whole
  // job, 0 to 100, since the frames are drawn as the pages are laid out. Empty: stored pictures.
  using FramePainter = std::function<bool(const CPrintFrameEl& frame)>;
  void setFramePainter(FramePainter painter) { framePainter_ = std::move(painter); }

  // Position (0-based) of DeviceName among the installed printers; -1 when none has that name.
  qint32 GetPrinterIndex() const;
  // Drops every frame and makes one per cell: column by column, row by row within a column.
  void Refresh();
  // Prints the frames with the job's page settings; True when every page was printed. With no
  // output file named, a DeviceName no installed printer has raises 0x8004019F (text 415) to the
  // caller. Other failures show the box ("CPrint", "GoPrint"). A cancel or a failure drops the
  // document (nothing printed, no file left behind). The frames, the frame painter and the canvas
  // are dropped in every case.
  //
  // With a target the pages go there instead (a print preview's printer, say), whatever DeviceName
  // says; the caller keeps the target.
  bool GoPrint(const CPrinterParameter& oPrinterParameters, PrintTarget* target = nullptr);

 signals:
  // 50 to 100 while the pages are laid out (0 to 100 with a frame painter); a handler sets Cancel
  // to stop.
  void PrintProgess(qint32 Percent, bool& Cancel);
  // A page is done: its number (from 1) and its page column and row (from 1).
  void PrintPageDone(qint32 Page, qint32 PageX, qint32 PageY, bool& Cancel);
  void PrintCancel();

 private:
  QString deviceName_;
  bool printPageInfo_ = false;
  CPrintFrameCol frames_;
  CPrintRowCol rows_;
  CPrintRowCol columns_;
  QImage canvas_;
  FramePainter framePainter_;
};
