#include <gtest/gtest.h>

#include <QApplication>
#include <QDrag>
#include <QLineEdit>
#include <QMimeData>
#include <QPointer>
#include <QTimer>
#include <QTest>
#include <cmath>
#include <functional>
#include <memory>
#include <string_view>

#include "mvschedule/editors/appointment/frmApptProperties.h"
#include "mvschedule/editors/tests/dialogkit/WhenModal.h"
#include "mvschedule/editors/tests/dialogkit/WhenShown.h"
#include "mvschedule/grid/layout/GridGeometry.h"
#include "mvschedule/grid/surface/Schedule.h"
#include "mvschedule/grid/surface/ScheduleCanvas.h"
#include "mvschedule/grid/surface/ScheduleContext.h"
#include "mvschedule/grid/interaction/tests/support/ScopedRunner.h"
#include "mvschedule/lists/contacts/CContactCol.h"
#include "mvschedule/lists/contacts/CContactEl.h"
#include "mvschedule/lists/contacts/Contacts.h"
#include "mvschedule/lists/tasks/CTaskCol.h"
#include "mvschedule/lists/tasks/CTaskColumnCol.h"
#include "mvschedule/lists/tasks/CTaskEl.h"
#include "mvschedule/lists/tasks/CTaskItemCol.h"
#include "mvschedule/lists/tasks/TaskList.h"
#include "mvschedule/model/appointments/CMoreApptCorCol.h"
#include "mvschedule/model/appointments/CScheduleCol.h"
#include "mvschedule/model/appointments/CScheduleEl.h"
#include "mvschedule/model/appointments/ItemKey.h"
#include "mvschedule/model/resources/CRoomCol.h"
#include "mvschedule/model/common/CEventPass.h"
#include "mvschedule/model/text/ResStrings.h"
#include "mvschedule/model/transfer/CTempFile.h"
#include "mvschedule/model/transfer/DragData.h"
#include "mvschedule/model/transfer/DragMimeData.h"
#include "mvschedule/views/dayplanner/ScheduleList.h"
#include "mvschedule/views/month/ScheduleMonth.h"
#include "platform/Clock.h"
#include "platform/OleDate.h"
#include "platform/ScriptedPrompt.h"
#include "platform/testing/DragEvents.h"

using namespace Globals;

namespace {

constexpr qint32 kMove = 2;

// An empty place of a view, the surface under it, and an item the view shows elsewhere.
struct Place {
  QWidget* surface = nullptr;
  QPoint at;
};

// Two rooms, the grid in a view mode, an empty cell and an item on the next day.
Place onTheGridIn(Schedule& c, ViewModeConstants mode) {
  c.Rooms()->Clear();
  c.Rooms()->Add(QStringLiteral("Room1"));
  c.Rooms()->Add(QStringLiteral("Room2"));
  c.setViewMode(mode);
  ScheduleContext& context = ScheduleContext::of(c);
  GridGeometry& g = context.geometry();
  const QPoint at(g.columnLeft(1) + g.columnWidth() / 2, g.rowTop(6) + g.rowHeight() / 2);
  c.ScheduleItems()->Add(QString(), c.GetDayFromCor(at.x(), at.y()) + 1, QStringLiteral("Room1"), 9 / 24.0, 60,
                         QStringLiteral("Visit"));
  QApplication::processEvents();
  return {context.picScreen, at};
}

Place onTheMonthView(Schedule& c) {
  c.SetMinMaxDate(mv::OleDate::fromDate(QDate(2026, 1, 1)), mv::OleDate::fromDate(QDate(2026, 12, 31)));
  c.setViewMode(vmcMonth);
  c.setSelectorStartDate(mv::OleDate::fromDate(QDate(2026, 3, 2)));
  c.ScheduleItems()->Add(QString(), mv::OleDate::fromDate(QDate(2026, 3, 10)), QString(), 9 / 24.0, 60,
                         QStringLiteral("Visit"));
  ScheduleMonth* month = c.findChild<ScheduleMonth*>();
  month->Refresh();
  return {month->surface(), month->layout().cellOfDay(17).center()};
}

Place onTheDayPlanner(Schedule& c) {
  c.SetMinMaxDate(mv::OleDate::fromDate(QDate(2024, 1, 1)), mv::OleDate::fromDate(QDate(2024, 12, 31)));
  c.setViewMode(vmcList);
  auto& planner = static_cast<ScheduleList&>(*ScheduleContext::of(c).dayPlanner);
  const double day = mv::OleDate::fromDate(QDate(2024, 3, 12));
  planner.setDisplayDate(day);
  planner.setTopTime(7 / 24.0);
  c.ScheduleItems()->Add(QString(), day, QString(), 9 / 24.0, 60, QStringLiteral("Visit"));
  const auto row = planner.DisplayItems().GetObject(11 / 24.0, true);
  EXPECT_TRUE(row && !row->ScheduleItem());
  return {planner.surface(), row ? QPoint(40, row->Top() + planner.ItemHeight() / 2) : QPoint()};
}

QStringList keysOf(CScheduleCol& items) {
  QStringList out;
  for (const auto& item : items) out << QString::number(item->UniqueKey());
  return out;
}

// A point inside the box, entry or row a view shows an item in.
QPoint onTheGridItem(Schedule& c, CScheduleEl& item) {
  c.Refresh();
  const auto box = item.Coordinates().FirstObject();
  return box ? QPoint((box->Left() + box->Right()) / 2, (box->Top() + box->Bottom()) / 2) : QPoint(-1, -1);
}

QPoint onTheMonthEntry(Schedule& c, CScheduleEl& item) {
  ScheduleMonth* month = c.findChild<ScheduleMonth*>();
  month->Refresh();
  const auto entry = month->DisplayItems().GetObject(&item);
  return entry ? QPoint((entry->Left() + entry->Right()) / 2, (entry->Top() + entry->Bottom()) / 2) : QPoint(-1, -1);
}

QPoint onThePlannerRow(Schedule& c, CScheduleEl& item) {
  auto& planner = static_cast<ScheduleList&>(*ScheduleContext::of(c).dayPlanner);
  const auto row = planner.DisplayItems().GetObjectByScheduleItem(&item);
  return row ? QPoint(40, row->Top() + planner.ItemHeight() / 2) : QPoint(-1, -1);
}

struct View {
  const char* name;
  std::function<Place(Schedule&)> show;
  std::function<QPoint(Schedule&, CScheduleEl&)> itemAt;
};
const View kViews[] = {
    {"grid, view 0", [](Schedule& c) { return onTheGridIn(c, vmcNormalDayTopTimeLeft); }, onTheGridItem},
    {"grid, view 3", [](Schedule& c) { return onTheGridIn(c, vmcNormalDayLeftTimeTop); }, onTheGridItem},
    {"grid, view 6", [](Schedule& c) { return onTheGridIn(c, vmcNormalDayLeftRoomTopNoTime); }, onTheGridItem},
    {"month view", onTheMonthView, onTheMonthEntry},
    {"day planner", onTheDayPlanner, onThePlannerRow}};

// Where a dropped object comes from: a task list or a contact list of this program, whose drag
// starts through its own press and hold, or another program's data handed to the view directly.
class Source {
 public:
  virtual ~Source() = default;
  // Drags the object to the place, running atDrop just before the drop; the action it took.
  virtual Qt::DropAction dragTo(const Place& place, const std::function<void()>& atDrop) = 0;
  // The objects the source holds, and what its drags told it (DragComplete).
  virtual int count() = 0;
  QStringList completions;
};

// The drag's drop is handed to the place as Qt hands it over inside one program.
Qt::DropAction dropOnto(const Place& place, const std::function<void()>& atDrop,
                        const std::function<void()>& startDrag) {
  Qt::DropAction took = Qt::IgnoreAction;
  ScopedRunner runner([&](QDrag& drag, Qt::DropActions offered, Qt::DropAction) {
    atDrop();
    took = mv::deliver(place.surface, drag.mimeData(), offered, place.at);
    return took;
  });
  startDrag();
  return took;
}

class FromATaskList : public Source {
 public:
  explicit FromATaskList(mv::FakeClock& clock) : clock_(clock) {
    list_.resize(400, 300);
    list_.setAllowMove(true);
    list_.Columns()->Add(QStringLiteral("Subject"), ctText);
    list_.show();
    list_.Tasks()->Add()->TaskItems()->Item(1)->setText(QStringLiteral("Call Berg"));
    QObject::connect(&list_, &TaskList::DragComplete, &list_,
                     [this](qint32& effect) { completions << QStringLiteral("DragComplete %1").arg(effect); });
  }
  Qt::DropAction dragTo(const Place& place, const std::function<void()>& atDrop) override {
    return dropOnto(place, atDrop, [this] {
      const QPoint at(60, list_.TaskAreaTop() + list_.RowHeight() / 2);
      QTest::mousePress(list_.canvas(), Qt::LeftButton, {}, at);
      clock_.advanceMs(200);
      QTest::mouseRelease(list_.canvas(), Qt::LeftButton, {}, at);
    });
  }
  int count() override { return list_.Tasks()->Count(); }

