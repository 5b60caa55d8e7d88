#include "platform/QtPromptService.h"

#include <QApplication>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QInputDialog>
#include <QKeyEvent>
#include <QMessageBox>
#include <QLayout>
#include <QPushButton>
#include <QStyle>
#include <algorithm>

#include "platform/ColorRef.h"

namespace mv {
namespace {

struct ButtonSpec {
  QMessageBox::StandardButton button;
  PromptResult result;
};

QList<ButtonSpec> buttonsOf(int set) {
  switch (set) {
    case pbOKCancel: return {{QMessageBox::Ok, prOK}, {QMessageBox::Cancel, prCancel}};
    case pbAbortRetryIgnore:
      return {{QMessageBox::Abort, prAbort}, {QMessageBox::Retry, prRetry}, {QMessageBox::Ignore, prIgnore}};
    case pbYesNoCancel:
      return {{QMessageBox::Yes, prYes}, {QMessageBox::No, prNo}, {QMessageBox::Cancel, prCancel}};
    case pbYesNo: return {{QMessageBox::Yes, prYes}, {QMessageBox::No, prNo}};
    case pbRetryCancel: return {{QMessageBox::Retry, prRetry}, {QMessageBox::Cancel, prCancel}};
    case pbOKOnly:
    default: return {{QMessageBox::Ok, prOK}};
  }
}

QMessageBox::Icon iconOf(int icon) {
  switch (icon) {
    case piCritical: return QMessageBox::Critical;
    case piQuestion: return QMessageBox::Question;
    case piExclamation: return QMessageBox::Warning;
    case piInformation: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
  }
}

// The least width of a window whose whole title shows in its title bar: the title in the title
// bar's font and room for the window's buttons.
int titleBarWidth(const QString& title, const QWidget& window) {
  const QFontMetrics metrics(QApplication::font("QMdiSubWindowTitleBar"));
  // A title bar holds a menu button and three window buttons, square, beside the title.
  const int button =
      std::max({24, metrics.height() + 8, window.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &window)});
  return metrics.horizontalAdvance(title) + 5 * button;
}

// A plain-text box; its buttons come next, then fitTitle.
void setUpBox(QMessageBox& box, const PromptRequest& request) {
  box.setIcon(iconOf(request.icon()));
  box.setWindowTitle(request.title.isEmpty() ? QApplication::applicationName() : request.title);
  box.setTextFormat(Qt::PlainText);
  box.setText(request.text);
  // Behind the box's "Show Details..." button, as plain text.
  if (!request.details.isEmpty()) box.setDetailedText(request.details);
}

// Qt sizes a box by its text and buttons and leaves the title bar, with the window's own buttons,
// too narrow for a short message's title. The buttons' row spans the box, so its least width
// widens the box; a least width set replaces the one of the buttons, hence the larger of the two.
void fitTitle(QMessageBox& box) {
  auto* buttons = box.findChild<QDialogButtonBox*>();
  if (!buttons) return;
  const QMargins margins = box.layout() ? box.layout()->contentsMargins() : QMargins();
  const int forTitle = titleBarWidth(box.windowTitle(), box) - margins.left() - margins.right();
  buttons->setMinimumWidth(std::max(forTitle, buttons->minimumSizeHint().width()));
}

// Enter answers the box: the details toggle is a push button too, and once clicked it would take
// Enter from the default button as the one with the focus. Only the answers may take it.
void keepEnterForAnswers(QMessageBox& box, const QList<QPushButton*>& answers) {
  for (QPushButton* button : box.findChildren<QPushButton*>()) {
    if (!answers.contains(button)) button->setAutoDefault(false);
  }
}

// A box of Yes and No has no button that answers neither, so Qt presses No for Escape and for the
// window's close button: a question whose No throws work away would lose it to a step back. Such
// a box is rejected instead, which gives Cancel; every caller that waits for Yes takes that as it
// takes No. Other boxes keep Qt's own escape button.
class MessageBox : public QMessageBox {
 public:
  MessageBox(QWidget* parent, bool yesNo) : QMessageBox(parent), yesNo_(yesNo) {}

 protected:
  void keyPressEvent(QKeyEvent* event) override {
    if (yesNo_ && event->matches(QKeySequence::Cancel)) {
      reject();
      return;
    }
    QMessageBox::keyPressEvent(event);
  }
  // An answer closes the box without a close event: only the window's own close comes here.
  void closeEvent(QCloseEvent* event) override {
    if (yesNo_) {
      QDialog::closeEvent(event);
    } else {
      QMessageBox::closeEvent(event);
    }
  }

 private:
  bool yesNo_;
};

}  // namespace

PromptResult QtPromptService::messageBox(const PromptRequest& request) {
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return request.defaultResult();
  MessageBox box(QApplication::activeWindow(), request.buttons() == pbYesNo);
  setUpBox(box, request);
  const QList<ButtonSpec> specs = buttonsOf(request.buttons());
  QList<QPushButton*> answers;
  for (const ButtonSpec& spec : specs) answers << box.addButton(spec.button);
  keepEnterForAnswers(box, answers);
  fitTitle(box);
  int defaultIndex = qBound(0, request.defaultButton() - 1, static_cast<int>(specs.size()) - 1);
  box.setDefaultButton(specs[defaultIndex].button);
  const int clicked = box.exec();
  for (const ButtonSpec& spec : specs)
    if (spec.button == clicked) return spec.result;
  // Closed by Escape or the window's close box.
  return specs.size() == 1 ? specs.front().result : prCancel;
}

int QtPromptService::choose(const PromptRequest& request, const QStringList& buttons) {
  if (!qobject_cast<QApplication*>(QCoreApplication::instance()) || buttons.isEmpty()) {
    return PromptService::choose(request, buttons);
  }
  QMessageBox box(QApplication::activeWindow());
  setUpBox(box, request);
  QList<QPushButton*> made;
  for (qsizetype i = 0; i < buttons.size(); ++i) {
    const bool last = i + 1 == buttons.size();
    made << box.addButton(buttons[i], last ? QMessageBox::RejectRole : QMessageBox::AcceptRole);
  }
  keepEnterForAnswers(box, made);
  fitTitle(box);
  box.setDefaultButton(made[defaultChoice(request, static_cast<int>(made.size()))]);
  box.setEscapeButton(made.last());
  box.exec();
  const qsizetype pressed = made.indexOf(qobject_cast<QPushButton*>(box.clickedButton()));
  return pressed >= 0 ? static_cast<int>(pressed) : static_cast<int>(made.size()) - 1;
}

std::optional<QString> QtPromptService::inputBox(const QString& prompt, const QString& title,
                                                 const QString& defaultText) {
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return std::nullopt;
  bool ok = false;
  QString text = QInputDialog::getText(QApplication::activeWindow(), title, prompt, QLineEdit::Normal,
                                       defaultText, &ok);
  if (!ok) return std::nullopt;
  return text;
}

std::optional<quint32> QtPromptService::chooseColor(quint32 initial, const QString& title) {
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return std::nullopt;
  QColor chosen = QColorDialog::getColor(ColorRef::toQColor(initial), QApplication::activeWindow(), title);
  if (!chosen.isValid()) return std::nullopt;
  return ColorRef::fromQColor(chosen);
}

std::optional<QString> QtPromptService::chooseOpenFile(const QString& title, const QString& filter) {
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return std::nullopt;
  const QString chosen = QFileDialog::getOpenFileName(QApplication::activeWindow(), title, QString(), filter);
  if (chosen.isEmpty()) return std::nullopt;
  return chosen;
}

}  // namespace mv
