// The proposal finder, opened from the File menu and the customer page.
#include "kestavo/startup/AppMessages.h"
#include "kestavo/windows/frmmain.h"
#include "kestavo/windows/frmopen.h"
#include "platform/ErrorBox.h"

namespace kestavo {

void frmmain::ShowFinder() {
  try {
    frmopen finder(folders_, *form_, this);
    // Changed work on the form is offered for saving before a picked proposal replaces it.
    connect(&finder, &frmopen::BeforeFill, this, [this](bool& Cancel) { Cancel = !formSavedOrDropped(); },
            Qt::DirectConnection);
    finder.exec();
  } catch (const std::exception& e) {
    // The list could not be read (appoint.mdb missing or locked): the finder does not open.
    AppMsgBox(mv::describeException(e).second, mv::pbOKOnly | mv::piExclamation);
  }
}

}  // namespace kestavo
