#include <gtest/gtest.h>

#include <QApplication>
#include <QDrag>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QUrl>
#include <QListWidget>
#include <QMap>
#include <QMimeData>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>
#include <utility>

#include "mvschedule/grid/interaction/DragRun.h"
#include "mvschedule/grid/interaction/tests/support/ScopedRunner.h"
#include "mvschedule/grid/layout/GridGeometry.h"
#include "mvschedule/grid/surface/Schedule.h"
#include "mvschedule/grid/surface/ScheduleCanvas.h"
#include "mvschedule/grid/surface/ScheduleContext.h"
#include "mvschedule/lists/contacts/CContactCol.h"
#include "mvschedule/lists/contacts/Contacts.h"
#include "mvschedule/lists/notes/CNoteCol.h"
#include "mvschedule/lists/notes/Notes.h"
#include "mvschedule/lists/tasks/CTaskCol.h"
#include "mvschedule/lists/tasks/CTaskColumnCol.h"
#include "mvschedule/lists/tasks/CTaskItemCol.h"
#include "mvschedule/lists/tasks/TaskList.h"
#include "mvschedule/model/appointments/CMoreApptCorCol.h"
#include "mvschedule/model/appointments/CScheduleCol.h"
#include "mvschedule/model/appointments/CScheduleEl.h"
#include "mvschedule/model/tests/support/QtPrinters.h"
#include "mvschedule/model/text/ResStrings.h"
#include "mvschedule/model/transfer/DragData.h"
#include "mvschedule/views/dayplanner/ScheduleList.h"
#include "mvschedule/views/month/ScheduleMonth.h"
#include "platform/Clock.h"
#include "platform/OleDate.h"
#include "platform/ScriptedPrompt.h"
#include "platform/testing/DragEvents.h"

using namespace Globals;

namespace {

// Two programs side by side: a source control holding one object and a control of the same kind in
// the other program. The source's drag starts through its own press and hold.
class Programs {
 public:
  virtual ~Programs() = default;
  virtual void holdToDrag() = 0;
  virtual int sourceCount() = 0;
  virtual int targetCount() = 0;
  virtual QWidget* targetSurface() = 0;
  virtual QPoint dropPoint() = 0;
  // The private format whose record names the drag's temp file.
  virtual int fileFormat() = 0;
  // Lets the source offer its object as a file (AllowDragToFile), whose name ends so.
  virtual void offerFiles() = 0;
  virtual QString fileSuffix() = 0;
  // Makes the target read the dragged object and then take nothing: its user says No.
  virtual void refuseTheDrop(mv::ScriptedPrompt& prompt) { prompt.answer(mv::prNo); }
  // The source's program closes its control.
  virtual void destroySource() = 0;
  // The source control's picture as shown, and as a fresh repaint of the control shows it.
  virtual QWidget* sourceSurface() = 0;
  virtual void refreshSource() = 0;
  // The source's first object still carries the mark of a drag.
  virtual bool markedDragged() = 0;
  QStringList completions;
};

std::unique_ptr<Schedule> shownGrid() {
  auto c = std::make_unique<Schedule>();
  c->resize(800, 600);
  c->setStartTime(QStringLiteral("08:00"));
  c->show();
  QApplication::processEvents();
  return c;
}

QPoint centreOf(CScheduleEl& item) {
  const auto box = item.Coordinates().FirstObject();
  if (!box || box->Left() == CMoreApptCorCol::kOffScreen) return QPoint(-1, -1);
  return QPoint((box->Left() + box->Right()) / 2, (box->Top() + box->Bottom()) / 2);
}

// An appointment shown in a view of one control, dropped on the grid of another.
class Appointments : public Programs {
 public:
  explicit Appointments(mv::FakeClock& clock) : clock_(clock), source_(shownGrid()), target_(shownGrid()) {
    QObject::connect(source_.get(), &Schedule::DragComplete, source_.get(),
                     [this](qint32& effect) { completions << QStringLiteral("DragComplete %1").arg(effect); });
  }
  void holdToDrag() override {
    const QPoint at = centreOf(*item_);
    ASSERT_GE(at.x(), 0);
    QTest::mousePress(surface_, Qt::LeftButton, {}, at);
    clock_.advanceMs(1000);
    QTest::mouseRelease(surface_, Qt::LeftButton, {}, at);
  }
  Schedule& source() { return *source_; }
  int sourceCount() override { return source_->ScheduleItems()->Count(); }
  int targetCount() override { return target_->ScheduleItems()->Count(); }
  QWidget* targetSurface() override { return ScheduleContext::of(*target_).picScreen; }
  QPoint dropPoint() override {
    GridGeometry& g = ScheduleContext::of(*target_).geometry();
    return QPoint(g.columnLeft(2) + g.columnWidth() / 2, g.rowTop(6) + g.rowHeight() / 2);
  }
  int fileFormat() override { return ScheduleItemFileFormat; }
  void offerFiles() override { source_->setAllowDragToFile(true); }
  QString fileSuffix() override { return QStringLiteral(".qsf"); }
  void destroySource() override { source_.reset(); }
  QWidget* sourceSurface() override { return surface_; }
  void refreshSource() override { source_->Refresh(); }
  bool markedDragged() override { return source_->ScheduleItems()->Item(ItemKey(1))->IsDragged(); }
  // A point of the source's view where a dropped appointment lands elsewhere than its own item.
  virtual QPoint freePlace() = 0;
  // The source's items, display text to key.
  QMap<QString, qint32> sourceItems() {
    QMap<QString, qint32> items;
    for (qint32 i = 1; i <= source_->ScheduleItems()->Count(); ++i) {
      const auto item = source_->ScheduleItems()->Item(ItemKey(i));
      items.insert(item->DisplayText(), item->UniqueKey());
    }
    return items;
  }

