#include "platform/QtPromptService.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QTest>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTextEdit>
#include <QTimer>
#include <functional>

#include "platform/testing/Snapshots.h"

namespace {

// Runs `look` on the message box once it is up, then closes it with its default button.
void whenBoxIsUp(const std::function<void(QMessageBox&)>& look) {
  QTimer::singleShot(0, [look] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    look(*box);
    box->defaultButton()->click();
  });
}

// Regression: short messages had boxes so narrow that the desktop cut their titles to "K...",
// "Ke...avo" or "...".
TEST(QtPromptService, AShortMessagesBoxIsWideEnoughForItsTitle) {
  struct Row {
    const char* title;  // empty: the application's name
    const char* text;
    int buttons;
    const char* picture;
  };
  const Row rows[] = {
      {"", "Saved schedule.", mv::pbOKOnly, "message-box-short"},
      {"File Exported", "Done.", mv::pbOKOnly | mv::piInformation, nullptr},
      {"Delete?", "Sure?", mv::pbYesNo | mv::piQuestion, nullptr},
      {"Error!", "", mv::pbOKOnly, nullptr},
  };
  const QString name = QApplication::applicationName();
  QApplication::setApplicationName(QStringLiteral("Kestavo"));
  mv::QtPromptService service;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.title);
    const QString title = *row.title ? QString::fromLatin1(row.title) : QStringLiteral("Kestavo");
    int width = 0;
    whenBoxIsUp([&](QMessageBox& box) {
      EXPECT_EQ(box.windowTitle(), title);
      width = box.frameGeometry().width();
      if (row.picture) mv::writeSnapshots(box, QString::fromLatin1(row.picture));
    });
    service.messageBox(mv::PromptRequest{QString::fromLatin1(row.text), QString::fromLatin1(row.title), row.buttons});
    // The title in the title bar's font, beside a menu button and three window buttons at least
    // a line of that font high and wide.
    const QFontMetrics bar(QApplication::font("QMdiSubWindowTitleBar"));
    EXPECT_GE(width, bar.horizontalAdvance(title) + 4 * bar.height()) << "box " << width;
  }
  // The same for a box of named choices, whose buttons keep their whole captions.
  int width = 0;
  whenBoxIsUp([&](QMessageBox& box) {
    width = box.frameGeometry().width();
    for (QAbstractButton* button : box.buttons())
      EXPECT_GE(button->width(), button->sizeHint().width()) << button->text().toStdString();
  });
  service.choose(mv::PromptRequest{QStringLiteral("Go?"), QStringLiteral("Restore from a backup"), 0},
                 {QStringLiteral("Yes"), QStringLiteral("No")});
  const QFontMetrics bar(QApplication::font("QMdiSubWindowTitleBar"));
  EXPECT_GE(width, bar.horizontalAdvance(QStringLiteral("Restore from a backup")) + 4 * bar.height());
  whenBoxIsUp([&](QMessageBox& box) {
    for (QAbstractButton* button : box.buttons())
      EXPECT_GE(button->width(), button->sizeHint().width()) << button->text().toStdString();
  });
  service.choose(mv::PromptRequest{QStringLiteral("Kestavo could not start."), QString(), 0},
                 {QStringLiteral("Repair"), QStringLiteral("Restore from a backup"), QStringLiteral("Retry"),
                  QStringLiteral("Cancel")});
  QApplication::setApplicationName(name);
}

// Once the box is up: clicks "Show Details...", then presses Enter where the desktop sends it. Tells
// whether the details showed and whether Enter closed the box; a box left open is closed with its
// default button, so the test goes on.
struct AfterDetails {
  bool detailsShown = false;
  bool closedByEnter = false;
};
void pressEnterAfterDetails(AfterDetails& seen) {
  QTimer::singleShot(0, [&seen] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowActive(box));
    QAbstractButton* details = nullptr;
    for (QAbstractButton* b : box->buttons())
      if (box->buttonRole(b) == QMessageBox::ActionRole) details = b;
    ASSERT_NE(details, nullptr);
    QTest::mouseClick(details, Qt::LeftButton);
    auto* text = box->findChild<QTextEdit*>();
    seen.detailsShown = text && text->isVisible() && text->toPlainText() == "btree page 6";
    const QPointer<QMessageBox> watched(box);
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : box, Qt::Key_Return);
    seen.closedByEnter = !watched || !watched->isVisible();
    if (!seen.closedByEnter) watched->defaultButton()->click();
  });
}