 private:
  mv::FakeClock& clock_;
  TaskList list_;
};

class FromAContactList : public Source {
 public:
  FromAContactList() {
    list_.resize(434, 320);
    list_.show();
    berg_ = list_.ContactsCollection()->Add(QString(), QString(), QStringLiteral("Berg"));
    QObject::connect(&list_, &Contacts::DragComplete, &list_,
                     [this](qint32& effect) { completions << QStringLiteral("DragComplete %1").arg(effect); });
  }
  Qt::DropAction dragTo(const Place& place, const std::function<void()>& atDrop) override {
    return dropOnto(place, atDrop, [this] {
      list_.Refresh();
      auto* surface = list_.findChild<QWidget*>(QStringLiteral("picScreen"));
      const QPoint at(40, berg_->CardTop + 3);
      QTest::mousePress(surface, Qt::LeftButton, {}, at);
      // Its hold timer is a plain timer: run out at once.
      auto* timer = list_.findChild<QTimer*>(QStringLiteral("Timer1"));
      ASSERT_TRUE(timer->isActive());
      timer->start(0);
      for (int i = 0; i < 20 && timer->isActive(); ++i) QCoreApplication::processEvents();
      QTest::mouseRelease(surface, Qt::LeftButton, {}, at);
    });
  }
  int count() override { return list_.ContactsCollection()->Count(); }

 private:
  Contacts list_;
  std::shared_ptr<CContactEl> berg_;
};

// Text from another program, which takes it away on a move.
class FromAnotherProgram : public Source {
 public:
  FromAnotherProgram() { data_.setText(QStringLiteral("Call Berg")); }
  Qt::DropAction dragTo(const Place& place, const std::function<void()>& atDrop) override {
    atDrop();
    const Qt::DropAction took = mv::deliver(place.surface, &data_, Qt::CopyAction | Qt::MoveAction, place.at);
    if (took == Qt::MoveAction) taken_ = true;
    return took;
  }
  int count() override { return taken_ ? 0 : 1; }

 private:
  QMimeData data_;
  bool taken_ = false;
};

// How the dialog of an item added for a dropped object ends, and what the drop then left.
enum class DropEnd { Escape, Closed, Saved, ModalEscape, ModalSaved, NoDialog };
struct DropCase {
  const char* what;
  DropEnd end;
  bool added;           // one item stays
  Qt::DropAction took;  // the drop's answer, the host letting the object move
};
const DropCase kDropCases[] = {{"modeless, Escape", DropEnd::Escape, false, Qt::CopyAction},
                               {"modeless, the window closed", DropEnd::Closed, false, Qt::CopyAction},
                               {"modeless, saved", DropEnd::Saved, true, Qt::CopyAction},
                               {"modal, Escape", DropEnd::ModalEscape, false, Qt::IgnoreAction},
                               {"modal, saved", DropEnd::ModalSaved, true, Qt::MoveAction},
                               {"no dialog", DropEnd::NoDialog, true, Qt::MoveAction}};

struct DropSource {
  const char* name;
  std::function<std::unique_ptr<Source>(mv::FakeClock&)> make;
  bool list;  // a list of this program, which hears how its drag ended
};
const DropSource kTaskDrop{"a task", [](mv::FakeClock& clock) { return std::make_unique<FromATaskList>(clock); },
                           true};
const DropSource kContactDrop{"a contact", [](mv::FakeClock&) { return std::make_unique<FromAContactList>(); },
                              true};
const DropSource kOtherDataDrop{"other data", [](mv::FakeClock&) { return std::make_unique<FromAnotherProgram>(); },
                                false};

// Controls of the default settings, adding by dialog allowed, their host's events logged.
class NewItemDialog : public ::testing::Test {
 protected:
  NewItemDialog() { SetResLanguage(QStringLiteral("en")); }
  ~NewItemDialog() override {
    control.reset();
    SetResLanguage(QString());
  }

