#pragma once

#include <QString>
#include <memory>

#include "mvschedule/grid/surface/print/CPrinterCol.h"
#include "mvschedule/grid/surface/print/CPrinterParameter.h"

// Empties the list and adds the installed printers' device names in the system's order. A failure
// is shown in the box under "Schedule", "LoadPrinters" and ends the filling.
void LoadPrinters(CPrinterCol& printers);

// What Schedule::GetPrinterParameter gives: a new parameter object with Copies, Orientation,
// PaperBin, PaperSize, PrinterDeviceName and PrintQuality set in this order through their setters,
// so values out of range are corrected. nullptr after a failure shown under "Schedule",
// "GetPrinterParameter".
std::unique_ptr<CPrinterParameter> MakePrinterParameter(const QString& sPrinterDeviceName, qint32 lCopies = 1,
                                                        qint32 lOrientation = 1, qint32 lPaperBin = sppbAuto,
                                                        qint32 lPaperSize = sppcLetter,
                                                        qint32 lPrintQuality = spqHigh);
