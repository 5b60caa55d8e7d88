// Enter in every dialog of Kestavo: no button is named the default of any of them, so Enter in a
// field presses none; a button that has the focus takes Enter itself.
#include "kestavo/consultants/frmaddconsult.h"
#include "kestavo/print/KestavoReports.h"
#include "kestavo/print/ReportPreviewDialog.h"
#include "kestavo/tests/support/MainWindowFixture.h"
#include "kestavo/windows/frmAbout.h"
#include "kestavo/windows/frmopen.h"
#include "kestavo/windows/frmprint.h"
#include "platform/testing/EnterKeyProbe.h"

using namespace kestavo;

namespace {

class DialogEnterKey : public MainWindowFixture {
 protected:
  void TearDown() override {
    dialog.reset();
    MainWindowFixture::TearDown();
  }

  // The dialogs, each made anew over the main window.

  QDialog* consultants() {
    return keep(std::make_unique<frmaddconsult>(folders, *schedule().Rooms(), window.get()));
  }
  QDialog* finder() { return keep(std::make_unique<frmopen>(folders, form(), window.get())); }
  QDialog* printDialog() { return keep(std::make_unique<frmprint>(folders, window.get())); }
  QDialog* about() { return keep(std::make_unique<frmAbout>(window.get())); }
  QDialog* printPreview() {
    return keep(std::make_unique<ReportPreviewDialog>(
        ReportJob{"Sales Consultant Schedule", scheduleReportDesign(), {}}, window.get()));
  }
  template <class D>
  QDialog* keep(std::unique_ptr<D> made) {
    dialog = std::move(made);
    return dialog.get();
  }

  std::unique_ptr<QDialog> dialog;
};

// Regression: Enter in the print dialog's dates printed, in the preview's printer list it printed,
// and on the About box it closed it, each through a button taken as the default.
TEST_F(DialogEnterKey, EnterInAFieldPressesNoButtonAndAFocusedButtonTakesItItself) {
  addConsultants({"Alice"});
  const mv::EnterCase cases[] = {
      {"consultants", [this] { return consultants(); }, "txtuser_2", {}, {}, true},
      {"consultants", [this] { return consultants(); }, "vsfsales", {}, {}, true},
      // The search text's own Enter searches; no button is pressed.
      {"finder", [this] { return finder(); }, "txtfind", {}, {}, true},
      {"print", [this] { return printDialog(); }, "fpdtime_2", {}, {}, true},
      {"print", [this] { return printDialog(); }, "cmbconsultant_0", {}, {}, true},
      {"print", [this] { return printDialog(); }, "vbtprint_0", {"vbtprint_0"}, {}, false},
      {"print preview", [this] { return printPreview(); }, "cmbdestination", {}, {}, true},
      {"About", [this] { return about(); }, "", {}, {}, true},
      {"About", [this] { return about(); }, "cmdOK", {"cmdOK"}, {}, false},
  };
  for (const mv::EnterCase& c : cases) mv::expectEnter(c);
}

}  // namespace
