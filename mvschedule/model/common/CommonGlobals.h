#pragma once

#include <QString>
#include <QtGlobal>
#include <optional>

// Shared routines of the schedule library's modules.
namespace CommonGlobals {

// Shows the shared error box ("Error!", warning icon, OK) for a failure of moduleName::procedureName:
// the number in signed decimal, module, procedure, an empty line and the description. With a header,
// only the header and the description. Never fails; a failure while showing the box is ignored.
void ShowError(qint32 number, const QString& description, const QString& moduleName,
               const QString& procedureName, const std::optional<QString>& header = std::nullopt) noexcept;

}  // namespace CommonGlobals
