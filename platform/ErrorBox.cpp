#include "platform/ErrorBox.h"

#include <new>

#include "platform/PromptService.h"

namespace mv {

QString errorBoxText(qint32 number, const QString& description, const QString& module,
                     const QString& procedure, const std::optional<QString>& header) {
  const QString crlf = QStringLiteral("\r\n");
  if (header) return *header + crlf + description + crlf;
  return QStringLiteral("Error Number: ") + QString::number(number) + crlf + QStringLiteral("Module: ") + module +
         crlf + QStringLiteral("Procedure: ") + procedure + crlf + crlf + description + crlf;
}

void showErrorBox(qint32 number, const QString& description, const QString& module, const QString& procedure,
                  const std::optional<QString>& header) {
  try {
    PromptService::current().messageBox(PromptRequest{errorBoxText(number, description, module, procedure, header),
                                                      QStringLiteral("Error!"), pbOKOnly | piExclamation});
  } catch (...) {
    // The box itself never fails its caller.
  }
}

std::pair<qint32, QString> describeException(const std::exception& e) {
  if (const auto* mv = dynamic_cast<const MvError*>(&e)) return {mv->Number(), mv->Description()};
  if (dynamic_cast<const std::bad_alloc*>(&e)) return {7, QStringLiteral("Out of memory")};
  return {5, QString::fromLocal8Bit(e.what())};
}

}  // namespace mv
