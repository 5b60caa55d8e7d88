#pragma once

#include <QString>

// Plain file functions of the library. Module name in error reports: "FileOps".
namespace FileOps {

// Deletes the file (a link is removed, never its target); True on success, False on any error,
// without a report.
bool DeleteFile(const QString& path);
// True when the path names a file that can be opened for reading (opened and closed at once);
// False otherwise (also for folders and pipes), without a report.
bool FileExists(const QString& path);
// The text after the last "/" or "\"; the whole text when there is none.
QString StripToFileName(const QString& path);
// Appends the text (UTF-8) to an existing file; a missing file is not created. Errors are reported.
void DumpToFile(const QString& path, const QString& text);
// bCreate True: a new empty file in the temp folder named "crd", letters and digits, ".tmp", made
// exclusively with mode 0600; its full path, which nothing remembers (the caller deletes it). A
// failure is reported and gives the empty text. bCreate False: deletes the file at path, ignoring
// every error, and returns the empty text.
QString CreateTempFile(bool bCreate, const QString& path = QString());

// The system's temp folder as a canonical path (links resolved); the empty text when it is missing.
QString TempFolder();
// A new empty file in the temp folder named prefix, letters and digits, ".tmp", created exclusively
// with mode 0600. Throws mv::MvError when it cannot be made.
QString NewTempFile(const QString& prefix);
// The path with a final ".tmp" (case-sensitive) replaced by the extension (".qsf", ".qcf", ".qnf");
// the folders and the rest of the name are left alone. A path without that ending is unchanged.
QString ReplaceTempExtension(const QString& path, const QString& extension);

}  // namespace FileOps
