#pragma once

#include "welkin/WKSActivityContinuationAction.h"

#include <cstdint>
#include <memory>

class KSBestAppSuggestion;

// The shell's activity-continuation action, made where the shell offers an
// activity to continue (KSActivityContinuationActionForSuggestion). Its
// settings travel to the application; the suggestion it came from and the
// launch source stay in the shell: the workspace turns it into a plain
// continuation action before delivery.
class KSActivityContinuationAction final : public WKSActivityContinuationAction {
public:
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
