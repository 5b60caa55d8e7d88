/*
 * Sends Enter to one widget of a small dialog at a time and compares the buttons that get pressed
 * with an expected list. The dialog is built anew for each case, so no focus or default state
 * carries over. Object names tie the parts together: the constructor sets them, the table picks
 * the focused widget by them, and the pressed buttons are reported by them.
 */
#include "platform/EnterKey.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/testing/EnterKeyProbe.h"

namespace {

// A dialog whose first button is not its default: a text box, a tick box, "First", "Chosen", and
// "Later", made only after the rule was set.
class EnterKeyDialog {
 public:
  explicit EnterKeyDialog(bool nameChosen) {
    auto* layout = new QVBoxLayout(&dialog);
    for (QWidget* w : {static_cast<QWidget*>(text), static_cast<QWidget*>(tick), static_cast<QWidget*>(first),
                       static_cast<QWidget*>(chosen)})
      layout->addWidget(w);
    text->setObjectName(QStringLiteral("text"));
    tick->setObjectName(QStringLiteral("tick"));
    first->setObjectName(QStringLiteral("first"));
    chosen->setObjectName(QStringLiteral("chosen"));
    // Without a name the rule is still set, with a null button: Enter in a field must then press
    // nothing, where a plain QDialog could fall back on an auto-default button.
    mv::setEnterButton(&dialog, nameChosen ? chosen : nullptr);
    later = new QPushButton(QStringLiteral("Later"), &dialog);
    later->setObjectName(QStringLiteral("later"));
    layout->addWidget(later);
  }

  // Owns the widgets below once the layout has taken them in, so the raw pointers are valid only
  // as long as this dialog.
  QDialog dialog;
  QLineEdit* text = new QLineEdit;
  QCheckBox* tick = new QCheckBox(QStringLiteral("Tick"));
  QPushButton* first = new QPushButton(QStringLiteral("First"));
  QPushButton* chosen = new QPushButton(QStringLiteral("Chosen"));
  QPushButton* later = nullptr;
};

TEST(EnterKey, EnterPressesTheNamedButtonFromAFieldAndTheFocusedButtonItself) {
  struct Row {
    bool nameChosen;
    const char* focus;
    QStringList pressed;
  };
  const Row rows[] = {
      {true, "text", {"chosen"}},  {true, "tick", {"chosen"}},   {true, "first", {"first"}},
      {true, "later", {"later"}},  {false, "text", {}},          {false, "tick", {}},
      {false, "first", {"first"}}, {false, "chosen", {"chosen"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.nameChosen ? "named, " : "none named, ") + row.focus);
    EnterKeyDialog d(row.nameChosen);
    auto* field = d.dialog.findChild<QWidget*>(QLatin1String(row.focus));
    EXPECT_EQ(mv::pressEnterIn(d.dialog, *field).pressed, row.pressed);
    // Only the named button looks like the default.
    for (QPushButton* b : {d.first, d.chosen, d.later}) EXPECT_EQ(b->isDefault(), row.nameChosen && b == d.chosen);
  }
}

// Focus stays in the text box, and the empty result also shows that "First" does not step in for
// the unusable button.
TEST(EnterKey, AHiddenOrDisabledDefaultIsNotPressed) {
  for (bool hide : {true, false}) {
    EnterKeyDialog d(true);
    if (hide) d.chosen->hide();
    else d.chosen->setEnabled(false);
    EXPECT_TRUE(mv::pressEnterIn(d.dialog, *d.text).pressed.isEmpty());
  }
}

}  // namespace
