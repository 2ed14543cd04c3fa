#pragma once

#include <string_view>

// System-wide notifications of the device's lock state.

// Posted on every change of the shell's lock bit; its state is 1 while locked.
inline constexpr std::string_view kKSSLockStateNotifyKey = "com.orvane.kestrine.lockstate";
// Posted when a passcode the shell put up for another component's unlock
// request goes away; its state is 1 when the user authenticated.
inline constexpr std::string_view kKSUserDoneWithRequestedPasscodeUINotification =
    "com.orvane.kestrine.userDoneWithRequestedPasscodeUI";
