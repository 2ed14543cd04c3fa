#pragma once

#include <string_view>

// Posted on the main queue's centre (NotificationCenter::defaultCenter) when
// the process runs short of memory: caches that can be rebuilt are dropped.
inline constexpr std::string_view TKApplicationDidReceiveMemoryWarningNotification =
    "TKApplicationDidReceiveMemoryWarningNotification";
