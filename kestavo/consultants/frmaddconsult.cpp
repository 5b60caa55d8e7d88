/*
 * Runs the window that edits the list of sales consultants and rebuilds the schedule's rooms when
 * it closes. The database is the source of truth: each button's change is written there first,
 * then signalled, then the grid is read again. Buttons reach their action through vbtuser_Click,
 * and database work started by them runs inside command(), which turns an exception into a message
 * box. Picking a grid row loads the two boxes; renaming works on the grid's current row, while
 * deleting works on the key box. Closing goes through done(), whichever way the window is left.
 */
#include "kestavo/consultants/frmaddconsult.h"

#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "kestavo/consultants/ConsultantRooms.h"
#include "kestavo/data/UsersDb.h"
#include "kestavo/startup/AppMessages.h"
#include "kestavo/startup/LeadingNumber.h"
#include "platform/EnterKey.h"
#include "platform/ErrorBox.h"

namespace kestavo {
frmaddconsult::frmaddconsult(const AppFolders& folders, CRoomCol& rooms, QWidget* parent)
    : QDialog(parent), folders_(folders), rooms_(&rooms) {
  setObjectName(QStringLiteral("frmaddconsult"));
  setWindowTitle(QStringLiteral("Sales Consultants"));
  setModal(true);

  auto* Label4 = new QLabel(QStringLiteral("Sales Consultants Database"), this);
  Label4->setObjectName(QStringLiteral("Label4"));
  QFont heading(QStringLiteral("Arial"));
  heading.setPointSize(14);
  heading.setBold(true);
  Label4->setFont(heading);
  Label4->setAlignment(Qt::AlignCenter);

  auto* Label1 = new QLabel(QStringLiteral("Sales Consultant"), this);
  Label1->setObjectName(QStringLiteral("Label1_3"));
  txtName_ = new QLineEdit(this);
  txtName_->setObjectName(QStringLiteral("txtuser_2"));
  Label1->setBuddy(txtName_);
  txtKey_ = new QLineEdit(this);
  txtKey_->setObjectName(QStringLiteral("txtuser_4"));
  txtKey_->setReadOnly(true);
  txtKey_->setAccessibleName(QStringLiteral("Consultant key"));
  // Room for ten digits in the dialog's font.
  txtKey_->setMaximumWidth(fontMetrics().horizontalAdvance(QStringLiteral("0000000000")));

  vsfsales_ = new QTableWidget(this);
  vsfsales_->setObjectName(QStringLiteral("vsfsales"));
  vsfsales_->setSelectionBehavior(QAbstractItemView::SelectRows);
  vsfsales_->setSelectionMode(QAbstractItemView::SingleSelection);
  vsfsales_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  vsfsales_->verticalHeader()->hide();
  vsfsales_->horizontalHeader()->setStretchLastSection(true);
  // Tab moves on to the next control instead of from cell to cell.
  vsfsales_->setTabKeyNavigation(false);
  // Connected after both text boxes exist, because the slot writes to them. It also fires with row
  // -1 when the grid loses its current cell.
  connect(vsfsales_, &QTableWidget::currentCellChanged, this, [this](int row) { onRowPicked(row); });

  struct ButtonSpec {
    int index;
    const char* caption;
  };
  auto* buttons = new QHBoxLayout;
  for (const ButtonSpec& spec : {ButtonSpec{btnAdd, "&Add Consultant"}, ButtonSpec{btnUpdate, "&Update Name"},
                                 ButtonSpec{btnDelete, "&Delete Consultant"}, ButtonSpec{btnClose, "&Close"}}) {
    auto* button = new QPushButton(QString::fromLatin1(spec.caption), this);
    button->setObjectName(QStringLiteral("vbtuser_%1").arg(spec.index));
    // The index is captured by value, since `spec` is gone by the time a button is clicked.
    connect(button, &QPushButton::clicked, this, [this, index = spec.index] { vbtuser_Click(index); });
    buttons->addWidget(button);
  }

  // The name box lines up with the grid below it, the key box beside the grid.
  auto* grid = new QGridLayout;
  grid->addWidget(Label1, 0, 0);
  grid->addWidget(txtName_, 0, 1);
  grid->addWidget(vsfsales_, 1, 1);
  grid->addWidget(txtKey_, 1, 2, Qt::AlignBottom);
  grid->setColumnStretch(1, 1);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Label4);
  layout->addLayout(grid, 1);
  layout->addLayout(buttons);
  resize(560, 320);
  mv::setEnterButton(this);

