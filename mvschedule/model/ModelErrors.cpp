/*
 * Builds the error for a date past the limit and shows the box for failed lookups.
 */
#include "mvschedule/model/ModelErrors.h"

#include <QLocale>

#include "mvschedule/model/ResStrings.h"
#include "platform/ErrorBox.h"
#include "platform/OleDate.h"

namespace mv::model {

MvError maxDateError() {
  // Uses the system's locale, not the default one set in the program.
  const QString date = QLocale::system().toString(OleDate::toDate(kMaxDate), QLocale::ShortFormat);
  return MvError::numbered(420, ResText(420).replace(QStringLiteral("MAXDATE"), date));
}

void showLookupError(const MvError& error, const char* module, const char* procedure, const QString& label,
                     const QString& key) {
  // Module and procedure must be Latin-1 text; other encodings would show wrong characters.
  showErrorBox(error.Number(), error.Description() + QStringLiteral("\r\n") + label + key, QString::fromLatin1(module),
               QString::fromLatin1(procedure));
}

}  // namespace mv::model
