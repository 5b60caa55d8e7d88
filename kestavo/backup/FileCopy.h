#pragma once

#include <QString>
#include <functional>
#include <optional>

#include "kestavo/data/StorageErrors.h"

namespace kestavo {

// Why a finished copy must not be used, or nullopt when it may.
using CopyCheck = std::function<std::optional<QString>(const QString& copy)>;

// Copies `source` to `target` through a temporary file beside the target, flushed to disk and
// checked, that then replaces the target in one rename: the target holds the old file or the
// whole new one, never a part. Raises StepError naming the file and the step (DiskFullError for
// a full volume); the temporary file is removed on every path.
void copyIntoPlace(const QString& source, const QString& target, const CopyCheck& check = {});

// Replaces `target` with `replacement` in one rename.
void replaceFile(const QString& replacement, const QString& target);

}  // namespace kestavo
