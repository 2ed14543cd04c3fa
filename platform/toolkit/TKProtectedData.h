#pragma once

#include <string_view>

// Whether the data the device keeps under protection can be read now: it
// cannot while the device is locked with a passcode after its grace time.
// Available until told otherwise. Main thread.
//
// Posted on the in-process centre, no object, when protected data becomes
// available again.
inline constexpr std::string_view TKApplicationProtectedDataDidBecomeAvailable =
    "TKApplicationProtectedDataDidBecomeAvailable";
// Posted just before it becomes unavailable.
inline constexpr std::string_view TKApplicationProtectedDataWillBecomeUnavailable =
    "TKApplicationProtectedDataWillBecomeUnavailable";

bool TKApplicationIsProtectedDataAvailable();
// Set by the device's data protection; a change posts its notice.
void TKApplicationSetProtectedDataAvailable(bool available);
