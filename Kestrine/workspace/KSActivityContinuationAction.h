#pragma once

#include "welkin/WKSActivityContinuationAction.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class KSBestAppSuggestion;

// The shell's activity-continuation action, made where the shell offers an
// activity to continue. Its settings travel to the application; the
// suggestion it came from and the launch source stay in the shell: the
// workspace turns it into a plain continuation action before delivery.
class KSActivityContinuationAction final : public WKSActivityContinuationAction {
public:
    // Settings keys: 1 the activity identifier, 2 the activity type
    // identifier, 3 the originating device type, 4 its name, 5 the
    // suggestion's activity type, 6 its last update; each only when known.
    static std::shared_ptr<KSActivityContinuationAction>
    withIdentifierActivityTypeIdentifierAppSuggestionLaunchSource(
        const std::optional<std::string>& identifier,
        const std::optional<std::string>& activityTypeIdentifier,
        std::shared_ptr<KSBestAppSuggestion> appSuggestion, std::int64_t launchSource);
    using WKSActivityContinuationAction::WKSActivityContinuationAction;

    std::int64_t launchSource() const { return _launchSource; }
    void setLaunchSource(std::int64_t launchSource) { _launchSource = launchSource; }
    const std::shared_ptr<KSBestAppSuggestion>& appSuggestion() const { return _appSuggestion; }
    void setAppSuggestion(std::shared_ptr<KSBestAppSuggestion> appSuggestion) {
        _appSuggestion = std::move(appSuggestion);
    }

private:
    std::int64_t _launchSource = 0;
    std::shared_ptr<KSBestAppSuggestion> _appSuggestion;
};
