/*
 * Edits the category groups of a schedule on a working list and writes them back on apply.
 * SelectionChanged fills groups_ from the first control, the button handlers change groups_ and
 * call Redraw, and Redraw rebuilds the tree from it. Tree nodes carry only positions into groups_,
 * so a change to the list has to be followed by a redraw before the selection is used again.
 * ApplyChanges clears and refills the groups of every control. It notes the appointments' choices
 * first and puts them back last, using the load-time names kept beside each working group.
 */
#include "mvschedule/grid/surface/pages/pagOtherCategories.h"

#include <QGridLayout>
#include <QHash>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>

#include "mvschedule/grid/surface/Schedule.h"
#include "mvschedule/grid/surface/pages/ElementCopies.h"
#include "mvschedule/grid/surface/pages/PageSupport.h"
#include "mvschedule/model/appointments/CScheduleCol.h"
#include "mvschedule/model/appointments/CScheduleEl.h"
#include "mvschedule/model/resources/CCategoryCol.h"
#include "mvschedule/model/resources/CSchCategoryCol.h"
#include "mvschedule/model/resources/CSchCategorySuperCol.h"
#include "mvschedule/model/text/ResStrings.h"
#include "platform/ErrorBox.h"
#include "platform/Numeric.h"

namespace {

constexpr char kModule[] = "pagOtherCategories";
// The colour an element gets when it is added, until another is picked for it.
constexpr quint32 kNewElementColor = 0xFF0000;
// Each tree node stores its group's position in groups_ here, and under the next role its
// element's position, which is -1 on a group node.
constexpr int kGroupRole = Qt::UserRole;
constexpr int kElementRole = Qt::UserRole + 1;

QPushButton* button(const QString& caption, const QString& name, QWidget* parent) {
  auto* b = new QPushButton(caption, parent);
  b->setObjectName(name);
  return b;
}

QStringList namesOf(const QList<std::shared_ptr<CCategoryEl>>& elements) {
  QStringList names;
  for (const auto& element : elements) names << element->Name();
  return names;
}

// What one appointment chose in each group, by the group's name without regard to case.
struct Choices {
  // The appointment itself, so that its entries can be written again once the groups are refilled.
  std::shared_ptr<CScheduleEl> item;
  QHash<QString, QString> byGroup;
};

// Reads the choices by position: the first entry of an appointment belongs to the first group, the
// second to the second, and so on. They are stored by group name because positions may have
// shifted by the time they are restored.
QList<Choices> choicesOf(const CScheduleCol& items) {
  QList<Choices> all;
  const CSchCategorySuperCol* groups = items.Categories();
  for (const auto& item : items) {
    Choices choices{item, {}};
    const CSchCategoryCol* entries = item->Categories();
    qint32 position = 0;
    for (const auto& group : *groups) {
      // An appointment may hold fewer entries than there are groups; the remaining groups then
      // count as not chosen.
      if (++position > entries->Count()) break;
      const QString name = entries->Item(position)->Name();
      // Names are lowered here and again at lookup, so "Status" and "STATUS" are one key. Of two
      // groups sharing a key, the later choice replaces the earlier.
      if (!name.isEmpty()) choices.byGroup.insert(group->Name().toLower(), name);
    }
    // An appointment that chose nothing is left out, as there is nothing to put back.
    if (!choices.byGroup.isEmpty()) all << choices;
  }
  return all;
}

// Clearing and refilling the groups empties every appointment's choices: they come back for the
// groups that were there before, following renamed elements; a removed element is no choice.
void restoreChoices(const QList<Choices>& all, const QList<pagOtherCategories::Group>& groups) {
  // For example, a group loaded with Red and Blue has Red renamed to Crimson and Blue removed. A
  // choice of "red" comes back as "Crimson" and "Blue" as empty, while "Green", which was in
  // neither list, comes back unchanged.
  for (const Choices& choices : all) {
    CSchCategoryCol* entries = choices.item->Categories();
    for (int g = 0; g < groups.size() && g < entries->Count(); ++g) {
      const pagOtherCategories::Group& group = groups[g];
      // A group added on the page has no loaded name, so no earlier choice can belong to it.
      if (group.loadedName.isEmpty()) continue;
      QString choice = choices.byGroup.value(group.loadedName.toLower());
      if (choice.isEmpty()) continue;
      // Searches from the end and stops at -1 when nothing matches. Elements added on the page
      // have an empty origin, which cannot match because the choice is not empty here.
      qsizetype origin = group.elementOrigins.size() - 1;
      while (origin >= 0 && group.elementOrigins[origin].compare(choice, Qt::CaseInsensitive) != 0) --origin;
      if (origin >= 0) {
        choice = group.elements[origin]->Name();
      } else if (group.loadedElements.contains(choice, Qt::CaseInsensitive)) {
        choice.clear();
      }
      // groups counts from 0 and the entries from 1.
      entries->Item(g + 1)->setName(choice);
    }
  }
}

}  // namespace