 protected:
  mv::FakeClock& clock_;
  std::unique_ptr<Schedule> source_;
  std::unique_ptr<Schedule> target_;
  std::shared_ptr<CScheduleEl> item_;
  QWidget* surface_ = nullptr;
};

class FromTheGrid : public Appointments {
 public:
  using Appointments::Appointments;
  std::shared_ptr<CScheduleEl> item() const { return item_; }
  void setItem(std::shared_ptr<CScheduleEl> item) { item_ = std::move(item); }
  void show() {
    GridGeometry& g = ScheduleContext::of(*source_).geometry();
    const QPoint at(g.columnLeft(1) + g.columnWidth() / 2, g.rowTop(4) + g.rowHeight() / 2);
    item_ = source_->ScheduleItems()->Add(QString(), source_->GetDayFromCor(at.x(), at.y()), QStringLiteral("Room1"),
                                          source_->GetTimeFromCor(at.x(), at.y()), 60, QStringLiteral("Visit"));
    QApplication::processEvents();
    surface_ = ScheduleContext::of(*source_).picScreen;
  }
  QPoint freePlace() override {
    GridGeometry& g = ScheduleContext::of(*source_).geometry();
    return QPoint(g.columnLeft(3) + g.columnWidth() / 2, g.rowTop(8) + g.rowHeight() / 2);
  }
};

class FromTheMonthView : public Appointments {
 public:
  using Appointments::Appointments;
  void show() {
    source_->SetMinMaxDate(mv::OleDate::fromDate(QDate(2026, 1, 1)), mv::OleDate::fromDate(QDate(2026, 12, 31)));
    source_->setViewMode(vmcMonth);
    source_->setSelectorStartDate(mv::OleDate::fromDate(QDate(2026, 3, 2)));
    item_ = source_->ScheduleItems()->Add(QString(), mv::OleDate::fromDate(QDate(2026, 3, 10)), QString(), 9 / 24.0,
                                          60, QStringLiteral("Visit"));
    ScheduleMonth* month = source_->findChild<ScheduleMonth*>();
    month->Refresh();
    surface_ = month->surface();
  }
  QPoint freePlace() override { return source_->findChild<ScheduleMonth*>()->layout().cellOfDay(17).center(); }
};

class FromTheDayPlanner : public Appointments {
 public:
  using Appointments::Appointments;
  void show() {
    source_->SetMinMaxDate(mv::OleDate::fromDate(QDate(2024, 1, 1)), mv::OleDate::fromDate(QDate(2024, 12, 31)));
    source_->setViewMode(vmcList);
    auto& planner = static_cast<ScheduleList&>(*ScheduleContext::of(*source_).dayPlanner);
    const double day = mv::OleDate::fromDate(QDate(2024, 3, 12));
    planner.setDisplayDate(day);
    planner.setTopTime(7 / 24.0);
    item_ = source_->ScheduleItems()->Add(QString(), day, QString(), 9 / 24.0, 60, QStringLiteral("Visit"));
    planner.ReloadDisplayItems();
    surface_ = planner.surface();
  }
  QPoint freePlace() override {
    auto& planner = static_cast<ScheduleList&>(*ScheduleContext::of(*source_).dayPlanner);
    const auto row = planner.DisplayItems().GetObject(11 / 24.0, false);
    return row ? QPoint(40, row->Top() + planner.ItemHeight() / 2) : QPoint(-1, -1);
  }
};

// Two programs' lists of one kind; the target holds items of its own, made in its program.
class Lists : public Programs {
 public:
  // Three items of the target's own, named "own 1" to "own 3"; the second carries the key given.
  virtual void giveTheTargetItsOwn(qint32 key) = 0;
  // The key and the name of the source's object.
  virtual qint32 sourceKey() = 0;
  virtual QString sourceName() = 0;
  // The target's items, name to key.
  virtual QMap<QString, qint32> targetItems() = 0;
  // The target's user renames one of its items.
  virtual void renameInTarget(const QString& name, const QString& newName) = 0;
};

class Tasks : public Lists {
 public:
  explicit Tasks(mv::FakeClock& clock) : clock_(clock) {
    for (TaskList* list : {source_.get(), &target_}) {
      list->resize(400, 300);
      list->setAllowCopy(true);
      list->setAllowMove(true);
      list->Columns()->Add(QStringLiteral("Subject"), ctText);
      list->show();
    }
    source_->Tasks()->Add()->TaskItems()->Item(1)->setText(QStringLiteral("Call Berg"));
    QObject::connect(source_.get(), &TaskList::DragComplete, source_.get(),
                     [this](qint32& effect) { completions << QStringLiteral("DragComplete %1").arg(effect); });
  }
  void holdToDrag() override {
    QTest::mousePress(source_->canvas(), Qt::LeftButton, {}, QPoint(60, source_->TaskAreaTop() + source_->RowHeight() / 2));
    clock_.advanceMs(200);
  }
  int sourceCount() override { return source_->Tasks()->Count(); }
  int targetCount() override { return target_.Tasks()->Count(); }
  QWidget* targetSurface() override { return target_.canvas(); }
  QPoint dropPoint() override { return QPoint(100, 150); }
  int fileFormat() override { return TaskFileFormat; }
  void offerFiles() override { source_->setAllowDragToFile(true); }
  void destroySource() override { source_.reset(); }
  QString fileSuffix() override { return QStringLiteral(".qcf"); }
  QWidget* sourceSurface() override { return source_->canvas(); }
  void refreshSource() override { source_->Refresh(); }
  bool markedDragged() override { return source_->Tasks()->Item(1)->IsDragged(); }
  void giveTheTargetItsOwn(qint32 key) override {
    for (int i = 1; i <= 3; ++i) {
      auto task = CTaskEl::create();
      if (i == 2) task->setUniqueKey(key);
      target_.Tasks()->AddObject(task, 0);
      task->TaskItems()->Item(1)->setText(QStringLiteral("own %1").arg(i));
    }
  }
  qint32 sourceKey() override { return source_->Tasks()->Item(1)->UniqueKey(); }
  QString sourceName() override { return QStringLiteral("Call Berg"); }
  QMap<QString, qint32> targetItems() override {
    QMap<QString, qint32> items;
    for (const auto& task : *target_.Tasks()) items.insert(task->TaskItems()->Item(1)->Text(), task->UniqueKey());
    return items;
  }
  void renameInTarget(const QString& name, const QString& newName) override {
    for (const auto& task : *target_.Tasks())
      if (task->TaskItems()->Item(1)->Text() == name) task->TaskItems()->Item(1)->setText(newName);
  }
  // The list asks nothing: its host cancels the drop once it has seen the task.
  void refuseTheDrop(mv::ScriptedPrompt&) override {
    QObject::connect(&target_, &TaskList::DragDropTask, &target_,
                     [](std::shared_ptr<CTaskEl>, DragOperationConstants, qint32, qint32, qint32&, bool& cancel) {
                       cancel = true;
                     });
  }

 private:
  mv::FakeClock& clock_;
  std::unique_ptr<TaskList> source_ = std::make_unique<TaskList>();
  TaskList target_;
};

class NotesLists : public Lists {
 public:
  explicit NotesLists(mv::FakeClock& clock) : clock_(clock) {
    for (Notes* list : {source_.get(), &target_}) {
      list->resize(400, 300);
      list->show();
    }
    source_->NoteCollection()->Add(QStringLiteral("alpha"));
    QObject::connect(source_.get(), &Notes::DragComplete, source_.get(),
                     [this](qint32& effect) { completions << QStringLiteral("DragComplete %1").arg(effect); });
  }
  void holdToDrag() override {
    QListWidget* list = source_->ListView();
    const QPoint at = list->visualItemRect(list->item(0)).center();
    QTest::mousePress(list->viewport(), Qt::LeftButton, {}, at);
    clock_.advanceMs(200);
    QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, at);
  }
  int sourceCount() override { return source_->NoteCollection()->Count(); }
  int targetCount() override { return target_.NoteCollection()->Count(); }
  QWidget* targetSurface() override { return target_.ListView()->viewport(); }
  QPoint dropPoint() override { return QPoint(200, 200); }
  int fileFormat() override { return NoteFileFormat; }
  void offerFiles() override { source_->setAllowDragToFile(true); }
  void destroySource() override { source_.reset(); }
  QString fileSuffix() override { return QStringLiteral(".qnf"); }
  QWidget* sourceSurface() override { return source_->ListView()->viewport(); }
  void refreshSource() override { source_->Refresh(); }
  bool markedDragged() override { return source_->NoteCollection()->Item(1)->IsDragged(); }
  void giveTheTargetItsOwn(qint32 key) override {
    for (int i = 1; i <= 3; ++i) {
      auto note = target_.NoteCollection()->Add(QStringLiteral("own %1").arg(i));
      if (i == 2) note->setUniqueKey(key);
    }
  }
  qint32 sourceKey() override { return source_->NoteCollection()->Item(1)->UniqueKey(); }
  QString sourceName() override { return QStringLiteral("alpha"); }
  QMap<QString, qint32> targetItems() override {
    QMap<QString, qint32> items;
    for (const auto& note : *target_.NoteCollection()) items.insert(note->Text(), note->UniqueKey());
    return items;
  }
  void renameInTarget(const QString& name, const QString& newName) override {
    for (const auto& note : *target_.NoteCollection())
      if (note->Text() == name) note->setText(newName);
  }

