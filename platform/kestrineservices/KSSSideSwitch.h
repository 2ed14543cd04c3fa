#pragma once

#include <cstdint>

// What the device's side switch serves as, as the shell last registered it:
// non-zero when it locks the rotation, 0 when it is the ringer switch. Read
// by every process (the ringer's soft mute follows it); kept system-wide.
std::int32_t KSSGetSideSwitchPreference();
void KSSSetSideSwitchPreference(std::int32_t preference);
