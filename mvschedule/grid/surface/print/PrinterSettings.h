#pragma once

class CPrinterParameter;
class QPrinter;

// The page settings of a job on a QPrinter and back. The two meet wherever a printer was set up
// in Qt's print, page-setup or preview dialogs: what the user chose there becomes the job's
// CPrinterParameter, and a job's parameters set up the printer those dialogs start from.

// Orientation, copies, paper source, resolution (for PDF or a printer that lists none) and paper
// size, each on its own: a setting the printer refuses leaves the others in force. A paper size
// with no standard equivalent (sppcUser) leaves the printer's own.
void configurePrinter(QPrinter& printer, const CPrinterParameter& settings);

// The printer's present settings in the parameter object: its name (empty for PDF output), the
// PDF file it writes (empty for a printer), copies, orientation, paper source, resolution as print
// quality and paper size (sppcUser for a size with no standard number).
void readPrinterSettings(const QPrinter& printer, CPrinterParameter& settings);
