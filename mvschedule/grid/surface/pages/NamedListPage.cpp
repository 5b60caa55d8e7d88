/*
 * Shows the names of a derived page's working copy and lets the user change them. The button
 * handlers alter that copy through the virtual functions, mark the page as changed and then bring
 * the list into line, so the copy decides and the widget only mirrors it. createListWidgets has to
 * run before Redraw or selectedPosition, which use the widget pointers without a check.
 */
#include "mvschedule/grid/surface/pages/NamedListPage.h"

#include <QListWidget>
#include <QPushButton>
#include <QToolButton>

#include "mvschedule/grid/surface/pages/PageSupport.h"
#include "mvschedule/model/text/ResStrings.h"
#include "platform/ErrorBox.h"
#include "platform/PromptService.h"

NamedListPage::NamedListPage(const Texts& texts, QWidget* parent) : SchedulePropertyPage(parent), texts_(texts) {}

void NamedListPage::createListWidgets() {
  list_ = new QListWidget(this);
  list_->setSelectionMode(QAbstractItemView::SingleSelection);
  connect(list_, &QListWidget::itemSelectionChanged, this, [this] {
    mv::reportErrors(texts_.module, texts_.listClick, [&] { EnableControls(selectedPosition()); });
  });

  cmdAdd_ = new QPushButton(QStringLiteral("&Add"), this);
  cmdAdd_->setObjectName(QStringLiteral("cmdAdd"));
  // No caption is set here, because the pages differ in calling this button Edit or Rename.
  cmdEdit_ = new QPushButton(this);
  cmdRemove_ = new QPushButton(QStringLiteral("&Remove"), this);
  cmdRemove_->setObjectName(QStringLiteral("cmdRemove"));
  cmdMoveUp_ = new QToolButton(this);
  cmdMoveUp_->setObjectName(QStringLiteral("cmdMoveUp"));
  cmdMoveUp_->setArrowType(Qt::UpArrow);
  cmdMoveUp_->setToolTip(QStringLiteral("Move Up"));
  cmdMoveUp_->setAccessibleName(QStringLiteral("Move Up"));
  cmdMoveDown_ = new QToolButton(this);
  cmdMoveDown_->setObjectName(QStringLiteral("cmdMoveDown"));
  cmdMoveDown_->setArrowType(Qt::DownArrow);
  cmdMoveDown_->setToolTip(QStringLiteral("Move Down"));
  cmdMoveDown_->setAccessibleName(QStringLiteral("Move Down"));
  for (QToolButton* button : {cmdMoveUp_, cmdMoveDown_}) {
    // A tool button takes focus only by Tab by default; this lets a click focus it too.
    button->setFocusPolicy(Qt::StrongFocus);
    button->setEnabled(false);
  }

  connect(cmdAdd_, &QPushButton::clicked, this, &NamedListPage::add);
  connect(cmdEdit_, &QPushButton::clicked, this, &NamedListPage::edit);
  connect(cmdRemove_, &QPushButton::clicked, this, &NamedListPage::remove);
  connect(cmdMoveUp_, &QToolButton::clicked, this, [this] { move(-1); });
  connect(cmdMoveDown_, &QToolButton::clicked, this, [this] { move(+1); });
}

int NamedListPage::selectedPosition() const {
  // Asks for the selection and not the current row, since a list can have a current row with
  // nothing selected.
  const QList<QListWidgetItem*> selected = list_->selectedItems();
  return selected.isEmpty() ? -1 : list_->row(selected.first());
}

void NamedListPage::Redraw() {
  mv::reportErrors(texts_.module, "Redraw", [&] {
    // Read before the clear, which drops the selection.
    const int selected = selectedPosition();
    // Keeps the selection handler from running on a half-filled list. The buttons are therefore
    // updated by the separate call at the end.
    const QSignalBlocker quiet(list_);
    list_->clear();
    list_->addItems(entryNames());
    const int last = list_->count() - 1;
    // After the last of 3 entries is removed, `selected` is 2 and `last` is 1, so row 1 is kept.
    // With no selection or an empty list the result is -1.
    const int keep = selected <= last ? selected : last;
    if (keep >= 0) {
      list_->setCurrentRow(keep);
    } else {
      list_->setCurrentRow(-1);
      list_->clearSelection();
    }
  });
  mv::reportErrors(texts_.module, "EnableControls", [&] { EnableControls(selectedPosition()); });
}

void NamedListPage::EnableControls(int selected) {
  const bool any = selected >= 0;
  cmdEdit_->setEnabled(any);
  cmdRemove_->setEnabled(any);
  cmdMoveUp_->setEnabled(any);
  cmdMoveDown_->setEnabled(any);
}

void NamedListPage::add() {
  mv::reportErrors(texts_.module, "cmdButton_Click", [&] {
    const QStringList names = entryNames();
    // Said as the entry is added: an apply could not give it to the control.
    if (names.size() >= maxEntries()) {
      mv::MsgBox(limitText(), mv::pbOKOnly | mv::piExclamation, QStringLiteral("Error!"));
      return;
    }
    // Redraw keeps the earlier selection, so the new entry is not selected.
    addEntry(mv::pages::nextFreeName(LoadResString(texts_.stemTextId), names));
    setChanged(true);
    Redraw();
  });
}

void NamedListPage::edit() {
  mv::reportErrors(texts_.module, "cmdButton_Click", [&] {
    const int selected = selectedPosition();
    if (selected < 0) return;
    const QStringList names = entryNames();
    const std::optional<QString> name =
        mv::pages::askNewName(LoadResString(texts_.renameTitleTextId), names.value(selected), names);
    // No name comes back when the box was cancelled or the name was blank or refused, and the page
    // then stays unchanged.
    if (!name) return;
    renameEntry(selected, *name);
    setChanged(true);
    Redraw();
  });
}

void NamedListPage::remove() {
  mv::reportErrors(texts_.module, "cmdButton_Click", [&] {
    const int selected = selectedPosition();
    if (selected >= 0 && mv::pages::confirmRemove()) {
      removeEntry(selected);
      setChanged(true);
    }
    Redraw();
  });
}

void NamedListPage::move(int step) {
  mv::reportErrors(texts_.module, "cmdDirection_Click", [&] {
    const int selected = selectedPosition();
    const int target = selected + step;
    if (selected < 0 || target < 0 || target >= list_->count()) return;
    // swapEntries gets the lower position first, whichever way the entry moves.
    swapEntries(std::min(selected, target), std::max(selected, target));
    const QStringList names = entryNames();
    {
      // The two rows are changed in place because Redraw would keep the old position selected,
      // while here the selection follows the moved entry. With the signals blocked, EnableControls
      // has to be called by hand below.
      const QSignalBlocker quiet(list_);
      list_->item(selected)->setText(names.value(selected));
      list_->item(target)->setText(names.value(target));
      list_->setCurrentRow(target);
    }
    setChanged(true);
    EnableControls(target);
  });
}