  layoutGrid();
  // Both lists share the one grid, and each refresh empties it first. RefreshConsult comes last,
  // so the window opens with the consultants.
  RefreshGrid();
  RefreshConsult();
}

// clear() drops the header labels along with the cells, so they are set again each time, after the
// column count they depend on. The key column is hidden but must stay at index 1, where keyOfRow
// reads it.
void frmaddconsult::layoutGrid() {
  vsfsales_->clear();
  vsfsales_->setRowCount(0);
  vsfsales_->setColumnCount(3);
  vsfsales_->setHorizontalHeaderLabels({QStringLiteral("Username"), QStringLiteral("Key"), QStringLiteral("Level")});
  vsfsales_->setColumnHidden(1, true);
  vsfsales_->setColumnHidden(2, true);
}

void frmaddconsult::insertRow(const QStringList& fields) {
  // Each row goes first, under the header, so the row read last stands on top.
  vsfsales_->insertRow(0);
  // Fields fill the columns from the left. A consultant has two, so the third cell of that row
  // holds no item. The table owns the items.
  for (int column = 0; column < fields.size(); ++column) {
    vsfsales_->setItem(0, column, new QTableWidgetItem(fields[column]));
  }
}

// Runs the body at once. The first exception skips the rest of it, which is why callers put the
// database write first: signals and refreshes after it happen only when it succeeded.
template <class F>
void frmaddconsult::command(F&& body) {
  try {
    body();
  } catch (const std::exception& e) {
    AppMsgBox(mv::describeException(e).second, mv::pbOKOnly | mv::piExclamation);
  }
}

// The grid is emptied before the read, so a failure leaves it empty behind the message rather than
// showing old rows.
void frmaddconsult::RefreshGrid() {
  layoutGrid();
  command([&] {
    const QList<UserRow> users = UsersDb(folders_.programFolder).users();
    vsfsales_->setUpdatesEnabled(false);
    for (const UserRow& user : users) insertRow({user.userName, QString::number(user.key), user.level});
    vsfsales_->setUpdatesEnabled(true);
  });
}

void frmaddconsult::RefreshConsult() {
  layoutGrid();
  command([&] {
    const QList<ConsultantRow> consultants = UsersDb(folders_.programFolder).consultants();
    // Painting is held back while rows go in, so the grid is redrawn once at the end.
    vsfsales_->setUpdatesEnabled(false);
    for (const ConsultantRow& c : consultants) insertRow({c.name, QString::number(c.key)});
    vsfsales_->setUpdatesEnabled(true);
  });
}

// A row of -1 has no cell and also gives 0.
qint64 frmaddconsult::keyOfRow(int row) const {
  const QTableWidgetItem* cell = vsfsales_->item(row, 1);
  return cell ? cell->text().toLongLong() : 0;
}

void frmaddconsult::onRowPicked(int row) {
  if (row < 0) return;
  // A pick that finds nothing leaves both boxes as they were.
  mv::ignoreErrors([&] {
    // The name is read from the database by the hidden key, not from the grid's text. Errors are
    // swallowed here, so moving through the rows raises no message boxes.
    const std::optional<ConsultantRow> c = UsersDb(folders_.programFolder).consultant(keyOfRow(row));
    if (!c) return;
    txtName_->setText(c->name);
    txtKey_->setText(QString::number(c->key));
  });
}

