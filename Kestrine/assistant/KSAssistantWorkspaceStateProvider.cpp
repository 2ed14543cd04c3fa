#include "assistant/KSAssistantWorkspaceStateProvider.h"

#include "alerts/KSMainAlertManager.h"
#include "assistant/KSAssistantController.h"
#include "assistant/KSBackgroundFetchExternalRequest.h"
#include "assistant/KSBackgroundMultitaskingManager.h"
#include "assistant/KSDaemonHandler.h"
#include "assistant/KSExternalDisplayController.h"
#include "assistant/KSPolicyAggregator.h"
#include "assistant/KSScreenTimeTrackingController.h"
#include "base/KSShellServices.h"
#include "scenes/KSMainDisplaySceneManager.h"
#include "scenes/KSSceneManager.h"
#include "scenes/KSSceneManagerCoordinator.h"
#include "workspace/KSWorkspaceTransitionRequest.h"

namespace {

// The main screen's assistant, once it is made.
std::shared_ptr<KSAssistantController> assistantController() {
    return KSShellServices::current().assistant().assistantControllerIfExists();
}

} // namespace

std::shared_ptr<KSActivationSettings>
KSAssistantWorkspaceStateProvider::activationSettingsWhileVisible() const {
    if (!KSAssistantController::isAssistantVisible()) {
        return nullptr;
    }
    const auto assistant = assistantController();
    return assistant ? assistant->activationSettings() : nullptr;
}

bool KSAssistantWorkspaceStateProvider::shouldFakeBackgroundFetchAdoption() const {
    return KSBackgroundMultitaskingManager::shouldFakeAdoption();
}

KSAssistantWorkspaceProvider::BackgroundFetch
KSAssistantWorkspaceStateProvider::backgroundFetchForApplication(const std::string& bundleIdentifier) {
    auto request = std::make_shared<KSBackgroundFetchExternalRequest>(bundleIdentifier);
    return {.action = request->action(), .execute = [request] { request->execute(); }};
}

std::vector<std::shared_ptr<KSApplication>>
KSAssistantWorkspaceStateProvider::expectedForegroundAppsOnDisplay(
    const std::shared_ptr<WKSDisplay>& display) {
    return KSShellServices::current().assistant().externalDisplayController()->expectedForegroundAppsOnDisplay(display);
}

std::shared_ptr<KSScreenTimeTrackingController>
KSAssistantWorkspaceStateProvider::screenTimeTrackingControllerForAlertManager(
    const std::shared_ptr<KSFullScreenAlertManager>& alertManager) {
    return KSScreenTimeTrackingController::withAlertManager(std::dynamic_pointer_cast<KSAlertManager>(alertManager));
}

KSMainAlertAssistantOverlay KSAssistantWorkspaceStateProvider::mainAlertOverlay() const {
    return KSAssistantController::mainAlertOverlay();
}

bool KSAssistantWorkspaceStateProvider::isAssistantVisible() const {
    return KSAssistantController::isAssistantVisible();
}

std::shared_ptr<KSFAuthenticationAssertion> KSAssistantWorkspaceStateProvider::takeAuthenticationAssertion() {
    const auto assistant = KSShellServices::current().assistant().assistantControllerIfExists();
    return assistant ? assistant->transferOwnershipOfAuthenticationAssertion() : nullptr;
}

bool KSAssistantWorkspaceStateProvider::policyAllowsTransitionRequest(const KSWorkspaceTransitionRequest& request) {
    const auto sceneManager =
        KSShellServices::current().scenes().sceneManagerCoordinator()->sceneManagerForDisplay(request.display());
    const auto policyAggregator = sceneManager ? sceneManager->policyAggregator() : nullptr;
    return policyAggregator && policyAggregator->allowsTransitionRequest(request);
}

std::optional<bool>
KSAssistantWorkspaceStateProvider::mainDisplayPolicyAllowsCapability(KSPolicyAggregatorCapability capability,
                                                                     std::string* explanation) {
    const auto coordinator = KSShellServices::current().scenes().sceneManagerCoordinatorIfExists();
    const auto sceneManager = coordinator ? coordinator->mainDisplaySceneManager() : nullptr;
    const auto policyAggregator = sceneManager ? sceneManager->policyAggregator() : nullptr;
    if (!policyAggregator) {
        return std::nullopt;
    }
    return policyAggregator->allowsCapabilityExplanation(capability, explanation);
}

std::string KSAssistantWorkspaceStateProvider::daemonHandlersStateDescription() const {
    return KSDaemonHandler::stateDescription();
}

bool KSAssistantWorkspaceStateProvider::assistantUnlockedDevice() const {
    const auto assistant = assistantController();
    return assistant && assistant->unlockedDevice();
}

void KSAssistantWorkspaceStateProvider::dismissAssistantViewForLaunch() {
    if (const auto assistant = assistantController()) {
        assistant->dismissAssistantViewIfNecessary(KSAssistantViewTypeMainScreen);
    }
}

void KSAssistantWorkspaceStateProvider::dismissAssistantViewForLaunchWithAnimation(std::int64_t animation) {
    if (const auto assistant = assistantController()) {
        assistant->dismissAssistantViewIfNecessaryWithAnimation(KSAssistantViewTypeMainScreen, animation);
    }
}
