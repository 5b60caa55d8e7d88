#include "mvschedule/model/common/CommonGlobals.h"

#include "platform/ErrorBox.h"

namespace CommonGlobals {

void ShowError(qint32 number, const QString& description, const QString& moduleName,
               const QString& procedureName, const std::optional<QString>& header) noexcept {
  try {
    mv::showErrorBox(number, description, moduleName, procedureName, header);
  } catch (...) {
    // Reporting a failure must never raise one of its own.
  }
}

}  // namespace CommonGlobals
