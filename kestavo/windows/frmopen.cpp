#include "kestavo/windows/frmopen.h"

#include <QAbstractTableModel>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include "kestavo/backup/BackupRestore.h"
#include "kestavo/backup/DatabaseCopy.h"
#include "kestavo/data/DatabaseFiles.h"
#include "kestavo/data/ProposalDb.h"
#include "kestavo/data/ProposalFind.h"
#include "kestavo/startup/AppMessages.h"
#include "kestavo/startup/DiskSpace.h"
#include "kestavo/startup/LeadingNumber.h"
#include "kestavo/windows/BusyCursor.h"
#include "kestavo/windows/CustomerForm.h"
#include "kestavo/windows/DateField.h"
#include "platform/EnterKey.h"
#include "platform/ErrorBox.h"

namespace kestavo {

// The rows of the finder's grid: name, date, consultant and the hidden key.
class ProposalListModel : public QAbstractTableModel {
 public:
  using QAbstractTableModel::QAbstractTableModel;

  int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : rows_.size(); }
  int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : 4; }
  QVariant data(const QModelIndex& index, int role) const override {
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::ToolTipRole)) return {};
    const FoundProposal& r = rows_.at(index.row());
    switch (index.column()) {
      case 0: return r.name;
      case 1: return r.date.isValid() ? r.date.toString(DateField::dateFormat()) : QString();
      case 2: return r.saleseng;
      case 3: return QString::number(r.key);
      default: return {};
    }
  }
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
      case 0: return QStringLiteral("Name");
      case 1: return QStringLiteral("Date");
      case 2: return QStringLiteral("Sales Consultant");
      default: return QString();
    }
  }
  void clear() {
    beginResetModel();
    rows_.clear();
    endResetModel();
  }
  void append(const QList<FoundProposal>& more) {
    if (more.isEmpty()) return;
    beginInsertRows({}, rows_.size(), rows_.size() + more.size() - 1);
    rows_ += more;
    endInsertRows();
  }
  qint64 keyAt(int row) const { return row >= 0 && row < rows_.size() ? rows_.at(row).key : 0; }

 private:
  QList<FoundProposal> rows_;
};

namespace {

// Rows read per turn of the event loop: small enough that the window answers between them.
constexpr int kBatch = 500;

enum Kind { kAll = -1, kName = 0, kDate = 1, kConsultant = 2 };

frmopen::SaveFileChooser& saveFileChooser() {
  static frmopen::SaveFileChooser chooser;
  return chooser;
}

// The export's save dialog. Qt's own dialog reads a name holding double quotes as a list of quoted
// names ('q "x".mdb' became "x"), and may keep its Save button disabled for a name it read so: here
// the name typed is taken whole, in the folder the dialog shows. The desktop's own dialog (without
// Qt's widgets) gives its answer whole already.
class ExportFileDialog : public QFileDialog {
 public:
  ExportFileDialog(QWidget* parent, const QString& folder, const QString& filter, const QString& name)
      : QFileDialog(parent, QStringLiteral("Export"), folder, filter) {
    setAcceptMode(AcceptSave);
    setFileMode(AnyFile);
    setOption(DontConfirmOverwrite);
    selectFile(name);
  }
  // The file chosen; empty when the dialog was cancelled.
  const QString& chosen() const { return chosen_; }

 protected:
  void showEvent(QShowEvent* event) override {
    QFileDialog::showEvent(event);
    QLineEdit* box = nameBox();
    if (!box || watching_) return;
    watching_ = true;
    // After the dialog's own update of the button, which may have disabled it.
    connect(box, &QLineEdit::textChanged, this, [this](const QString& text) {
      const auto* buttons = findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
      QPushButton* save = buttons ? buttons->button(QDialogButtonBox::Save) : nullptr;
      if (save) save->setEnabled(!text.isEmpty());
    });
  }

  void accept() override {
    const QLineEdit* box = nameBox();
    if (!box) {
      const QStringList files = selectedFiles();
      if (files.isEmpty()) return;
      chosen_ = files.first();
      QDialog::accept();
      return;
    }
    QString typed = box->text();
    if (typed.isEmpty()) return;
    if (typed == u"~" || typed.startsWith(QLatin1String("~/"))) typed = QDir::homePath() + typed.mid(1);
    const QFileInfo info(directory().absoluteFilePath(typed));
    if (info.isDir()) {
      setDirectory(info.absoluteFilePath());
      nameBox()->clear();
      return;
    }
    chosen_ = info.absoluteFilePath();
    QDialog::accept();
  }

 private:
  // Qt's own dialog only: the name box of its widgets.
  QLineEdit* nameBox() const { return findChild<QLineEdit*>(QStringLiteral("fileNameEdit")); }

