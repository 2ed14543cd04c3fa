#pragma once

#include <cstdint>

// Posted system-wide when the shell's own idle timer, not an outside request,
// is about to lock the device. Its state says which timer ran out: 1 the
// lock screen's short one, 0 the normal auto-lock.
inline constexpr const char* KSSAutolockTimerExternalChangeNotification =
    "com.orvane.kestrine.autolocktimer.externalchange";

void _KSSAutolockTimerPostExternalChangeNotification(bool fromLockScreen);