// Builds the widgets before the layouts that hold them. The tree's selection handler is connected
// before the buttons exist, which is harmless as long as the tree stays empty until the
// constructor ends.
pagOtherCategories::pagOtherCategories(QWidget* parent) : SchedulePropertyPage(parent) {
  setObjectName(QStringLiteral("pagOtherCategories"));
  tree_ = new QTreeWidget(this);
  tree_->setObjectName(QStringLiteral("tvwCategory"));
  tree_->setHeaderHidden(true);
  tree_->setColumnCount(1);
  tree_->setSelectionMode(QAbstractItemView::SingleSelection);
  connect(tree_, &QTreeWidget::itemSelectionChanged, this,
          [this] { mv::reportErrors(kModule, "tvwCategory_NodeClick", [&] { EnableControls(); }); });

  cmdGroupAdd_ = button(QStringLiteral("&Add"), QStringLiteral("cmdGroupAdd"), this);
  cmdGroupRename_ = button(QStringLiteral("&Rename"), QStringLiteral("cmdGroupRename"), this);
  cmdGroupRemove_ = button(QStringLiteral("&Remove"), QStringLiteral("cmdGroupRemove"), this);
  // The element buttons take other mnemonics than the group buttons beside them.
  cmdElementAdd_ = button(QStringLiteral("A&dd"), QStringLiteral("cmdElementAdd"), this);
  cmdElementRename_ = button(QStringLiteral("R&ename"), QStringLiteral("cmdElementRename"), this);
  cmdElementColor_ = button(QStringLiteral("&Color"), QStringLiteral("cmdElementColor"), this);
  cmdElementRemove_ = button(QStringLiteral("Re&move"), QStringLiteral("cmdElementRemove"), this);
  connect(cmdGroupAdd_, &QPushButton::clicked, this, &pagOtherCategories::addGroup);
  connect(cmdGroupRename_, &QPushButton::clicked, this, &pagOtherCategories::renameGroup);
  connect(cmdGroupRemove_, &QPushButton::clicked, this, &pagOtherCategories::removeGroup);
  connect(cmdElementAdd_, &QPushButton::clicked, this, &pagOtherCategories::addElement);
  connect(cmdElementRename_, &QPushButton::clicked, this, &pagOtherCategories::renameElement);
  connect(cmdElementColor_, &QPushButton::clicked, this, &pagOtherCategories::colorElement);
  connect(cmdElementRemove_, &QPushButton::clicked, this, &pagOtherCategories::removeElement);

  lblColor_ = mv::pages::header(QStringLiteral("Selected Category Color"), QStringLiteral("lblColor"), this);
  picColor_ = new mv::pages::ColorSwatch(this);
  picColor_->setObjectName(QStringLiteral("picColor"));

  auto* left = new QVBoxLayout;
  left->addWidget(tree_, 1);
  left->addWidget(lblColor_);
  left->addWidget(picColor_);

  auto* right = new QGridLayout;
  right->addWidget(mv::pages::header(QStringLiteral("Categories"), QStringLiteral("lblGroups"), this), 0, 0, 1, 2);
  right->addWidget(cmdGroupAdd_, 1, 0);
  right->addWidget(cmdGroupRename_, 2, 0);
  right->addWidget(cmdGroupRemove_, 2, 1);
  right->addWidget(mv::pages::separator(QStringLiteral("linMiddle"), this), 3, 0, 1, 2);
  right->addWidget(mv::pages::header(QStringLiteral("Elements"), QStringLiteral("lblElements"), this), 4, 0, 1, 2);
  right->addWidget(cmdElementAdd_, 5, 0);
  right->addWidget(cmdElementColor_, 5, 1);
  right->addWidget(cmdElementRename_, 6, 0);
  right->addWidget(cmdElementRemove_, 6, 1);
  right->setRowStretch(7, 1);

  auto* layout = new QHBoxLayout(this);
  layout->addLayout(left, 1);
  layout->addLayout(right);
  // Has to come last, since it uses every button, the label and the swatch. With no node selected
  // it turns them all off.
  EnableControls();
}

QSize pagOtherCategories::designSize() const { return {mv::twipsToPixels(5055), mv::twipsToPixels(3420)}; }

