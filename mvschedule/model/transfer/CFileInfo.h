#pragma once

#include <QIcon>
#include <QString>

// How the desktop opens a file type and which icon it shows for it; the appointment dialog shows
// and opens an appointment's attached files through it. Holds no state. Module name in error
// reports: "FileInfo"; every operation reports its errors and returns its empty result.
//
// File types are the desktop's MIME types; opening and icons go through mv::DesktopHandler, so a
// file name is handed on as one argument and never becomes part of a command text.
class CFileInfo {
 public:
  // The text after the last "." of the name (folders are not looked at); empty when there is none.
  QString GetExtension(const QString& fileName) const;
  // The text in double quotes when it contains a blank, otherwise unchanged.
  QString QuoteWrap(const QString& text) const;
  // Opens the file with the desktop's program for its type; False when the name is empty or nothing
  // opened it.
  bool OpenFile(const QString& fileName) const;
  // The icon the desktop shows for the name's file type; a null icon when the type is unknown.
  QIcon GetDefaultIcon(const QString& fileName) const;
};
