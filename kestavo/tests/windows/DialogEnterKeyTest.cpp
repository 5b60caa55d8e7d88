// Enter in every dialog of Kestavo: no button is named the default of any of them, so Enter in a
// field presses none; a button that has the focus takes Enter itself.
#include <functional>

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

 public:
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

 protected:
  std::unique_ptr<QDialog> dialog;
};

// Regression: Enter in the print dialog's dates printed, in the preview's printer list it printed,
// and on the About box it closed it, each through a button taken as the default.
TEST_F(DialogEnterKey, EnterInAFieldPressesNoButtonAndAFocusedButtonTakesItItself) {
  addConsultants({"Alice"});
  struct Row {
    const char* dialog;
    std::function<QDialog*(DialogEnterKey&)> open;
    const char* focus;  // object name of the widget that has the focus; empty: the dialog itself
    QStringList pressed;
    bool stillOpen;
  };
  const Row rows[] = {
      {"consultants", &DialogEnterKey::consultants, "txtuser_2", {}, true},
      {"consultants", &DialogEnterKey::consultants, "vsfsales", {}, true},
      // The search text's own Enter searches; no button is pressed.
      {"finder", &DialogEnterKey::finder, "txtfind", {}, true},
      {"print", &DialogEnterKey::printDialog, "fpdtime_2", {}, true},
      {"print", &DialogEnterKey::printDialog, "cmbconsultant_0", {}, true},
      {"print", &DialogEnterKey::printDialog, "vbtprint_0", {"vbtprint_0"}, false},
      {"print preview", &DialogEnterKey::printPreview, "cmbdestination", {}, true},
      {"About", &DialogEnterKey::about, "", {}, true},
      {"About", &DialogEnterKey::about, "cmdOK", {"cmdOK"}, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.dialog) + ", focus on " + row.focus);
    QDialog* shown = row.open(*this);
    shown->show();
    QWidget* field = *row.focus ? shown->findChild<QWidget*>(QLatin1String(row.focus)) : shown;
    ASSERT_NE(field, nullptr);
    const mv::EnterOutcome outcome = mv::pressEnterIn(*shown, *field);
    EXPECT_EQ(outcome.pressed, row.pressed);
    EXPECT_TRUE(outcome.opened.isEmpty()) << outcome.opened.join(u',').toStdString();
    EXPECT_EQ(outcome.stillOpen, row.stillOpen);
  }
}

}  // namespace
