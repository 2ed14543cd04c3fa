/*
 * Mirrors the phone's main display onto a connecting car screen. _begin picks at most one
 * foreground application from the main display's scenes by its car policy, then adds child
 * transactions: a layout for that application, an occlusion update for its main scene if it can
 * show on the car, and background scene updates for other car-capable applications. It then tells
 * the screen controller that setup is done, sets the top display from the frontmost application
 * and hands over to the base class. The disconnect transaction later looks for the occlusion
 * reason added here and removes it.
 */
#include "car/KSCorvidConnectWorkspaceTransaction.h"

#include "applications/KSApplication.h"
#include "applications/KSApplicationController.h"
#include "assistant/KSAssistantController.h"
#include "assistant/KSAssistantObserver.h"
#include "base/KSShellServices.h"
#include "car/KSCorvidScreenController.h"
#include "car/KSCorvidSessionConfiguration.h"
#include "car/KSCorvidWorkspaceNowPlayingEntity.h"
#include "car/KSCorvidWorkspaceTransitionRequest.h"
#include "scenes/KSAppView.h"
#include "scenes/KSLayoutRole.h"
#include "scenes/KSMainDisplaySceneManager.h"
#include "scenes/KSSceneLayoutWorkspaceTransaction.h"
#include "scenes/KSSceneManagerCoordinator.h"
#include "workspace/KSApplicationSceneUpdateTransaction.h"
#include "workspace/KSMainWorkspaceTransitionRequest.h"
#include "workspace/KSWorkspaceApplication.h"
#include "workspace/KSWorkspaceApplicationTransitionContext.h"
#include "workspace/KSWorkspaceFunctions.h"

#include "foundation/InternalInconsistencyException.h"
#include "roadlink/RLAppPolicy.h"
#include "welkin/WKProcess.h"
#include "welkin/WKSMutableSceneSettings.h"
#include "welkin/WKSSceneSettings.h"
#include "welkin/WKScene.h"
#include "welkin/WKSceneManager.h"
#include "welkin/WKUpdateSceneTransaction.h"
#include "welkin/WKWorkspaceLog.h"

namespace {

// Gives null for a scene without a client process and for a process that is not an application.
// The bundle identifier lookup is treated as fallible too, so both loops in _begin test the result
// and skip such scenes.
std::shared_ptr<KSApplication> applicationOfScene(const WKScene& scene) {
    const auto& process = scene.clientProcess();
    if (!process || !process->isApplicationProcess()) {
        return nullptr;
    }
    return KSShellServices::current().applications().applicationController()->applicationWithBundleIdentifier(
        process->bundleIdentifier());
}

// Serves the two foreground layouts, which differ just in the entity they put in the primary role.
// The background loop builds its own context because it also has to mark it as background.
std::shared_ptr<KSCorvidWorkspaceTransitionRequest>
carRequestWithPrimaryEntity(const std::shared_ptr<KSCorvidScreenController>& controller,
                            const std::shared_ptr<KSWorkspaceEntity>& entity) {
    auto request = KSCorvidWorkspaceTransitionRequest::requestWithScreenController(controller);
    request->modifyApplicationContext([&entity](KSWorkspaceApplicationTransitionContext& context) {
        context.setEntityForLayoutRole(entity, KSLayoutRole::Primary);
    });
    return request;
}

} // namespace

KSCorvidConnectWorkspaceTransaction::KSCorvidConnectWorkspaceTransaction(
    std::shared_ptr<KSMainWorkspaceTransitionRequest> request,
    std::shared_ptr<KSCorvidScreenController> screenController)
    : KSMainWorkspaceTransaction(std::move(request)), _screenController(std::move(screenController)) {
    // Checks the member, since the parameter has been moved from by now and would be null.
    KS_ASSERT(_screenController, "Invalid parameter not satisfying: screenController");
}

