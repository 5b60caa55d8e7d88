#pragma once

#include <QString>
#include <type_traits>

#include "mvschedule/model/common/ModelSupport.h"
#include "platform/MvError.h"

// Errors of the appointment model beyond the shared ones of ModelSupport.h.
namespace mv::model {

inline MvError invalidProcedureCall() {
  return MvError(5, QStringLiteral("Invalid procedure call or argument"));
}

inline MvError objectNotSet() {
  return MvError(91, QStringLiteral("Object variable or With block variable not set"));
}

// The last start date an item may have: 1 January 2400.
inline constexpr double kMaxDate = 182623;
// Text 420 with that date, as formatShortDate writes it, in place of MAXDATE.
MvError maxDateError();

// The error box of a lookup that found nothing: the failure's description, a line break, then the
// label (such as "Key: " or "Index: ") and the key.
void showLookupError(const MvError& error, const char* module, const char* procedure, const QString& label,
                     const QString& key);

// Item of a list by a 1-based position: get(position - 1), or none after the error box (procedure
// "Item", "Index: " and the position) when the position is outside 1..count.
template <class Get>
auto elementAt(int position, int count, const char* module, Get&& get) -> std::decay_t<decltype(get(0))> {
  if (position < 1 || position > count) {
    showLookupError(subscriptOutOfRange(), module, "Item", QStringLiteral("Index: "), QString::number(position));
    return nullptr;
  }
  return get(position - 1);
}

}  // namespace mv::model