  // A new control showing a view with an item, and an empty place there.
  Place show(const View& view) {
    host.clear();
    shown.reset();
    control = std::make_unique<Schedule>();
    control->resize(800, 600);
    control->show();
    QApplication::processEvents();
    const Place place = view.show(*control);
    Schedule* c = control.get();
    QObject::connect(c, &Schedule::BeforeAdd, c,
                     [this](double, const QString&, double, qint32, bool&) { host << QStringLiteral("BeforeAdd"); });
    QObject::connect(c, &Schedule::AfterAdd, c, [this](qint32 i) { host << QStringLiteral("AfterAdd %1").arg(i); });
    QObject::connect(c, &Schedule::BeforeEdit, c,
                     [this](qint32 i, bool&) { host << QStringLiteral("BeforeEdit %1").arg(i); });
    QObject::connect(c, &Schedule::BeforeDelete, c, [this](qint32 i, QString& prompt, bool&) {
      host << QStringLiteral("BeforeDelete %1 \"%2\"").arg(i).arg(prompt);
    });
    QObject::connect(c, &Schedule::ValidateDelete, c,
                     [this](qint32 i) { host << QStringLiteral("ValidateDelete %1").arg(i); });
    QObject::connect(c, &Schedule::AfterDelete, c,
                     [this](qint32 i) { host << QStringLiteral("AfterDelete %1").arg(i); });
    QObject::connect(c, &Schedule::DefaultDialogCancelClick, c,
                     [this](qint32 i) { host << QStringLiteral("DefaultDialogCancelClick %1").arg(i); });
    return place;
  }

  // Cancels the item dialog once it is up: Escape in the field that has the focus, or its window
  // closed. Keeps the item it showed.
  std::unique_ptr<dialogtest::WhenModal<frmApptProperties>> cancelWith(bool escape) {
    return std::make_unique<dialogtest::WhenModal<frmApptProperties>>([this, escape](frmApptProperties& dialog) {
      shown = dialog.SelectedItem();
      if (escape) QTest::keyClick(dialog.focusWidget() ? dialog.focusWidget() : &dialog, Qt::Key_Escape);
      else dialog.close();
    });
  }

  // Saves the item dialog once it is up, as it stands.
  std::unique_ptr<dialogtest::WhenModal<frmApptProperties>> saveWhenUp() {
    return std::make_unique<dialogtest::WhenModal<frmApptProperties>>([this](frmApptProperties& dialog) {
      shown = dialog.SelectedItem();
      dialog.action("save")->trigger();
    });
  }

  // The modeless item dialog that is open, if any.
  static frmApptProperties* openDialog() {
    QApplication::processEvents();
    for (QWidget* window : QApplication::topLevelWidgets())
      if (auto* dialog = qobject_cast<frmApptProperties*>(window); dialog && dialog->isVisible()) return dialog;
    return nullptr;
  }

  // A control showing the view, its host letting a dropped task, contact or other data move: the
  // object dragged from its source onto the view's empty place, its item's dialog ended as the
  // case says; then what the view kept, what the source kept and what the drop answered (took).
  void dropAndEnd(const View& view, const DropSource& from, const DropCase& c, Qt::DropAction took);

