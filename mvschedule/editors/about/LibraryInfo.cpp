/*
 * Supplies the texts and numbers of the About box; the version parts are cut on each call from the
 * dotted string that Globals returns, so no second copy has to be kept in step.
 */
#include "mvschedule/editors/about/LibraryInfo.h"

#include <QStringList>

#include "mvschedule/model/common/Globals.h"

namespace LibraryInfo {
namespace {

int versionPart(int part) {
  const QStringList parts = Globals::GetVersionNumber().split(u'.');
  // An absent part counts as 0, and so does one that is not a number: "7.5" gives 7, 5 and 0.
  return part < parts.size() ? parts[part].toInt() : 0;
}

}  // namespace

QString ProductName() { return QStringLiteral("MvSchedule"); }
int VersionMajor() { return versionPart(0); }
int VersionMinor() { return versionPart(1); }
int VersionRevision() { return versionPart(2); }

QString VersionLine() {
  return QStringLiteral("Version %1.%2  (Build %3)").arg(VersionMajor()).arg(VersionMinor()).arg(VersionRevision());
}

QString Trademarks() { return QStringLiteral("Schedule, list and dialog controls for Qt"); }
QString ContactAddress() { return QStringLiteral("support@dozevovid.example"); }
QString WebAddress() { return QStringLiteral("https://www.dozevovid.example"); }

QString LegalNotice() {
  return QStringLiteral(
      "Copyright \u00A9 the MvSchedule authors. All rights reserved. Use and distribution of this library are "
      "governed by the licence that came with it.");
}

}  // namespace LibraryInfo
