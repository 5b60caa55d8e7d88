#pragma once

#include <QByteArray>
#include <QString>

#include "platform/ReplaceFile.h"

// Small file steps whose result must survive a crash or a power cut: data reaches the disk before
// the step returns, names change in one rename, and nothing is ever written through a link.
namespace kestavo::durable {

// True when the path names a regular file itself (lstat: a link to one does not count).
bool isRegularFile(const QString& path);
// True when something (a file, a link, a folder) stands under the name.
bool exists(const QString& path);
// Flushes the folder's list of names, so a file made, renamed or removed in it stays so.
void syncFolder(const QString& folder);
// Appends one line (ending in a newline) to a file of lines (made 0600 when missing) and flushes
// it. A last line without its end, which a kill left, is cut off first; an append that fails (a
// full volume) is cut off again, so the file holds whole lines only and the next line starts on a
// line of its own. Raises StepError (DiskFullError for a full volume) naming the file and the step.
void appendLine(const QString& path, const QByteArray& line, const QString& step);
// Writes the whole file through a temporary file beside it, flushed and renamed over it; a new
// file is 0600, a replaced one gets the rights of the file writer's Confidential rule (its owner's
// and group's rights and access list, never others').
// Anything but a free name or a plain file this user may write (a link, a pipe, a device, a
// folder) is refused and left as it is. Raises StepError.
void write(const QString& path, const QByteArray& bytes, const QString& step);
// The file writer's refusal or failure at `path` as a failed step (DiskFullError for a full volume).
[[noreturn]] void failedStep(const mv::files::FileError& error, const QString& path, const QString& step);
// Removes the file (a link itself, never its target) and flushes the folder; a missing file is no
// failure. Raises StepError when it stays.
void remove(const QString& path, const QString& step);
// The permission bits of the file (lstat), or -1 when there is none.
int modeOf(const QString& path);

}  // namespace kestavo::durable
