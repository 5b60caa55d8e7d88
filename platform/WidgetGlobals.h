#pragma once

#include <QComboBox>
#include <QListWidget>
#include <QString>
#include <QVariant>
#include <QWidget>

// The library's shared helpers for form controls (module "Globals", beside
// platform/DrawingGlobals.h). A failure is shown in the shared error box as module "Globals" with
// the function's name.
namespace Globals {

// Selects the whole text of a text box (QLineEdit, QPlainTextEdit, QTextEdit, a spin box or an
// editable combo box); anything else is left alone.
void SelText(QWidget* box);
// True when that very widget is one of the program's open top-level windows (shown or hidden);
// false for none, a child widget, or a window already destroyed.
bool IsFormLoaded(const QWidget* form);
// Selects the first entry whose text equals value's text without regard to case (byText), or
// whose item data (Qt::UserRole) equals value: numbers and numeric texts by value, anything else
// as QVariant. No match selects nothing (current index -1, no selection).
void SetCombo(QComboBox* box, const QVariant& value, bool byText);
void SetCombo(QListWidget* box, const QVariant& value, bool byText);
// The library's help-file name; empty unless a host names one.
QString HelpFile();
void SetHelpFile(const QString& path);
// Runs once when the library loads: clears the help-file name.
void Main();

}  // namespace Globals
