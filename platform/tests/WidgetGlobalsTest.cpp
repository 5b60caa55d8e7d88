/*
 * Checks the Globals widget helpers against real Qt widgets: selecting text, telling whether a
 * window still exists, and picking a list entry. The entry test runs one table of cases on both
 * QComboBox and QListWidget, with overloaded fill, select and selectedRow hiding their different
 * APIs. The help file test changes state held by Globals, not by a fixture.
 */
#include "platform/WidgetGlobals.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTextEdit>
#include <memory>
#include <type_traits>

namespace {

TEST(SelText, SelectsTheWholeTextOfEveryKindOfTextBox) {
  QLineEdit line("Meeting room");
  line.setCursorPosition(3);
  Globals::SelText(&line);
  EXPECT_EQ(line.selectedText(), "Meeting room");
  EXPECT_EQ(line.selectionStart(), 0);

  QPlainTextEdit plain("Two\nlines");
  Globals::SelText(&plain);
  // QTextCursor reports a line break as U+2029, not "\n", so the expected text is joined with that
  // character.
  EXPECT_EQ(plain.textCursor().selectedText(), QString("Two") + QChar::ParagraphSeparator + "lines");

  QTextEdit rich;
  rich.setPlainText("Rich");
  Globals::SelText(&rich);
  EXPECT_EQ(rich.textCursor().selectedText(), "Rich");

  QSpinBox spin;
  spin.setValue(42);
  Globals::SelText(&spin);
  EXPECT_EQ(spin.findChild<QLineEdit*>()->selectedText(), "42");

  QComboBox combo;
  combo.setEditable(true);
  combo.setEditText("Room 2");
  Globals::SelText(&combo);
  EXPECT_EQ(combo.lineEdit()->selectedText(), "Room 2");

  Globals::SelText(nullptr);
}

TEST(IsFormLoaded, IsTrueForOpenWindowsOnly) {
  auto form = std::make_unique<QDialog>();
  QWidget* child = new QWidget(form.get());
  EXPECT_TRUE(Globals::IsFormLoaded(form.get()));
  form->show();
  form->hide();
  EXPECT_TRUE(Globals::IsFormLoaded(form.get()));  // hidden is still loaded
  EXPECT_FALSE(Globals::IsFormLoaded(child));
  // Keeps only the address. After reset() it dangles, so IsFormLoaded has to answer without
  // dereferencing its argument.
  const QWidget* gone = form.get();
  form.reset();
  EXPECT_FALSE(Globals::IsFormLoaded(gone));
  EXPECT_FALSE(Globals::IsFormLoaded(nullptr));
}

// Entries: Alpha (10), beta (20), Gamma ("g").
void fill(QComboBox& box) {
  box.addItem("Alpha", 10);
  box.addItem("beta", 20);
  box.addItem("Gamma", "g");
}
void fill(QListWidget& box) {
  for (auto [text, data] : {std::pair<QString, QVariant>{"Alpha", 10}, {"beta", 20}, {"Gamma", "g"}}) {
    // Passing the box as parent appends the item and gives the box ownership.
    auto* item = new QListWidgetItem(text, &box);
    // QComboBox::addItem stores its data under Qt::UserRole too, so one lookup role fits both
    // widgets.
    item->setData(Qt::UserRole, data);
  }
}

struct SetComboCase {
  QVariant value;
  bool byText;
  int selected;
};
// Text matches ignore case; data matches convert types, so "10" finds 10 at row 0. "Alpha" by data
// gives -1 because item text is not searched.
const SetComboCase kSetComboCases[] = {
    {"BETA", true, 1},  {"gamma", true, 2}, {"Delta", true, -1}, {20, false, 1},
    {"10", false, 0},   {20.0, false, 1},   {"g", false, 2},     {99, false, -1},
    {"Alpha", false, -1},
};

int selectedRow(const QComboBox& box) { return box.currentIndex(); }
int selectedRow(const QListWidget& box) { return box.currentRow(); }
void select(QComboBox& box, int row) { box.setCurrentIndex(row); }
void select(QListWidget& box, int row) { box.setCurrentRow(row); }

template <typename Box>
class SetCombo : public testing::Test {};
using Boxes = testing::Types<QComboBox, QListWidget>;
TYPED_TEST_SUITE(SetCombo, Boxes);

TYPED_TEST(SetCombo, SelectsTheFirstMatchByTextOrItemData) {
  for (const SetComboCase& c : kSetComboCases) {
    TypeParam box;
    fill(box);
    // Starting from row 2 means an expected -1 proves that a failed search clears the earlier
    // selection.
    select(box, 2);
    Globals::SetCombo(&box, c.value, c.byText);
    EXPECT_EQ(selectedRow(box), c.selected) << c.value.toString().toStdString() << " byText " << c.byText;
    // A list widget tracks its current row and its selected items separately, so both are checked.
    if constexpr (std::is_same_v<TypeParam, QListWidget>) {
      EXPECT_EQ(box.selectedItems().size(), c.selected < 0 ? 0 : 1);
    }
  }
}

TEST(Main, ClearsTheHelpFileName) {
  Globals::SetHelpFile("schedule.chm");
  Globals::Main();
  EXPECT_EQ(Globals::HelpFile(), "");
}

}  // namespace