  QString chosen_;
  bool watching_ = false;
};

std::optional<QString> desktopSaveFile(QWidget* parent, const QString& folder, const QString& filter,
                                       const QString& name) {
  ExportFileDialog dialog(parent, folder, filter, name);
  if (dialog.exec() != QDialog::Accepted || dialog.chosen().isEmpty()) return std::nullopt;
  return dialog.chosen();
}

// A whole date typed in one of the usual forms is searched as that day; anything else is matched
// against the start of the stored ISO text ("2024-03" lists March 2024).
QString dateSearchText(const QString& typed) {
  const QString text = typed.trimmed();
  if (text.isEmpty()) return text;
  if (const auto day = DateField::parse(text, DateField::Kind::Date)) return day->date().toString(Qt::ISODate);
  return text;
}

FindKind findKind(int kind) {
  switch (kind) {
    case kName: return FindKind::Name;
    case kDate: return FindKind::Date;
    case kConsultant: return FindKind::Consultant;
    default: return FindKind::All;
  }
}

}  // namespace

frmopen::SaveFileChooser frmopen::installSaveFileChooser(SaveFileChooser chooser) {
  SaveFileChooser previous = std::move(saveFileChooser());
  saveFileChooser() = std::move(chooser);
  return previous;
}

frmopen::frmopen(const AppFolders& folders, CustomerForm& form, QWidget* parent)
    : QDialog(parent), folders_(folders), form_(form) {
  setObjectName(QStringLiteral("frmopen"));
  setWindowTitle(QStringLiteral("Open/Delete/Export"));
  buildWindow();
  more_ = new QTimer(this);
  more_->setInterval(0);
  connect(more_, &QTimer::timeout, this, &frmopen::fillMore);
  // The load step: every proposal with a name, by name.
  fill(kAll, QString());
}

frmopen::~frmopen() = default;

void frmopen::buildWindow() {
  auto* frame = new QGroupBox(QStringLiteral("Locate By"), this);
  frame->setObjectName(QStringLiteral("Frame1"));
  auto* optionRow = new QHBoxLayout;
  const char* captions[] = {"Customer &Name", "&Date", "Sales &Consultant"};
  for (int i = 0; i < 3; ++i) {
    options_[i] = new QRadioButton(QLatin1String(captions[i]), frame);
    options_[i]->setObjectName(QStringLiteral("optfind_%1").arg(i));
    optionRow->addWidget(options_[i]);
  }
  optionRow->addStretch(1);
  options_[0]->setChecked(true);

  find_ = new QLineEdit(frame);
  find_->setObjectName(QStringLiteral("txtfind"));
  const char* buttonCaptions[] = {"&Open", "De&lete", "&Search", "Close", "&Export"};
  for (int i = 0; i < 5; ++i) {
    buttons_[i] = new QPushButton(QLatin1String(buttonCaptions[i]), frame);
    buttons_[i]->setObjectName(QStringLiteral("vbtclose_%1").arg(i));
    connect(buttons_[i], &QPushButton::clicked, this, [this, i] { vbtclose_Click(i); });
  }
  // Enter in the search text searches; Enter on a row of the list only loads that row; elsewhere
  // it presses nothing.
  mv::setEnterButton(this);
  connect(find_, &QLineEdit::returnPressed, this, [this] { vbtclose_Click(btSearch); });
  auto* searchRow = new QHBoxLayout;
  searchRow->addWidget(find_, 1);
  searchRow->addWidget(buttons_[btSearch]);

  model_ = new ProposalListModel(this);
  grid_ = new QTableView(frame);
  grid_->setObjectName(QStringLiteral("vsffind"));
  grid_->setModel(model_);
  grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // One line per proposal; a long name is elided and shown whole in its tooltip.
  grid_->setWordWrap(false);
  grid_->setTextElideMode(Qt::ElideRight);
  grid_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  grid_->verticalHeader()->hide();
  grid_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  grid_->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  grid_->horizontalHeader()->setStretchLastSection(false);
  grid_->setColumnHidden(3, true);
  grid_->setMinimumSize(520, 260);
  // A click or the keyboard's move onto a row loads it; Enter on it loads it and closes.
  connect(grid_, &QTableView::clicked, this, [this] { vsffind_Click(); });
  connect(grid_, &QTableView::activated, this, [this] { vsffind_Click(); });

  auto* buttonRow = new QHBoxLayout;
  for (int i : {btOpen, btExport, btDelete}) buttonRow->addWidget(buttons_[i]);
  buttonRow->addStretch(1);
  buttonRow->addWidget(buttons_[btClose]);

  auto* inside = new QVBoxLayout(frame);
  inside->addLayout(optionRow);
  inside->addLayout(searchRow);
  inside->addWidget(grid_, 1);
  inside->addLayout(buttonRow);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(frame);
  setTabOrder(options_[2], find_);
  find_->setFocus(Qt::OtherFocusReason);
  resize(640, 440);
  const int third = 600 / 3;
  for (int c = 0; c < 3; ++c) grid_->setColumnWidth(c, third);
}

int frmopen::rowCount() const { return model_->rowCount(); }
qint64 frmopen::keyAt(int row) const { return model_->keyAt(row); }
bool frmopen::filling() const { return finder_ != nullptr; }

void frmopen::waitForList() {
  while (finder_) fillMore();
}

void frmopen::stopFill() {
  more_->stop();
  finder_.reset();
}

