/*
 * Checks the property dialog as a whole, across its pages: tab order and buttons, sizes after
 * layout, and what happens when a selected control is destroyed. The tests use the shared fixture
 * directly and never narrow it to one page, so child lookups by name search the entire dialog. The
 * final test only prepares sample content and hands over to the fixture's picture writer.
 */
#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QTabBar>
#include <QTreeWidget>

#include "mvschedule/grid/surface/pages/SchedulePropertyPage.h"
#include "mvschedule/grid/surface/pages/pagRooms.h"
#include "mvschedule/model/resources/CRoomCol.h"
#include "mvschedule/grid/surface/tests/pages/PagesFixture.h"
#include "mvschedule/model/appointments/CScheduleCol.h"
#include "mvschedule/model/resources/CCategoryCol.h"
#include "mvschedule/model/resources/CSchCategorySuperCol.h"
#include "platform/Numeric.h"

namespace {

using PropertyDialog = PagesFixture;

TEST_F(PropertyDialog, FourPagesInOrderWithOkCancelAndApply) {
  QStringList tabs;
  for (int n = 0; n < dialog->tabs()->count(); ++n) tabs << dialog->tabs()->tabText(n);
  EXPECT_EQ(tabs, (QStringList{"General", "Rooms", "Categories", "Other Categories"}));
  EXPECT_EQ(dialog->tabs()->widget(0)->objectName(), QStringLiteral("pagGeneral"));
  EXPECT_EQ(dialog->tabs()->widget(3)->objectName(), QStringLiteral("pagOtherCategories"));
  EXPECT_EQ(dialog->buttons()->standardButtons(),
            QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Apply);
  // Nothing has been edited yet, so there is nothing to apply.
  EXPECT_FALSE(applyEnabled());
}

TEST_F(PropertyDialog, StartsAtLeastAsLargeAsTheLargestPageAndClipsNoText) {
  dialog->show();
  QApplication::processEvents();
  for (int n = 0; n < dialog->tabs()->count(); ++n) {
    // Each page is made current and events are processed before measuring, because a page that has
    // not been shown may not have its final layout.
    dialog->tabs()->setCurrentIndex(n);
    QApplication::processEvents();
    // The cast is unchecked and relies on each tab holding a property page.
    auto* page = static_cast<SchedulePropertyPage*>(dialog->tabs()->widget(n));
    EXPECT_GE(page->width(), mv::twipsToPixels(3825)) << n;
    EXPECT_GE(page->height(), mv::twipsToPixels(3030)) << n;
    for (QWidget* widget : page->findChildren<QWidget*>()) {
      // Skips widgets hidden explicitly, whose geometry need not be up to date.
      if (widget->isHidden()) continue;
      if (!qobject_cast<QLabel*>(widget) && !qobject_cast<QAbstractButton*>(widget)) continue;
      EXPECT_GE(widget->width(), widget->minimumSizeHint().width()) << widget->objectName().toStdString();
    }
  }
  const QSize largest(mv::twipsToPixels(6930), mv::twipsToPixels(3555));
  // The loop leaves the last tab current, so the larger size is measured on that page.
  EXPECT_GE(dialog->tabs()->currentWidget()->width(), largest.width());
  EXPECT_GE(dialog->tabs()->currentWidget()->height(), largest.height());
}

TEST_F(PropertyDialog, AControlThatEndsWhileTheDialogIsOpenIsLeftOut) {
  auto second = std::make_unique<Schedule>();
  open({control.get(), second.get()});
  // Destroys the control while the dialog still has it selected; the dialog must drop it by
  // itself, and Apply must still reach the remaining one.
  second.reset();
  EXPECT_EQ(dialog->SelectedControls(), QList<Schedule*>{control.get()});
  dialog->RoomsPage()->findChild<QAbstractButton*>("cmdAdd")->click();
  EXPECT_TRUE(dialog->Apply());
  EXPECT_EQ(control->Rooms()->Count(), 3);
}

// Pictures of every page, light and dark, for people to look at (only with MV_SNAPSHOTS set).
TEST_F(PropertyDialog, Pictures) {
  control->Categories()->Add(QStringLiteral("Sales visit"), 0x3070E0);
  control->Categories()->Add(QStringLiteral("Service"), 0x40B040);
  auto size = control->ScheduleItems()->Categories()->Add(QStringLiteral("Equipment"));
  size->Add(QStringLiteral("Furnace"), 0x2040C0);
  size->Add(QStringLiteral("Heat pump"), 0x20A040);
  control->ScheduleItems()->Categories()->Add(QStringLiteral("Lead source"));
  // Selects the control again so that the pages load the sample categories added above.
  dialog->setSelectedControls({control.get()});
  child<QListWidget>("lstRoom")->setCurrentRow(0);
  child<QListWidget>("lstCategory")->setCurrentRow(0);
  QTreeWidget* tree = child<QTreeWidget>("tvwCategory");
  // Picks Heat pump, an element and not a group, so that the element buttons and the colour swatch
  // appear in use.
  tree->setCurrentItem(tree->topLevelItem(0)->child(1));
  // Does nothing unless a snapshot folder is set; file names join stem, page and palette, as in
  // property-pages-pagGeneral-light.png.
  snapshotPages(QStringLiteral("property-pages"));
}

}  // namespace
