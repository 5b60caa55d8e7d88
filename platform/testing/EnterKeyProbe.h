#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QDialog>
#include <QPointer>
#include <QPushButton>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <functional>
#include <string>

namespace mv {

// What Enter did in a dialog: the push buttons it pressed (object names), the modal windows it
// opened (closed again at once, so a wrong press cannot hang a test), and whether the dialog is
// still shown afterwards.
struct EnterOutcome {
  QStringList pressed;
  QStringList opened;
  bool stillOpen = false;
};

// Shows and activates the dialog, gives `field` the focus and presses Enter there.
inline EnterOutcome pressEnterIn(QDialog& dialog, QWidget& field) {
  EnterOutcome outcome;
  QPointer<QDialog> alive(&dialog);
  if (!dialog.isVisible()) dialog.show();
  // Shortcuts, a list's Enter among them, reach only the active window.
  dialog.activateWindow();
  // A platform that activates nothing still gets its Enter.
  static_cast<void>(QTest::qWaitForWindowActive(&dialog, 1000));
  field.setFocus(Qt::OtherFocusReason);
  QList<QMetaObject::Connection> watches;
  for (QPushButton* button : dialog.findChildren<QPushButton*>()) {
    watches << QObject::connect(button, &QPushButton::clicked,
                                [&outcome, name = button->objectName()] { outcome.pressed << name; });
  }
  QTimer catcher;
  QObject::connect(&catcher, &QTimer::timeout, [&] {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || modal == alive) return;
    outcome.opened << modal->objectName();
    if (auto* opened = qobject_cast<QDialog*>(modal)) opened->reject();
    modal->close();
  });
  catcher.start(0);
  QTest::keyClick(&field, Qt::Key_Return);
  QApplication::processEvents();
  catcher.stop();
  for (const QMetaObject::Connection& watch : watches) QObject::disconnect(watch);
  outcome.stillOpen = alive && alive->isVisible();
  return outcome;
}

// One row of a table of Enter in dialogs: the dialog, the widget that has the focus, and what
// Enter there does.
struct EnterCase {
  const char* dialog;
  std::function<QDialog*()> open;  // shown or not; the test keeps it alive
  const char* focus;               // object name of the focused widget; empty: the dialog itself
  QStringList pressed;
  QStringList opened;
  bool stillOpen;
};

inline void expectEnter(const EnterCase& c) {
  SCOPED_TRACE(std::string(c.dialog) + ", focus on " + c.focus);
  QDialog* dialog = c.open();
  ASSERT_NE(dialog, nullptr);
  dialog->show();
  QWidget* field = *c.focus ? dialog->findChild<QWidget*>(QLatin1String(c.focus)) : dialog;
  ASSERT_NE(field, nullptr);
  // An editable box takes the keys in its line.
  if (auto* combo = qobject_cast<QComboBox*>(field); combo && combo->lineEdit()) field = combo->lineEdit();
  const EnterOutcome outcome = pressEnterIn(*dialog, *field);
  EXPECT_EQ(outcome.pressed.join(u','), c.pressed.join(u',')) << "pressed";
  EXPECT_EQ(outcome.opened.join(u','), c.opened.join(u',')) << "opened";
  EXPECT_EQ(outcome.stillOpen, c.stillOpen);
  if (outcome.stillOpen) dialog->close();
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace mv