  mv::ScriptedPrompt prompt;
  mv::ScopedPromptService usePrompt{&prompt};
  mv::FakeClock clock;
  mv::ScopedClock useClock{&clock};
  std::unique_ptr<Schedule> control;
  QStringList host;
  std::shared_ptr<CScheduleEl> shown;
};

// In every view a double-click on an empty place, or Enter on it, adds an item and opens its
// dialog; cancelled there, the item goes again without a question and the host hears the same:
// the add, the dialog's BeforeEdit, the delete with an empty prompt, the cancel of an item that is
// gone (index 0).
TEST_F(NewItemDialog, ACancelledAddLeavesTheCollectionAsItWasAndTheHostHearsTheSameInEveryView) {
  const QStringList heard = {"BeforeAdd",        "AfterAdd 2",    "BeforeEdit 2", "BeforeDelete 2 \"\"",
                             "ValidateDelete 2", "AfterDelete 2", "DefaultDialogCancelClick 0"};
  for (const View& view : kViews) {
    // A double-click with Escape, Enter with the window closed.
    for (const bool enter : {false, true}) {
      SCOPED_TRACE(QStringLiteral("%1, %2").arg(QString::fromLatin1(view.name), enter ? "Enter" : "a double-click")
                       .toStdString());
      const Place place = show(view);
      QTest::mouseClick(place.surface, Qt::LeftButton, {}, place.at);
      const QStringList before = keysOf(*control->ScheduleItems());
      host.clear();
      const auto cancel = cancelWith(!enter);
      if (enter) {
        QTest::keyClick(place.surface, Qt::Key_Return);
      } else {
        QTest::mouseDClick(place.surface, Qt::LeftButton, {}, place.at);
        QTest::mouseRelease(place.surface, Qt::LeftButton, {}, place.at);
      }
      ASSERT_TRUE(shown) << "the dialog opened";
      EXPECT_EQ(shown->Parent(), nullptr);
      EXPECT_EQ(keysOf(*control->ScheduleItems()), before);
      EXPECT_EQ(host, heard);
      EXPECT_EQ(prompt.messageCount(), 0);
    }
  }
}

// An item added without its dialog (adding by dialog off, or the host cancelling the add's
// BeforeEdit) exists: opened later by a double-click and cancelled there (Escape, or the window
// closed), it stays, and the host hears of no delete. The grid and the month view kept the add's
// new-item mark on it, so that cancel deleted it without a question.
TEST_F(NewItemDialog, AnItemAddedWithoutItsDialogStaysWhenALaterDialogIsCancelled) {
  struct Add {
    const char* what;
    bool dialogAllowed;  // adding by dialog, while the item is added
  };
  const Add adds[] = {{"adding by dialog not allowed", false}, {"the add's BeforeEdit cancelled by the host", true}};
  for (const View& view : kViews) {
    for (const Add& add : adds) {
      for (const bool escape : {true, false}) {
        SCOPED_TRACE(QStringLiteral("%1, %2, %3")
                         .arg(QString::fromLatin1(view.name), QString::fromLatin1(add.what),
                              escape ? "Escape" : "the window closed")
                         .toStdString());
        const Place place = show(view);
        CScheduleCol& items = *control->ScheduleItems();
        control->setAllowAddDialog(add.dialogAllowed);
        const auto refuse = QObject::connect(control.get(), &Schedule::BeforeEdit, control.get(),
                                             [](qint32, bool& cancel) { cancel = true; });
        QTest::mouseClick(place.surface, Qt::LeftButton, {}, place.at);
        QTest::mouseDClick(place.surface, Qt::LeftButton, {}, place.at);
        QTest::mouseRelease(place.surface, Qt::LeftButton, {}, place.at);
        QObject::disconnect(refuse);
        ASSERT_EQ(items.Count(), 2) << "added";
        const std::shared_ptr<CScheduleEl> added = items.Item(ItemKey(2));
        const QStringList kept = keysOf(items);
        control->setAllowAddDialog(true);

        const QPoint at = view.itemAt(*control, *added);
        ASSERT_GE(at.x(), 0) << "the view shows the item";
        host.clear();
        const auto cancel = cancelWith(escape);
        QTest::mouseClick(place.surface, Qt::LeftButton, {}, at);
        QTest::mouseDClick(place.surface, Qt::LeftButton, {}, at);
        QTest::mouseRelease(place.surface, Qt::LeftButton, {}, at);
        ASSERT_EQ(shown, added) << "the dialog opened for the item";
        EXPECT_EQ(added->Parent(), &items);
        EXPECT_EQ(keysOf(items), kept);
        EXPECT_EQ(host, QStringList({"BeforeEdit 2", "DefaultDialogCancelClick 2"}));
        EXPECT_EQ(prompt.messageCount(), 0);
      }
    }
  }
}

// An item as the user would see it changed: its key, texts, place and length.
QString describe(const CScheduleEl& item) {
  return QStringLiteral("%1 \"%2\" \"%3\" %4 %5 %6 %7")
      .arg(item.UniqueKey())
      .arg(item.Subject(), item.DisplayText(), item.Room())
      .arg(item.StartDate())
      .arg(item.StartTimeValue())
      .arg(item.Length());
}

QStringList itemsOf(CScheduleCol& items) {
  QStringList out;
  for (const auto& item : items) out << describe(*item);
  return out;
}

// Whatever item dialog opens, modal or not: the item it shows is kept, and the user types a subject
// into it and saves.
class TypeIntoAnyDialog {
 public:
  QList<std::shared_ptr<CScheduleEl>> shown;

