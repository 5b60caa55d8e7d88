#pragma once

#include <QObject>
#include <QString>

#include "mvschedule/grid/surface/print/PrinterConstants.h"
#include "platform/ReplaceFile.h"

// The printer and page settings of one print job, made by the host or by
// Schedule::GetPrinterParameter. Setters never refuse a value: one outside the allowed values is
// stored as the default, so the print engine always hands the printer a valid setting.
class CPrinterParameter : public QObject {
  Q_OBJECT
  // 1 by default; any value below 1 is stored as 1.
  Q_PROPERTY(qint32 Copies READ Copies WRITE setCopies)
  // 1 portrait (default), 2 landscape; anything but 2 is stored as 1.
  Q_PROPERTY(qint32 Orientation READ Orientation WRITE setOrientation)
  // sppbAuto (7); anything but 1 to 11 and 14 is stored as 7.
  Q_PROPERTY(SchedulePrinterPaperBin PaperBin READ PaperBin WRITE setPaperBin)
  // sppcLetter (1); anything but 1 to 41 and 256 is stored as 1.
  Q_PROPERTY(SchedulePrinterPagesizeConstants PaperSize READ PaperSize WRITE setPaperSize)
  // Empty; any text is stored. A name no installed printer has fails only when printing.
  Q_PROPERTY(QString PrinterDeviceName READ PrinterDeviceName WRITE setPrinterDeviceName)
  // spqHigh (-4); anything but -4 to -1 is stored as -4.
  Q_PROPERTY(SchedulePrinterQualityConstants PrintQuality READ PrintQuality WRITE setPrintQuality)
  // Empty (default): the pages go to the printer PrinterDeviceName names. A path: they are written
  // to that PDF file instead, whatever printers the system has; the file is replaced only when
  // every page was printed.
  Q_PROPERTY(QString OutputFileName READ OutputFileName WRITE setOutputFileName)

 public:
  explicit CPrinterParameter(QObject* parent = nullptr);

  qint32 Copies() const { return copies_; }
  void setCopies(qint32 value);
  qint32 Orientation() const { return orientation_; }
  void setOrientation(qint32 value);
  SchedulePrinterPaperBin PaperBin() const { return paperBin_; }
  void setPaperBin(SchedulePrinterPaperBin value);
  SchedulePrinterPagesizeConstants PaperSize() const { return paperSize_; }
  void setPaperSize(SchedulePrinterPagesizeConstants value);
  QString PrinterDeviceName() const { return printerDeviceName_; }
  void setPrinterDeviceName(const QString& value) { printerDeviceName_ = value; }
  SchedulePrinterQualityConstants PrintQuality() const { return printQuality_; }
  void setPrintQuality(SchedulePrinterQualityConstants value);
  QString OutputFileName() const { return outputFileName_; }
  void setOutputFileName(const QString& value) { outputFileName_ = value; }
  // Not a property: the rights of the PDF file, its owner's only when new (KeptOrPrivate). A
  // program whose printouts hold what others must not read asks for Confidential.
  mv::files::Permissions OutputFilePermissions() const { return outputFilePermissions_; }
  void setOutputFilePermissions(mv::files::Permissions value) { outputFilePermissions_ = value; }

 private:
  qint32 copies_ = 1;
  qint32 orientation_ = 1;
  SchedulePrinterPaperBin paperBin_ = sppbAuto;
  SchedulePrinterPagesizeConstants paperSize_ = sppcLetter;
  QString printerDeviceName_;
  SchedulePrinterQualityConstants printQuality_ = spqHigh;
  QString outputFileName_;
  mv::files::Permissions outputFilePermissions_ = mv::files::Permissions::KeptOrPrivate;
};
