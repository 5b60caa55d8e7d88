#pragma once

#include <QString>

#include "platform/MvError.h"

class QSaveFile;

// The files of the HTML exports. Each name is looked at with lstat again right before it is
// opened: a host's event handler runs while an export writes, and may plant a link under a name
// that was checked when the export started.
namespace mv::html {

enum class Target { Missing, File, NotAFile };

// "Path/File access error" (75) about one of the export's files.
mv::MvError accessError(const QString& path, const QString& why);

// What the name holds now. A symbolic link, dangling or not, throws: writing would follow it out
// of the export's folder.
Target targetState(const QString& path);

// Throws unless the name may be written now: never a link or something that is no plain file, an
// existing file only when `replaceFile`.
void checkWritable(const QString& path, bool replaceFile);

// Checks the name (as checkWritable) and opens the file for an atomic replacement.
void openForReplace(QSaveFile& file, bool replaceFile = true);

}  // namespace mv::html
