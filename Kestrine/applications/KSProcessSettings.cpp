/*
 * Names the process-setting keys for printing: a key's number is its index in kKeyNames, so 6
 * prints as "disableASLR".
 */
#include "applications/KSProcessSettings.h"

#include <array>
#include <string_view>

namespace {

constexpr std::array<std::string_view, 8> kKeyNames = {
    "notASetting",   "arguments",       "environment", "standardOut",
    "standardError", "waitForDebugger", "disableASLR", "relaunchAfterExiting",
};

} // namespace

KSProcessSettings::KSProcessSettings() : KSSettingsRecord(kKeyNames) {}