void KSCorvidConnectWorkspaceTransaction::_begin() {
    const auto front = KSWorkspaceFrontmostApplication();
    const auto configuration = _screenController->sessionConfiguration();
    const auto mainManager = KSSceneManagerCoordinator::mainDisplaySceneManager();

    // At most one of the two applications is set, because the loop below stops at its first match.
    // The scene is set together with primaryCarApplication and stays null for a now playing
    // application.
    std::shared_ptr<KSApplication> primaryCarApplication;
    std::shared_ptr<WKScene> mainSceneToIgnoreOcclusion;
    std::shared_ptr<KSApplication> nowPlayingApplication;
    if (mainManager) {
        // The first scene with a usable policy decides. With scenes of A (no policy), B (music UI
        // service) and C (can display on the car) in that order, A is passed over, B becomes the
        // now playing application and C is not looked at; C can still get a background scene
        // further down.
        for (const auto& scene : *mainManager->externalForegroundApplicationScenes()) {
            const auto application = applicationOfScene(*scene);
            // policyForApp takes a reference, so a null application must be caught before the
            // call. It then counts as having no policy.
            const auto policy = application ? configuration->policyForApp(*application) : nullptr;
            if (!policy) {
                continue;
            }
            // Tested before the music flag, so an application with both gets its own car scene and
            // not the now playing layout.
            if (policy->canDisplayOnCarScreen()) {
                primaryCarApplication = application;
                mainSceneToIgnoreOcclusion = scene;
                break;
            }
            if (policy->launchUsingMusicUIService()) {
                nowPlayingApplication = application;
                break;
            }
        }
    }

    WKSceneManager::synchronizeChanges([&] {
        if (primaryCarApplication) {
            // Holds because the loop sets both together and finds the application through the
            // scene's own process. A change that sets just one of them stops here.
            KS_ASSERT(
                mainSceneToIgnoreOcclusion && mainSceneToIgnoreOcclusion->clientProcess() &&
                    mainSceneToIgnoreOcclusion->clientProcess()->bundleIdentifier() ==
                        primaryCarApplication->bundleIdentifier(),
                "if we've got a primaryCarApplication then we must have a mainSceneToIgnoreOcclusion and the "
                "processes must match");
            WKLogWorkspace().info("CorvidConnected: creating primaryCarScene=%{public}@",
                                  KSAppView::sceneIdentifierForApplicationOnDisplay(
                                      *primaryCarApplication, _screenController->dizDisplay()));
            addChildTransaction(
                std::make_shared<KSSceneLayoutWorkspaceTransaction>(carRequestWithPrimaryEntity(
                    _screenController, KSWorkspaceApplication::entityForApplication(primaryCarApplication))));
            WKLogWorkspace().info(
                "CorvidConnected: ignoring occlusions on the main-scene of %{public}@ because a "
                "corvid full-screen capable app is top-most.",
                primaryCarApplication->bundleIdentifier());
            // The update is built from a copy of the scene's current settings, so everything but
            // the added reason is carried over as it was.
            auto settings = mainSceneToIgnoreOcclusion->settings()->mutableCopy();
            // Must be the same string the disconnect transaction searches for, or the scene would
            // go on ignoring occlusion after the car is gone.
            settings->addIgnoreOcclusionReason(std::string(KSCarIgnoreOcclusionsReason));
            addChildTransaction(std::make_shared<WKUpdateSceneTransaction>(
                mainSceneToIgnoreOcclusion->identifier(), mainSceneToIgnoreOcclusion->clientProcess(),
                mainSceneToIgnoreOcclusion->display(), settings, nullptr, nullptr, nullptr));
        } else if (nowPlayingApplication) {
            WKLogWorkspace().info("CorvidConnected: laying out for nowPlaying=%{public}@",
                                  nowPlayingApplication->bundleIdentifier());
            addChildTransaction(
                std::make_shared<KSSceneLayoutWorkspaceTransaction>(carRequestWithPrimaryEntity(
                    _screenController,
                    KSCorvidWorkspaceNowPlayingEntity::entityForApplication(
                        KSWorkspaceApplication::entityForApplication(nowPlayingApplication)))));
        } else {
            WKLogWorkspace().info("CorvidConnected: with no foreground application scene.");
        }

        // Leaves just this block, not _begin: the controller calls and the base class call below
        // still run without a main scene manager.
        if (!mainManager) {
            return;
        }
        for (const auto& scene : *mainManager->externalApplicationScenes()) {
            const auto application = applicationOfScene(*scene);
            // The primary application already has its foreground layout. A now playing application
            // needs no test of its own: it was chosen after canDisplayOnCarScreen was false, so
            // the same policy check below drops it.
            if (!application || application == primaryCarApplication) {
                continue;
            }
            const auto policy = configuration->policyForApp(*application);
            if (!policy || !policy->canDisplayOnCarScreen()) {
                continue;
            }
            WKLogWorkspace().info("CorvidConnected: creating backgroundCarScene=%{public}@",
                                  KSAppView::sceneIdentifierForApplicationOnDisplay(
                                      *application, _screenController->dizDisplay()));
            const auto entity = KSWorkspaceApplication::entityForApplication(application);
            auto context = KSWorkspaceTransitionContext::context<KSWorkspaceApplicationTransitionContext>();
            context->setEntityForLayoutRole(entity, KSLayoutRole::Primary);
            // The entity still takes the primary role; this flag is what sets the request apart
            // from the foreground layout above.
            context->setBackground(true);
            auto request = KSCorvidWorkspaceTransitionRequest::requestWithScreenController(_screenController);
            request->setApplicationContext(context);
            addChildTransaction(std::make_shared<KSApplicationSceneUpdateTransaction>(entity, request));
        }
    });

    // Comes after the child transactions are added and before the controller is given a top
    // display.
    _screenController->_noteConnectSetupCompleted();
    // The car starts with what the phone shows.
    const auto frontPolicy = front ? configuration->policyForApp(*front) : nullptr;
    // Goes by the frontmost application read at the start, not by the one the scene loop chose.
    // With no front application, or one whose policy has neither flag, the top display is left
    // untouched.
    if (frontPolicy && frontPolicy->canDisplayOnCarScreen()) {
        _screenController->setEffectiveTopDisplay(front, false, nullptr);
    } else if (frontPolicy && frontPolicy->launchUsingMusicUIService()) {
        _screenController->setNowPlayingForWorkspaceApplication(
            KSWorkspaceApplication::entityForApplication(front));
        // A music application has no scene of its own on the car, so the effective top display is
        // null and the application is passed as the actual one.
        _screenController->setEffectiveTopDisplayActualTopDisplay(nullptr, front, false, nullptr);
    }
    if (const auto assistant = KSShellServices::current().assistant().assistantControllerIfExists()) {
        assistant->dismissAssistantViewIfNecessary(KSAssistantViewTypeMainScreen);
    }
    // Kept last so that every child transaction has been added when the base class begins.
    KSMainWorkspaceTransaction::_begin();
}
