#pragma once

#include <QDialog>
#include <array>

#include "kestavo/startup/AppFolders.h"

class QComboBox;
class QLabel;
class QPushButton;

namespace kestavo {

class DateField;

// "Print": prints the stored appointments of a date range, of the chosen sales consultant or of
// all, grouped by consultant and day, after a preview.
class frmprint : public QDialog {
  Q_OBJECT

 public:
  // Buttons of `vbtprint`, by index.
  enum Button { btClose = 0, btSelected = 1, btAll = 2 };

  // Lists the consultants (the first one chosen) and puts today into both dates.
  explicit frmprint(const AppFolders& folders, QWidget* parent = nullptr);
  ~frmprint() override;

  // The one handler of the three buttons.
  void vbtprint_Click(int index);

  QComboBox* cmbconsultant() const { return consultant_; }
  DateField* fpdtime(int index) const { return index == 2 ? start_ : index == 3 ? end_ : nullptr; }
  QPushButton* vbtprint(int index) const { return buttons_.at(std::size_t(index)); }

 private:
  void Form_Load();
  // Prints the range for the chosen consultant, or for all.
  void printSchedule(bool oneConsultant);

  AppFolders folders_;
  QComboBox* consultant_ = nullptr;
  DateField* start_ = nullptr;
  DateField* end_ = nullptr;
  std::array<QPushButton*, 3> buttons_{};
};

}  // namespace kestavo
