#include "platform/EnterKey.h"

#include <QDialog>
#include <QEvent>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>

namespace mv {
namespace {

// Lives as a child of its dialog and sees the dialog's events before the dialog does.
class EnterKeyRule : public QObject {
 public:
  explicit EnterKeyRule(QDialog* dialog) : QObject(dialog), dialog_(dialog) {
    setObjectName(QStringLiteral("mvEnterKeyRule"));
    dialog->installEventFilter(this);
  }

  void setButton(QPushButton* button) {
    button_ = button;
    settle();
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched != dialog_) return false;
    // Buttons made since the last look (a tab page, a custom button) are settled before they show;
    // the dialog's own pick of a default comes after its show event, and finds none left.
    if (event->type() == QEvent::Show) settle();
    if (event->type() != QEvent::KeyPress) return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    const bool plain = key->modifiers() == Qt::NoModifier ||
                       (key->modifiers() == Qt::KeypadModifier && key->key() == Qt::Key_Enter);
    if (!enter || !plain) return false;
    // Only an Enter that no field used comes here: a text box, list or button that has its own
    // meaning for the key keeps it.
    QPushButton* target = qobject_cast<QPushButton*>(dialog_->focusWidget());
    if (!target || target->window() != dialog_) target = button_;
    if (target && target->isVisible() && target->isEnabled()) target->click();
    return true;
  }

 private:
  void settle() {
    for (QPushButton* button : dialog_->findChildren<QPushButton*>()) {
      if (button->window() != dialog_) continue;
      button->setAutoDefault(false);
      button->setDefault(button == button_);
    }
  }

  QDialog* dialog_;
  QPointer<QPushButton> button_;
};

}  // namespace

void setEnterButton(QDialog* dialog, QPushButton* defaultButton) {
  if (!dialog) return;
  // Only this file names a child so.
  auto* rule = static_cast<EnterKeyRule*>(
      dialog->findChild<QObject*>(QStringLiteral("mvEnterKeyRule"), Qt::FindDirectChildrenOnly));
  if (!rule) rule = new EnterKeyRule(dialog);
  rule->setButton(defaultButton);
}

}  // namespace mv
