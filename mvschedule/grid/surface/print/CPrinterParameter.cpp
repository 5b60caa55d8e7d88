/*
 * Each setter here maps a value outside its accepted set to the default instead of reporting it.
 */
#include "mvschedule/grid/surface/print/CPrinterParameter.h"

CPrinterParameter::CPrinterParameter(QObject* parent) : QObject(parent) {}

void CPrinterParameter::setCopies(qint32 value) { copies_ = value < 1 ? 1 : value; }

void CPrinterParameter::setOrientation(qint32 value) { orientation_ = value == 2 ? 2 : 1; }

void CPrinterParameter::setPaperBin(SchedulePrinterPaperBin value) {
  // The accepted bins are a run plus one separate value, so 12 and 13 become sppbAuto although 14
  // is kept.
  const bool known = (value >= sppbUpper && value <= sppbLargeCapacity) || value == sppbCassette;
  paperBin_ = known ? value : sppbAuto;
}

void CPrinterParameter::setPaperSize(SchedulePrinterPagesizeConstants value) {
  const bool known = (value >= sppcLetter && value <= sppcFanfoldLglGerman) || value == sppcUser;
  paperSize_ = known ? value : sppcLetter;
}

void CPrinterParameter::setPrintQuality(SchedulePrinterQualityConstants value) {
  // The range runs upwards from -4 to -1, so 0 or a positive number is stored as spqHigh.
  printQuality_ = value >= spqHigh && value <= spqDraft ? value : spqHigh;
}
