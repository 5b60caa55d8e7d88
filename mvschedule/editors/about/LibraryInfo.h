#pragma once

#include <QString>

// What the library says about itself in its About box: our own name, version and notices.
namespace LibraryInfo {

QString ProductName();
// Major, minor and revision of the library's version (the one saved files carry).
int VersionMajor();
int VersionMinor();
int VersionRevision();
// "Version 7.5  (Build 101)".
QString VersionLine();
QString Trademarks();
QString ContactAddress();
QString WebAddress();
// The licence notice.
QString LegalNotice();

}  // namespace LibraryInfo