// Regression: once "Show Details..." had been clicked, Enter opened and closed the details instead
// of answering the box; Enter presses the default button whichever of the box's buttons was used.
TEST(QtPromptService, EnterPressesTheDefaultButtonAfterTheDetailsWereOpened) {
  struct Row {
    int flags;
    mv::PromptResult enter;
  };
  const Row rows[] = {
      {mv::pbOKOnly, mv::prOK},
      {mv::pbOKOnly | mv::piCritical, mv::prOK},
      {mv::pbYesNo | mv::pdDefaultButton2, mv::prNo},
  };
  mv::QtPromptService service;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.flags);
    AfterDetails seen;
    pressEnterAfterDetails(seen);
    const mv::PromptResult result = service.messageBox(mv::PromptRequest{
        QStringLiteral("appoint.mdb was rebuilt."), QString(), row.flags, QStringLiteral("btree page 6")});
    EXPECT_TRUE(seen.detailsShown);
    EXPECT_TRUE(seen.closedByEnter);
    EXPECT_EQ(result, row.enter);
  }
  // A box of named choices the same.
  AfterDetails seen;
  pressEnterAfterDetails(seen);
  const int choice = service.choose(mv::PromptRequest{QStringLiteral("Kestavo could not start."), QString(),
                                                      mv::pdDefaultButton2, QStringLiteral("btree page 6")},
                                    {QStringLiteral("Repair"), QStringLiteral("Retry"), QStringLiteral("Cancel")});
  EXPECT_TRUE(seen.detailsShown);
  EXPECT_TRUE(seen.closedByEnter);
  EXPECT_EQ(choice, 1);
}

// Regression: in a box of Yes and No, Escape and the window's close button answered No, so a
// question whose No throws work away lost it to a key pressed to step back. Neither is an answer;
// a box with a Cancel button, or a single button, answers as before.
TEST(QtPromptService, EscapeOrTheCloseButtonAnswersNeitherYesNorNo) {
  enum class Way { Yes, No, Cancel, EscapeKey, CloseBox };
  struct Row {
    int buttons;
    Way way;
    mv::PromptResult result;
  };
  const Row rows[] = {
      {mv::pbYesNo, Way::EscapeKey, mv::prCancel},    {mv::pbYesNo, Way::CloseBox, mv::prCancel},
      {mv::pbYesNo, Way::Yes, mv::prYes},             {mv::pbYesNo, Way::No, mv::prNo},
      {mv::pbYesNoCancel, Way::EscapeKey, mv::prCancel}, {mv::pbYesNoCancel, Way::CloseBox, mv::prCancel},
      {mv::pbYesNoCancel, Way::No, mv::prNo},         {mv::pbYesNoCancel, Way::Cancel, mv::prCancel},
      {mv::pbOKOnly, Way::EscapeKey, mv::prOK},       {mv::pbOKOnly, Way::CloseBox, mv::prOK},
      {mv::pbOKCancel, Way::EscapeKey, mv::prCancel},
  };
  mv::QtPromptService service;
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << "buttons " << row.buttons << ", way " << static_cast<int>(row.way));
    bool answered = false;
    QTimer::singleShot(0, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      ASSERT_NE(box, nullptr);
      answered = true;
      switch (row.way) {
        case Way::Yes: box->button(QMessageBox::Yes)->click(); break;
        case Way::No: box->button(QMessageBox::No)->click(); break;
        case Way::Cancel: box->button(QMessageBox::Cancel)->click(); break;
        case Way::EscapeKey:
          QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : box, Qt::Key_Escape);
          break;
        case Way::CloseBox: box->close(); break;
      }
    });
    EXPECT_EQ(service.messageBox(mv::PromptRequest{QStringLiteral("Save?"), QString(), row.buttons}), row.result);
    EXPECT_TRUE(answered);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "the box closed";
  }
}

}  // namespace
