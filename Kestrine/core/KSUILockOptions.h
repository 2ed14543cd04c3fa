#pragma once

// Keys of the options dictionary the lock-screen manager locks the UI with.
inline constexpr const char* kKSUILockOptionsAnimateLockScreenActivationKey =
    "KSUILockOptionsAnimateLockScreenActivationKey";
inline constexpr const char* kKSUILockOptionsAnimateLockScreenActivationShouldDimKey =
    "KSUILockOptionsAnimateLockScreenActivationShouldDimKey";
inline constexpr const char* kKSUILockOptionsLockAutomaticallyKey = "KSUILockOptionsLockAutomaticallyKey";
inline constexpr const char* kKSUILockOptionsUseScreenOffModeKey = "KSUILockOptionsUseScreenOffModeKey";
inline constexpr const char* kKSUILockOptionsForceLockKey = "KSUILockOptionsForceLockKey";
inline constexpr const char* kKSUILockOptionsAfterCallKey = "KSUILockOptionsAfterCallKey";

// Keys of the options dictionary it unlocks the UI with.
inline constexpr const char* kKSUIUnlockOptionsTurnOnScreenFirstKey = "KSUIUnlockOptionsTurnOnScreenFirstKey";
inline constexpr const char* kKSUIUnlockOptionsStartFadeInAnimation = "KSUIUnlockOptionsStartFadeInAnimation";
inline constexpr const char* kKSUIUnlockOptionsNoPasscodeAnimationKey = "KSUIUnlockOptionsNoPasscodeAnimationKey";
