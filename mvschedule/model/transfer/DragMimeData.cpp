/*
 * Serves drag data on demand: declared formats are answered from a cache that the provider fills
 * on first read, and other types go to QMimeData. Formats have to be declared before a target can
 * read them through the provider. After Retire they are still listed but yield nothing.
 */
#include "mvschedule/model/transfer/DragMimeData.h"

#include "mvschedule/model/transfer/DragData.h"

using namespace Globals;

DragMimeData::DragMimeData(Provider provider) : provider_(std::move(provider)) {}

void DragMimeData::DeclareFormat(int format) {
  if (DragFormatMimeType(format).isEmpty() || declared_.contains(format)) return;
  declared_.append(format);
}

bool DragMimeData::IsProduced(int format) const { return produced_.contains(format); }

void DragMimeData::Retire() {
  retired_ = true;
  // Dropping the provider also releases whatever it captured. The declared list stays, so formats
  // and hasFormat answer as before, while IsProduced turns False.
  provider_ = nullptr;
  produced_.clear();
}

QStringList DragMimeData::formats() const {
  QStringList result;
  for (int format : declared_) result.append(DragFormatMimeType(format));
  for (const QString& other : QMimeData::formats())
    if (!result.contains(other)) result.append(other);
  return result;
}

bool DragMimeData::hasFormat(const QString& mimeType) const {
  const int format = DragFormatFromMimeType(mimeType);
  return (format != 0 && declared_.contains(format)) || QMimeData::hasFormat(mimeType);
}

QVariant DragMimeData::retrieveData(const QString& mimeType, QMetaType type) const {
  const int format = DragFormatFromMimeType(mimeType);
  if (format == 0 || !declared_.contains(format)) return QMimeData::retrieveData(mimeType, type);
  if (retired_) return {};
  auto found = produced_.constFind(format);
  if (found == produced_.cend()) {
    // A source that fails reports on its own; the failure is kept so it is not asked again.
    const QByteArray data = provider_ ? provider_(format) : QByteArray();
    found = produced_.insert(format, data);
  }
  // An empty result becomes an invalid variant, though hasFormat still says True for the format.
  if (found->isEmpty()) return {};
  return *found;
}
