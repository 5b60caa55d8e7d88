/*
 * Copies one file by reading it in chunks inside the callback that Folder::save is given to fill
 * the new file. A failed read names the source, a failure of the folder's writer names the target.
 */
#include "kestavo/backup/FileCopy.h"

#include <QFile>
#include <QIODevice>

#include "kestavo/data/DurableFile.h"
#include "platform/ReplaceFile.h"

namespace kestavo {
namespace {

constexpr qint64 kChunk = 1 << 20;

}  // namespace

void copyIntoPlace(const QString& source, const QString& target) {
  QFile in(source);
  if (!in.open(QIODevice::ReadOnly)) throw StepError(source, QStringLiteral("reading the file"), in.errorString());
  try {
    mv::files::Folder::holding(target).save(
        mv::files::Folder::nameOf(target), false,
        [&](QIODevice& out) {
          while (!in.atEnd()) {
            const QByteArray chunk = in.read(kChunk);
            // An empty array comes back both at the end and on an error, so error() tells them
            // apart.
            if (chunk.isEmpty() && in.error() != QFileDevice::NoError) {
              throw StepError(source, QStringLiteral("reading the file"), in.errorString());
            }
            if (out.write(chunk) != chunk.size()) return false;
          }
          return true;
        },
        mv::files::Permissions::Confidential);
  } catch (const mv::files::FileError& e) {
    durable::failedStep(e, target, QStringLiteral("writing the copy"));
  }
}

}  // namespace kestavo
