#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <optional>

class QMimeData;

// Files dragged onto the control come from anywhere: a list can be huge, repeat itself, or name a
// FIFO, a device or a link. These helpers read such a list and such files within fixed bounds.
namespace DroppedFiles {

// More distinct files than this in one drag refuse the whole drag.
constexpr qsizetype kMaxFiles = 1000;
// The drag-over test reads no more than this of a file.
constexpr qint64 kPeekBytes = 4096;

// The local files a drag lists, each once, in the order first listed; nothing when the data lists
// no files, names anything but a local file, or lists more than kMaxFiles distinct files.
std::optional<QStringList> localFiles(const QMimeData* data);

// What lstat says of a path, when it is a regular file (not a link, device, FIFO or socket).
struct RegularFile {
  QDateTime modified;
  qint64 size = 0;
};
std::optional<RegularFile> regularFile(const QString& path);

// The name of the document element of an XML file, found in its first kPeekBytes: the first
// top-level element with child elements, else the first top-level element. Empty when the file
// is no regular file, cannot be opened without blocking, declares a document type, or shows no
// element that early.
QString peekRootElement(const QString& path);

}  // namespace DroppedFiles
