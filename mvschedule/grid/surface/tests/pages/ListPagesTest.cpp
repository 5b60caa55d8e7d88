/*
 * Checks the rooms and categories pages, whose edits collect in a list on the page and reach the
 * control's collection only on Apply. ListPages runs the shared behaviour once per page, with the
 * ListPage parameter supplying the widget names and texts that differ. RoomsPage and
 * CategoriesPage cover what belongs to one page: ids and extra data carried through an apply,
 * colours, tab order and the display name. Input, question and colour dialogs are answered by the
 * scripted prompt_, so an answer has to be set before the click that asks for it.
 */
#include <QLineEdit>
#include <QTemporaryDir>

#include "mvschedule/grid/surface/pages/PageSupport.h"
#include "mvschedule/grid/surface/pages/pagCategories.h"
#include "mvschedule/grid/surface/pages/pagRooms.h"
#include "mvschedule/grid/surface/tests/pages/PagesFixture.h"
#include "mvschedule/model/resources/CCategoryCol.h"
#include "mvschedule/model/resources/CRoomCol.h"
#include "mvschedule/model/resources/CScheduleExtraFieldCol.h"
#include "mvschedule/model/resources/CScheduleExtraFieldDefCol.h"
#include "mvschedule/model/resources/CScheduleItemPropCol.h"
#include "mvschedule/model/text/ResStrings.h"
#include "platform/MvError.h"
#include "platform/PropertyBag.h"