void frmopen::fill(int kind, const QString& text) {
  stopFill();
  model_->clear();
  const QString searched = kind == kDate ? dateSearchText(text) : text;
  finder_ = std::make_unique<ProposalFinder>(folders_.dataFolder, findKind(kind), searched);
  fillMore();
  if (finder_) more_->start();
}

void frmopen::fillMore() {
  if (!finder_) return;
  QList<FoundProposal> rows;
  try {
    rows = finder_->next(kBatch);
  } catch (const std::exception& e) {
    stopFill();
    AppMsgBox(mv::describeException(e).second, mv::pbOKOnly | mv::piExclamation);
    return;
  }
  model_->append(rows);
  if (finder_->atEnd()) stopFill();
}

void frmopen::Search() {
  for (int i = 0; i < 3; ++i) {
    if (options_[i]->isChecked()) fill(i, find_->text());
  }
}

void frmopen::vbtclose_Click(int index) {
  try {
    switch (index) {
      case btOpen: case btClose: stopFill(); accept(); break;
      case btDelete: Delete(); break;
      case btSearch: Search(); break;
      case btExport: Export(); break;
      default: break;
    }
  } catch (const std::exception& e) {
    AppMsgBox(mv::describeException(e).second, mv::pbOKOnly | mv::piExclamation);
  }
}

void frmopen::vsffind_Click() {
  const int row = grid_->currentIndex().row();
  if (row < 0) return;
  const qint64 key = model_->keyAt(row);
  if (key == cancelledPick_) return;
  std::optional<ProposalRow> proposal;
  try {
    proposal = AppointDb(folders_.dataFolder).find(key);
  } catch (const std::exception& e) {
    AppMsgBox(mv::describeException(e).second, mv::pbOKOnly | mv::piExclamation);
    return;
  }
  if (!proposal) {
    AppMsgBox(QStringLiteral("This proposal is no longer stored (it may have been deleted); search again."),
              mv::pbOKOnly | mv::piExclamation);
    return;
  }
  bool cancel = false;
  emit BeforeFill(cancel);
  if (cancel) {
    // Styles that open a row on a single click raise both clicked and activated for it.
    cancelledPick_ = key;
    QTimer::singleShot(0, this, [this] { cancelledPick_ = 0; });
    return;
  }
  form_.fill(*proposal);
}

QList<qint64> frmopen::selectedKeys() const {
  QList<int> rows;
  for (const QModelIndex& index : grid_->selectionModel()->selectedRows()) rows << index.row();
  std::sort(rows.begin(), rows.end());
  QList<qint64> keys;
  for (int row : rows) keys << model_->keyAt(row);
  return keys;
}

void frmopen::Delete() {
  if (mv::MsgBox(QStringLiteral("Are You Sure you want to Delete existing Sales Appointment?"),
                 mv::pbYesNoCancel | mv::piCritical, QStringLiteral("Delete Sales Appointment")) != mv::prYes)
    return;
  const QList<qint64> keys = selectedKeys();
  // The list's own reading must end before the table is written.
  stopFill();
  {
    BusyCursor busy;
    deleteProposals(folders_.dataFolder, keys);
  }
  // The form must not go on naming a proposal that is gone: saving it again makes a new one.
  if (!form_.key().isEmpty() && keys.contains(leadingNumber(form_.key()))) form_.setText(10, QString());
  Search();
}

void frmopen::Export() {
  const QList<qint64> keys = selectedKeys();
  {
    BusyCursor busy;
    fillExportCopy(folders_.dataFolder, keys);
  }
  const SaveFileChooser& chooser = saveFileChooser() ? saveFileChooser() : SaveFileChooser(desktopSaveFile);
  const std::optional<QString> chosen =
      chooser(this, QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation),
              QStringLiteral("Database files (*.mdb)"), QStringLiteral("exportsl.mdb"));
  if (!chosen || chosen->isEmpty()) return;
  const QString target = QFileInfo(*chosen).absoluteFilePath();
  const QString source = dbPath(folders_.dataFolder, DbKind::Exportsl);
  // The folder is opened once and the name looked at before the question and the copy: anything
  // but a plain file this user may replace (a link, a pipe, a device, a folder) is refused with the
  // reason, and a file that appears while the copy is made is not replaced.
  const mv::files::Folder folder = mv::files::Folder::holding(target);
  const QString name = mv::files::Folder::nameOf(target);
  const bool taken = folder.state(name) != mv::files::Target::Missing;
  folder.checkWritable(name, true);
  const QString into = QFileInfo(target).absolutePath();
  if (taken) {
    const mv::PromptResult answer =
        AppMsgBox(QStringLiteral("Do you wish to replace the existing File?"), mv::pbYesNoCancel | mv::piCritical);
    const bool fits = CheckDiskSpace(source, into);
    if (answer != mv::prYes || !fits) return;
  } else if (!CheckDiskSpace(source, into)) {
    return;
  }
  const bool copied = retryingWhenFull(target, into, [&] {
    BusyCursor busy;
    copyDatabaseInto(source, folder, name, DbKind::Exportsl, taken);
  });
  if (!copied) return;
  AppMsgBox(QStringLiteral(" File Exported\r\n%1").arg(QDir::toNativeSeparators(target)));
}

}  // namespace kestavo
