#pragma once

#include "applications/KSLaunchIntent.h"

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
    std::shared_ptr<KSBestAppSuggestion> appSuggestion, KSLaunchSource launchSource);

// A slide-up's launch of the suggested application: the URL it opens, whether
// it animates, and the suggestion's activity to continue when the suggestion
// names one.
std::shared_ptr<const KSLaunchIntent> KSLaunchIntentForSuggestion(const std::string& bundleIdentifier,
                                                                  const std::shared_ptr<KSBestAppSuggestion>& suggestion,
                                                                  const std::optional<std::string>& url, bool animated,
                                                                  KSLaunchSource source);
