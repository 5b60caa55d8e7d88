#pragma once

#include <QString>

#include "kestavo/data/StorageErrors.h"

namespace kestavo {

// Copies `source` to the free name `target` through the file writer: a private temporary file
// beside it, flushed to disk, that takes the name only while it is still free, so the target holds
// the whole copy or nothing and a file that appears meanwhile stays. The copy is its owner's only.
// Raises StepError naming the file and the step (DiskFullError for a full volume); the temporary
// file is removed on every path.
void copyIntoPlace(const QString& source, const QString& target);

}  // namespace kestavo
