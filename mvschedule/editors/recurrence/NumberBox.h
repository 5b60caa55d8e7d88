#pragma once

#include <QLineEdit>
#include <optional>

// A text box for a whole number of the recurrence editor. Every edit whose text converts to a
// 32-bit integer (a fraction to the nearest whole number) is reported at once; other text is left
// alone while the user types. Leaving the box with such text reports it as invalid, so the owner
// can put a valid value back. Getting the focus selects the whole text; every key typed into the
// box is reported after it changed the text (the owner switches on the option the box belongs to).
class NumberBox : public QLineEdit {
  Q_OBJECT

 public:
  explicit NumberBox(QWidget* parent = nullptr);

  // The text as a 32-bit integer; nullopt when it does not convert.
  static std::optional<qint32> toNumber(const QString& text);

  // Shows a value without reporting it.
  void showValue(qint32 value);

 signals:
  void keyPressed();
  void numberTyped(qint32 value);
  // The box lost the focus holding text that is no number.
  void leftInvalid();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
};
