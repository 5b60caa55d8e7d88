/*
 * Helpers for form controls that select text, look up a window and choose a list entry by its text
 * or item data. Both SetCombo overloads share one row search, where -1 stands for no match, and
 * then apply the row in the way their control needs. The help-file name is the one piece of state
 * kept between calls.
 */
#include "platform/WidgetGlobals.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

#include "platform/ErrorBox.h"

namespace Globals {

namespace {

constexpr const char* kModule = "Globals";

// A local static is built at first use, so Main can clear it while the library loads, whatever the
// order in which other statics are built.
QString& helpFile() {
  static QString name;
  return name;
}

// Numbers compare as doubles, so the text "7" matches 7.0; if either side is not numeric, QVariant
// equality decides. An invalid value matches nothing, not even another invalid one.
bool itemDataMatches(const QVariant& data, const QVariant& value) {
  if (!data.isValid() || !value.isValid()) return false;
  bool dataNumeric = false, valueNumeric = false;
  const double d = data.toDouble(&dataNumeric);
  const double v = value.toDouble(&valueNumeric);
  if (dataNumeric && valueNumeric) return d == v;
  return data == value;
}

// The first row of the list's column whose text or item data matches; -1 when none does.
int findEntry(const QAbstractItemModel* model, int column, const QVariant& value, bool byText) {
  if (!model) return -1;
  const QString text = value.toString();
  for (int row = 0; row < model->rowCount(); ++row) {
    const QModelIndex index = model->index(row, column);
    if (byText ? index.data(Qt::DisplayRole).toString().compare(text, Qt::CaseInsensitive) == 0
               : itemDataMatches(index.data(Qt::UserRole), value))
      return row;
  }
  return -1;
}

}  // namespace

void SelText(QWidget* box) {
  mv::reportErrors(kModule, "SelText", [&] {
    if (auto* line = qobject_cast<QLineEdit*>(box)) line->setSelection(0, static_cast<int>(line->text().size()));
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(box)) plain->selectAll();
    else if (auto* rich = qobject_cast<QTextEdit*>(box)) rich->selectAll();
    else if (auto* spin = qobject_cast<QAbstractSpinBox*>(box)) spin->selectAll();
    else if (auto* combo = qobject_cast<QComboBox*>(box); combo && combo->lineEdit()) SelText(combo->lineEdit());
  });
}

bool IsFormLoaded(const QWidget* form) {
  return mv::reportErrors(kModule, "IsFormLoaded", false, [&] {
    // Compared as addresses only: a destroyed window is no longer in the list.
    return form && QApplication::topLevelWidgets().contains(const_cast<QWidget*>(form));
  });
}

void SetCombo(QComboBox* box, const QVariant& value, bool byText) {
  mv::reportErrors(kModule, "SetCombo", [&] {
    if (!box) return;
    // The search runs in the model column the box displays, so a box showing column 2 is matched
    // on that column's texts and data.
    box->setCurrentIndex(findEntry(box->model(), box->modelColumn(), value, byText));
  });
}

void SetCombo(QListWidget* box, const QVariant& value, bool byText) {
  mv::reportErrors(kModule, "SetCombo", [&] {
    if (!box) return;
    const int row = findEntry(box->model(), 0, value, byText);
    if (row < 0) {
      // Qt keeps the current row and the selection as separate states, so a miss resets both.
      box->setCurrentRow(-1);
      box->clearSelection();
    } else {
      box->setCurrentRow(row);
    }
  });
}

QString HelpFile() { return helpFile(); }

void SetHelpFile(const QString& path) { helpFile() = path; }

void Main() { helpFile().clear(); }

// Once, when the library is loaded.
Q_CONSTRUCTOR_FUNCTION(Main)

}  // namespace Globals
