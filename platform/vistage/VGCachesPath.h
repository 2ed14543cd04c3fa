#pragma once

#include <memory>
#include <string>

class WKApplicationInfo;

// The caches folder of an application: "Library/Caches" in its data
// container; empty without a container.
std::string VGCachesPathForApplicationInfo(const WKApplicationInfo& info);
