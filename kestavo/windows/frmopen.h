#pragma once

#include <QDialog>
#include <QString>
#include <array>
#include <functional>
#include <memory>
#include <optional>

#include "kestavo/startup/AppFolders.h"

class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableView;
class QTimer;

namespace kestavo {

class CustomerForm;
class ProposalFinder;
class ProposalListModel;

// The proposal finder "Open/Delete/Export": lists the stored proposals by a search on the
// customer's name, the date or the sales consultant; a picked row is loaded into the customer
// form; selected rows are deleted or exported into a database file the user names.
class frmopen : public QDialog {
  Q_OBJECT

 public:
  // Buttons of `vbtclose`, by index.
  enum Button { btOpen = 0, btDelete = 1, btSearch = 2, btClose = 3, btExport = 4 };

  // The save-file dialog of the export: the start folder, the filter and the proposed name; the
  // chosen path, or nullopt when the user cancelled. Tests install their own.
  using SaveFileChooser =
      std::function<std::optional<QString>(QWidget* parent, const QString& folder, const QString& filter,
                                           const QString& name)>;
  // Installs a chooser and gives the previous one; an empty function restores the desktop's dialog.
  static SaveFileChooser installSaveFileChooser(SaveFileChooser chooser);

  frmopen(const AppFolders& folders, CustomerForm& form, QWidget* parent = nullptr);
  ~frmopen() override;

  // The one handler of the five buttons.
  void vbtclose_Click(int index);
  // Loads the proposal of the grid's current row into the customer form, after BeforeFill.
  void vsffind_Click();

  QTableView* vsffind() const { return grid_; }
  QLineEdit* txtfind() const { return find_; }
  QRadioButton* optfind(int index) const { return options_.at(index); }
  QPushButton* vbtclose(int index) const { return buttons_.at(index); }
  // The rows of the list as they stand: name, date as shown, consultant, key.
  int rowCount() const;
  qint64 keyAt(int row) const;
  // True while rows of the last search are still being read.
  bool filling() const;
  // Reads the rest of the current search at once.
  void waitForList();

 signals:
  // A picked proposal is about to replace what the customer form holds; Cancel keeps the form as it
  // is. Connect directly.
  void BeforeFill(bool& Cancel);

 private:
  void buildWindow();
  void Search();
  // Starts a search; the first rows are shown at once, the rest as the window has time.
  void fill(int kind, const QString& text);
  void fillMore();
  void stopFill();
  QList<qint64> selectedKeys() const;
  void Delete();
  void Export();

  AppFolders folders_;
  CustomerForm& form_;
  QTableView* grid_ = nullptr;
  QLineEdit* find_ = nullptr;
  std::array<QRadioButton*, 3> options_{};
  std::array<QPushButton*, 5> buttons_{};
  ProposalListModel* model_ = nullptr;
  std::unique_ptr<ProposalFinder> finder_;
  QTimer* more_ = nullptr;
  // The proposal whose pick was just cancelled: the other signal of the same click picks nothing.
  qint64 cancelledPick_ = 0;
};

}  // namespace kestavo
