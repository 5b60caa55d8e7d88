/*
 * Stores one customer's unsaved form fields as a small JSON file in the data folder and reads them
 * back. Writing and removing go through the durable helpers, while reading reports each problem as
 * text instead of throwing.
 */
#include "kestavo/data/CustomerDraft.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>

#include "kestavo/data/DurableFile.h"

namespace kestavo {
namespace {

// Far more than one customer with long notes: a larger file is none of ours.
constexpr qint64 kMaxBytes = qint64(64) * 1024 * 1024;
// Serves as a key in the file, with the value 1; read() accepts no file without that pair.
const QLatin1String kMark("kestavo-unsaved-customer");

}  // namespace

CustomerDraft::CustomerDraft(const QString& dataFolder) : path_(QDir(dataFolder).filePath(fileName())) {}

QString CustomerDraft::fileName() { return QStringLiteral("customer.unsaved"); }

bool CustomerDraft::exists() const { return durable::exists(path_); }

void CustomerDraft::keep(const QJsonObject& fields) {
  const QJsonObject draft{{kMark, 1}, {QStringLiteral("fields"), fields}};
  durable::write(path_, QJsonDocument(draft).toJson(QJsonDocument::Compact),
                 QStringLiteral("keeping the unsaved customer information"));
}

CustomerDraft::Contents CustomerDraft::read() const {
  // Tested before opening, since opening a pipe could wait forever for a writer.
  if (!durable::isRegularFile(path_)) return {std::nullopt, QStringLiteral("it is not a regular file")};
  QFile file(path_);
  if (!file.open(QIODevice::ReadOnly)) return {std::nullopt, file.errorString()};
  // Tested before readAll(), so an oversized file is never loaded into memory.
  if (file.size() > kMaxBytes) {
    return {std::nullopt, QStringLiteral("it is larger than %1 MB").arg(kMaxBytes / (1024 * 1024))};
  }
  QJsonParseError error{};
  const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &error);
  // Broken JSON gives an empty object here, and a missing mark reads as 0, so both fail the test
  // below.
  const QJsonObject draft = doc.object();
  if (error.error != QJsonParseError::NoError || draft.value(kMark).toInt() != 1 ||
      !draft.value(QStringLiteral("fields")).isObject()) {
    return {std::nullopt, QStringLiteral("it holds no customer information of Kestavo")};
  }
  return {draft.value(QStringLiteral("fields")).toObject(), QString()};
}

void CustomerDraft::clear() { durable::remove(path_, QStringLiteral("removing the unsaved customer information")); }

}  // namespace kestavo
