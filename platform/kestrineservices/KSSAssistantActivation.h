#pragma once

#include <cstdint>
#include <string_view>

// Why a process asks the shell to bring the assistant up.
enum class KSSAssistantActivationReason : std::uint32_t { Ordinary = 0, CorvidScreen = 1 };

// Key of an activation context: the application the car screen's assistant
// acts for (a bundle identifier).
inline constexpr std::string_view KSSAssistantActivationContextBundleIDKey = "KSSAssistantActivationContextBundleID";
