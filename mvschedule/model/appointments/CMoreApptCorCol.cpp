/*
 * Stores rectangles in the order they were added and answers hit tests by walking them from the
 * front. Where rectangles overlap, the one added earliest therefore wins.
 */
#include "mvschedule/model/appointments/CMoreApptCorCol.h"

#include "mvschedule/model/common/ModelErrors.h"
#include "platform/ErrorBox.h"

namespace {
constexpr const char* kModule = "CMoreApptCorCol";
}

std::shared_ptr<CMoreApptCorEl> CMoreApptCorCol::Add(double dtStartDate, qint32 lLeft, qint32 lTop, qint32 lRight,
                                                     qint32 lBottom) {
  auto el = std::make_shared<CMoreApptCorEl>();
  el->setStartDate(dtStartDate);
  el->SetObject(lLeft, lTop, lRight, lBottom);
  list_.append(el);
  return el;
}

std::shared_ptr<CMoreApptCorEl> CMoreApptCorCol::FirstObject() const {
  return list_.empty() ? nullptr : list_.at(0);
}

std::shared_ptr<CMoreApptCorEl> CMoreApptCorCol::LastObject() const {
  // The empty test must come first, as size - 1 would otherwise ask for index -1.
  return list_.empty() ? nullptr : list_.at(list_.size() - 1);
}

std::shared_ptr<CMoreApptCorEl> CMoreApptCorCol::IsInside(qint32 lX, qint32 lY) const {
  for (const auto& el : list_) {
    if (el->Left() <= lX && lX <= el->Right() && el->Top() <= lY && lY <= el->Bottom()) return el;
  }
  return nullptr;
}

bool CMoreApptCorCol::OnLeftEdge(qint32 lX, qint32 lEdgeSize) const {
  for (const auto& el : list_) {
    // Only the horizontal position counts, so Left 100 with edge size 4 accepts 100 to 104 at any
    // height. The sum is taken in 64 bits because Left plus the edge size could overflow 32.
    if (el->Left() <= lX && static_cast<qint64>(lX) <= static_cast<qint64>(el->Left()) + lEdgeSize) return true;
  }
  return false;
}

std::shared_ptr<CMoreApptCorEl> CMoreApptCorCol::Item(int position) const {
  return mv::model::elementAt(position, Count(), kModule, [&](int i) { return list_.at(i); });
}

void CMoreApptCorCol::Remove(int position) {
  mv::reportErrors(kModule, "Remove", [&] {
    if (position < 1 || position > Count()) throw mv::model::subscriptOutOfRange();
    list_.take(position - 1);
  });
}