 private:
  mv::FakeClock& clock_;
  std::unique_ptr<Notes> source_ = std::make_unique<Notes>();
  Notes target_;
};

class ContactsLists : public Lists {
 public:
  ContactsLists() {
    for (Contacts* list : {source_.get(), &target_}) {
      list->setAllowCopy(true);
      list->resize(434, 320);
      list->show();
    }
    berg_ = source_->ContactsCollection()->Add(QString(), QString(), QStringLiteral("Berg"));
    QObject::connect(source_.get(), &Contacts::DragComplete, source_.get(),
                     [this](qint32& effect) { completions << QStringLiteral("DragComplete %1").arg(effect); });
  }
  void holdToDrag() override {
    source_->Refresh();
    auto* surface = source_->findChild<QWidget*>(QStringLiteral("picScreen"));
    const QPoint at(40, berg_->CardTop + 3);
    QTest::mousePress(surface, Qt::LeftButton, {}, at);
    // Its hold timer is a plain timer: run out at once.
    auto* timer = source_->findChild<QTimer*>(QStringLiteral("Timer1"));
    ASSERT_TRUE(timer->isActive());
    timer->start(0);
    for (int i = 0; i < 20 && timer->isActive(); ++i) QCoreApplication::processEvents();
    QTest::mouseRelease(surface, Qt::LeftButton, {}, at);
  }
  int sourceCount() override { return source_->ContactsCollection()->Count(); }
  int targetCount() override { return target_.ContactsCollection()->Count(); }
  QWidget* targetSurface() override { return target_.findChild<QWidget*>(QStringLiteral("picScreen")); }
  QPoint dropPoint() override { return QPoint(60, 60); }
  int fileFormat() override { return ContactFileFormat; }
  void offerFiles() override { source_->setAllowDragToFile(true); }
  void destroySource() override { source_.reset(); }
  QString fileSuffix() override { return QStringLiteral(".qcf"); }
  QWidget* sourceSurface() override { return source_->findChild<QWidget*>(QStringLiteral("picScreen")); }
  void refreshSource() override { source_->Refresh(); }
  bool markedDragged() override { return source_->ContactsCollection()->Item(1)->IsDragged; }
  void giveTheTargetItsOwn(qint32 key) override {
    for (int i = 1; i <= 3; ++i) {
      auto contact = target_.ContactsCollection()->Add(QString(), QString(), QStringLiteral("own %1").arg(i));
      if (i == 2) contact->setUniqueKey(key);
    }
  }
  qint32 sourceKey() override { return berg_->UniqueKey(); }
  QString sourceName() override { return QStringLiteral("Berg"); }
  QMap<QString, qint32> targetItems() override {
    QMap<QString, qint32> items;
    for (const auto& contact : target_.ContactsCollection()->Contacts()) items.insert(contact->NameLast(), contact->UniqueKey());
    return items;
  }
  void renameInTarget(const QString& name, const QString& newName) override {
    for (const auto& contact : target_.ContactsCollection()->Contacts())
      if (contact->NameLast() == name) contact->setNameLast(newName);
  }
  Contacts& target() { return target_; }

 private:
  std::unique_ptr<Contacts> source_ = std::make_unique<Contacts>();
  Contacts target_;
  std::shared_ptr<CContactEl> berg_;
};

enum class Source { Grid, MonthView, DayPlanner, TaskList, Notes, Contacts };
enum class Target { Moves, Copies, Refuses, NeverAnswers };

struct Case {
  const char* name;
  Source source;
  Target target;
};

std::unique_ptr<Lists> lists(Source source, mv::FakeClock& clock) {
  switch (source) {
    case Source::TaskList:
      return std::make_unique<Tasks>(clock);
    case Source::Notes:
      return std::make_unique<NotesLists>(clock);
    case Source::Contacts:
      return std::make_unique<ContactsLists>();
    default:
      return nullptr;
  }
}

std::unique_ptr<Programs> programs(Source source, mv::FakeClock& clock) {
  switch (source) {
    case Source::Grid: {
      auto p = std::make_unique<FromTheGrid>(clock);
      p->show();
      return p;
    }
    case Source::MonthView: {
      auto p = std::make_unique<FromTheMonthView>(clock);
      p->show();
      return p;
    }
    case Source::DayPlanner: {
      auto p = std::make_unique<FromTheDayPlanner>(clock);
      p->show();
      return p;
    }
    case Source::TaskList:
    case Source::Notes:
    case Source::Contacts:
      return lists(source, clock);
  }
  return nullptr;
}

// The temp file a drag's record names.
QString tempFileOf(const QMimeData& data, int format) {
  int position = 0;
  return GetNextFieldFromByteArray(data.data(DragFormatMimeType(format)), position);
}

