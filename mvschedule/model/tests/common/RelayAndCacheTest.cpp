/*
 * Tests two small helpers of the model: a set of dirty flags, and a relay that passes questions
 * and notices on as Qt signals. A question travels as a signal with a bool reference as its last
 * argument; a connected handler writes the answer there and the relay's method of the same name
 * returns it. The tests follow that path with no handler, with a live one, with one whose receiver
 * has ended and with one that throws.
 */
#include <QSignalSpy>

#include "mvschedule/model/common/CAppointmentDetailCol.h"
#include "mvschedule/model/common/CDirtyCache.h"
#include "mvschedule/model/common/CEventPass.h"
#include "mvschedule/model/tests/support/ModelFixture.h"

namespace {

// Pointers to members let one loop read or write each flag. The list is kept by hand, so a new
// flag in CDirtyCache needs an entry here.
std::vector<bool CDirtyCache::*> allFlags() {
  return {&CDirtyCache::IsDirtyLeftCor,
          &CDirtyCache::IsDirtyTopCor,
          &CDirtyCache::IsDirtyCategoryCor,
          &CDirtyCache::IsDirtyDayHeaderCor,
          &CDirtyCache::IsDirtyRoomHeaderCor,
          &CDirtyCache::IsDirtyEventHeaderHeight,
          &CDirtyCache::IsDirtyMinColumnWidth,
          &CDirtyCache::IsDirtyMinRowHeight,
          &CDirtyCache::IsDirtyProviderAvailableWidth,
          &CDirtyCache::IsDirtyProviderScheduledWidth,
          &CDirtyCache::IsDirtyTotalColumnCount,
          &CDirtyCache::IsDirtyTotalDayCount,
          &CDirtyCache::IsDirtyTotalRowCount,
          &CDirtyCache::IsDirtyTotalTimeCount,
          &CDirtyCache::IsDirtyTaskAreaHeight,
          &CDirtyCache::IsDirtyTaskAreaTop,
          &CDirtyCache::IsDirtyHeaderHeight,
          &CDirtyCache::IsDirtyNewAreaHeight,
          &CDirtyCache::IsDirtyTextHeight,
          &CDirtyCache::IsDirtyVisibleCols,
          &CDirtyCache::IsDirtyClientHeight,
          &CDirtyCache::IsDirtyFooterHeight,
          &CDirtyCache::IsDirtyClientTop,
          &CDirtyCache::IsDirtyHeaderDateHeight,
          &CDirtyCache::IsDirtyHeaderDayHeight,
          &CDirtyCache::IsDirtyHeaderTitleHeight,
          &CDirtyCache::IsDirtyHeaderSubTitleHeight,
          &CDirtyCache::IsDirtyHeaderHeightMain,
          &CDirtyCache::IsDirtyHeaderHeightSub,
          &CDirtyCache::IsDirtyItemHeight,
          &CDirtyCache::IsDirtyColumnCount,
          &CDirtyCache::IsDirtyRowCount};
}

TEST(DirtyCache, AllFlagsSetAtCreationAndBySetDirty) {
  const auto flags = allFlags();
  ASSERT_EQ(flags.size(), 32u);
  // A 33rd flag stops the build here until this number, the size check above and the list are
  // brought into line.
  static_assert(sizeof(CDirtyCache) == 32, "one byte per flag, nothing else");
  CDirtyCache cache;
  for (auto flag : flags) EXPECT_TRUE(cache.*flag);
  // Clearing the flags first makes the last loop prove SetDirty, not the constructor.
  for (auto flag : flags) cache.*flag = false;
  cache.SetDirty();
  for (auto flag : flags) EXPECT_TRUE(cache.*flag);
}

class EventPass : public ModelFixture {};

TEST_F(EventPass, UnansweredQuestionsGiveFalse) {
  CEventPass relay;
  // With nothing connected no one writes to the reference, so the answer keeps its starting value,
  // false.
  EXPECT_FALSE(relay.IsAlive());
  EXPECT_FALSE(relay.IsEnabledAreaByValues(45000, 1, 0.5, 30, false));
}

TEST_F(EventPass, TheControlAnswersThroughTheEvents) {
  CEventPass relay;
  QObject control;
  double seenDate = 0;
  // The signal and the asking method share a name, so qOverload has to pick the one that takes the
  // reference.
  QObject::connect(&relay, qOverload<bool&>(&CEventPass::IsAlive), &control, [](bool& alive) { alive = true; });
  QObject::connect(&relay, qOverload<double, qint32, double, qint32, bool, bool&>(&CEventPass::IsEnabledAreaByValues),
                   &control, [&](double date, qint32 room, double, qint32 length, bool, bool& enabled) {
                     seenDate = date;
                     // Room 2 with length 30 meets both conditions; the later call with room 3
                     // fails the first one.
                     enabled = room == 2 && length <= 60;
                   });
  EXPECT_TRUE(relay.IsAlive());
  EXPECT_TRUE(relay.IsEnabledAreaByValues(45000, 2, 0.5, 30, false));
  EXPECT_FALSE(relay.IsEnabledAreaByValues(45000, 3, 0.5, 30, false));
  EXPECT_EQ(seenDate, 45000);

  QSignalSpy cancelled(&relay, &CEventPass::PropertiesCancelClick);
  QSignalSpy found(&relay, &CEventPass::AfterFind);
  qint32 keys = 0;
  // The group arrives by reference and is counted inside the handler: one Add gives 1.
  QObject::connect(&relay, &CEventPass::PropertiesCustomButtonClick, &control,
                   [&](const CAppointmentDetailCol& group) { keys = group.Count(); });
  CAppointmentDetailCol group;
  group.Add(1, "g", "c", 7);
  emit relay.PropertiesCustomButtonClick(group);
  emit relay.PropertiesCancelClick(4);
  emit relay.AfterFind();
  EXPECT_EQ(keys, 1);
  ASSERT_EQ(cancelled.count(), 1);
  EXPECT_EQ(cancelled.at(0).at(0).toInt(), 4);
  EXPECT_EQ(found.count(), 1);
}

TEST_F(EventPass, AControlThatEndedNoLongerAnswers) {
  CEventPass relay;
  {
    // As the connection's context object, control takes the connection with it when it is
    // destroyed at the end of this block, while relay lives on.
    QObject control;
    QObject::connect(&relay, qOverload<bool&>(&CEventPass::IsAlive), &control, [](bool& alive) { alive = true; });
    EXPECT_TRUE(relay.IsAlive());
  }
  EXPECT_FALSE(relay.IsAlive());
}

TEST_F(EventPass, AFailingHandlerShowsTheBox) {
  CEventPass relay;
  QObject::connect(&relay, qOverload<bool&>(&CEventPass::IsAlive),
                   [](bool&) { throw mv::MvError(5, "Invalid procedure call"); });
  // The exception does not reach the caller: the question answers false and the error box names
  // the module and procedure.
  EXPECT_FALSE(relay.IsAlive());
  EXPECT_TRUE(lastBox().contains("Module: CEventPass\r\nProcedure: IsAlive"));
}

}  // namespace
