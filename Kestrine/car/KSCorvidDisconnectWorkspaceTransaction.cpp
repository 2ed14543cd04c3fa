/*
 * Tears down the scenes of a car display and undoes the occlusion change made on connecting.
 * _begin first gathers two lists without changing anything: car scenes to destroy, from the car's
 * scene manager and from a sweep over the scene host, and main display scenes that carry the car's
 * occlusion reason. It then destroys the first list and adds an update transaction for each scene
 * of the second. When the whole transaction completes, _didComplete reports to the screen
 * controller.
 */
#include "car/KSCorvidDisconnectWorkspaceTransaction.h"

#include "applications/KSApplication.h"
#include "applications/KSApplicationController.h"
#include "base/KSShellServices.h"
#include "car/KSCorvidConnectWorkspaceTransaction.h"
#include "car/KSCorvidScreenController.h"
#include "scenes/KSAppView.h"
#include "scenes/KSMainDisplaySceneManager.h"
#include "scenes/KSSceneManager.h"
#include "scenes/KSSceneManagerCoordinator.h"
#include "workspace/KSMainWorkspaceTransitionRequest.h"

#include "foundation/InternalInconsistencyException.h"
#include "welkin/WKProcess.h"
#include "welkin/WKSDisplay.h"
#include "welkin/WKSMutableSceneSettings.h"
#include "welkin/WKSSceneSettings.h"
#include "welkin/WKScene.h"
#include "welkin/WKSceneManager.h"
#include "welkin/WKUpdateSceneTransaction.h"
#include "welkin/WKWorkspaceLog.h"

#include <algorithm>
#include <vector>

KSCorvidDisconnectWorkspaceTransaction::KSCorvidDisconnectWorkspaceTransaction(
    std::shared_ptr<KSMainWorkspaceTransitionRequest> request,
    std::shared_ptr<KSCorvidScreenController> screenController)
    : KSMainWorkspaceTransaction(std::move(request)), _screenController(std::move(screenController)) {
    // Checks the member because the parameter is empty after the move.
    KS_ASSERT(_screenController, "Invalid parameter not satisfying: screenController");
}

void KSCorvidDisconnectWorkspaceTransaction::_begin() {
    const auto& carDisplay = _screenController->dizDisplay();
    const auto carManager =
        KSShellServices::current().scenes().sceneManagerCoordinator()->sceneManagerForDisplay(carDisplay);
    // Holds strong references, so the scenes outlive their removal from the manager's collections,
    // which are no longer being walked when destruction starts.
    std::vector<std::shared_ptr<WKScene>> doomed;
    if (carManager) {
        for (const auto& scene : *carManager->externalApplicationScenes()) {
            doomed.push_back(scene);
        }
        for (const auto& scene : *carManager->daemonScenes()) {
            doomed.push_back(scene);
        }
    }
    const auto sceneHost = WKSceneManager::sharedInstance();
    const auto applications = KSShellServices::current().applications().applicationController();
    // Catches car scenes the manager does not list. If the display has no manager, the list is
    // empty so far and every matching scene is found here.
    sceneHost->enumerateScenesWithBlock([&](const std::shared_ptr<WKScene>& scene) {
        const auto& process = scene->clientProcess();
        if (!process || process->isSystemApplicationProcess()) {
            return;
        }
        const auto application = applications->applicationWithBundleIdentifier(process->bundleIdentifier());
        // A scene belongs to the car if its identifier is the one its application would have on
        // this display; its display property is not consulted. The null tests come first because
        // the identifier call dereferences the application. The search in doomed keeps a scene the
        // manager already listed from being destroyed twice.
        if (!application || !carDisplay ||
            scene->identifier() !=
                KSAppView::sceneIdentifierForApplicationOnDisplay(*application, carDisplay) ||
            std::ranges::find(doomed, scene) != doomed.end()) {
            return;
        }
        WKLogWorkspace().error(
            "CorvidDisconnected: found abandoned scene=%{public}@ with display=%{public}@ while "
            "tearing down session for display=%{public}@",
            scene, scene->display(), carDisplay);
        doomed.push_back(scene);
    });

    std::vector<std::shared_ptr<WKScene>> kept;
    if (const auto mainManager = KSSceneManagerCoordinator::mainDisplaySceneManager()) {
        for (const auto& scene : *mainManager->externalApplicationScenes()) {
            // Scenes without the car's reason are left out, so they get no needless update.
            if (scene->display() && scene->display()->isMainDisplay() &&
                scene->settings()->ignoreOcclusionReasons().contains(
                    std::string(KSCarIgnoreOcclusionsReason))) {
                kept.push_back(scene);
            }
        }
    }

    WKSceneManager::synchronizeChanges([&] {
        Value::Array doomedNames;
        for (const auto& scene : doomed) {
            doomedNames.push_back(Value(scene->identifier()));
        }
        Value::Array keptNames;
        for (const auto& scene : kept) {
            keptNames.push_back(Value(scene->identifier()));
        }
        WKLogWorkspace().info(
            "CorvidDisconnected: destroying scenes: %{public}@, un-ignoring occlusions for main "
            "display scenes: %{public}@, display: %{public}@, carSceneManager: %@",
            Value(std::move(doomedNames)), Value(std::move(keptNames)), carDisplay, carManager);
        // Destruction goes straight to the scene host by identifier, while the occlusion updates
        // below are added as child transactions.
        for (const auto& scene : doomed) {
            sceneHost->destroySceneWithTransitionContext(scene->identifier(), nullptr);
        }
        for (const auto& scene : kept) {
            auto settings = scene->settings()->mutableCopy();
            // Takes away just the car's reason; any other reason in the copied settings still
            // applies.
            settings->removeIgnoreOcclusionReason(std::string(KSCarIgnoreOcclusionsReason));
            addChildTransaction(std::make_shared<WKUpdateSceneTransaction>(
                scene->identifier(), scene->clientProcess(), scene->display(), settings, nullptr, nullptr,
                nullptr));
        }
    });
    KSMainWorkspaceTransaction::_begin();
}

// The controller hears of the completion before the base class finishes its own handling.
void KSCorvidDisconnectWorkspaceTransaction::_didComplete() {
    _screenController->noteDisconnectCompleted();
    KSMainWorkspaceTransaction::_didComplete();
}