namespace {

// The rooms and the categories pages share their list handling; each case runs on both.
struct ListPage {
  const char* tab;
  const char* list;
  const char* rename;
  // Stem of the default names: name(2) gives "Room2" or "Category2", which is also the form Add
  // must produce.
  const char* stem;
  // Title expected on the rename prompt. It is kept apart from the stem because the two differ for
  // categories.
  const char* renameTitle;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ListPage. Without it a failing case would show the parameter as raw bytes.
void PrintTo(const ListPage& page, std::ostream* os) { *os << page.tab; }

const ListPage kRooms{"pagRooms", "lstRoom", "cmdEdit", "Room", "Room"};
const ListPage kCategories{"pagCategories", "lstCategory", "cmdRename", "Category", "Categories"};

class ListPages : public PagesFixture, public ::testing::WithParamInterface<ListPage> {
 protected:
  // Both collections are filled whichever page is under test, so each case starts from two entries
  // with the default names. The reload comes after the filling because the page takes the entries
  // at selection time.
  ListPages() {
    control->Rooms()->Clear();
    for (const char* name : {"Room1", "Room2"}) control->Rooms()->Add(QString::fromLatin1(name));
    control->Categories()->Clear();
    control->Categories()->Add(QStringLiteral("Category1"), 0x0000FF);
    control->Categories()->Add(QStringLiteral("Category2"), 0x00FF00);
    reload();
    within(GetParam().tab);
  }
  void reload() { dialog->setSelectedControls({control.get()}); }
  bool rooms() const { return QLatin1String(GetParam().tab) == QLatin1String("pagRooms"); }
  // Reads the names from the control, while shown() reads them from the page's list. Comparing the
  // two tells a pending edit from an applied one.
  QStringList controlNames() const {
    QStringList names;
    if (rooms()) {
      for (const auto& room : *control->Rooms()) names << room->Name();
    } else {
      for (const auto& category : *control->Categories()) names << category->Name();
    }
    return names;
  }
  QStringList shown() const { return listed(GetParam().list); }
  QString name(int n) const { return QString::fromLatin1(GetParam().stem) + QString::number(n); }
  // Replaces the entries on the control itself, bypassing the page, and reloads so that the page
  // starts unchanged from them. The categories all get the same colour, as only names matter to
  // the callers.
  void setControlNames(const QStringList& names) {
    if (rooms()) {
      control->Rooms()->Clear();
      for (const QString& n : names) control->Rooms()->Add(n);
    } else {
      control->Categories()->Clear();
      for (const QString& n : names) control->Categories()->Add(n, 0xFF0000);
    }
    reload();
  }
  void select(int row) { selectRow(GetParam().list, row); }
  SchedulePropertyPage* page() const {
    return dialog->findChild<SchedulePropertyPage*>(QString::fromLatin1(GetParam().tab));
  }
};

TEST_P(ListPages, LoadShowsTheControlsNamesInOrder) {
  EXPECT_EQ(shown(), (QStringList{name(1), name(2)}));
  EXPECT_FALSE(page()->Changed());
  // No row is selected after a load, so the buttons that act on an entry are off, while Add needs
  // no selection.
  EXPECT_FALSE(enabled(GetParam().rename));
  EXPECT_FALSE(enabled("cmdMoveUp"));
  EXPECT_TRUE(enabled("cmdAdd"));
}

// The new entry takes the lowest unused number but goes to the end of the list: with 1 and 3
// present, number 2 is added at index 2. An empty list gives 1.
TEST_P(ListPages, AddTakesTheFirstFreeNumber) {
  struct Case {
    QList<int> present;
    int added;
  } cases[] = {{{1, 2}, 3}, {{1, 3}, 2}, {{}, 1}, {{2}, 1}};
  for (const Case& c : cases) {
    QStringList names;
    for (int n : c.present) names << name(n);
    setControlNames(names);
    click("cmdAdd");
    // value() yields an empty string for an index past the end, so a missing entry fails the
    // comparison and does not stop the run.
    EXPECT_EQ(shown().value(names.size()), name(c.added));
    EXPECT_TRUE(page()->Changed());
    EXPECT_TRUE(applyEnabled());
  }
  EXPECT_EQ(controlNames(), QStringList{name(2)});  // the control is untouched until Apply
}

// A cancelled prompt and an empty or blank answer are dropped silently. A number such as "42"
// gives message 411, and a name already in the list gives 412, whatever its case. The entry's own
// present name counts as taken too. The list and the unchanged state survive in all of these
// cases.
TEST_P(ListPages, RenameRefusesEmptyNumericAndTakenNames) {
  struct Case {
    std::optional<QString> answer;
    int textId;  // of the warning, 0 for none
  } cases[] = {
      {QString(), 0},        {std::nullopt, 0},     {QStringLiteral("   "), 0},
      {QStringLiteral("42"), 411}, {name(2).toUpper(), 412}, {name(1), 412},
      {name(2).toLower(), 412},
  };
  for (const Case& c : cases) {
    // Reloading and selecting again gives each answer the same start: row 0 selected and nothing
    // changed.
    reload();
    select(0);
    prompt_.clear();
    prompt_.answerInput(c.answer);
    QTest::mouseClick(child<QAbstractButton>(GetParam().rename), Qt::LeftButton);
    EXPECT_EQ(shown(), (QStringList{name(1), name(2)}));
    EXPECT_FALSE(page()->Changed());
    EXPECT_EQ(boxes(), c.textId ? 1 : 0);
    if (c.textId) {
      EXPECT_EQ(lastBox(), ResText(c.textId));
      EXPECT_EQ(prompt_.lastMessage().title, QStringLiteral("Error!"));
    }
    // Guards the first() below, which must not be called on an empty list. The input request is
    // looked up as the first prompt because a warning can follow it.
    ASSERT_FALSE(prompt_.asked().isEmpty());
    const auto& input = prompt_.asked().first();
    EXPECT_EQ(input.request.text, ResText(500));
    EXPECT_EQ(input.request.title, QString::fromLatin1(GetParam().renameTitle));
    // The prompt offers the selected entry's present name as the default.
    EXPECT_EQ(input.defaultText, name(1));
  }
}

TEST_P(ListPages, RenameTrimsAndKeepsTheSelection) {
  select(1);
  // The spaces around the answer are dropped before it is stored, so the list shows "Sales" in the
  // same row.
  prompt_.answerInput(QStringLiteral("  Sales  "));
  QTest::mouseClick(child<QAbstractButton>(GetParam().rename), Qt::LeftButton);
  EXPECT_EQ(shown(), (QStringList{name(1), QStringLiteral("Sales")}));
  EXPECT_EQ(child<QListWidget>(GetParam().list)->currentRow(), 1);
  EXPECT_TRUE(page()->Changed());
}

// Moving the first entry up or the last one down does nothing and does not mark the page changed.
// After that the selection travels with the entry: c goes from row 2 to 1 to 0 and back to 1,
// giving a, c, b.
TEST_P(ListPages, MoveUpAndDown) {
  setControlNames({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
  select(0);
  click("cmdMoveUp");
  EXPECT_FALSE(page()->Changed());
  select(2);
  click("cmdMoveDown");
  EXPECT_FALSE(page()->Changed());
  EXPECT_EQ(shown(), (QStringList{"a", "b", "c"}));
  click("cmdMoveUp");
  EXPECT_EQ(shown(), (QStringList{"a", "c", "b"}));
  EXPECT_EQ(child<QListWidget>(GetParam().list)->currentRow(), 1);
  click("cmdMoveUp");
  EXPECT_EQ(shown(), (QStringList{"c", "a", "b"}));
  click("cmdMoveDown");
  EXPECT_EQ(shown(), (QStringList{"a", "c", "b"}));
  EXPECT_TRUE(page()->Changed());
  ASSERT_TRUE(dialog->Apply());
  EXPECT_EQ(controlNames(), (QStringList{"a", "c", "b"}));
}

TEST_P(ListPages, RemoveAsksFirst) {
  select(0);
  // Answering No keeps both the entry and the unchanged state.
  prompt_.answer(mv::prNo);
  click("cmdRemove");
  EXPECT_EQ(shown().size(), 2);
  EXPECT_FALSE(page()->Changed());
  EXPECT_EQ(prompt_.lastMessage().text, ResText(102));
  EXPECT_EQ(prompt_.lastMessage().title, ResText(301));
  EXPECT_EQ(prompt_.lastMessage().buttons(), mv::pbYesNo);
  prompt_.answer(mv::prYes);
  click("cmdRemove");
  EXPECT_EQ(shown(), QStringList{name(2)});
  // The entry now at the removed position is selected.
  EXPECT_EQ(child<QListWidget>(GetParam().list)->currentRow(), 0);
  EXPECT_TRUE(page()->Changed());
  select(0);
  prompt_.answer(mv::prYes);
  click("cmdRemove");
  EXPECT_TRUE(shown().isEmpty());
  // With the last entry gone there is nothing to select, so Remove turns itself off. An empty list
  // can still be applied and empties the control's collection.
  EXPECT_FALSE(enabled("cmdRemove"));
  ASSERT_TRUE(dialog->Apply());
  EXPECT_TRUE(controlNames().isEmpty());
}

TEST_P(ListPages, CancelChangesNothingOnTheControl) {
  // Filling the collections may already have marked the control dirty. Resetting the flag here
  // lets the final check show that page edits followed by Cancel do not set it.
  control->setIsDirty(false);
  select(0);
  prompt_.answerInput(QStringLiteral("Other"));
  QTest::mouseClick(child<QAbstractButton>(GetParam().rename), Qt::LeftButton);
  click("cmdAdd");
  click("cmdCancel");
  EXPECT_EQ(controlNames(), (QStringList{name(1), name(2)}));
  EXPECT_FALSE(control->IsDirty());
}

TEST_P(ListPages, ApplyRepaintsOnceAndTellsTheContainer) {
  const QString collection = QString::fromLatin1(rooms() ? "Rooms" : "Categories");
  for (bool redraw : {true, false}) {
    control->setAutoRedraw(redraw);
    control->setIsDirty(false);
    reload();
    // The first round's entry stays on the control, so the second round starts with three. The
    // count is therefore compared with its value before the click, not with a fixed number.
    const qsizetype before = controlNames().size();
    click("cmdAdd");
    QSignalSpy repaints(control.get(), &Schedule::Repaint);
    QStringList notices;
    // Names are collected, not just counted, because an apply may send other notices; the
    // collection's own must come exactly once.
    auto noticed = QObject::connect(control.get(), &Schedule::propertyChanged,
                                    [&](const QString& name) { notices << name; });
    pressApply();
    // The lambda holds a reference to notices, which ends with this round, while the control lives
    // on. The connection must not outlast the list.
    QObject::disconnect(noticed);
    QApplication::processEvents();
    EXPECT_EQ(repaints.count(), 1);
    EXPECT_EQ(control->AutoRedraw(), redraw);
    EXPECT_EQ(notices.count(collection), 1);
    EXPECT_EQ(controlNames().size(), before + 1);
    EXPECT_TRUE(control->IsDirty());
    EXPECT_FALSE(applyEnabled());
  }
}

// The control holds at most 4096 rooms and 4096 categories: the page says so at the Add that
// would pass that, adds nothing, and an apply then gives the control what the page shows.
TEST_P(ListPages, AddPastWhatTheControlHoldsIsRefusedWithAMessage) {
  // The limit is read from the collection, while the expected messages below spell out 4096, so
  // the two have to agree.
  const qint32 limit = rooms() ? CRoomCol::kMaxRoomCount : CCategoryCol::kMaxCategoryCount;
  QStringList names;
  // Stops one short of the limit: 4095 names go in, the next Add makes 4096 without a message, and
  // the Adds after it are refused.
  for (int n = 1; n < limit; ++n) names << name(n);
  control->setAutoRedraw(false);
  setControlNames(names);
  click("cmdAdd");
  EXPECT_EQ(shown().size(), limit);
  EXPECT_EQ(shown().last(), name(limit));
  EXPECT_EQ(boxes(), 0);
  // Two refused clicks in a row show that the message comes again and the list does not grow on a
  // repeat.
  for (int click2 = 0; click2 < 2; ++click2) {
    prompt_.clear();
    click("cmdAdd");
    EXPECT_EQ(boxes(), 1);
    EXPECT_EQ(lastBox(), rooms() ? QStringLiteral("The maximum number of rooms is 4096!")
                                 : QStringLiteral("The maximum number of categories is 4096!"));
    EXPECT_EQ(prompt_.lastMessage().title, QStringLiteral("Error!"));
    EXPECT_EQ(shown().size(), limit);
  }
  prompt_.clear();
  ASSERT_TRUE(dialog->Apply());
  EXPECT_EQ(boxes(), 0);
  EXPECT_EQ(controlNames(), names + QStringList{name(limit)});
}

// An apply that fails on a control (here a host's handler of the container notice) leaves that
// control with the very entries it had, in order, and the page changed; the control repaints once.
TEST_P(ListPages, AFailedApplyGivesTheControlItsOwnEntriesBack) {
  for (bool redraw : {true, false}) {
    control->setAutoRedraw(redraw);
    reload();
    // Addresses are kept, not names, so that equal copies put in place of the original entries
    // would fail the comparison.
    QList<const void*> before;
    if (rooms()) {
      for (const auto& room : *control->Rooms()) before << room.get();
    } else {
      for (const auto& category : *control->Categories()) before << category.get();
    }
    select(0);
    // The two-line name would change a room's line count as well, so the LineCount() check below
    // also covers layout data that depends on the names.
    prompt_.answerInput(QStringLiteral("Two\r\nlines"));
    QTest::mouseClick(child<QAbstractButton>(GetParam().rename), Qt::LeftButton);
    click("cmdAdd");
    // The category collection has a display name of its own, edited here to see that the failed
    // apply gives it back together with the entries.
    if (!rooms()) edit("txtCategoryName")->setText(QStringLiteral("Kinds"));
    const auto [applied, repaints] = applyWhileNoticeFails(QString::fromLatin1(rooms() ? "Rooms" : "Categories"));
    EXPECT_FALSE(applied);
    EXPECT_EQ(boxes(), 1);
    EXPECT_EQ(controlNames(), (QStringList{name(1), name(2)}));
    QList<const void*> after;
    if (rooms()) {
      for (const auto& room : *control->Rooms()) after << room.get();
      EXPECT_EQ(control->Rooms()->LineCount(), 1);
      EXPECT_EQ(control->Rooms()->Item(1)->Index(), 1);
    } else {
      for (const auto& category : *control->Categories()) after << category.get();
      EXPECT_EQ(control->Categories()->Name(), QStringLiteral("Categories"));
      EXPECT_EQ(control->Categories()->Item(2)->Index(), 2);
    }
    EXPECT_EQ(after, before);
    EXPECT_EQ(control->AutoRedraw(), redraw);
    EXPECT_EQ(repaints, 1);
    EXPECT_TRUE(page()->Changed());
    EXPECT_TRUE(applyEnabled());
    // Cancel leaves it so.
    click("cmdCancel");
    // This holds for the next round too, which reloads the same control and compares against the
    // same two names.
    EXPECT_EQ(controlNames(), (QStringList{name(1), name(2)}));
  }
}

// The tab name becomes part of the test name. GoogleTest accepts only letters, digits and
// underscores there, so a new tab value has to keep to these.
INSTANTIATE_TEST_SUITE_P(RoomsAndCategories, ListPages, ::testing::Values(kRooms, kCategories),
                         [](const auto& info) { return std::string(info.param.tab); });

// Works on the rooms the control starts with; nothing is cleared or added here, so the tests rely
// on Room1 and Room2 being present.
class RoomsPage : public PagesFixture {
 protected:
  RoomsPage() { within("pagRooms"); }
  void reload() { dialog->setSelectedControls({control.get()}); }
};

TEST_F(RoomsPage, ApplyKeepsEachRoomsIdItemDataAndExtras) {
  CRoomCol* rooms = control->Rooms();
  // The field is defined on the collection before the loop, because each room's Item(1) below
  // refers to it.
  rooms->ExtraFields()->Add(QStringLiteral("Phone"), sdtText);
  int key = 100;
  for (const auto& room : *rooms) {
    // The first room gets id 101 with data 1010 and the second 102 with 1020. The key also goes
    // into Desk and Phone, so a value that ends up on the wrong room shows at once.
    room->setId(++key);
    room->setItemData(key * 10);
    room->ExtraProperties()->Add(QStringLiteral("Desk"), QString::number(key));
    room->ExtraFields()->Item(1)->setValue(QStringLiteral("555-%1").arg(key));
  }
  reload();
  selectRow("lstRoom", 1);
  // The selection follows the moved entry, so the rename below acts on the old second room:
  // "Front" must end up first with id 102, data 1020 and phone 555-102.
  click("cmdMoveUp");
  prompt_.answerInput(QStringLiteral("Front"));
  click("cmdEdit");
  click("cmdAdd");
  ASSERT_TRUE(dialog->Apply());
  // Asserted and not just expected, as the lookups below need three items.
  ASSERT_EQ(rooms->Count(), 3);
  const auto front = rooms->Item(1);
  EXPECT_EQ(front->Name(), QStringLiteral("Front"));
  EXPECT_EQ(front->Id(), 102);
  EXPECT_EQ(front->ItemData(), 1020);
  EXPECT_EQ(front->ExtraProperties()->Item(QStringLiteral("Desk"))->Value(), QStringLiteral("102"));
  EXPECT_EQ(front->ExtraFields()->Item(QStringLiteral("Phone"))->Value().toString(), QStringLiteral("555-102"));
  const auto first = rooms->Item(2);
  EXPECT_EQ(first->Name(), QStringLiteral("Room1"));
  EXPECT_EQ(first->Id(), 101);
  EXPECT_EQ(first->ItemData(), 1010);
  // A room added on the page has no earlier entry to take an id from and starts at 0.
  EXPECT_EQ(rooms->Item(3)->Id(), 0);
  // The lookup by id must lead to the very object in the list, so it has to be up to date after
  // the entries were moved.
  EXPECT_EQ(rooms->FindByID(102), front);
  // A second apply still carries them.
  click("cmdAdd");
  // There is no reload in between: the page goes on from its own state after the first apply, and
  // must still know each entry's id and data.
  ASSERT_TRUE(dialog->Apply());
  EXPECT_EQ(rooms->Item(1)->Id(), 102);
  EXPECT_EQ(rooms->Item(1)->ItemData(), 1020);
  EXPECT_EQ(boxes(), 0);
}

// The rooms are loaded from the first control, so id 7 arrives on the second one as well. An apply
// passes on the entries' data and not only their names.
TEST_F(RoomsPage, ApplyGivesEverySelectedControlTheRooms) {
  Schedule second;
  control->Rooms()->Item(1)->setId(7);
  open({control.get(), &second});
  click("cmdAdd");
  ASSERT_TRUE(dialog->Apply());
  for (Schedule* c : {control.get(), &second}) {
    ASSERT_EQ(c->Rooms()->Count(), 3);
    EXPECT_EQ(c->Rooms()->Item(1)->Id(), 7);
    EXPECT_EQ(c->Rooms()->Item(3)->Name(), QStringLiteral("Room3"));
  }
}

class CategoriesPage : public PagesFixture {
 protected:
  // Sales is the control's only category, so it is Item(1) and takes the id set next. The reload
  // comes last so that the page picks up colour, id and data.
  CategoriesPage() {
    control->Categories()->Add(QStringLiteral("Sales"), 0x0000FF)->setItemData(5);
    control->Categories()->Item(1)->setId(9);
    dialog->setSelectedControls({control.get()});
    within("pagCategories");
  }
};

TEST_F(CategoriesPage, ColourGoesThroughThePromptAndApplyKeepsTheData) {
  EXPECT_EQ(edit("txtCategoryName")->text(), QStringLiteral("Categories"));
  // The colour widgets belong to the selected entry and stay off until there is one.
  EXPECT_FALSE(enabled("cmdColor"));
  EXPECT_FALSE(enabled("lblColor"));
  selectRow("lstCategory", 0);
  EXPECT_TRUE(enabled("lblColor"));
  EXPECT_EQ(child<mv::pages::ColorSwatch>("picColor")->Color(), std::optional<quint32>(0x0000FF));
  // An empty answer stands for a cancelled colour prompt, which must not mark the page changed.
  prompt_.answerColor(std::nullopt);
  click("cmdColor");
  EXPECT_FALSE(dialog->CategoriesPage()->Changed());
  prompt_.answerColor(0x00FF00);
  click("cmdColor");
  // Both clicks have to ask, the cancelled one included; the assertion also protects last() below.
  ASSERT_EQ(prompt_.asked().size(), 2);
  EXPECT_EQ(prompt_.asked().last().kind, mv::ScriptedPrompt::Asked::Color);
  EXPECT_EQ(prompt_.asked().last().request.title, ResText(203));
  EXPECT_EQ(child<mv::pages::ColorSwatch>("picColor")->Color(), std::optional<quint32>(0x00FF00));
  EXPECT_TRUE(dialog->CategoriesPage()->Changed());
  edit("txtCategoryName")->setText(QStringLiteral("Kinds"));
  click("cmdAdd");
  ASSERT_TRUE(dialog->Apply());
  CCategoryCol* categories = control->Categories();
  EXPECT_EQ(categories->Name(), QStringLiteral("Kinds"));
  ASSERT_EQ(categories->Count(), 2);
  EXPECT_EQ(categories->Item(1)->Color(), 0x00FF00u);
  EXPECT_EQ(categories->Item(1)->Id(), 9);
  EXPECT_EQ(categories->Item(1)->ItemData(), 5);
  // Sales does not use up a number, so the first category added is Category1. It gets the colour
  // 0xFF0000 without a prompt.
  EXPECT_EQ(categories->Item(2)->Name(), QStringLiteral("Category1"));
  EXPECT_EQ(categories->Item(2)->Color(), 0xFF0000u);
  EXPECT_EQ(boxes(), 0);
}

TEST_F(CategoriesPage, TabRunsFromTheDisplayNameThroughTheListToTheButtons) {
  dialog->show();
  dialog->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
  dialog->tabs()->setCurrentWidget(dialog->CategoriesPage());
  // Tab skips disabled widgets, and the colour button is off without a selection, so a row is
  // selected before the walk starts.
  selectRow("lstCategory", 0);
  edit("txtCategoryName")->setFocus();
  QStringList order;
  for (int n = 0; n < 8; ++n) {
    // focusWidget() is null while no widget has the focus, which is why the test waits for an
    // active window before reading names from it.
    order << QApplication::focusWidget()->objectName();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  }
  EXPECT_EQ(order.join(' ').toStdString(),
            "txtCategoryName lstCategory cmdAdd cmdRename cmdColor cmdRemove cmdMoveUp cmdMoveDown");
}

// The category list's own name took a NUL or half of a surrogate pair unchecked, and the saved
// control gave it back as "?". Typed on the page or set by the host, such a name is refused with a
// message and the name stays as it was; any other one, control characters included, comes back
// from the saved control as it was.
TEST_F(CategoriesPage, TheDisplayNameComesBackAsItWasOrIsRefusedWithAMessage) {
  // Builds the string from raw UTF-16 units with an explicit length. A NUL does not end it and an
  // unpaired surrogate goes in unaltered, neither of which a conversion from UTF-8 text would
  // allow for both.
  const auto utf16 = [](std::initializer_list<char16_t> units) {
    return QString(reinterpret_cast<const QChar*>(units.begin()), qsizetype(units.size()));
  };
  const struct {
    const char* what;
    QString name;
    const char* refused;  // the character the message names; null for a name that is kept
  } cases[] = {
      {"NUL inside", utf16({u'K', 0, u'x'}), "U+0000"},
      {"lone high surrogate", utf16({u'K', 0xD83C}), "U+D83C"},
      {"lone low surrogate", utf16({0xDF89, u'K'}), "U+DF89"},
      {"control characters", utf16({u'K', 1, u'\t', 0x1F}), nullptr},
      {"emoji", QString::fromUtf8("Kinds \U0001F389"), nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A kept name stays on the control after its round, so the name is put back before the page
    // loads it.
    control->Categories()->setName(QStringLiteral("Categories"));
    dialog->setSelectedControls({control.get()});
    prompt_.clear();
    edit("txtCategoryName")->setText(c.name);
    if (c.refused) {
      const QString message = QStringLiteral("The name can not hold the character %1.").arg(c.refused);
      EXPECT_FALSE(dialog->Apply());
      EXPECT_EQ(boxes(), 1);
      // The dialog may put further text around the message, so it is only searched for here, while
      // the setter's own error below must match it exactly.
      EXPECT_TRUE(prompt_.lastMessage().text.contains(message)) << qPrintable(prompt_.lastMessage().text);
      EXPECT_EQ(control->Categories()->Name(), QStringLiteral("Categories"));
      try {
        control->Categories()->setName(c.name);
        // Reached only if the setter does not throw; without this line an accepted name would slip
        // through the try block unnoticed.
        ADD_FAILURE() << "the host's setter took it";
      } catch (const mv::MvError& e) {
        EXPECT_EQ(e.Description(), message);
      }
      EXPECT_EQ(control->Categories()->Name(), QStringLiteral("Categories"));
      // A refused name never reached the control, so there is nothing to save and read back.
      continue;
    }
    ASSERT_TRUE(dialog->Apply());
    EXPECT_EQ(boxes(), 0);
    EXPECT_TRUE(control->Categories()->Name() == c.name);
    mv::PropertyBag written;
    ASSERT_TRUE(control->WriteProperties(written));
    QTemporaryDir dir;
    written.SaveToFile(dir.filePath(QStringLiteral("form.bag")));
    // A second bag is filled from the file, so the name compared below has gone through the saved
    // form and not just through memory.
    mv::PropertyBag bag;
    bag.LoadFromFile(dir.filePath(QStringLiteral("form.bag")));
    EXPECT_TRUE(Schedule(bag).Categories()->Name() == c.name);
  }
}

TEST_F(CategoriesPage, EditingTheDisplayNameEnablesApply) {
  EXPECT_FALSE(applyEnabled());
  type("txtCategoryName", QStringLiteral("Types"));
  EXPECT_TRUE(applyEnabled());
}

}  // namespace
