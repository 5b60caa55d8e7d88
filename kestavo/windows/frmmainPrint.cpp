// Printing from the main window: the schedule through the print dialog, and the customer's
// appointment sheet.
#include "kestavo/print/KestavoReports.h"
#include "kestavo/print/ReportPrinting.h"
#include "kestavo/startup/AppMessages.h"
#include "kestavo/windows/CustomerForm.h"
#include "kestavo/windows/DateField.h"
#include "kestavo/windows/frmmain.h"
#include "kestavo/windows/frmprint.h"

namespace kestavo {

void frmmain::ShowPrint() {
  // The report reads the stored schedule: what is on screen is stored first, and a schedule that
  // cannot be stored is not printed half old.
  const bool stored = reportErrors("frmmain", "UpdateSchedule", false, [this] {
    UpdateSchedule();
    return true;
  });
  if (!stored) return;
  reportErrors("frmprint", "Form_Load", [this] {
    frmprint dialog(folders_, this);
    dialog.exec();
  });
}

void frmmain::PrintSheet() {
  const ReportJob job{QStringLiteral("Sales Appointment"), appointmentSheetDesign(form_->row(), form_->appointment()->text()),
                      appointmentSheetRows()};
  ReportPrinting::print(this, job);
}

}  // namespace kestavo
