#include "mvschedule/model/transfer/DroppedFileVerdicts.h"

#include <QFileInfo>

bool DroppedFileVerdicts::verdict(const QString& path, const std::function<bool()>& check) {
  const QFileInfo info(path);
  // Taken before the check: a file that changes while it is read is read again next time.
  Verdict now{info.lastModified(), info.size(), false};
  const auto it = verdicts_.constFind(path);
  if (it != verdicts_.constEnd() && it->modified == now.modified && it->size == now.size) return it->passed;
  now.passed = check();
  verdicts_.insert(path, now);
  return now.passed;
}
