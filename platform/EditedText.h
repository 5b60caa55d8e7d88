#pragma once

#include <QString>

class QLineEdit;
class QPlainTextEdit;

// Text boxes of editors that write a stored value back on save. The value goes into the box whole,
// and a save tells whether the user changed it: a box left alone writes the stored value back as
// it was, even where the box cannot hold it as stored (a text document turns CR LF into LF and
// no-break spaces into spaces). A one-line box holds a text of any length, where Qt's would cut at
// 32,767 characters, perhaps between the halves of a surrogate pair.
namespace mv {

// Lets a one-line box hold a text of any length, for boxes that are filled without loadText.
void takeAnyLength(QLineEdit* box);

// Shows a stored value in the box for editing.
void loadText(QLineEdit* box, const QString& value);
void loadText(QPlainTextEdit* box, const QString& value);

// True when the box's text differs from what the last loadText put in it; also true for a box that
// loadText never filled.
bool textEdited(const QLineEdit* box);
bool textEdited(const QPlainTextEdit* box);

// What a save writes for a value the box was loaded with: the box's text when the user edited it,
// else `stored` itself.
QString textToStore(const QLineEdit* box, const QString& stored);
QString textToStore(const QPlainTextEdit* box, const QString& stored);

}  // namespace mv
