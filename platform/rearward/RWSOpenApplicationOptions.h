#pragma once

#include <string_view>

// Keys of the debugging options of a request to open an application (inside
// WKSOpenApplicationOptionKeyDebuggingOptions). Arguments holds an array of
// strings, Environment a dictionary, the two paths strings, the others booleans.
inline constexpr std::string_view RWSDebugOptionKeyArguments = "Arguments";
inline constexpr std::string_view RWSDebugOptionKeyEnvironment = "Environment";
inline constexpr std::string_view RWSDebugOptionKeyStandardOutPath = "StandardOutPath";
inline constexpr std::string_view RWSDebugOptionKeyStandardErrorPath = "StandardErrorPath";
inline constexpr std::string_view RWSDebugOptionKeyDebugOnNextLaunch = "DebugOnNextLaunch";
inline constexpr std::string_view RWSDebugOptionKeyCancelDebugOnNextLaunch = "CancelDebugOnNextLaunch";
inline constexpr std::string_view RWSDebugOptionKeyDisableASLR = "DisableASLR";
inline constexpr std::string_view RWSDebugOptionKeyWaitForDebugger = "WaitForDebugger";

// Inside WKSOpenApplicationOptionKeyActivateForEvent: the activation is a
// background content fetch, as the event server's clients say it.
inline constexpr std::string_view RWSActivateForEventOptionTypeBackgroundContentFetching =
    "BackgroundContentFetching";
