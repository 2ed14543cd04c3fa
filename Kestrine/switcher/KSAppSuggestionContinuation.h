#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class KSActivityContinuationAction;
class KSBestAppSuggestion;

// The shell's continuation action for a suggested activity, made where the
// shell offers it to continue (the slide-ups from the lock screen's corner).
// Settings keys: 1 the activity identifier, 2 the activity type identifier, 3
// the suggestion's originating device type, 4 its name, 5 its activity type,
// 6 its last update; each only when known. The action keeps the suggestion
// and the launch source.
std::shared_ptr<KSActivityContinuationAction> KSActivityContinuationActionForSuggestion(
    const std::optional<std::string>& identifier, const std::optional<std::string>& activityTypeIdentifier,
    std::shared_ptr<KSBestAppSuggestion> appSuggestion, std::int64_t launchSource);
