/*
 * Remembers what a text box showed right after loading, in a dynamic property of the box, and
 * compares against it at save time to choose between the box's text and the stored value.
 */
#include "platform/EditedText.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVariant>
#include <limits>

namespace mv {
namespace {

// What the last load showed, kept on the box itself so any editor can ask without state of its own.
constexpr char kLoaded[] = "mvLoadedText";

bool differsFromLoad(const QObject* box, const QString& text) {
  const QVariant loaded = box->property(kLoaded);
  return !loaded.isValid() || loaded.toString() != text;
}

}  // namespace

void takeAnyLength(QLineEdit* box) { box->setMaxLength(std::numeric_limits<int>::max()); }

void loadText(QLineEdit* box, const QString& value) {
  // The limit must be raised before setText, which would cut the text at the old one.
  takeAnyLength(box);
  box->setText(value);
  // Read back from the box rather than taken from value, so changes the box itself makes do not
  // count as edits.
  box->setProperty(kLoaded, box->text());
}

void loadText(QPlainTextEdit* box, const QString& value) {
  box->setPlainText(value);
  box->setProperty(kLoaded, box->toPlainText());
}

bool textEdited(const QLineEdit* box) { return differsFromLoad(box, box->text()); }

bool textEdited(const QPlainTextEdit* box) { return differsFromLoad(box, box->toPlainText()); }

QString textToStore(const QLineEdit* box, const QString& stored) { return textEdited(box) ? box->text() : stored; }

QString textToStore(const QPlainTextEdit* box, const QString& stored) {
  const QString text = box->toPlainText();
  return differsFromLoad(box, text) ? text : stored;
}

}  // namespace mv
