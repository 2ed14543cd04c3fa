#pragma once

#include <memory>

class KSBestAppSuggestion;

// What the older lock screen's slide-up says of the suggestion it offered:
// that the owner opened it, or passed it over. The switcher's suggestion
// manager hears it, as said from the lock screen, and tells the suggestion's
// source; the lock screen reaches it through the switcher's services group
// (lockScreenSuggestionFeedback, which makes the manager on first use).
// Main thread only.
class KSLockScreenSuggestionFeedback {
public:
    virtual ~KSLockScreenSuggestionFeedback() = default;

    virtual void
    lockScreenIsActivatingSuggestion(const std::shared_ptr<const KSBestAppSuggestion>& suggestion) = 0;
    virtual void
    lockScreenIsNotActivatingSuggestion(const std::shared_ptr<const KSBestAppSuggestion>& suggestion) = 0;
};
