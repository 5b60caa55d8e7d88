/*
 * Checks how ScheduleModule answers whether a property window is open for an item, and which
 * window it then activates or unloads. The windows are fakes that enter the process-wide
 * EditorWindowRegistry by being constructed and leave it when destroyed or when unloaded through
 * the module. The tests open some, ask the module by object (for appointments by group id too)
 * with two flags, activate and unload, and then read the answer, the fakes' counters and the
 * registry. The fixture owns the fakes and expects an empty registry after every test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "mvschedule/model/appointments/CScheduleCol.h"
#include "mvschedule/model/appointments/CScheduleEl.h"
#include "mvschedule/model/transfer/EditorWindow.h"
#include "mvschedule/model/transfer/EditorWindowRegistry.h"
#include "mvschedule/model/transfer/ScheduleModule.h"

namespace {

// An editor window that records what was done to it.
class FakeWindow : public EditorWindow {
 public:
  FakeWindow(Kind kind, const void* object, QString groupId = QString(), bool useSeries = false)
      : kind_(kind), object_(object), groupId_(std::move(groupId)), useSeries_(useSeries) {}

  Kind EditorKind() const override { return kind_; }
  const void* EditedObject() const override { return object_; }
  QString EditedGroupId() const override { return groupId_; }
  bool UseSeries() const override { return useSeries_; }
  void Activate() override {
    ++activated;
    // Counts before it throws, so a test can tell that activation was tried. The query that
    // triggered it is still expected to answer true.
    if (failActivate) throw std::runtime_error("window is going away");
  }
  void Unload() override { ++unloaded; }

  int activated = 0;
  int unloaded = 0;
  bool failActivate = false;

 private:
  Kind kind_;
  const void* object_;
  QString groupId_;
  bool useSeries_;
};

using Kind = EditorWindow::Kind;

class ScheduleModuleTest : public ::testing::Test {
 protected:
  // Destroys the fakes before looking at the registry: the whole process shares it, so an entry
  // left here would turn up in the next test's searches.
  void TearDown() override {
    windows_.clear();
    EXPECT_TRUE(EditorWindowRegistry::instance().Windows().isEmpty());
  }
  // The fixture keeps ownership. The returned pointer stays good while windows_ grows, because the
  // vector moves the unique_ptrs and not the fakes.
  FakeWindow* open(Kind kind, const void* object, const QString& groupId = QString(), bool useSeries = false) {
    windows_.push_back(std::make_unique<FakeWindow>(kind, object, groupId, useSeries));
    return windows_.back().get();
  }
  bool registered(FakeWindow* window) const { return EditorWindowRegistry::instance().Windows().contains(window); }

  // Three appointments; a and b are occurrences of one series.
  int a = 0, b = 0, c = 0;
  std::vector<std::unique_ptr<FakeWindow>> windows_;
};

TEST_F(ScheduleModuleTest, WindowsStayInTheRegistryWhileTheyExist) {
  FakeWindow* first = open(Kind::Appointment, &a, "G1");
  FakeWindow* second = open(Kind::Note, &b);
  EXPECT_EQ(EditorWindowRegistry::instance().Windows(), (QList<EditorWindow*>{first, second}));
  windows_.erase(windows_.begin());
  EXPECT_EQ(EditorWindowRegistry::instance().Windows(), (QList<EditorWindow*>{second}));
}

TEST_F(ScheduleModuleTest, TheItemsOwnWindowIsActivatedOrUnloaded) {
  FakeWindow* window = open(Kind::Appointment, &a, "G1");
  EXPECT_TRUE(ScheduleModule::IsApptPropertyWindowOpen(&a, "G1", false, false));
  EXPECT_EQ(window->activated, 0);
  window->failActivate = true;
  EXPECT_TRUE(ScheduleModule::IsApptPropertyWindowOpen(&a, "G1", true, false));
  EXPECT_EQ(window->activated, 1);
  // With both flags set unloading wins, so activated stays at 1. The fake still lives in windows_
  // but has left the registry, which is why the same question then gets false.
  EXPECT_TRUE(ScheduleModule::IsApptPropertyWindowOpen(&a, "G1", true, true));
  EXPECT_EQ(window->unloaded, 1);
  EXPECT_EQ(window->activated, 1);
  EXPECT_FALSE(registered(window));
  EXPECT_FALSE(ScheduleModule::IsApptPropertyWindowOpen(&a, "G1", true, true));
}

TEST_F(ScheduleModuleTest, AWindowOfTheWholeSeriesIsActivatedButNeverUnloaded) {
  // The window edits b while the question is about a, so only the group id can match, and "g1" has
  // to match "G1" whatever the case.
  FakeWindow* series = open(Kind::Appointment, &b, "g1", true);
  EXPECT_TRUE(ScheduleModule::IsApptPropertyWindowOpen(&a, "G1", true, false));
  EXPECT_EQ(series->activated, 1);
  // Unloading is left to the window's own item: asked about a, the call answers true and leaves
  // b's window open.
  EXPECT_TRUE(ScheduleModule::IsApptPropertyWindowOpen(&a, "G1", false, true));
  EXPECT_EQ(series->unloaded, 0);
  EXPECT_TRUE(registered(series));
  EXPECT_FALSE(ScheduleModule::IsApptPropertyWindowOpen(&c, "G2", true, true));
}

TEST_F(ScheduleModuleTest, AnotherOccurrenceInItsOwnWindowAnswersTrueButActivatesNothing) {
  FakeWindow* other = open(Kind::Appointment, &b, "G1", false);
  EXPECT_TRUE(ScheduleModule::IsApptPropertyWindowOpen(&a, "G1", true, true));
  EXPECT_EQ(other->activated, 0);
  EXPECT_EQ(other->unloaded, 0);

  // The search goes on past it to the item's own window.
  FakeWindow* own = open(Kind::Appointment, &a, "G1", false);
  EXPECT_TRUE(ScheduleModule::IsApptPropertyWindowOpen(&a, "G1", true, false));
  EXPECT_EQ(other->activated, 0);
  EXPECT_EQ(own->activated, 1);
}

TEST_F(ScheduleModuleTest, ContactAndNoteWindowsAnswerOnlyForTheirOwnObject) {
  FakeWindow* contact = open(Kind::Contact, &a);
  FakeWindow* note = open(Kind::Note, &b);
  // Kind and object must both match, so these crossed questions get false and move no counter even
  // with both flags set.
  EXPECT_FALSE(ScheduleModule::IsNotePropertyWindowOpen(&a, true, true));
  EXPECT_FALSE(ScheduleModule::IsContactPropertyWindowOpen(&b, true, true));
  EXPECT_FALSE(ScheduleModule::IsApptPropertyWindowOpen(&a, "G1", true, true));
  EXPECT_EQ(contact->activated + contact->unloaded + note->activated + note->unloaded, 0);

  EXPECT_TRUE(ScheduleModule::IsContactPropertyWindowOpen(&a, true, false));
  EXPECT_EQ(contact->activated, 1);
  EXPECT_TRUE(ScheduleModule::IsNotePropertyWindowOpen(&b, true, true));
  EXPECT_EQ(note->unloaded, 1);
  EXPECT_EQ(note->activated, 0);
  EXPECT_FALSE(registered(note));
}

TEST_F(ScheduleModuleTest, AppointmentsAreFoundByThemselvesAndByTheirSeries) {
  CScheduleCol items;
  auto first = items.Add("First", 45352, "1", 0.375, 60, "");
  auto second = items.Add("Second", 45359, "1", 0.375, 60, "");
  auto other = items.Add("Other", 45359, "1", 0.5, 60, "");
  // Puts second into first's series under a lower-case id; other keeps the group id it got from
  // Add.
  second->setGroupId(first->GroupId().toLower());
  FakeWindow* series = open(Kind::Appointment, second.get(), second->GroupId(), true);
  EXPECT_TRUE(ScheduleModule::IsApptPropertyWindowOpen(*first, true, true));
  EXPECT_EQ(series->activated, 1);
  EXPECT_EQ(series->unloaded, 0);
  EXPECT_FALSE(ScheduleModule::IsApptPropertyWindowOpen(*other, true, true));
  // The window edits second itself, so this time unload takes effect although the window is open
  // for the series.
  EXPECT_TRUE(ScheduleModule::IsApptPropertyWindowOpen(*second, false, true));
  EXPECT_EQ(series->unloaded, 1);
}

}  // namespace
