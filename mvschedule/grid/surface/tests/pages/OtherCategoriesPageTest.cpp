/*
 * Drives the page that edits category groups and their elements through button clicks and scripted
 * prompt answers, then checks the result on two sides. The tree, flattened to text, shows the
 * edits pending in the page, while the groups read from the control show what has been written to
 * it. The two differ until the dialog is applied, so several tests compare both before and after
 * that step. The last test also follows the edits into the categories that appointments hold.
 */
#include <QTreeWidget>

#include "mvschedule/grid/surface/pages/PageSupport.h"
#include "mvschedule/grid/surface/pages/pagOtherCategories.h"
#include "mvschedule/grid/surface/tests/pages/PagesFixture.h"
#include "mvschedule/model/appointments/CScheduleCol.h"
#include "mvschedule/model/appointments/CScheduleEl.h"
#include "mvschedule/model/resources/CCategoryCol.h"
#include "mvschedule/model/resources/CSchCategoryCol.h"
#include "mvschedule/model/resources/CSchCategorySuperCol.h"
#include "mvschedule/model/text/ResStrings.h"

namespace {

class OtherCategoriesPage : public PagesFixture {
 protected:
  // The base constructor has already opened the dialog on a control without these groups, so the
  // control is selected again once they exist to make the page load them. Tree positions used by
  // the tests follow from this order: Size 0, Small 1, Large 2, Region 3.
  OtherCategoriesPage() {
    auto size = groups()->Add(QStringLiteral("Size"));
    size->Add(QStringLiteral("Small"), 0x0000FF)->setId(11);
    size->Add(QStringLiteral("Large"), 0x00FF00)->setItemData(22);
    groups()->Add(QStringLiteral("Region"));
    dialog->setSelectedControls({control.get()});
    within("pagOtherCategories");
  }
  // Reads the control's own groups, not the page's pending edits.
  CSchCategorySuperCol* groups() const { return control->ScheduleItems()->Categories(); }
  pagOtherCategories& page() const { return *dialog->OtherCategoriesPage(); }
  QTreeWidget* tree() const { return page().tree(); }
  // The tree as text: groups, and their elements indented.
  QStringList shown() const {
    QStringList lines;
    // The iterator visits a parent before its children, and a node without a parent is a group, so
    // indentation alone tells the two levels apart.
    for (QTreeWidgetItemIterator it(tree()); *it; ++it)
      lines << ((*it)->parent() ? QStringLiteral("  ") : QString()) + (*it)->text(0);
    return lines;
  }
  QStringList controlGroups() const {
    QStringList lines;
    for (const auto& group : *groups()) {
      lines << group->Name();
      for (const auto& element : *group) lines << QStringLiteral("  ") + element->Name();
    }
    return lines;
  }
  // Selects the node at a position in tree order, from 0.
  void selectNode(int position) {
    QTreeWidgetItemIterator it(tree());
    for (int n = 0; n < position && *it; ++n) ++it;
    // A failed assertion leaves only this helper, not the calling test, which then runs on with
    // the old selection.
    ASSERT_TRUE(*it);
    tree()->setCurrentItem(*it);
  }
  QString selectedText() const {
    return tree()->selectedItems().isEmpty() ? QString() : tree()->selectedItems().first()->text(0);
  }
};

TEST_F(OtherCategoriesPage, LoadShowsGroupsAndElementsAndSelectsTheFirstNode) {
  EXPECT_EQ(shown(), (QStringList{"Size", "  Small", "  Large", "Region"}));
  EXPECT_EQ(selectedText(), QStringLiteral("Size"));
  EXPECT_FALSE(page().Changed());
}

TEST_F(OtherCategoriesPage, ButtonsFollowTheSelectedNode) {
  // Node 3 is Region, a group without elements, so the buttons must depend on the kind of node and
  // not on whether it has children.
  struct Case {
    int node;  // -1: nothing selected
    bool group;
    bool element;
  } cases[] = {{-1, false, false}, {0, true, false}, {1, false, true}, {3, true, false}};
  for (const Case& c : cases) {
    if (c.node < 0) {
      tree()->clearSelection();
    } else {
      selectNode(c.node);
    }
    EXPECT_TRUE(enabled("cmdGroupAdd"));
    for (const char* name : {"cmdGroupRename", "cmdGroupRemove", "cmdElementAdd"}) EXPECT_EQ(enabled(name), c.group) << name;
    for (const char* name : {"cmdElementRename", "cmdElementColor", "cmdElementRemove", "picColor"})
      EXPECT_EQ(enabled(name), c.element) << name;
    // The swatch holds a colour only while an element is selected; for a group or no selection it
    // is empty.
    const auto swatch = child<mv::pages::ColorSwatch>("picColor")->Color();
    EXPECT_EQ(swatch.has_value(), c.element);
  }
  selectNode(2);
  EXPECT_EQ(child<mv::pages::ColorSwatch>("picColor")->Color(), std::optional<quint32>(0x00FF00));
}

TEST_F(OtherCategoriesPage, GroupsAreAddedRenamedAndRemoved) {
  click("cmdGroupAdd");
  EXPECT_EQ(shown().last(), QStringLiteral("Category1"));
  click("cmdGroupAdd");
  EXPECT_EQ(shown().last(), QStringLiteral("Category2"));
  selectNode(3);  // Region
  // Differs from the existing group Size only in case, and is still refused as a duplicate.
  prompt_.answerInput(QStringLiteral("SIZE"));
  click("cmdGroupRename");
  EXPECT_EQ(lastBox(), ResText(412));
  // A name made of digits is refused with a different message from the duplicate one.
  prompt_.answerInput(QStringLiteral("12"));
  click("cmdGroupRename");
  EXPECT_EQ(lastBox(), ResText(411));
  prompt_.answerInput(QStringLiteral("Area"));
  click("cmdGroupRename");
  EXPECT_EQ(prompt_.asked().last().request.title, ResText(318));
  EXPECT_EQ(selectedText(), QStringLiteral("Area"));
  selectNode(0);
  // Removal asks first, so the answer has to be queued before the click. The elements Small and
  // Large go with their group.
  prompt_.answer(mv::prYes);
  click("cmdGroupRemove");
  EXPECT_EQ(shown(), (QStringList{"Area", "Category1", "Category2"}));
  // The control still has its original groups here, since edits reach it only through Apply.
  EXPECT_EQ(controlGroups(), (QStringList{"Size", "  Small", "  Large", "Region"}));
  ASSERT_TRUE(dialog->Apply());
  EXPECT_EQ(controlGroups(), (QStringList{"Area", "Category1", "Category2"}));
}

TEST_F(OtherCategoriesPage, ElementsAreAddedRenamedColouredAndRemoved) {
  selectNode(3);  // Region
  click("cmdElementAdd");
  // The second click works only if adding an element leaves the group selected, because the button
  // is disabled on an element.
  click("cmdElementAdd");
  EXPECT_EQ(shown(), (QStringList{"Size", "  Small", "  Large", "Region", "  Element1", "  Element2"}));
  selectNode(1);  // Small
  // Clashes with the sibling Large, again regardless of case.
  prompt_.answerInput(QStringLiteral("large"));
  click("cmdElementRename");
  EXPECT_EQ(lastBox(), ResText(412));
  // A numeric name is refused by the category itself, as an error of the page.
  prompt_.answerInput(QStringLiteral("7"));
  click("cmdElementRename");
  EXPECT_TRUE(lastBox().contains(ResText(411))) << lastBox().toStdString();
  EXPECT_TRUE(lastBox().contains(QStringLiteral("pagOtherCategories"))) << lastBox().toStdString();
  prompt_.answerInput(QStringLiteral("Tiny"));
  click("cmdElementRename");
  EXPECT_EQ(selectedText(), QStringLiteral("Tiny"));
  selectNode(5);  // Element2, the last node
  prompt_.answerColor(0x123456);
  click("cmdElementColor");
  // Choosing a colour must not move the selection, or the swatch check below would look at another
  // node.
  EXPECT_EQ(selectedText(), QStringLiteral("Element2"));
  EXPECT_EQ(child<mv::pages::ColorSwatch>("picColor")->Color(), std::optional<quint32>(0x123456));
  selectNode(2);  // Large
  prompt_.answer(mv::prYes);
  click("cmdElementRemove");
  EXPECT_EQ(shown(), (QStringList{"Size", "  Tiny", "Region", "  Element1", "  Element2"}));
  ASSERT_TRUE(dialog->Apply());
  EXPECT_EQ(controlGroups(), (QStringList{"Size", "  Tiny", "Region", "  Element1", "  Element2"}));
  const auto size = groups()->Item(QStringLiteral("Size"));
  // Item counts from 1. Small became Tiny, yet keeps the id 11 and the colour it was set up with,
  // so a rename must carry the element's other data through Apply.
  EXPECT_EQ(size->Item(1)->Id(), 11);
  EXPECT_EQ(size->Item(1)->Color(), 0x0000FFu);
  const auto region = groups()->Item(QStringLiteral("Region"));
  // Element1 was never recoloured, so this is the colour a new element starts with.
  EXPECT_EQ(region->Item(1)->Color(), 0xFF0000u);
  EXPECT_EQ(region->Item(2)->Color(), 0x123456u);
}

TEST_F(OtherCategoriesPage, ApplyRepaintsOnceAndCancelChangesNothing) {
  click("cmdGroupAdd");
  // Created after the edit and just before Apply, so that it counts only the repaints Apply
  // causes.
  QSignalSpy repaints(control.get(), &Schedule::Repaint);
  pressApply();
  QApplication::processEvents();
  EXPECT_EQ(repaints.count(), 1);
  // Redrawing must be switched on again after Apply, whatever was done to hold the repaints down
  // to one.
  EXPECT_TRUE(control->AutoRedraw());
  EXPECT_EQ(groups()->Count(), 3);
  click("cmdGroupAdd");
  click("cmdCancel");
  // The count stays at Size, Region and Category1; the group added after Apply is dropped with the
  // dialog.
  EXPECT_EQ(groups()->Count(), 3);
}

TEST_F(OtherCategoriesPage, ApplyKeepsWhatTheAppointmentsChoseInEachGroup) {
  CScheduleCol* items = control->ScheduleItems();
  const auto small = items->Add(QString(), 37347, QStringLiteral("Room1"), 0.375, 30, QStringLiteral("a"));
  const auto large = items->Add(QString(), 37347, QStringLiteral("Room2"), 0.5, 30, QStringLiteral("b"));
  const auto free = items->Add(QString(), 37348, QStringLiteral("Room1"), 0.5, 30, QStringLiteral("c"));
  // An appointment holds one category for each group, by the group's position: item 1 belongs to
  // Size and item 2 to Region. The name may match an element or, as with "Own text" below, none.
  small->Categories()->Item(1)->setName(QStringLiteral("Small"));
  large->Categories()->Item(1)->setName(QStringLiteral("Large"));
  free->Categories()->Item(1)->setName(QStringLiteral("Own text"));
  free->Categories()->Item(2)->setName(QStringLiteral("North"));
  dialog->setSelectedControls({control.get()});
  selectNode(1);  // Small
  prompt_.answerInput(QStringLiteral("Tiny"));
  click("cmdElementRename");
  selectNode(2);  // Large
  prompt_.answer(mv::prYes);
  click("cmdElementRemove");
  click("cmdGroupAdd");
  ASSERT_TRUE(dialog->Apply());
  // Size, Region and the new Category1 make three, and the item lookups below rely on that count.
  for (const auto& item : {small, large, free}) ASSERT_EQ(item->Categories()->Count(), 3);
  // Appointments follow a renamed element, lose the choice of a removed one, and keep text that
  // matches no element. The added group starts empty.
  EXPECT_EQ(small->Categories()->Item(1)->Name(), QStringLiteral("Tiny"));
  EXPECT_EQ(large->Categories()->Item(1)->Name(), QString());
  EXPECT_EQ(free->Categories()->Item(1)->Name(), QStringLiteral("Own text"));
  EXPECT_EQ(free->Categories()->Item(2)->Name(), QStringLiteral("North"));
  EXPECT_EQ(free->Categories()->Item(3)->Name(), QString());
  // Without its first group the choices of the others move up with them.
  selectNode(0);
  prompt_.answer(mv::prYes);
  click("cmdGroupRemove");
  ASSERT_TRUE(dialog->Apply());
  // Three groups less Size leaves two, so North moves from item 2 to item 1.
  ASSERT_EQ(free->Categories()->Count(), 2);
  EXPECT_EQ(free->Categories()->Item(1)->Name(), QStringLiteral("North"));
}

}  // namespace
