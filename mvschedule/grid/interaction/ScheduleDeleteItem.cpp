// Deleting an item on the user's behalf: the question with the item's details, then the
// collection's own removal, which raises the control's delete events and asks.
#include "mvschedule/grid/surface/Schedule.h"
#include "mvschedule/grid/surface/ScheduleContext.h"
#include "mvschedule/model/appointments/CScheduleCol.h"
#include "mvschedule/model/common/Globals.h"
#include "mvschedule/model/common/ModelSupport.h"
#include "mvschedule/model/resources/CRoomCol.h"
#include "mvschedule/model/text/ResStrings.h"

namespace {

// The item's place and time under the question, as the view shows them.
QString detailsOf(const ScheduleContext& d, const CScheduleEl& item) {
  const QString lineBreak = QStringLiteral("\r\n");
  const qint32 mode = d.viewMode();
  // Modes 2 and 5 get both lines. A mode above 5 gets neither and shows only the time and the
  // length.
  const bool dateLine = mode == 0 || mode == 2 || mode == 3 || mode == 5;
  const bool roomLine = mode == 1 || mode == 2 || mode == 4 || mode == 5;
  QString text = lineBreak + lineBreak;
  if (dateLine) text += ResText(302) + QStringLiteral(": ") + mv::model::formatShortDate(item.StartDate()) + lineBreak;
  if (roomLine) {
    // A room key that is not in the collection is shown as the item's own text, so Item is asked
    // only for a key that exists.
    const QString room = d.rooms->Exists(item.Room()) ? d.rooms->Item(item.Room())->Name() : item.Room();
    text += d.rooms->DisplayName() + QStringLiteral(": ") + room + lineBreak;
  }
  text += ResText(303) + QStringLiteral(": ") + Globals::DateText(mv::model::timePart(item.GetStartTime())) + lineBreak;
  text += ResText(308) + QStringLiteral(": ") + QString::number(item.Length());
  return text;
}

}  // namespace

bool Schedule::DeleteItem(qint32 Index) {
  ScheduleContext& d = *d_;
  // A call made while a removal is running, such as one from a delete event handler, returns False
  // here and does not start a second removal.
  if (d.printing() || d.state.itemOps.DeleteInProgress) return false;
  if (Index < 1 || Index > d.items->Count())
    throw mv::MvError(mv::MvError::kSubscriptOutOfRange,
                      QStringLiteral("The specified index is out of range! Index: %1").arg(Index));
  // Set only after the range check: the throw there would skip the reset below and leave the flag
  // standing, so that later calls would return False.
  d.state.itemOps.DeleteInProgress = true;
  const bool removed = mv::reportErrors("Schedule", "DeleteItem", false, [&] {
    const std::shared_ptr<CScheduleEl> item = d.items->Item(ItemKey(Index));
    // The series question needs both recurrences switched on and a group of at least two items; a
    // group of one gets the plain question.
    const bool series = d.settings.AllowRecurrences && d.items->GroupCount(item->GroupId()) > 1;
    const QString prompt = ResText(series ? 109 : 102) + detailsOf(d, *item);
    return d.items->Remove(ItemKey(Index), prompt, false);
  });
  d.state.itemOps.DeleteInProgress = false;
  d.refresh();
  return removed;
}
