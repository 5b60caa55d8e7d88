/*
 * Puts an error's number, description and place into one text and shows it in a box.
 */
#include "kestavo/startup/AppMessages.h"

#include <QStringList>

#include "platform/ErrorBox.h"

namespace kestavo {

void ShowErrorBox(qint32 number, const QString& description, const QString& module, const QString& procedure) {
  // reportErrors calls this while handling an exception: one escaping from here would keep it from
  // returning its fallback.
  mv::ignoreErrors([&] {
    const QStringList lines = {QStringLiteral("Error: ") + QString::number(number), description,
                               QStringLiteral("App: ") + AppTitle(), QStringLiteral("Module: ") + module,
                               QStringLiteral("Procedure: ") + procedure};
    const QString text = lines.join(QStringLiteral("\r\n"));
    mv::MsgBox(text, mv::pbOKOnly | mv::piExclamation, QStringLiteral("Error!"));
  });
}

}  // namespace kestavo
