/*
 * Looks up a group member by position and, when there is none, shows an error box naming the
 * position and returns null.
 */
#include "mvschedule/model/appointments/CConflictSubCol.h"

#include "mvschedule/model/appointments/CScheduleEl.h"
#include "platform/ErrorBox.h"

std::shared_ptr<CScheduleEl> CConflictSubCol::Item(qint32 Key) const {
  if (auto member = at(Key)) return member;
  mv::showErrorBox(mv::MvError::kSubscriptOutOfRange,
                   QStringLiteral("Subscript out of range\r\nIndex: ") + QString::number(Key),
                   QStringLiteral("CConflictSubCol"), QStringLiteral("Item"));
  return nullptr;
}