void frmaddconsult::vbtuser_Click(int index) {
  switch (index) {
    case btnAdd: addConsultant(); break;
    case btnUpdate: updateName(); break;
    case btnDelete: deleteConsultant(); break;
    case btnClose: closeAndFillRooms(); break;
    default: break;
  }
}

// If the name is refused with an exception, no signal goes out and the text stays in the box to be
// corrected.
void frmaddconsult::addConsultant() {
  command([&] {
    UsersDb(folders_.programFolder).addConsultant(txtName_->text());
    emit ConsultantsChanged();
    RefreshConsult();
  });
}

void frmaddconsult::updateName() {
  const int row = vsfsales_->currentRow();
  if (row < 0) return;
  command([&] {
    // The key comes from the grid's current row, not the key box. The data folder goes along
    // because the stored appointments take the new name too.
    const ConsultantRename renamed = UsersDb(folders_.programFolder)
        .renameConsultant(keyOfRow(row), txtName_->text(), folders_.dataFolder);
    // Sent before ConsultantsChanged, with the names the database call returned rather than the
    // text in the box.
    emit ConsultantRenamed(renamed.from, renamed.to);
    emit ConsultantsChanged();
    RefreshConsult();
  });
}

void frmaddconsult::deleteConsultant() {
  command([&] {
    bool overflow = false;
    const qint64 key = leadingNumber(txtKey_->text(), &overflow);
    // Stops before a key that did not fit could be used to look up or delete a consultant.
    if (overflow) throw mv::MvError(6, QStringLiteral("Overflow"));
    UsersDb users(folders_.programFolder);
    // A key that finds no consultant skips the question, and the delete call below still runs.
    if (const std::optional<ConsultantRow> consultant = users.consultant(key)) {
      const int booked =
          AppointmentsOf(consultant->name, folders_.dataFolder, onScreen_ ? onScreen_() : QList<AppointmentRow>());
      // Their appointments are not deleted with them: they keep a column of their own, where they
      // can still be moved to another consultant or deleted.
      const QString name = consultant->name;
      // The plural text fills %1 and %2 in a single arg() call, so a name that itself contains
      // "%2" comes through unchanged.
      const QString question =
          booked == 1
              ? QStringLiteral("%1 has 1 appointment on the schedule. Delete %1 from the sales consultants all the "
                               "same?\r\n\r\nThe appointment stays on the schedule, in a column of its own, until it "
                               "is moved to another consultant or deleted.")
                    .arg(name)
              : QStringLiteral("%1 has %2 appointments on the schedule. Delete %1 from the sales consultants all the "
                               "same?\r\n\r\nThe appointments stay on the schedule, in a column of their own, until "
                               "they are moved to another consultant or deleted.")
                    .arg(name, QString::number(booked));
      // No is the default button, so pressing Enter deletes nothing. The question is skipped at a
      // count of 0, and the return leaves before anything was written or signalled.
      if (booked > 0 && AppMsgBox(question, mv::pbYesNo | mv::piExclamation | mv::pdDefaultButton2) != mv::prYes) {
        return;
      }
    }
    users.deleteConsultant(key);
    emit ConsultantsChanged();
    RefreshConsult();
  });
}

void frmaddconsult::done(int result) {
  // accept() arrives here with Accepted after closeAndFillRooms has filled the rooms, so they are
  // not filled a second time. Esc and the close box arrive with another result.
  if (result != QDialog::Accepted) command([&] { fillRooms(); });
  QDialog::done(result);
}

// Lets failures through, because its two callers differ in what they do after one. Refused
// consultants are not a failure: they are reported inside the call, and the window can still
// close.
void frmaddconsult::fillRooms() {
  LoadConsultantRooms(*rooms_, folders_, onScreen_ ? onScreen_() : QList<AppointmentRow>());
}

void frmaddconsult::closeAndFillRooms() {
  bool filled = false;
  command([&] {
    fillRooms();
    filled = true;
  });
  // `filled` stays false when fillRooms threw, so the window remains open after the message and
  // Close can be tried again.
  if (filled) accept();
}

}  // namespace kestavo
