#pragma once

#include <QList>
#include <QString>
#include <memory>

#include "mvschedule/grid/surface/pages/SchedulePropertyPage.h"

class CCategoryEl;
class QLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
namespace mv::pages {
class ColorSwatch;
}

// The "Other Categories" page: the control's category groups (ScheduleItems.Categories) as a
// tree of groups and their elements, edited on copies; the buttons of the groups and of the
// elements follow the selected node. Failures are shown under "pagOtherCategories".
class pagOtherCategories : public SchedulePropertyPage {
  Q_OBJECT

 public:
  struct Group {
    QString name;
    QList<std::shared_ptr<CCategoryEl>> elements;
    // Where the group came from: its name at load (empty for a new group), the loaded name of
    // each working element (empty for a new one) and every element it had at load.
    QString loadedName;
    QStringList elementOrigins;
    QStringList loadedElements;
  };

  explicit pagOtherCategories(QWidget* parent = nullptr);

  // Copies the first control's groups with their elements.
  void SelectionChanged(const QList<Schedule*>& controls) override;
  // For each control, with its drawing paused: its groups are cleared and the working groups
  // added in order with their elements (names, colours and data); each appointment keeps what it
  // chose in a group that is still there (a renamed element under its new name, a removed one as
  // nothing chosen); the control is told that ScheduleItems changed.
  bool ApplyChanges(const QList<Schedule*>& controls) override;
  QSize designSize() const override;

  const QList<Group>& WorkingGroups() const { return groups_; }
  QTreeWidget* tree() const { return tree_; }
  // Fills the tree; the node at the selected node's position (in tree order) stays selected while
  // there is one, else the first node is; then the buttons follow the selection.
  void Redraw();

 private:
  // The selected group and element positions; -1 for none.
  struct Selection {
    int group = -1;
    int element = -1;
  };
  Selection selection() const;
  void EnableControls();
  void addGroup();
  void renameGroup();
  void removeGroup();
  void addElement();
  void renameElement();
  void colorElement();
  void removeElement();

  QList<Group> groups_;
  QTreeWidget* tree_;
  QPushButton* cmdGroupAdd_;
  QPushButton* cmdGroupRename_;
  QPushButton* cmdGroupRemove_;
  QPushButton* cmdElementAdd_;
  QPushButton* cmdElementRename_;
  QPushButton* cmdElementColor_;
  QPushButton* cmdElementRemove_;
  QLabel* lblColor_;
  mv::pages::ColorSwatch* picColor_;
};
