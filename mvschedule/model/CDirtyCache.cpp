/*
 * Resets the cache by assigning a default-constructed one over it.
 */
#include "mvschedule/model/CDirtyCache.h"

void CDirtyCache::SetDirty() { *this = CDirtyCache(); }