 private:
  dialogtest::WhenShown<frmApptProperties> typing_{[this](frmApptProperties& dialog) {
    shown << dialog.SelectedItem();
    dialog.findChild<QLineEdit*>(QStringLiteral("txtSubject"))->setText(QStringLiteral("Typed"));
    dialog.action("save")->trigger();
  }};
};

// A host that takes the item an add made out again in AfterAdd (to refuse it), or puts one of its
// own in its place (earlier that day): no dialog opens, since the add's item is gone, and every
// other item stays as it was. The month view and the day planner opened the dialog of the
// collection's last item, an existing one or the host's, and the subject the user typed and saved
// went into it. The day planner keeps the row the add was made on selected; it selected the row at
// that row's old position, one above once the host's item had a row of its own put before it.
TEST_F(NewItemDialog, AnAddWhoseItemTheHostTookAwayOpensNoOtherItemsDialog) {
  for (const View& view : kViews) {
    for (const bool replace : {false, true}) {
      for (const bool enter : {false, true}) {
        SCOPED_TRACE(QStringLiteral("%1, the host %2 the new item, %3")
                         .arg(QString::fromLatin1(view.name), replace ? "replaces" : "removes",
                              enter ? "Enter" : "a double-click")
                         .toStdString());
        const Place place = show(view);
        prompt.clear();
        CScheduleCol& items = *control->ScheduleItems();
        std::shared_ptr<CScheduleEl> own;
        QString ownAsAdded;
        bool hostAdds = false;
        QObject::connect(control.get(), &Schedule::AfterAdd, control.get(), [&](qint32 index) {
          if (hostAdds) return;
          const std::shared_ptr<CScheduleEl> added = items.Item(ItemKey(index));
          items.Remove(ItemKey(index));
          if (!replace) return;
          hostAdds = true;
          own = items.Add(QString(), added->StartDate(), added->Room(), added->StartTimeValue() - 50 / 1440.0, 60,
                          QStringLiteral("Booked"));
          hostAdds = false;
          ownAsAdded = describe(*own);
        });
        QTest::mouseClick(place.surface, Qt::LeftButton, {}, place.at);
        const QStringList before = itemsOf(items);
        host.clear();
        TypeIntoAnyDialog dialogs;
        if (enter) {
          QTest::keyClick(place.surface, Qt::Key_Return);
        } else {
          QTest::mouseDClick(place.surface, Qt::LeftButton, {}, place.at);
          QTest::mouseRelease(place.surface, Qt::LeftButton, {}, place.at);
        }
        QApplication::processEvents();
        EXPECT_EQ(dialogs.shown.size(), 0) << "a dialog opened, for "
                                           << (dialogs.shown.value(0) == own ? "the host's item" : "another item");
        QStringList after = before;
        if (replace) {
          ASSERT_TRUE(own) << "the host added its own";
          after << ownAsAdded;
        }
        EXPECT_EQ(itemsOf(items), after);
        QStringList heard = {"BeforeAdd", "AfterAdd 2", "BeforeDelete 2 \"\"", "ValidateDelete 2", "AfterDelete 2"};
        if (replace) heard << "BeforeAdd" << "AfterAdd 2";
        EXPECT_EQ(host, heard);
        EXPECT_EQ(prompt.messageCount(), 0) << prompt.lastMessage().text.toStdString();
        if (std::string_view(view.name) == kViews[4].name) {
          auto& planner = static_cast<ScheduleList&>(*ScheduleContext::of(*control).dayPlanner);
          EXPECT_EQ(std::lround(planner.SelectorStartTime() * 1440), 11 * 60) << "the row added on is selected";
          EXPECT_EQ(planner.SelectedItem(), nullptr);
        }
      }
    }
  }
  // Adding by dialog off, the month view's add gave the item the host had taken out as added.
  const Place place = show(kViews[3]);
  control->setAllowAddDialog(false);
  CScheduleCol& items = *control->ScheduleItems();
  QObject::connect(control.get(), &Schedule::AfterAdd, control.get(),
                   [&](qint32 index) { items.Remove(ItemKey(index)); });
  EXPECT_FALSE(control->findChild<ScheduleMonth*>()->MakeDefaultAppt(place.at.x(), place.at.y(), 30))
      << "nothing was added";
  EXPECT_EQ(items.Count(), 1);
}

// A double-click beside the items opens the selected item's dialog (here a host selects it as the
// first click ends), and the item is deleted there: the double-click reports no item. It reported
// the position the item had held, which names the next item.
TEST_F(NewItemDialog, TheGridsDoubleClickReportsNoItemForOneDeletedInTheDialogItOpened) {
  const Place place = show(kViews[0]);
  CScheduleCol& items = *control->ScheduleItems();
  const std::shared_ptr<CScheduleEl> visit = items.Item(ItemKey(1));
  items.Add(QString(), visit->StartDate(), QStringLiteral("Room1"), 14 / 24.0, 30, QStringLiteral("Other"));
  QObject::connect(control.get(), &Schedule::MouseUp, control.get(),
                   [&](qint16, qint16, qint32, qint32) { control->setSelectedItem(visit); });
  QObject::connect(control.get(), &Schedule::DblClick, control.get(),
                   [this](qint32 i) { host << QStringLiteral("DblClick %1").arg(i); });
  QTest::mouseClick(place.surface, Qt::LeftButton, {}, place.at);
  ASSERT_EQ(control->SelectedItem(), visit);
  host.clear();
  prompt.answer(mv::prYes);
  dialogtest::WhenModal<frmApptProperties> remove([this](frmApptProperties& dialog) {
    shown = dialog.SelectedItem();
    dialog.action("delete")->trigger();
  });
  QTest::mouseDClick(place.surface, Qt::LeftButton, {}, place.at);
  ASSERT_EQ(shown, visit) << "the selected item's dialog opened";
  EXPECT_EQ(visit->Parent(), nullptr);
  EXPECT_EQ(host, QStringList({"BeforeEdit 1", "BeforeDelete 1 \"Do you wish to delete the selected item?\"",
                               "ValidateDelete 1", "AfterDelete 1", "DblClick 0"}));
}

// A double-click on an item opens that item's dialog, also when the host's handler of the first
// click takes an item before it out: the grid opened the dialog of the item that had moved up into
// the clicked item's old position.
TEST_F(NewItemDialog, TheGridsDoubleClickOnAnItemOpensItsDialogWhenTheHostShiftedTheItems) {
  const Place place = show(kViews[0]);
  CScheduleCol& items = *control->ScheduleItems();
  const std::shared_ptr<CScheduleEl> gone = items.Item(ItemKey(1));
  const double day = gone->StartDate();
  const auto clicked = items.Add(QString(), day, QStringLiteral("Room1"), 10.5 / 24.0, 30, QStringLiteral("Clicked"));
  items.Add(QString(), day, QStringLiteral("Room1"), 11.5 / 24.0, 30, QStringLiteral("Next"));
  QObject::connect(control.get(), &Schedule::ScheduleItemClick, control.get(), [&](qint32, qint16, qint16) {
    if (gone->Parent()) items.Remove(ItemKey(gone));
  });
  QObject::connect(control.get(), &Schedule::ScheduleItemDblClick, control.get(),
                   [this](qint32 i, qint16, qint16) { host << QStringLiteral("ScheduleItemDblClick %1").arg(i); });
  const QPoint at = onTheGridItem(*control, *clicked);
  ASSERT_EQ(control->HitTest(at.x(), at.y()), clicked);
  host.clear();
  const auto cancel = cancelWith(true);
  QTest::mouseClick(place.surface, Qt::LeftButton, {}, at);
  ASSERT_EQ(gone->Parent(), nullptr);
  QTest::mouseDClick(place.surface, Qt::LeftButton, {}, at);
  QTest::mouseRelease(place.surface, Qt::LeftButton, {}, at);
  EXPECT_EQ(shown ? shown->DisplayText() : QString(), "Clicked") << "the clicked item's dialog opened";
  EXPECT_EQ(host, QStringList({"BeforeDelete 1 \"\"", "ValidateDelete 1", "AfterDelete 1",
                               "ScheduleItemDblClick 1", "BeforeEdit 1", "DefaultDialogCancelClick 1"}));
}

// With effects on, the paint that ends an add without a dialog leaves the new item out and the
// next one shows it, as for any item just added; the add's mark goes with that paint.
TEST_F(NewItemDialog, WithEffectsAnItemAddedWithoutItsDialogAppearsFromTheSecondPaint) {
  const QColor red(Qt::red);
  for (const View& view : {kViews[0], kViews[1], kViews[2]}) {
    SCOPED_TRACE(view.name);
    const Place place = show(view);
    control->setAllowEffects(true);
    control->setAllowAddDialog(false);
    CScheduleCol& items = *control->ScheduleItems();
    QObject::connect(control.get(), &Schedule::AfterAdd, control.get(),
                     [&](qint32 index) { items.Item(ItemKey(index))->setBackColor(0x0000FF); });
    QTest::mouseClick(place.surface, Qt::LeftButton, {}, place.at);
    QTest::mouseDClick(place.surface, Qt::LeftButton, {}, place.at);
    QTest::mouseRelease(place.surface, Qt::LeftButton, {}, place.at);
    ASSERT_EQ(items.Count(), 2);
    const std::shared_ptr<CScheduleEl> added = items.Item(ItemKey(2));
    EXPECT_FALSE(added->IsNew());
    const auto box = added->Coordinates().FirstObject();
    ASSERT_TRUE(box);
    const QPoint inside((box->Left() + box->Right()) / 2, (box->Top() + box->Bottom()) / 2);
    QImage& picture = ScheduleContext::of(*control).picScreen->buffer();
    EXPECT_NE(picture.pixelColor(inside), red) << "left out of the paint that ended the add";
    EXPECT_EQ(control->HitTest(inside.x(), inside.y()), added);
    control->Refresh();
    EXPECT_EQ(picture.pixelColor(inside), red) << "shown by the next paint";
  }
}

// A task dropped on a view becomes an item whose dialog opens. Cancelled there, the drop placed
// nothing: the task list's temp file is not confirmed, so a list whose task the host let move keeps
// it. The month view confirmed it all the same, and the list dropped its task.
TEST_F(NewItemDialog, ATaskWhoseDialogIsCancelledStaysWithItsList) {
  for (const View& view : kViews) {
    SCOPED_TRACE(view.name);
    const Place place = show(view);
    control->setAllowTaskDrops(true);
    QObject::connect(control.get(), &Schedule::DragDropTask, control.get(),
                     [](std::shared_ptr<CTaskEl>, double, qint32, double, qint32&, DragOperationConstants, qint32,
                        qint32, qint32& effect, bool&) { effect = kMove; });
    const QStringList before = keysOf(*control->ScheduleItems());
    auto task = CTaskEl::create();
    task->setNotes(QStringLiteral("call back"));
    CTempFile source;
    const QString path = source.CreateTempFile(true);
    source.SaveTaskTempFile(*task);
    QMimeData data;
    data.setData(DragFormatMimeType(TaskFileFormat), CreateByteArrayInternal(TempFileRecord(path)));
    data.setData(DragFormatMimeType(TaskMarkerFormat), CreateByteArrayInternal(MarkerRecord()));
    const auto cancel = cancelWith(true);
    mv::deliver(place.surface, &data, Qt::CopyAction | Qt::MoveAction, place.at);
    ASSERT_TRUE(shown) << "the dialog opened";
    EXPECT_EQ(shown->Parent(), nullptr);
    EXPECT_EQ(keysOf(*control->ScheduleItems()), before);
    EXPECT_FALSE(source.ConfirmTempFile(false)) << "the list keeps its task";
    source.DeleteTempFile();
  }
}


void NewItemDialog::dropAndEnd(const View& view, const DropSource& from, const DropCase& c, Qt::DropAction took) {
  SCOPED_TRACE(QStringLiteral("%1 on the %2, %3")
                   .arg(QString::fromLatin1(from.name), QString::fromLatin1(view.name), QString::fromLatin1(c.what))
                   .toStdString());
  const Place place = show(view);
  Schedule& schedule = *control;
  CScheduleCol& items = *schedule.ScheduleItems();
  schedule.setAllowTaskDrops(true);
  schedule.setAllowContactDrops(true);
  schedule.setAllowOtherDrops(true);
  schedule.setDefaultDialogModal(c.end == DropEnd::ModalEscape || c.end == DropEnd::ModalSaved);
  schedule.setAllowAddDialog(c.end != DropEnd::NoDialog);
  QObject::connect(&schedule, &Schedule::DragDropTask, &schedule,
                   [](std::shared_ptr<CTaskEl>, double, qint32, double, qint32&, DragOperationConstants, qint32,
                      qint32, qint32& effect, bool&) { effect = kMove; });
  QObject::connect(&schedule, &Schedule::DragDropContact, &schedule,
                   [](std::shared_ptr<CContactEl>, double, qint32, double, qint32&, DragOperationConstants,
                      qint32, qint32, qint32& effect, bool&) { effect = kMove; });
  QObject::connect(&schedule, &Schedule::DragDropOtherObject, &schedule,
                   [](double, qint32, double, qint32&, DragOperationConstants, qint32, qint32, qint32& effect,
                      bool&) { effect = kMove; });
  const std::unique_ptr<Source> source = from.make(clock);
  const int before = items.Count();
  std::unique_ptr<dialogtest::WhenModal<frmApptProperties>> modal;
  EXPECT_EQ(source->dragTo(place,
                           [&] {
                             if (c.end == DropEnd::ModalEscape) modal = cancelWith(true);
                             if (c.end == DropEnd::ModalSaved) modal = saveWhenUp();
                           }),
            took);
  if (modal) {
    EXPECT_TRUE(shown) << "the modal dialog opened";
  }
  if (c.end == DropEnd::NoDialog) {
    EXPECT_EQ(openDialog(), nullptr);
  }
  if (!modal && c.end != DropEnd::NoDialog) {
    QPointer<frmApptProperties> dialog = openDialog();
    ASSERT_TRUE(dialog) << "the modeless dialog is open";
    ASSERT_EQ(items.Count(), before + 1) << "its item is there while it is open";
    if (c.end == DropEnd::Escape)
      QTest::keyClick(dialog->focusWidget() ? dialog->focusWidget() : dialog.data(), Qt::Key_Escape);
    else if (c.end == DropEnd::Closed)
      dialog->close();
    else
      dialog->action("save")->trigger();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(dialog && dialog->isVisible()) << "the dialog ended";
  }
  EXPECT_EQ(items.Count(), before + (c.added ? 1 : 0));
  EXPECT_EQ(source->count(), took == Qt::MoveAction ? 0 : 1) << "the source keeps its object unless it moved";
  if (from.list) {
    const int completed = took == Qt::MoveAction ? 2 : took == Qt::CopyAction ? 1 : 0;
    EXPECT_EQ(source->completions, QStringList({QStringLiteral("DragComplete %1").arg(completed)}));
  }
}

// A task, a contact or other data dropped on the grid or the month view, the host letting it move,
// becomes an item whose dialog opens. A modeless dialog is still open when the drop ends: the drop
// is a copy, so the source keeps its object whether the user then saves the item or cancels it.
// Cancelled in a modal dialog, nothing landed: the source keeps it too. The drop reported a move
// at once, and the list (or the other program) let go of an object whose item a cancel then took
// away; other data dropped on the grid still moved when its modal dialog was cancelled. Saved in a
// modal dialog, or added with no dialog, the item stays: the move is the host's, and the source
// lets go of its object (the month view copies other programs' data whatever the host says).
TEST_F(NewItemDialog, ADroppedObjectStaysWithItsSourceWhileItsItemMayStillBeCancelled) {
  for (const View& view : {kViews[0], kViews[3]}) {
    const bool month = std::string_view(view.name) == kViews[3].name;
    for (const DropSource& from : {kTaskDrop, kContactDrop, kOtherDataDrop})
      for (const DropCase& c : kDropCases)
        dropAndEnd(view, from, c, c.took == Qt::MoveAction && month && !from.list ? Qt::CopyAction : c.took);
  }
}

// A task or a contact dropped on the day planner, the host letting it move, goes as on the grid and
// the month view: saved in a modal dialog, or added with no dialog, the list lets go of it; with its
// modal dialog cancelled, or while its modeless dialog is open, the list keeps it. The day planner
// answered a copy whatever the host said, so the list kept what the host had moved.
TEST_F(NewItemDialog, TheDayPlannerAnswersTheHostsMoveOfADroppedTaskOrContact) {
  const DropEnd ends[] = {DropEnd::ModalSaved, DropEnd::ModalEscape, DropEnd::NoDialog, DropEnd::Escape};
  for (const DropSource& from : {kTaskDrop, kContactDrop})
    for (const DropEnd end : ends)
      for (const DropCase& c : kDropCases)
        if (c.end == end) dropAndEnd(kViews[4], from, c, c.took);
}

// Every step after a host's event acts on the item the user acted on, found again where it stands
// then: the host removes an earlier item, puts one before it or reverses the order while it hears of
// the add's BeforeEdit or of one of a double-click's events. The dialog that opens is that item's,
// every later event names its position then, and no error box shows; an item the host takes out
// opens nothing. The add's dialog was lost to an error box (index out of range) once an earlier
// item was gone, the day planner's ScheduleItemDblClick named the position read before its
// DblClick, and the grid and the month view opened nothing for an item the host had moved.
TEST_F(NewItemDialog, EveryStepAfterAHostsEventActsOnTheItemWhereItNowStands) {
  enum class Gesture { Add, OnItem, BesideTheSelectedItem };
  enum class Event { DblClick, ScheduleItemDblClick, BeforeEdit };
  // What the host does in its handler (a set of them per case, each run on its own).
  enum Moves { kRemovesAnEarlierItem = 1, kPutsOneBefore = 2, kReversesTheOrder = 4, kTakesItOut = 8 };
  struct Case {
    int view;  // in kViews
    Gesture gesture;
    Event movedIn;
    int moves;
    const char* heard;  // the events after the gesture, each with what its index names
  };
  const Case cases[] = {
      {0, Gesture::Add, Event::BeforeEdit, kRemovesAnEarlierItem | kPutsOneBefore | kTakesItOut,
       "BeforeEdit it, DblClick it"},
      {0, Gesture::OnItem, Event::ScheduleItemDblClick, kReversesTheOrder | kTakesItOut,
       "ScheduleItemDblClick it, BeforeEdit it"},
      {0, Gesture::OnItem, Event::BeforeEdit, kReversesTheOrder, "ScheduleItemDblClick it, BeforeEdit it"},
      {0, Gesture::BesideTheSelectedItem, Event::ScheduleItemDblClick, kPutsOneBefore,
       "ScheduleItemDblClick it, BeforeEdit it, DblClick it"},
      {3, Gesture::Add, Event::BeforeEdit, kRemovesAnEarlierItem, "BeforeEdit it, DblClick 0"},
      {3, Gesture::OnItem, Event::DblClick, kPutsOneBefore | kTakesItOut,
       "DblClick it, ScheduleItemDblClick it, BeforeEdit it"},
      {3, Gesture::OnItem, Event::ScheduleItemDblClick, kReversesTheOrder,
       "DblClick it, ScheduleItemDblClick it, BeforeEdit it"},
      {3, Gesture::OnItem, Event::BeforeEdit, kRemovesAnEarlierItem,
       "DblClick it, ScheduleItemDblClick it, BeforeEdit it"},
      {4, Gesture::Add, Event::BeforeEdit, kRemovesAnEarlierItem | kTakesItOut, "BeforeEdit it"},
      {4, Gesture::OnItem, Event::DblClick, kReversesTheOrder | kPutsOneBefore,
       "DblClick it, ScheduleItemDblClick it, BeforeEdit it"},
      {4, Gesture::OnItem, Event::ScheduleItemDblClick, kRemovesAnEarlierItem,
       "DblClick it, ScheduleItemDblClick it, BeforeEdit it"},
      {4, Gesture::OnItem, Event::BeforeEdit, kPutsOneBefore,
       "DblClick it, ScheduleItemDblClick it, BeforeEdit it"}};
  using Items = CScheduleCol;
  using Item = std::shared_ptr<CScheduleEl>;
  struct Move {
    int is;
    const char* what;
    std::function<void(Items&, const Item&)> run;
  };
  const Move moves[] = {
      {kRemovesAnEarlierItem, "removes an earlier item", [](Items& items, const Item&) { items.Remove(ItemKey(1)); }},
      {kPutsOneBefore, "puts an item before it",
       [](Items& items, const Item& it) {
         const Item extra = items.Add(QString(), it->StartDate(), it->Room(), 17 / 24.0, 30, QStringLiteral("Extra"));
         items.setIndex(ItemKey(extra), 1);
       }},
      {kReversesTheOrder, "reverses the order",
       [](Items& items, const Item&) {
         const qint32 count = items.Count();
         for (qint32 i = 1; i < count; ++i) items.setIndex(ItemKey(items.Item(ItemKey(count))), i);
       }},
      {kTakesItOut, "takes it out", [](Items& items, const Item& it) { items.Remove(ItemKey(it)); }}};
  const char* const gestures[] = {"an add", "a double-click on an item", "a double-click beside the selected item"};
  const char* const events[] = {"DblClick", "ScheduleItemDblClick", "BeforeEdit"};
  for (const Case& c : cases) {
    for (const Move& move : moves) {
      if (!(c.moves & move.is)) continue;
      SCOPED_TRACE(QStringLiteral("%1, %2, the host %3 in %4")
                       .arg(QString::fromLatin1(kViews[c.view].name), gestures[int(c.gesture)], move.what,
                            events[int(c.movedIn)])
                       .toStdString());
      const Place place = show(kViews[c.view]);
      prompt.clear();
      Schedule& schedule = *control;
      Items& items = *schedule.ScheduleItems();
      // Items before and after the one double-clicked, all on the shown day.
      const Item visit = items.Item(ItemKey(1));
      items.Add(QString(), visit->StartDate(), visit->Room(), 15 / 24.0, 30, QStringLiteral("Early"));
      const Item onItem =
          items.Add(QString(), visit->StartDate(), visit->Room(), 10 / 24.0, 30, QStringLiteral("Clicked"));
      items.Add(QString(), visit->StartDate(), visit->Room(), 16 / 24.0, 30, QStringLiteral("Late"));
      Item it = c.gesture == Gesture::Add ? nullptr : onItem;
      QStringList heard;
      auto names = [&](qint32 index) -> QString {
        if (index == 0) return QStringLiteral("0");
        if (index < 0 || index > items.Count()) return QStringLiteral("past the end");
        return items.Item(ItemKey(index)) == it ? QStringLiteral("it") : QStringLiteral("another");
      };
      // The log hears each event before the host's handler that moves items.
      QObject::connect(&schedule, &Schedule::AfterAdd, &schedule, [&](qint32 index) {
        if (!it) it = items.Item(ItemKey(index));
      });
      QObject::connect(&schedule, &Schedule::DblClick, &schedule,
                       [&](qint32 index) { heard << "DblClick " + names(index); });
      QObject::connect(&schedule, &Schedule::ScheduleItemDblClick, &schedule,
                       [&](qint32 index, qint16, qint16) { heard << "ScheduleItemDblClick " + names(index); });
      QObject::connect(&schedule, &Schedule::BeforeEdit, &schedule,
                       [&](qint32 index, bool&) { heard << "BeforeEdit " + names(index); });
      bool moved = false;
      auto moveOnce = [&](Event event) {
        if (event != c.movedIn || moved) return;
        moved = true;
        move.run(items, it);
      };
      QObject::connect(&schedule, &Schedule::DblClick, &schedule, [&](qint32) { moveOnce(Event::DblClick); });
      QObject::connect(&schedule, &Schedule::ScheduleItemDblClick, &schedule,
                       [&](qint32, qint16, qint16) { moveOnce(Event::ScheduleItemDblClick); });
      QObject::connect(&schedule, &Schedule::BeforeEdit, &schedule,
                       [&](qint32, bool&) { moveOnce(Event::BeforeEdit); });
      QPoint at = place.at;
      if (c.gesture == Gesture::OnItem) at = kViews[c.view].itemAt(schedule, *onItem);
      ASSERT_GE(at.x(), 0) << "the view shows the item";
      if (c.gesture == Gesture::BesideTheSelectedItem)
        QObject::connect(&schedule, &Schedule::MouseUp, &schedule,
                         [&](qint16, qint16, qint32, qint32) {
                           if (onItem->Parent()) schedule.setSelectedItem(onItem);
                         });
      QTest::mouseClick(place.surface, Qt::LeftButton, {}, at);
      if (c.gesture == Gesture::BesideTheSelectedItem) {
        ASSERT_EQ(schedule.SelectedItem(), onItem);
      }
      TypeIntoAnyDialog dialogs;
      QTest::mouseDClick(place.surface, Qt::LeftButton, {}, at);
      QTest::mouseRelease(place.surface, Qt::LeftButton, {}, at);
      QApplication::processEvents();
      ASSERT_TRUE(it) << "the add made an item";
      EXPECT_TRUE(moved) << "the host's handler ran";
      EXPECT_EQ(prompt.messageCount(), 0) << prompt.lastMessage().text.toStdString();
      // Whose dialogs opened.
      QStringList opened;
      for (const Item& item : dialogs.shown) opened << (item == it ? QStringLiteral("it") : QStringLiteral("another"));
      if (move.is == kTakesItOut) {
        EXPECT_EQ(opened.join(QStringLiteral(", ")).toStdString(), "") << "no dialog opens";
        EXPECT_FALSE(heard.join(QStringLiteral(", ")).contains(QStringLiteral("another")) ||
                     heard.join(QStringLiteral(", ")).contains(QStringLiteral("past the end")))
            << heard.join(QStringLiteral(", ")).toStdString();
        continue;
      }
      EXPECT_EQ(opened.join(QStringLiteral(", ")).toStdString(), "it") << "the dialog of the item acted on opens";
      EXPECT_EQ(heard.join(QStringLiteral(", ")).toStdString(), c.heard);
    }
  }
}

}  // namespace
