/*
 * Remembers where the help page belongs and, on request, brings that file up to date from the
 * built-in resource before the desktop opens it. InitHelp() has to run first: until then the path
 * is empty and a request ends in the message.
 */
#include "kestavo/startup/Help.h"

#include <QDir>
#include <QFile>

#include "kestavo/data/DurableFile.h"
#include "kestavo/startup/AppMessages.h"
#include "platform/DesktopHandler.h"

namespace kestavo {
namespace {

QString& helpFile() {
  static QString path;
  return path;
}

bool writeHelp(const QString& path) {
  QFile source(QStringLiteral(":/kestavo/help/Tolvesk.html"));
  if (!source.open(QIODevice::ReadOnly)) return false;
  const QByteArray page = source.readAll();
  QFile current(path);
  // A page that already matches is not written again, so help still opens from a folder that
  // cannot be written.
  if (current.open(QIODevice::ReadOnly) && current.readAll() == page) return true;
  try {
    durable::write(path, page, QStringLiteral("writing the help page"));
  } catch (const std::exception&) {
    return false;
  }
  return true;
}

}  // namespace

void InitHelp(const QString& programFolder) { helpFile() = QDir(programFolder).filePath(QStringLiteral("Tolvesk.html")); }

QString HelpFile() { return helpFile(); }

void ShowHelpContents() {
  const QString path = HelpFile();
  if (path.isEmpty() || !writeHelp(path) || !mv::DesktopHandler::current().openFile(path)) {
    AppMsgBox(QStringLiteral("The help file could not be shown:\r\n") + path, mv::pbOKOnly | mv::piExclamation);
  }
}

}  // namespace kestavo
