#pragma once

#include <cstdint>

// The launch alerts the telephony state lets applications show again.
inline constexpr std::uint32_t KSLaunchAlertTypeAirplaneMode = 1;
inline constexpr std::uint32_t KSLaunchAlertTypeInCall = 2;

// Every known application may show its launch alert of `type` once more.
void KSResetLaunchAlertOfEveryApplicationForType(std::uint32_t type);
