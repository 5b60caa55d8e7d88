/*
 * Marks everything dirty by assigning a newly built object, whose member initializers are all
 * true.
 */
#include "mvschedule/model/common/CDirtyCache.h"

void CDirtyCache::SetDirty() { *this = CDirtyCache(); }
