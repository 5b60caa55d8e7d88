#pragma once

#include <QDialog>

// The About box of the library, shared by every control that has AboutBox: our product name,
// version and notices, and the maker's addresses as text. It starts no other program: the web
// address is shown, not opened, and "System Info..." says that no system information tool is at
// hand. OK, Enter and Esc close it.
class frmAbout : public QDialog {
  Q_OBJECT

 public:
  explicit frmAbout(QWidget* parent = nullptr);

  // A new box, modal over the parent, gone once it closes.
  static void ShowModal(QWidget* parent);

  // "System Info...": shows "System Information Is Unavailable At This Time".
  void StartSysInfo();
};
