#pragma once

#include <QStringList>

#include "mvschedule/grid/surface/pages/SchedulePropertyPage.h"

class QListWidget;
class QPushButton;
class QToolButton;

// What the rooms and categories pages share: a list of names with Add, Edit or Rename, Remove and
// the two move buttons, over the page's working copy of the control's collection. Every button
// ends by redrawing the list, except a rename or an add that is refused. Add refuses, with a
// warning, an entry past what the control's collection holds.
class NamedListPage : public SchedulePropertyPage {
  Q_OBJECT

 public:
  QListWidget* list() const { return list_; }
  // Fills the list with the working names; the selected position stays selected while it exists,
  // else the last entry is; then the buttons follow the selection.
  void Redraw();

 protected:
  struct Texts {
    const char* module;       // failures are shown under this name
    int stemTextId;           // new names: this text and a number
    int renameTitleTextId;    // title of the rename box
    const char* listClick;    // procedure name of a selection change
  };
  NamedListPage(const Texts& texts, QWidget* parent);
  // Makes the list and its buttons; a page calls it where they come in its tab order.
  void createListWidgets();

  // The page's working copy, by position from 0.
  virtual QStringList entryNames() const = 0;
  virtual void addEntry(const QString& name) = 0;
  virtual void renameEntry(int position, const QString& name) = 0;
  virtual void removeEntry(int position) = 0;
  // Swaps the entries at two neighbouring positions.
  virtual void swapEntries(int first, int second) = 0;
  // The most entries the control's collection holds, and the warning of an Add past them.
  virtual qint32 maxEntries() const = 0;
  virtual QString limitText() const = 0;
  // The buttons follow the selection (-1: none).
  virtual void EnableControls(int selected);

  // The selected position, -1 when none.
  int selectedPosition() const;

  QListWidget* list_ = nullptr;
  QPushButton* cmdAdd_ = nullptr;
  QPushButton* cmdEdit_ = nullptr;
  QPushButton* cmdRemove_ = nullptr;
  QToolButton* cmdMoveUp_ = nullptr;
  QToolButton* cmdMoveDown_ = nullptr;

 private:
  void add();
  void edit();
  void remove();
  void move(int step);

  Texts texts_;
};