// With no control to read, the working groups and the changed flag stay as they were.
void pagOtherCategories::SelectionChanged(const QList<Schedule*>& controls) {
  if (controls.isEmpty() || !controls.first()) return;
  mv::reportErrors(kModule, "PropertyPage_SelectionChanged", [&] {
    groups_.clear();
    for (const auto& source : *controls.first()->ScheduleItems()->Categories()) {
      Group group{source->Name(), {}, source->Name(), {}, {}};
      for (const auto& element : *source) {
        group.elements << mv::pages::copyOf(*element);
        group.elementOrigins << element->Name();
      }
      // Both lists start equal. Later elementOrigins follows the working elements as they are
      // added and removed, while loadedElements stays as loaded, and the difference shows which
      // elements were removed.
      group.loadedElements = group.elementOrigins;
      groups_ << group;
    }
    Redraw();
  });
  setChanged(false);
}

bool pagOtherCategories::ApplyChanges(const QList<Schedule*>& controls) {
  return mv::reportErrors(kModule, "PropertyPage_ApplyChanges", false, [&] {
    for (Schedule* control : controls) {
      if (!control) continue;
      mv::pages::RedrawPause pause(*control);
      CScheduleCol* items = control->ScheduleItems();
      CSchCategorySuperCol* groups = items->Categories();
      // Must be read before the groups are cleared, because clearing empties the choices.
      const QList<Choices> chosen = choicesOf(*items);
      groups->Clear();
      for (const Group& working : groups_) {
        const auto group = groups->Add(working.name);
        if (!group) continue;
        for (const auto& element : working.elements) {
          // The name and colour go in with the element; the rest of its data is copied onto the
          // one just added.
          if (auto added = group->Add(element->Name(), element->Color())) mv::pages::copyData(*element, *added);
        }
      }
      // Runs only after all groups are back, since the entries are reached by group position.
      restoreChoices(chosen, groups_);
      emit control->propertyChanged(QStringLiteral("ScheduleItems"));
    }
    Redraw();
    // Reached only when every control was done; after an error the page still counts as changed.
    setChanged(false);
    return true;
  });
}

// Without a selected node both positions are -1. A group node gives its group and -1, an element
// node gives both.
pagOtherCategories::Selection pagOtherCategories::selection() const {
  const QList<QTreeWidgetItem*> selected = tree_->selectedItems();
  if (selected.isEmpty()) return {};
  const QTreeWidgetItem* node = selected.first();
  return {node->data(0, kGroupRole).toInt(), node->data(0, kElementRole).toInt()};
}

void pagOtherCategories::Redraw() {
  mv::reportErrors(kModule, "Redraw", [&] {
    // The selected node's position among all nodes in tree order, from 1.
    int position = 0;
    // The position has to be taken before the tree is cleared. If node 3 of 5 is removed, the node
    // that followed it is now third and gets selected; if node 5 is removed, position 5 exceeds
    // the 4 left and the first node is selected.
    if (const QList<QTreeWidgetItem*> selected = tree_->selectedItems(); !selected.isEmpty()) {
      int n = 0;
      for (QTreeWidgetItemIterator it(tree_); *it; ++it) {
        ++n;
        if (*it == selected.first()) position = n;
      }
    }
    // Keeps the selection handler from running while the tree is being emptied and filled, when
    // node positions and groups_ may not agree.
    const QSignalBlocker quiet(tree_);
    tree_->clear();
    // Filled parent first and then its children, the same order in which the iterator above
    // counted, so a position means the same in both.
    QList<QTreeWidgetItem*> nodes;
    for (int g = 0; g < groups_.size(); ++g) {
      auto* top = new QTreeWidgetItem(tree_, {groups_[g].name});
      top->setData(0, kGroupRole, g);
      top->setData(0, kElementRole, -1);
      nodes << top;
      for (int e = 0; e < groups_[g].elements.size(); ++e) {
        auto* child = new QTreeWidgetItem(top, {groups_[g].elements[e]->Name()});
        child->setData(0, kGroupRole, g);
        child->setData(0, kElementRole, e);
        nodes << child;
      }
    }
    tree_->expandAll();
    QTreeWidgetItem* select = position >= 1 && position <= nodes.size() ? nodes[position - 1] : nodes.value(0);
    if (select) {
      tree_->setCurrentItem(select);
      tree_->scrollToItem(select);
    }
  });
  // The blocked signals did not update the buttons, so it is done here, as a reported step of its
  // own.
  mv::reportErrors(kModule, "EnableControls", [&] { EnableControls(); });
}

