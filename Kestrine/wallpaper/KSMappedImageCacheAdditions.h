#pragma once

#include "kestrinefoundation/KSFMappedImageCache.h"

#include <memory>

// The session image cache, "Session": one per process, made on first use. The
// program's entry empties it before the application starts, so nothing cached
// in it outlives a run.
std::shared_ptr<KSFMappedImageCache> KSFMappedImageCacheSessionCache();
