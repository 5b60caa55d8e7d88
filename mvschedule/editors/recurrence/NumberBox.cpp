#include "mvschedule/editors/recurrence/NumberBox.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QTimer>

#include "mvschedule/model/common/Globals.h"

NumberBox::NumberBox(QWidget* parent) : QLineEdit(parent) {
  connect(this, &QLineEdit::textEdited, this, [this](const QString& text) {
    if (const auto number = toNumber(text)) emit numberTyped(*number);
  });
}

std::optional<qint32> NumberBox::toNumber(const QString& text) { return Globals::ToLong(text.trimmed()); }

void NumberBox::showValue(qint32 value) {
  const QString text = QString::number(value);
  if (this->text() != text) setText(text);
}

void NumberBox::keyPressEvent(QKeyEvent* event) {
  // Keys that only move the focus or press the window's buttons are not typing.
  const int key = event->key();
  const bool typing = (!event->text().isEmpty() || key == Qt::Key_Backspace || key == Qt::Key_Delete) &&
                      key != Qt::Key_Tab && key != Qt::Key_Backtab && key != Qt::Key_Escape &&
                      key != Qt::Key_Return && key != Qt::Key_Enter;
  QLineEdit::keyPressEvent(event);
  // After the key changed the text: the option it switches on then shows the value just typed.
  if (typing) emit keyPressed();
}

void NumberBox::focusInEvent(QFocusEvent* event) {
  QLineEdit::focusInEvent(event);
  // After the click that brought the focus has placed the cursor.
  QTimer::singleShot(0, this, &QLineEdit::selectAll);
}

void NumberBox::focusOutEvent(QFocusEvent* event) {
  QLineEdit::focusOutEvent(event);
  if (!toNumber(text())) emit leftInvalid();
}
