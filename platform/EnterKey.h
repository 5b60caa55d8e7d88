#pragma once

class QDialog;
class QPushButton;

namespace mv {

// Enter in `dialog` presses `defaultButton` (when it is shown and enabled) and no other button;
// without one, Enter in a field presses nothing. A push button that has the focus takes Enter
// itself. Qt would otherwise make the first push button of a dialog its default, so that Enter in a
// text box ran whatever button came first. Every push button of the dialog is kept from being a
// default, also those made after this call. Calling it again names another button.
void setEnterButton(QDialog* dialog, QPushButton* defaultButton = nullptr);

}  // namespace mv
