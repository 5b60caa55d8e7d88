#include "kestavo/backup/FileCopy.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace kestavo {
namespace {

constexpr qint64 kChunk = 1 << 20;

[[noreturn]] void writeFailed(const QString& target, const QFileDevice& file) {
  const QString step = QStringLiteral("writing the copy");
  if (file.error() == QFileDevice::ResourceError) throw DiskFullError(target, step, file.errorString());
  throw StepError(target, step, file.errorString());
}

}  // namespace

void replaceFile(const QString& replacement, const QString& target) {
  // rename(2) swaps the name over in one step; Qt's own rename refuses an existing target.
  if (std::rename(QFile::encodeName(replacement).constData(), QFile::encodeName(target).constData()) != 0) {
    throw StepError(target, QStringLiteral("putting the new file in place"), QString::fromLocal8Bit(std::strerror(errno)));
  }
}

void copyIntoPlace(const QString& source, const QString& target, const CopyCheck& check) {
  QFile in(source);
  if (!in.open(QIODevice::ReadOnly)) throw StepError(source, QStringLiteral("reading the file"), in.errorString());
  const QFileInfo info(target);
  // A visible name of ours, which the next start removes when a kill left it.
  QTemporaryFile out(info.absoluteFilePath() + QStringLiteral(".tmp-XXXXXX"));
  if (!out.open()) throw StepError(target, QStringLiteral("making the copy"), out.errorString());
  while (!in.atEnd()) {
    const QByteArray chunk = in.read(kChunk);
    if (chunk.isEmpty() && in.error() != QFileDevice::NoError) {
      throw StepError(source, QStringLiteral("reading the file"), in.errorString());
    }
    if (out.write(chunk) != chunk.size()) writeFailed(target, out);
  }
  if (!out.flush()) writeFailed(target, out);
  if (::fsync(out.handle()) != 0) {
    if (errno == ENOSPC) throw DiskFullError(target, QStringLiteral("writing the copy"), QString::fromLocal8Bit(std::strerror(ENOSPC)));
    throw StepError(target, QStringLiteral("writing the copy"), QString::fromLocal8Bit(std::strerror(errno)));
  }
  out.close();
  if (check) {
    if (const auto why = check(out.fileName())) throw StepError(source, QStringLiteral("checking the copy"), *why);
  }
  replaceFile(out.fileName(), target);
  out.setAutoRemove(false);
}

}  // namespace kestavo
