#pragma once

#include <QString>

class CRoomCol;
class QAction;
class QLineEdit;
class QPlainTextEdit;
class QWidget;

// What the recurrence, occurrence-picker, more-appointments and find dialogs share.
namespace mv::dialogs {

// Swallows F1 while the window is active: a do-nothing action on the help key, so a host's help
// shortcut does not fire from inside the dialog.
QAction* swallowHelpKey(QWidget* window);

// A caption followed by an etched line across the rest of the width (the dialogs' section
// separators); an empty caption gives the line alone. Named `name`, its label `name` + "Caption".
QWidget* sectionLine(const QString& caption, const QString& name, QWidget* parent);

// Sets the text of a section line made by sectionLine.
void setSectionCaption(QWidget* line, const QString& caption);

// The name of the room an item's Room names (by name or position) in rooms; empty when rooms has
// no such room or no rooms are given.
QString roomName(const CRoomCol* rooms, const QString& room);

// An item text as one line: the part before the first line break, trimmed, with "..." after it
// when a break was cut off.
QString firstLine(const QString& text);

// Whether the text typed or pasted into the box can be saved. One holding a NUL or half of a
// surrogate pair, which no file keeps, is refused where it comes in: with prompt, a box says which
// character, and the box gets the focus with the cursor on it.
bool savableText(QLineEdit* box, bool prompt);
bool savableText(QPlainTextEdit* box, bool prompt);

}  // namespace mv::dialogs
