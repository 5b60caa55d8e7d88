#pragma once

#include <QDialog>
#include <functional>

#include "kestavo/data/ScheduleDb.h"
#include "kestavo/startup/AppFolders.h"

class CRoomCol;
class QLineEdit;
class QTableWidget;

namespace kestavo {

// "Sales Consultants": the office's list of sales consultants (users.mdb of the program folder).
// Add, rename and delete consultants; closing the window, by Close, Esc or the close box, makes them
// the schedule's rooms again. A consultant with appointments is deleted only after a question that
// says how many; their column stays while they have appointments. Modal.
class frmaddconsult : public QDialog {
  Q_OBJECT

 public:
  // The indices of the buttons of `vbtuser`.
  enum Button { btnClose = 0, btnAdd = 5, btnDelete = 6, btnUpdate = 8 };

  // `rooms` are the schedule's rooms that Close fills (they must outlive the window); the window
  // loads its lists at once.
  frmaddconsult(const AppFolders& folders, CRoomCol& rooms, QWidget* parent = nullptr);

  // Lists the program users with their levels (never their passwords).
  void RefreshGrid();
  // Lists the consultants, the one added last first.
  void RefreshConsult();
  // Runs the command of a button of `vbtuser`; other indices do nothing.
  void vbtuser_Click(int index);

  // The schedule's appointments on screen, stored or not yet: they count as the consultants'
  // appointments with the stored ones. None when not set.
  using AppointmentsOnScreen = std::function<QList<AppointmentRow>()>;
  void setAppointmentsOnScreen(AppointmentsOnScreen onScreen) { onScreen_ = std::move(onScreen); }

 protected:
  // Esc and the close box: the rooms follow the consultants as on Close, but a failure to make
  // them is only reported; the window closes all the same.
  void done(int result) override;

 signals:
  // A consultant was renamed, with the stored appointments under the old name: appointments on
  // screen must follow.
  void ConsultantRenamed(const QString& from, const QString& to);
  // A consultant was added, renamed or deleted: lists of consultants must be read again.
  void ConsultantsChanged();

 private:
  void layoutGrid();
  void insertRow(const QStringList& fields);
  void onRowPicked(int row);
  // The key in the hidden column of a grid row; 0 when the cell holds no number.
  qint64 keyOfRow(int row) const;
  void addConsultant();
  void updateName();
  void deleteConsultant();
  void closeAndFillRooms();
  void fillRooms();
  // Shows a command's failure in the application's message box.
  template <class F>
  void command(F&& body);

  AppFolders folders_;
  CRoomCol* rooms_;
  QLineEdit* txtName_;  // txtuser(2)
  QLineEdit* txtKey_;   // txtuser(4)
  QTableWidget* vsfsales_;
  AppointmentsOnScreen onScreen_;
};

}  // namespace kestavo
