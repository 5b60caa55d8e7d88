#pragma once

#include <QDialog>

namespace kestavo {

// The About box: product, version, description and the maker's lines. Shown modally.
class frmAbout : public QDialog {
  Q_OBJECT

 public:
  explicit frmAbout(QWidget* parent = nullptr);

  // Starts the system information tool; where the desktop has none to name, says it is
  // unavailable.
  void StartSysInfo();
};

}  // namespace kestavo
