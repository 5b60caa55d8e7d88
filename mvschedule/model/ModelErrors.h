#pragma once

#include <QString>

#include "mvschedule/model/ModelSupport.h"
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
// Text 420 with the locale's short text of that date in place of MAXDATE.
MvError maxDateError();

// The error box of a lookup that found nothing: the failure's description, a line break, then the
// label (such as "Key: " or "Index: ") and the key.
void showLookupError(const MvError& error, const char* module, const char* procedure, const QString& label,
                     const QString& key);

}  // namespace mv::model
