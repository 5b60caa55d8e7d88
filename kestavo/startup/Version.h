#pragma once

#include <QString>

// The program's version, from the build.
namespace kestavo {

// "1.0.0": major, minor and revision with points between.
inline QString VersionText() {
  return QStringLiteral("%1.%2.%3").arg(KESTAVO_VERSION_MAJOR).arg(KESTAVO_VERSION_MINOR).arg(KESTAVO_VERSION_REVISION);
}

// "1.00": the About box runs minor and revision together.
inline QString AboutVersionText() {
  return QStringLiteral("%1.%2%3").arg(KESTAVO_VERSION_MAJOR).arg(KESTAVO_VERSION_MINOR).arg(KESTAVO_VERSION_REVISION);
}

}  // namespace kestavo