// Runs the event loop as the program would while the other one works, deferred deletes included.
void letTheLoopRun() {
  for (int i = 0; i < 3; ++i) {
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

// A scripted prompt that lets something happen while its next question is open.
class PromptWithMeanwhile : public mv::ScriptedPrompt {
 public:
  std::function<void()> meanwhile;

  mv::PromptResult messageBox(const mv::PromptRequest& request) override {
    if (const std::function<void()> run = std::exchange(meanwhile, nullptr)) run();
    return ScriptedPrompt::messageBox(request);
  }
};

// Both programs' prompts answered from a script, English texts, a clock of the test's.
class TwoPrograms {
 protected:
  TwoPrograms() { SetResLanguage(QStringLiteral("en")); }
  ~TwoPrograms() { SetResLanguage(QString()); }

  PromptWithMeanwhile prompt;
  mv::ScopedPromptService usePrompt{&prompt};
  mv::FakeClock clock;
  mv::ScopedClock useClock{&clock};
};

class DragIntoAnotherProgram : public ::testing::TestWithParam<Case>, protected TwoPrograms {};

// Qt under X11, for a drag into another program: the pointer goes over that program's control,
// which gets the data as an object of its own; exec returns at the release with the action of the
// last answer, before that program has handled the drop; the drag stays until it has.
class OverAnotherProgram {
 public:
  OverAnotherProgram(Programs& programs, Qt::KeyboardModifiers keys)
      : runner_(
            [this, &programs, keys](QDrag& drag, Qt::DropActions offered, Qt::DropAction) {
              this->drag = &drag;
              data_ = std::make_unique<mv::DataFromAnotherProgram>(drag.mimeData());
              session_ = std::make_unique<mv::DragSession>(programs.targetSurface(), data_.get(), offered, keys);
              over = session_->moveTo(programs.dropPoint());
              return over;
            },
            ScopedRunner::KeepDrag) {}
  ~OverAnotherProgram() { delete drag.data(); }

  // The button goes up: the other program handles the drop. The action its drop took.
  Qt::DropAction release() { return session_ ? session_->release() : Qt::IgnoreAction; }
  // The other program is done: Qt lets go of the drag.
  void finish() {
    delete drag.data();
    letTheLoopRun();
  }

  QPointer<QDrag> drag;
  Qt::DropAction over = Qt::IgnoreAction;

 private:
  std::unique_ptr<mv::DataFromAnotherProgram> data_;
  std::unique_ptr<mv::DragSession> session_;
  ScopedRunner runner_;
};

// Under X11 QDrag::exec returns as soon as the drop is sent to another program; that program reads
// the data and answers later, and Qt deletes the drag only then. The source completes on that.
TEST_P(DragIntoAnotherProgram, TheDragLivesUntilTheOtherProgramIsDoneAndTheSourceCompletesOnItsAnswer) {
  const Case& c = GetParam();
  std::unique_ptr<Programs> p = programs(c.source, clock);
  const bool copy = c.target == Target::Copies;
  QPointer<QDrag> drag;
  Qt::DropActions offered;
  qint64 ranAt = 0;
  // As Qt under X11 for a drop into another program: the action of the last answer, at once,
  // without reading the data; the drag stays.
  ScopedRunner runner(
      [&](QDrag& d, Qt::DropActions o, Qt::DropAction) {
        drag = &d;
        offered = o;
        ranAt = clock.tickCount();
        return copy ? Qt::CopyAction : Qt::MoveAction;
      },
      ScopedRunner::KeepDrag);
  p->holdToDrag();
  ASSERT_TRUE(drag);
  letTheLoopRun();
  ASSERT_TRUE(drag) << "the drag went before the other program read it";
  ASSERT_TRUE(drag->mimeData());
  EXPECT_EQ(p->sourceCount(), 1);
  EXPECT_TRUE(p->completions.isEmpty());

  QString temp;
  if (c.target == Target::NeverAnswers) {
    // The other program asks for the object, then is never heard of again.
    temp = tempFileOf(*drag->mimeData(), p->fileFormat());
    ASSERT_TRUE(QFile::exists(temp));
    clock.advanceMs(ranAt + DragRun::kAnswerBoundMs - 1 - clock.tickCount());
    EXPECT_TRUE(p->completions.isEmpty());
    clock.advanceMs(1);
    EXPECT_EQ(p->sourceCount(), 1);
    EXPECT_FALSE(p->markedDragged());
    EXPECT_FALSE(QFile::exists(temp));
    EXPECT_EQ(p->completions, QStringList{QStringLiteral("DragComplete 0")});
    // A request that comes after that gets nothing.
    EXPECT_TRUE(drag->mimeData()->data(DragFormatMimeType(p->fileFormat())).isEmpty());
    delete drag.data();
    letTheLoopRun();
    EXPECT_EQ(p->completions.size(), 1);
    return;
  }

  const bool refused = c.target == Target::Refuses;
  if (refused)
    p->refuseTheDrop(prompt);
  else
    prompt.answer(mv::prYes);
  const Qt::DropAction took = mv::deliver(p->targetSurface(), drag->mimeData(), offered, p->dropPoint(),
                                          copy ? Qt::ControlModifier : Qt::NoModifier);
  EXPECT_EQ(took, refused ? Qt::IgnoreAction : copy ? Qt::CopyAction : Qt::MoveAction);
  EXPECT_EQ(p->targetCount(), refused ? 0 : 1);
  temp = tempFileOf(*drag->mimeData(), p->fileFormat());
  ASSERT_TRUE(QFile::exists(temp));
  letTheLoopRun();
  // Until Qt lets go of the drag the source keeps everything.
  EXPECT_EQ(p->sourceCount(), 1);
  EXPECT_TRUE(QFile::exists(temp));
  EXPECT_TRUE(p->completions.isEmpty());
  delete drag.data();
  letTheLoopRun();
  EXPECT_EQ(p->sourceCount(), copy || refused ? 1 : 0);
  if (p->sourceCount() == 1) {
    EXPECT_FALSE(p->markedDragged());
  }
  // What the source shows is what it holds: a moved item is no longer drawn.
  const QImage shown = p->sourceSurface()->grab().toImage();
  p->refreshSource();
  EXPECT_TRUE(shown == p->sourceSurface()->grab().toImage());
  EXPECT_FALSE(QFile::exists(temp));
  // What the target took, not what the window system last heard: a refused drop is no move.
  EXPECT_EQ(p->completions, QStringList{QStringLiteral("DragComplete %1").arg(refused ? 0 : copy ? 1 : 2)});
}

// A second drag from the grid while the first still waits for the other program: each completes
// with its own item and temp file.
TEST_F(DragIntoAnotherProgram, ADragStartedWhileAnotherWaitsLeavesThatOneItsOwnItem) {
  FromTheGrid p(clock);
  p.show();
  Schedule& source = p.source();
  GridGeometry& g = ScheduleContext::of(source).geometry();
  const QPoint at(g.columnLeft(3) + g.columnWidth() / 2, g.rowTop(8) + g.rowHeight() / 2);
  auto second = source.ScheduleItems()->Add(QString(), source.GetDayFromCor(at.x(), at.y()), QStringLiteral("Room1"),
                                            source.GetTimeFromCor(at.x(), at.y()), 30, QStringLiteral("Call"));
  QApplication::processEvents();
  QList<QPointer<QDrag>> drags;
  Qt::DropActions offered;
  ScopedRunner runner(
      [&](QDrag& d, Qt::DropActions o, Qt::DropAction) {
        drags << &d;
        offered = o;
        return Qt::MoveAction;
      },
      ScopedRunner::KeepDrag);
  p.holdToDrag();
  p.setItem(second);
  p.holdToDrag();
  ASSERT_EQ(drags.size(), 2);
  ASSERT_TRUE(drags[0] && drags[1]);
  // The later drag lands first, then the earlier one.
  for (int i : {1, 0}) {
    prompt.answer(mv::prYes);
    EXPECT_EQ(mv::deliver(p.targetSurface(), drags[i]->mimeData(), offered, p.dropPoint() + QPoint(0, 40 * i)),
              Qt::MoveAction);
    const QString temp = tempFileOf(*drags[i]->mimeData(), ScheduleItemFileFormat);
    delete drags[i].data();
    letTheLoopRun();
    EXPECT_FALSE(QFile::exists(temp));
  }
  EXPECT_EQ(source.ScheduleItems()->Count(), 0);
  EXPECT_EQ(p.targetCount(), 2);
  EXPECT_EQ(p.completions, QStringList({QStringLiteral("DragComplete 2"), QStringLiteral("DragComplete 2")}));
  EXPECT_FALSE(ScheduleContext::of(source).state.drag.IsDragSource);
}

class DragToAFile : public DragIntoAnotherProgram {};

// A program that takes files asks for the list after exec returned; the file is there then.
TEST_P(DragToAFile, TheListNamesAnExistingFileWhenTheOtherProgramReadsIt) {
  const Case& c = GetParam();
  std::unique_ptr<Programs> p = programs(c.source, clock);
  p->offerFiles();
  QPointer<QDrag> drag;
  ScopedRunner runner(
      [&](QDrag& d, Qt::DropActions, Qt::DropAction) {
        drag = &d;
        return Qt::CopyAction;
      },
      ScopedRunner::KeepDrag);
  p->holdToDrag();
  ASSERT_TRUE(drag);
  letTheLoopRun();
  ASSERT_TRUE(drag);
  const QList<QUrl> urls = drag->mimeData()->urls();
  ASSERT_EQ(urls.size(), 1);
  const QString path = urls.first().toLocalFile();
  EXPECT_TRUE(path.endsWith(p->fileSuffix())) << qPrintable(path);
  EXPECT_TRUE(QFileInfo(path).isFile()) << qPrintable(path);
  EXPECT_GT(QFileInfo(path).size(), 0);
  delete drag.data();
  letTheLoopRun();
  // The other program may copy it from there after the drop: it stays, and the object stays too.
  EXPECT_TRUE(QFileInfo(path).isFile());
  EXPECT_EQ(p->sourceCount(), 1);
  EXPECT_EQ(p->completions, QStringList{QStringLiteral("DragComplete 1")});
  QFile::remove(path);
}

class ClosedWhileADragWaits : public DragIntoAnotherProgram {};

// The control goes while the other program still holds its drag: nothing of it runs afterwards,
// whether the other program answers late or never.
TEST_P(ClosedWhileADragWaits, NoCompletionRunsForAControlThatIsGone) {
  const Case& c = GetParam();
  std::unique_ptr<Programs> p = programs(c.source, clock);
  QPointer<QDrag> drag;
  ScopedRunner runner(
      [&](QDrag& d, Qt::DropActions, Qt::DropAction) {
        drag = &d;
        return Qt::MoveAction;
      },
      ScopedRunner::KeepDrag);
  p->holdToDrag();
  ASSERT_TRUE(drag);
  const QString temp = tempFileOf(*drag->mimeData(), p->fileFormat());
  ASSERT_TRUE(QFile::exists(temp));
  p->destroySource();
  // The drag was the control's child: it went with it, and its temp file too.
  EXPECT_FALSE(drag);
  delete drag.data();
  letTheLoopRun();
  clock.advanceMs(DragRun::kAnswerBoundMs + 1);
  letTheLoopRun();
  EXPECT_TRUE(p->completions.isEmpty());
  EXPECT_FALSE(QFile::exists(temp));
}

INSTANTIATE_TEST_SUITE_P(EverySource, ClosedWhileADragWaits,
                         ::testing::Values(Case{"Grid", Source::Grid, Target::NeverAnswers},
                                           Case{"Month", Source::MonthView, Target::NeverAnswers},
                                           Case{"Planner", Source::DayPlanner, Target::NeverAnswers},
                                           Case{"Task", Source::TaskList, Target::NeverAnswers},
                                           Case{"Note", Source::Notes, Target::NeverAnswers},
                                           Case{"Contact", Source::Contacts, Target::NeverAnswers}),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(EverySource, DragToAFile,
                         ::testing::Values(Case{"Grid", Source::Grid, Target::Copies},
                                           Case{"Month", Source::MonthView, Target::Copies},
                                           Case{"Planner", Source::DayPlanner, Target::Copies},
                                           Case{"Task", Source::TaskList, Target::Copies},
                                           Case{"Note", Source::Notes, Target::Copies},
                                           Case{"Contact", Source::Contacts, Target::Copies}),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(
    EverySource, DragIntoAnotherProgram,
    ::testing::Values(Case{"GridMoved", Source::Grid, Target::Moves}, Case{"GridCopied", Source::Grid, Target::Copies},
                      Case{"GridRefused", Source::Grid, Target::Refuses},
                      Case{"GridNeverAnswered", Source::Grid, Target::NeverAnswers},
                      Case{"MonthMoved", Source::MonthView, Target::Moves},
                      Case{"MonthCopied", Source::MonthView, Target::Copies},
                      Case{"MonthRefused", Source::MonthView, Target::Refuses},
                      Case{"MonthNeverAnswered", Source::MonthView, Target::NeverAnswers},
                      Case{"PlannerMoved", Source::DayPlanner, Target::Moves},
                      Case{"PlannerCopied", Source::DayPlanner, Target::Copies},
                      Case{"PlannerRefused", Source::DayPlanner, Target::Refuses},
                      Case{"PlannerNeverAnswered", Source::DayPlanner, Target::NeverAnswers},
                      Case{"TaskMoved", Source::TaskList, Target::Moves},
                      Case{"TaskCopied", Source::TaskList, Target::Copies},
                      Case{"TaskRefused", Source::TaskList, Target::Refuses},
                      Case{"TaskNeverAnswered", Source::TaskList, Target::NeverAnswers},
                      Case{"NoteMoved", Source::Notes, Target::Moves}, Case{"NoteCopied", Source::Notes, Target::Copies},
                      Case{"NoteRefused", Source::Notes, Target::Refuses},
                      Case{"NoteNeverAnswered", Source::Notes, Target::NeverAnswers},
                      Case{"ContactMoved", Source::Contacts, Target::Moves},
                      Case{"ContactCopied", Source::Contacts, Target::Copies},
                      Case{"ContactRefused", Source::Contacts, Target::Refuses},
                      Case{"ContactNeverAnswered", Source::Contacts, Target::NeverAnswers}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// ---- A drop on a control whose own drag still waits ----

class WhileItsDragWaits : public ::testing::TestWithParam<Case>, protected TwoPrograms {};

// The control's item waits in another program's "Move?"; meanwhile another grid of this program
// drops an item of the same key on it (both were loaded from one file). That item is a new one
// here: the waiting one stays, and stays when the other program's user says No.
TEST_P(WhileItsDragWaits, AnItemOfItsKeyFromAnotherControlLandsBesideTheWaitingOne) {
  const Case& c = GetParam();
  std::unique_ptr<Programs> made = programs(c.source, clock);
  auto& p = static_cast<Appointments&>(*made);
  const qint32 key = p.sourceItems().value("Visit");
  FromTheGrid other(clock);
  other.show();
  other.item()->setDisplayText(QStringLiteral("Call"));
  other.item()->setUniqueKey(key);
  QStringList otherCompletions;
  QObject::connect(&other.source(), &Schedule::DragComplete,
                   [&](qint32& effect) { otherCompletions << QStringLiteral("DragComplete %1").arg(effect); });

  OverAnotherProgram waiting(p, Qt::NoModifier);
  p.holdToDrag();
  ASSERT_TRUE(waiting.drag);
  ASSERT_EQ(waiting.over, Qt::MoveAction);
  const QPoint place = p.freePlace();
  ASSERT_GE(place.y(), 0);
  prompt.answer(mv::prYes);  // this control's "Move?" for the other grid's item
  prompt.answer(mv::prNo);   // the other program's "Move?"
  prompt.meanwhile = [&] {
    ScopedRunner runner([&](QDrag& drag, Qt::DropActions offered, Qt::DropAction) {
      return mv::deliver(p.sourceSurface(), drag.mimeData(), offered, place);
    });
    other.holdToDrag();
  };
  EXPECT_EQ(waiting.release(), Qt::IgnoreAction);
  EXPECT_FALSE(prompt.meanwhile) << "no question was asked";
  waiting.finish();

  const QMap<QString, qint32> held = p.sourceItems();
  EXPECT_EQ(held.keys(), (QStringList{"Call", "Visit"}));
  EXPECT_EQ(held.value("Visit"), key);
  EXPECT_NE(held.value("Call"), key);
  EXPECT_EQ(other.source().ScheduleItems()->Count(), 0);
  EXPECT_EQ(otherCompletions, QStringList{"DragComplete 2"});
  EXPECT_EQ(p.completions, QStringList{"DragComplete 0"});
}

INSTANTIATE_TEST_SUITE_P(EveryAppointmentView, WhileItsDragWaits,
                         ::testing::Values(Case{"Grid", Source::Grid, Target::Refuses},
                                           Case{"Month", Source::MonthView, Target::Refuses},
                                           Case{"Planner", Source::DayPlanner, Target::Refuses}),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// ---- A drop on a grid whose own drag waits, held off its own cell ----

struct HeldCase {
  const char* name;
  ViewModeConstants view;
  bool yes;  // the other program's user answers Yes to its "Move?", else No
  friend void PrintTo(const HeldCase& c, std::ostream* os) { *os << c.name; }
};

// The grid's item "Visit", held by a pixel off its own cell: in view 0 a 120-minute item at 09:00
// in its fourth row, in view 6 on its box's top pixel row (which lies in the day above its own).
class HeldOffItsCell : public FromTheGrid {
 public:
  HeldOffItsCell(mv::FakeClock& clock, ViewModeConstants view) : FromTheGrid(clock) {
    source_->setViewMode(view);
    QApplication::processEvents();
    GridGeometry& g = ScheduleContext::of(*source_).geometry();
    const double day = g.firstVisibleDay() + (view == vmcNormalDayTopTimeLeft ? 1 : 2);
    item_ = source_->ScheduleItems()->Add(QString(), day, QStringLiteral("Room2"), 9 / 24.0,
                                          view == vmcNormalDayTopTimeLeft ? 120 : 60, QStringLiteral("Visit"));
    QApplication::processEvents();
    surface_ = ScheduleContext::of(*source_).picScreen;
    const auto box = item_->Coordinates().FirstObject();
    const qint32 x = (box->Left() + box->Right()) / 2;
    held_ = view == vmcNormalDayTopTimeLeft ? QPoint(x, box->Top() + 3 * g.rowHeight() + g.rowHeight() / 2)
                                            : QPoint(x, box->Top());
  }
  void holdToDrag() override {
    QTest::mousePress(surface_, Qt::LeftButton, {}, held_);
    clock_.advanceMs(1000);
    QTest::mouseRelease(surface_, Qt::LeftButton, {}, held_);
  }

 private:
  QPoint held_;
};

class AGridWhoseDragWaits : public ::testing::TestWithParam<HeldCase>, protected TwoPrograms {};

// The grid's item waits in another program's "Move?"; meanwhile another grid of this program drops
// its item here. That item lands where the pointer is: the waiting drag's grab is that drag's own
// and moves no other drop. The waiting drag then ends on the other program's answer: No keeps the
// item here, Yes moves it there.
TEST_P(AGridWhoseDragWaits, AnotherControlsItemLandsWhereThePointerIsAndTheWaitingDragEndsOnItsAnswer) {
  const HeldCase& c = GetParam();
  HeldOffItsCell p(clock, c.view);
  Schedule& source = p.source();
  GridGeometry& g = ScheduleContext::of(source).geometry();
  FromTheGrid other(clock);
  other.show();
  other.item()->setDisplayText(QStringLiteral("Call"));
  const double callTime = other.item()->GetStartTime();
  QStringList otherCompletions;
  QObject::connect(&other.source(), &Schedule::DragComplete,
                   [&](qint32& effect) { otherCompletions << QStringLiteral("DragComplete %1").arg(effect); });
  // A free cell: the 10:00 row three days on (view 0), the first room four days on (view 6).
  const QPoint place = c.view == vmcNormalDayTopTimeLeft
                           ? QPoint(g.columnLeft(g.firstVisibleColumn() + 3) + g.columnWidth() / 2,
                                    g.rowTop(g.firstVisibleRow() + 4) + g.rowHeight() / 2)
                           : QPoint(g.columnLeft(g.firstVisibleColumn()) + g.columnWidth() / 2,
                                    g.rowTop(g.firstVisibleRow() + 4) + g.rowHeight() / 2);
  const double day = source.GetDayFromCor(place.x(), place.y());
  const qint32 room = source.GetRoomFromCor(place.x(), place.y());
  const double time = c.view == vmcNormalDayTopTimeLeft ? source.GetTimeFromCor(place.x(), place.y()) : callTime;
  ASSERT_DOUBLE_EQ(time, c.view == vmcNormalDayTopTimeLeft ? 10 / 24.0 : callTime);

  OverAnotherProgram waiting(p, Qt::NoModifier);
  p.holdToDrag();
  ASSERT_TRUE(waiting.drag);
  ASSERT_EQ(waiting.over, Qt::MoveAction);
  const ScheduleState::Drag& held = ScheduleContext::of(source).state.drag;
  if (c.view == vmcNormalDayTopTimeLeft) {
    ASSERT_EQ(held.DragGrabOffset, 3 * g.rowHeight()) << "held in its fourth row";
  } else {
    ASSERT_EQ(held.DragCellGrab, QPoint(0, -g.rowHeight())) << "held in the day above its own";
  }
  prompt.answer(mv::prYes);                     // this grid's "Move?" for the other grid's item
  prompt.answer(c.yes ? mv::prYes : mv::prNo);  // the other program's "Move?"
  prompt.meanwhile = [&] {
    ScopedRunner runner([&](QDrag& drag, Qt::DropActions offered, Qt::DropAction) {
      return mv::deliver(p.sourceSurface(), drag.mimeData(), offered, place);
    });
    other.holdToDrag();
  };
  EXPECT_EQ(waiting.release(), c.yes ? Qt::MoveAction : Qt::IgnoreAction);
  EXPECT_FALSE(prompt.meanwhile) << "no question was asked";
  waiting.finish();

  ASSERT_EQ(source.ScheduleItems()->Count(), c.yes ? 1 : 2);
  std::shared_ptr<CScheduleEl> call, visit;
  for (qint32 i = 1; i <= source.ScheduleItems()->Count(); ++i) {
    const auto item = source.ScheduleItems()->Item(ItemKey(i));
    (item->DisplayText() == "Call" ? call : visit) = item;
  }
  ASSERT_TRUE(call);
  EXPECT_DOUBLE_EQ(call->StartDate(), day);
  if (c.view != vmcNormalDayTopTimeLeft) {
    EXPECT_EQ(call->Room(), QStringLiteral("Room%1").arg(room));
  }
  EXPECT_DOUBLE_EQ(call->GetStartTime(), time);
  EXPECT_EQ(call->Length(), 60);
  if (!c.yes) {
    ASSERT_TRUE(visit);
    EXPECT_EQ(visit, p.item());
    EXPECT_DOUBLE_EQ(visit->GetStartTime(), 9 / 24.0);
  }
  EXPECT_EQ(p.targetCount(), c.yes ? 1 : 0);
  EXPECT_EQ(other.source().ScheduleItems()->Count(), 0);
  EXPECT_EQ(otherCompletions, QStringList{"DragComplete 2"});
  EXPECT_EQ(p.completions, QStringList{c.yes ? "DragComplete 2" : "DragComplete 0"});
}

INSTANTIATE_TEST_SUITE_P(HeldOffItsCell, AGridWhoseDragWaits,
                         ::testing::Values(HeldCase{"DaysNo", vmcNormalDayTopTimeLeft, false},
                                           HeldCase{"DaysYes", vmcNormalDayTopTimeLeft, true},
                                           HeldCase{"NoTimeNo", vmcNormalDayLeftRoomTopNoTime, false},
                                           HeldCase{"NoTimeYes", vmcNormalDayLeftRoomTopNoTime, true}),
                         [](const ::testing::TestParamInfo<HeldCase>& info) { return std::string(info.param.name); });

// ---- An object from another program among the target's own ----

struct ListCase {
  const char* name;
  Source source;
  bool copy;
};

class AnotherProgramsObject : public ::testing::TestWithParam<ListCase>, protected TwoPrograms {};

// Keys are drawn in each program on its own, so the other program's object may carry the key of an
// item here: it still lands as a new item, and the target keeps every item of its own.
TEST_P(AnotherProgramsObject, LandsAsANewItemAndTheTargetKeepsAllItsOwn) {
  const ListCase& c = GetParam();
  std::unique_ptr<Lists> p = lists(c.source, clock);
  const qint32 key = p->sourceKey();
  p->giveTheTargetItsOwn(key);
  const Qt::DropAction action = c.copy ? Qt::CopyAction : Qt::MoveAction;
  OverAnotherProgram other(*p, c.copy ? Qt::ControlModifier : Qt::NoModifier);
  prompt.answer(mv::prYes);
  p->holdToDrag();
  ASSERT_TRUE(other.drag);
  EXPECT_EQ(other.over, action);
  EXPECT_EQ(other.release(), action);
  other.finish();

  const QMap<QString, qint32> held = p->targetItems();
  EXPECT_EQ(held.keys(), (QStringList{p->sourceName(), "own 1", "own 2", "own 3"}));
  EXPECT_EQ(held.value("own 2"), key);
  for (const char* own : {"own 1", "own 2", "own 3"}) EXPECT_NE(held.value(p->sourceName()), held.value(own)) << own;
  EXPECT_EQ(p->sourceCount(), c.copy ? 1 : 0);
  EXPECT_EQ(p->completions, QStringList{QStringLiteral("DragComplete %1").arg(c.copy ? 1 : 2)});
  // Nothing but the question of the drop itself (the task list asks none).
  for (const mv::ScriptedPrompt::Asked& asked : prompt.asked())
    EXPECT_EQ(asked.request.title, c.copy ? "Copy?" : "Move?") << qPrintable(asked.request.text);
}

INSTANTIATE_TEST_SUITE_P(
    EveryList, AnotherProgramsObject,
    ::testing::Values(ListCase{"NoteMoved", Source::Notes, false}, ListCase{"NoteCopied", Source::Notes, true},
                      ListCase{"ContactMoved", Source::Contacts, false},
                      ListCase{"ContactCopied", Source::Contacts, true},
                      ListCase{"TaskMoved", Source::TaskList, false}, ListCase{"TaskCopied", Source::TaskList, true}),
    [](const ::testing::TestParamInfo<ListCase>& info) { return std::string(info.param.name); });

// ---- Another list of this program ----

struct SameProgramCase {
  const char* name;
  Source source;
  bool copiedBefore;  // else the target holds items of its own, one with the dragged item's key
};

class AnotherListOfThisProgram : public ::testing::TestWithParam<SameProgramCase>, protected TwoPrograms {};

// Two lists of one program share keys after a copy between them (it keeps its key there) or when
// both were loaded from one file: a moved item lands beside the target's item of its key.
TEST_P(AnotherListOfThisProgram, AMovedItemIsAddedAndTheTargetKeepsEveryItemOfItsOwn) {
  const SameProgramCase& c = GetParam();
  std::unique_ptr<Lists> p = lists(c.source, clock);
  const qint32 key = p->sourceKey();
  const QString name = p->sourceName();
  auto dropOnTheTarget = [&](Qt::KeyboardModifiers keys) {
    return ScopedRunner([&p, keys](QDrag& drag, Qt::DropActions offered, Qt::DropAction) {
      return mv::deliver(p->targetSurface(), drag.mimeData(), offered, p->dropPoint(), keys);
    });
  };
  QStringList questions;
  if (c.copiedBefore) {
    prompt.answer(mv::prYes);
    {
      ScopedRunner runner = dropOnTheTarget(Qt::ControlModifier);
      p->holdToDrag();
    }
    ASSERT_EQ(p->targetItems().keys(), QStringList{name});
    p->renameInTarget(name, QStringLiteral("edited copy"));
    questions << QStringLiteral("Copy?");
  } else {
    p->giveTheTargetItsOwn(key);
  }
  const QMap<QString, qint32> own = p->targetItems();

  prompt.answer(mv::prYes);
  {
    ScopedRunner runner = dropOnTheTarget(Qt::NoModifier);
    p->holdToDrag();
  }
  questions << QStringLiteral("Move?");

  const QMap<QString, qint32> held = p->targetItems();
  for (auto it = own.begin(); it != own.end(); ++it) {
    EXPECT_TRUE(held.contains(it.key())) << qPrintable(it.key()) << " is gone";
    EXPECT_EQ(held.value(it.key()), it.value()) << qPrintable(it.key());
  }
  EXPECT_EQ(held.size(), own.size() + 1);
  ASSERT_TRUE(held.contains(name));
  EXPECT_FALSE(own.values().contains(held.value(name))) << "the moved item took a key the target holds";
  EXPECT_EQ(p->sourceCount(), 0);
  QStringList asked;
  for (const mv::ScriptedPrompt::Asked& a : prompt.asked()) asked << a.request.title;
  // The task list asks nothing.
  if (c.source == Source::TaskList) questions.clear();
  EXPECT_EQ(asked, questions);
  EXPECT_EQ(p->completions, c.copiedBefore ? QStringList({"DragComplete 1", "DragComplete 2"})
                                            : QStringList({"DragComplete 2"}));
}

INSTANTIATE_TEST_SUITE_P(
    EveryList, AnotherListOfThisProgram,
    ::testing::Values(SameProgramCase{"NoteAfterACopy", Source::Notes, true},
                      SameProgramCase{"NoteOfTheSameFile", Source::Notes, false},
                      SameProgramCase{"ContactAfterACopy", Source::Contacts, true},
                      SameProgramCase{"ContactOfTheSameFile", Source::Contacts, false},
                      SameProgramCase{"TaskAfterACopy", Source::TaskList, true},
                      SameProgramCase{"TaskOfTheSameFile", Source::TaskList, false}),
    [](const ::testing::TestParamInfo<SameProgramCase>& info) { return std::string(info.param.name); });

class TwoProgramsTest : public ::testing::Test, protected TwoPrograms {};

// A list that takes no copies moves with Ctrl held: the pointer, the question and both lists say so.
TEST_F(TwoProgramsTest, ACtrlDragOntoAContactListThatTakesNoCopiesIsAMoveOnBothSides) {
  ContactsLists p;
  p.target().setAllowCopy(false);
  OverAnotherProgram other(p, Qt::ControlModifier);
  prompt.answer(mv::prYes);
  p.holdToDrag();
  ASSERT_TRUE(other.drag);
  EXPECT_EQ(other.over, Qt::MoveAction);
  EXPECT_EQ(other.release(), Qt::MoveAction);
  EXPECT_EQ(prompt.lastMessage().title, "Move?");
  other.finish();
  EXPECT_EQ(p.targetCount(), 1);
  EXPECT_EQ(p.sourceCount(), 0);
  EXPECT_EQ(p.completions, QStringList{"DragComplete 2"});
}

struct GoneCase {
  const char* name;
  Source source;
  bool closed;  // else the source stopped waiting for the answer
};

class SourceGoneWhileTheTargetAsks : public ::testing::TestWithParam<GoneCase>, protected TwoPrograms {};

// The source's program closes, or stops waiting, while the other program's user reads "Move?": what
// that user accepts lands there, and no error box follows for the answer nobody reads any more.
TEST_P(SourceGoneWhileTheTargetAsks, TheTargetPlacesWhatItsUserAcceptedAndShowsNoBox) {
  const GoneCase& c = GetParam();
  std::unique_ptr<Programs> p = programs(c.source, clock);
  OverAnotherProgram other(*p, Qt::NoModifier);
  p->holdToDrag();
  ASSERT_TRUE(other.drag);
  ASSERT_EQ(other.over, Qt::MoveAction);
  prompt.answer(mv::prYes);
  prompt.meanwhile = [&] {
    if (c.closed)
      p->destroySource();
    else
      clock.advanceMs(DragRun::kAnswerBoundMs + 1);
  };
  EXPECT_EQ(other.release(), Qt::MoveAction);
  EXPECT_FALSE(prompt.meanwhile) << "no question was asked";
  EXPECT_EQ(p->targetCount(), 1);
  ASSERT_EQ(prompt.messageCount(), 1) << qPrintable(prompt.lastMessage().text);
  EXPECT_EQ(prompt.lastMessage().title, "Move?");
  other.finish();
  if (!c.closed) {
    // It stopped waiting: it kept its object and said nothing landed.
    EXPECT_EQ(p->sourceCount(), 1);
    EXPECT_EQ(p->completions, QStringList{"DragComplete 0"});
  }
}

INSTANTIATE_TEST_SUITE_P(
    EveryAskingTarget, SourceGoneWhileTheTargetAsks,
    ::testing::Values(GoneCase{"GridClosed", Source::Grid, true}, GoneCase{"GridPastTheBound", Source::Grid, false},
                      GoneCase{"MonthClosed", Source::MonthView, true},
                      GoneCase{"MonthPastTheBound", Source::MonthView, false},
                      GoneCase{"PlannerClosed", Source::DayPlanner, true},
                      GoneCase{"PlannerPastTheBound", Source::DayPlanner, false},
                      GoneCase{"NoteClosed", Source::Notes, true}, GoneCase{"NotePastTheBound", Source::Notes, false},
                      GoneCase{"ContactClosed", Source::Contacts, true},
                      GoneCase{"ContactPastTheBound", Source::Contacts, false}),
    [](const ::testing::TestParamInfo<GoneCase>& info) { return std::string(info.param.name); });

// ---- What a host that stores its appointments is told ----

class WhatTheHostIsTold : public ::testing::TestWithParam<Case>, protected TwoPrograms {};

// The view lets an appointment another program took by a move go without delete events; a host
// learns of it from what it is told all the same: BeforeDrag named the item, and when DragComplete
// carries a move that item is no longer marked dragged and no item of the view carries its key.
// A move inside the view put an item of the same key in its place; a copy leaves it.
TEST_P(WhatTheHostIsTold, AnAppointmentThatLeftIsTheOneBeforeDragNamedWhoseKeyIsGoneAtDragComplete) {
  struct Way {
    const char* what;
    bool inside;
    bool copy;
    const char* told;
  };
  const Way ways[] = {
      {"moved into the other program", false, false, "BeforeDrag | DragComplete 2: left"},
      {"copied into the other program", false, true, "BeforeDrag | DragComplete 1: held"},
      {"moved inside the view", true, false, "BeforeDrag | DragComplete 2: held"},
  };
  for (const Way& w : ways) {
    SCOPED_TRACE(w.what);
    std::unique_ptr<Programs> made = programs(GetParam().source, clock);
    auto& p = static_cast<Appointments&>(*made);
    Schedule& host = p.source();
    host.setAllowCopy(true);
    CScheduleCol& items = *host.ScheduleItems();
    std::shared_ptr<CScheduleEl> named;
    QStringList told;
    QObject::connect(&host, &Schedule::BeforeDrag, [&](qint32 index, DragOperationConstants, bool&) {
      named = items.Item(ItemKey(index));
      told << QStringLiteral("BeforeDrag");
    });
    QObject::connect(&host, &Schedule::BeforeDelete, [&](qint32, QString&, bool&) { told << "BeforeDelete"; });
    QObject::connect(&host, &Schedule::AfterDelete, [&](qint32) { told << "AfterDelete"; });
    QObject::connect(&host, &Schedule::DragComplete, [&](qint32& effect) {
      const char* state = !named                                           ? "nothing named"
                          : named->IsDragged()                             ? "still marked"
                          : items.GetUniqueIndex(named->UniqueKey()) > 0 ? "held"
                                                                           : "left";
      told << QStringLiteral("DragComplete %1: %2").arg(effect).arg(QLatin1String(state));
    });
    const QPoint at = w.inside ? p.freePlace() : p.dropPoint();
    ASSERT_GE(at.y(), 0);
    const Qt::KeyboardModifiers keys = w.copy ? Qt::ControlModifier : Qt::NoModifier;
    ScopedRunner runner([&](QDrag& drag, Qt::DropActions offered, Qt::DropAction) {
      return mv::deliver(w.inside ? p.sourceSurface() : p.targetSurface(), drag.mimeData(), offered, at, keys);
    });
    prompt.clear();
    prompt.answer(mv::prYes);
    p.holdToDrag();
    letTheLoopRun();
    EXPECT_EQ(told.join(" | ").toStdString(), w.told);
    EXPECT_EQ(p.sourceCount(), w.inside || w.copy ? 1 : 0);
  }
}

INSTANTIATE_TEST_SUITE_P(EveryAppointmentView, WhatTheHostIsTold,
                         ::testing::Values(Case{"Grid", Source::Grid, Target::Moves},
                                           Case{"Month", Source::MonthView, Target::Moves},
                                           Case{"Planner", Source::DayPlanner, Target::Moves}),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
