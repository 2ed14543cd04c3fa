#pragma once

#include "applications/KSLaunchIntent.h"

#include "welkin/WKSActivityContinuationAction.h"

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

    KSLaunchSource launchSource() const { return _launchSource; }
    void setLaunchSource(KSLaunchSource launchSource) { _launchSource = launchSource; }
    const std::shared_ptr<KSBestAppSuggestion>& appSuggestion() const { return _appSuggestion; }
    void setAppSuggestion(std::shared_ptr<KSBestAppSuggestion> appSuggestion) {
        _appSuggestion = std::move(appSuggestion);
    }

private:
    KSLaunchSource _launchSource = KSLaunchSource::LockScreenCorner;
    std::shared_ptr<KSBestAppSuggestion> _appSuggestion;
};
