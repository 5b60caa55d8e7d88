/*
 * Builds the error for a date past the limit, with kMaxDate written in the system locale, and
 * shows failed lookups with label and key on a second line.
 */
#include "mvschedule/model/common/ModelErrors.h"

#include "mvschedule/model/text/ResStrings.h"
#include "platform/ErrorBox.h"

namespace mv::model {

MvError maxDateError() {
  return ResErrorMaxDate(formatShortDate(kMaxDate));
}

void showLookupError(const MvError& error, const char* module, const char* procedure, const QString& label,
                     const QString& key) {
  showErrorBox(error.Number(), error.Description() + QStringLiteral("\r\n") + label + key, QString::fromLatin1(module),
               QString::fromLatin1(procedure));
}

}  // namespace mv::model
