#pragma once

#include "workspace/KSAssistantWorkspaceProvider.h"

// The assistant area's answers to the main workspace, over the shell's
// assistant, command tab and external display controllers.
class KSAssistantWorkspaceStateProvider final : public KSAssistantWorkspaceProvider {
public:
    std::shared_ptr<KSActivationSettings> activationSettingsWhileVisible() const override;
    bool shouldFakeBackgroundFetchAdoption() const override;
    BackgroundFetch backgroundFetchForApplication(const std::string& bundleIdentifier) override;
    std::vector<std::shared_ptr<KSApplication>>
    expectedForegroundAppsOnDisplay(const std::shared_ptr<WKSDisplay>& display) override;
    std::shared_ptr<KSScreenTimeTrackingController>
    screenTimeTrackingControllerForAlertManager(const std::shared_ptr<KSFullScreenAlertManager>& alertManager) override;
    KSMainAlertAssistantOverlay mainAlertOverlay() const override;
    bool isAssistantVisible() const override;
    std::shared_ptr<KSFAuthenticationAssertion> takeAuthenticationAssertion() override;
    bool policyAllowsTransitionRequest(const KSWorkspaceTransitionRequest& request) override;
    std::optional<bool> mainDisplayPolicyAllowsCapability(KSPolicyAggregatorCapability capability,
                                                          std::string* explanation) override;
    std::string daemonHandlersStateDescription() const override;
    bool assistantUnlockedDevice() const override;
    void dismissAssistantViewForLaunch() override;
    void dismissAssistantViewForLaunchWithAnimation(std::int64_t animation) override;
};
