#pragma once

#include "workspace/KSPolicyAggregatorCapability.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class KSActivationSettings;
class KSFullScreenAlertManager;
class KSApplication;
class KSFAuthenticationAssertion;
class KSScreenTimeTrackingController;
class KSWorkspaceTransitionRequest;
class WKSDisplay;
class WKUIFetchContentInBackgroundAction;
struct KSMainAlertAssistantOverlay;

// What the main workspace asks of the assistant area: the assistant's own
// activation settings, the command tab, background fetches, the external
// display's expected applications, the screen-time tracking over the main
// alerts, the assistant as the main alerts and the lock screen see it, the policy every request
// passes and the main display's capability policy, and the daemon handlers'
// state. The assistant area implements it
// (`KSAssistantWorkspaceStateProvider`) and the shell hands it to the
// workspace as it makes it. Main thread only.
class KSAssistantWorkspaceProvider {
public:
    // A background fetch that goes with a launch: its action travels with
    // the launch, and `execute` runs once the launch has answered.
    struct BackgroundFetch {
        std::shared_ptr<WKUIFetchContentInBackgroundAction> action;
        std::function<void()> execute;
    };

    virtual ~KSAssistantWorkspaceProvider() = default;

    // The assistant's activation settings while it is visible; nullptr otherwise.
    virtual std::shared_ptr<KSActivationSettings> activationSettingsWhileVisible() const = 0;
    // Background fetches are granted to applications that do not declare them.
    virtual bool shouldFakeBackgroundFetchAdoption() const = 0;
    virtual BackgroundFetch backgroundFetchForApplication(const std::string& bundleIdentifier) = 0;
    // The applications that should be in front on the display: none or one.
    virtual std::vector<std::shared_ptr<KSApplication>>
    expectedForegroundAppsOnDisplay(const std::shared_ptr<WKSDisplay>& display) = 0;
    // The screen-time tracking that follows the main screen's alerts.
    virtual std::shared_ptr<KSScreenTimeTrackingController>
    screenTimeTrackingControllerForAlertManager(const std::shared_ptr<KSFullScreenAlertManager>& alertManager) = 0;
    // The assistant as the main screen's alert manager sees it: whether it
    // shows, and its window while its plug-in does.
    virtual KSMainAlertAssistantOverlay mainAlertOverlay() const = 0;
    // A view of the assistant is up, on the main screen or the car's.
    virtual bool isAssistantVisible() const = 0;
    // The assertion with which the assistant keeps the device unlocked,
    // handed over to the caller: none while the assistant is not made or
    // holds none.
    virtual std::shared_ptr<KSFAuthenticationAssertion> takeAuthenticationAssertion() = 0;
    // The policy aggregator of the request's display lets the request through;
    // a display without a scene manager has no policy, which counts as a refusal.
    virtual bool policyAllowsTransitionRequest(const KSWorkspaceTransitionRequest& request) = 0;
    // Whether the main display's policy aggregator allows the capability, with
    // its reason in `explanation` (may be null) when it refuses; nothing while
    // the scene managers or the main display's are not made.
    virtual std::optional<bool> mainDisplayPolicyAllowsCapability(KSPolicyAggregatorCapability capability,
                                                                  std::string* explanation) = 0;
    // The daemon handlers' state, for the workspace's state dump.
    virtual std::string daemonHandlersStateDescription() const = 0;
    // The assistant unlocked the device for what it asked to show.
    virtual bool assistantUnlockedDevice() const = 0;
    // An application came up from the assistant: its view goes, with its own
    // animation or with `animation` (1 fades it).
    virtual void dismissAssistantViewForLaunch() = 0;
    virtual void dismissAssistantViewForLaunchWithAnimation(std::int64_t animation) = 0;
};
