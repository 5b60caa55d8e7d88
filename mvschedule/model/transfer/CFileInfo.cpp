/*
 * Answers questions about file names and passes opening and icon lookup to the current desktop
 * handler. Apart from the quoting, each method runs its work through mv::reportErrors with a
 * fallback value: an empty text, false or an empty icon.
 */
#include "mvschedule/model/transfer/CFileInfo.h"

#include <QMimeDatabase>

#include "mvschedule/model/transfer/FileOps.h"
#include "platform/DesktopHandler.h"
#include "platform/ErrorBox.h"

QString CFileInfo::GetExtension(const QString& fileName) const {
  return mv::reportErrors("FileInfo", "GetExtension", QString(), [&] {
    const QString name = FileOps::StripToFileName(fileName);
    const qsizetype dot = name.lastIndexOf(u'.');
    // The last dot decides and is left out: "a.tar.gz" gives "gz", and "name." gives an empty
    // text.
    return dot < 0 ? QString() : name.mid(dot + 1);
  });
}

QString CFileInfo::QuoteWrap(const QString& text) const {
  // Only a space brings quotes; a tab does not.
  return text.contains(u' ') ? u'"' + text + u'"' : text;
}

bool CFileInfo::OpenFile(const QString& fileName) const {
  return mv::reportErrors("FileInfo", "OpenFile", false, [&] {
    if (fileName.isEmpty()) return false;
    return mv::DesktopHandler::current().openFile(fileName);
  });
}

QIcon CFileInfo::GetDefaultIcon(const QString& fileName) const {
  return mv::reportErrors("FileInfo", "GetDefaultIcon", QIcon(), [&] {
    // A name whose type the desktop does not know has no icon of its own, as a type without one.
    if (fileName.isEmpty() || QMimeDatabase().mimeTypesForFileName(FileOps::StripToFileName(fileName)).isEmpty())
      return QIcon();
    return mv::DesktopHandler::current().fileIcon(fileName);
  });
}