// Adding an element needs a group node, not an element node, because the new element goes into the
// selected group. Adding a group is possible at any time, so its button is not touched.
void pagOtherCategories::EnableControls() {
  const Selection s = selection();
  const bool group = s.group >= 0 && s.element < 0;
  const bool element = s.group >= 0 && s.element >= 0;
  cmdGroupRename_->setEnabled(group);
  cmdGroupRemove_->setEnabled(group);
  cmdElementAdd_->setEnabled(group);
  cmdElementRename_->setEnabled(element);
  cmdElementColor_->setEnabled(element);
  cmdElementRemove_->setEnabled(element);
  lblColor_->setEnabled(element);
  picColor_->setEnabled(element);
  // The positions index groups_ only when an element is selected; otherwise the swatch is given no
  // colour.
  picColor_->setColor(element ? std::optional<quint32>(groups_.at(s.group).elements.at(s.element)->Color())
                              : std::nullopt);
}

void pagOtherCategories::addGroup() {
  mv::reportErrors(kModule, "cmdButton_Click", [&] {
    QStringList names;
    for (const Group& group : groups_) names << group.name;
    // The loaded name stays empty, which marks the group as new for restoreChoices.
    groups_ << Group{mv::pages::nextFreeName(LoadResString(318), names), {}, {}, {}, {}};
    setChanged(true);
    Redraw();
  });
}

void pagOtherCategories::renameGroup() {
  mv::reportErrors(kModule, "cmdButton_Click", [&] {
    const Selection s = selection();
    if (s.group < 0 || s.element >= 0) return;
    QStringList names;
    for (const Group& group : groups_) names << group.name;
    const std::optional<QString> name = mv::pages::askNewName(LoadResString(318), groups_[s.group].name, names);
    if (!name) return;
    // Only the working name changes. loadedName keeps the old one, under which restoreChoices
    // looks up the choices.
    groups_[s.group].name = *name;
    setChanged(true);
    Redraw();
  });
}

void pagOtherCategories::removeGroup() {
  mv::reportErrors(kModule, "cmdButton_Click", [&] {
    const Selection s = selection();
    if (s.group < 0 || s.element >= 0) return;
    // Declining leaves the groups and the changed flag alone.
    if (mv::pages::confirmRemove()) {
      groups_.removeAt(s.group);
      setChanged(true);
    }
    Redraw();
  });
}

void pagOtherCategories::addElement() {
  mv::reportErrors(kModule, "cmdButton_Click", [&] {
    const Selection s = selection();
    if (s.group < 0 || s.element >= 0) return;
    auto element = std::make_shared<CCategoryEl>();
    element->setName(mv::pages::nextFreeName(LoadResString(319), namesOf(groups_[s.group].elements)));
    element->setColor(kNewElementColor);
    groups_[s.group].elements << element;
    // Keeps elementOrigins in step with elements; the empty text marks the element as new.
    groups_[s.group].elementOrigins << QString();
    setChanged(true);
    Redraw();
  });
}

void pagOtherCategories::renameElement() {
  mv::reportErrors(kModule, "cmdButton_Click", [&] {
    const Selection s = selection();
    if (s.group < 0 || s.element < 0) return;
    const auto& elements = groups_[s.group].elements;
    // A numeric name is refused by the category itself, as an error.
    const std::optional<QString> name =
        mv::pages::askNewName(LoadResString(318), elements[s.element]->Name(), namesOf(elements), false);
    if (!name) return;
    // The origin is left alone, so choices of the old name can be led to the new one.
    elements[s.element]->setName(*name);
    setChanged(true);
    Redraw();
  });
}

void pagOtherCategories::colorElement() {
  mv::reportErrors(kModule, "cmdButton_Click", [&] {
    const Selection s = selection();
    if (s.group < 0 || s.element < 0) return;
    const auto& element = groups_[s.group].elements[s.element];
    const std::optional<quint32> color = mv::pages::askColor(element->Color());
    // No colour picked: nothing changes and the page is not marked as changed.
    if (!color) return;
    element->setColor(*color);
    picColor_->setColor(*color);
    setChanged(true);
    Redraw();
  });
}

void pagOtherCategories::removeElement() {
  mv::reportErrors(kModule, "cmdButton_Click", [&] {
    const Selection s = selection();
    if (s.group < 0 || s.element < 0) return;
    if (mv::pages::confirmRemove()) {
      // Both lists lose the same position, or later origins would belong to the wrong elements.
      // loadedElements keeps the name, so that a choice of it is cleared on apply.
      groups_[s.group].elements.removeAt(s.element);
      groups_[s.group].elementOrigins.removeAt(s.element);
      setChanged(true);
    }
    Redraw();
  });
}
