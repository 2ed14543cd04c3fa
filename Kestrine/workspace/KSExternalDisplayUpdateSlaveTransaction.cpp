/*
 * Brings the scenes on one external display into line with the applications the assistant provider
 * expects there. Expected applications get a foreground update; those that have a foreground scene
 * there without being expected get a background one. Each update is a child transaction that
 * shares the same frame, level and orientation rules, and an application without a running process
 * is passed over.
 */
#include "workspace/KSExternalDisplayUpdateSlaveTransaction.h"

#include "applications/KSApplication.h"
#include "applications/KSApplicationController.h"
#include "base/KSLog.h"
#include "base/KSShellServices.h"
#include "scenes/KSSceneManager.h"
#include "scenes/KSSceneManagerCoordinator.h"
#include "workspace/KSAssistantWorkspaceProvider.h"
#include "workspace/KSMainWorkspace.h"

#include "foundation/LogFormat.h"
#include "toolkit/TKScreen.h"
#include "welkin/WKSMutableSceneClientSettings.h"
#include "welkin/WKApplicationProcess.h"
#include "welkin/WKDisplayManager.h"
#include "welkin/WKSDisplay.h"
#include "welkin/WKSMutableSceneSettings.h"
#include "welkin/WKScene.h"
#include "welkin/WKUpdateSceneTransaction.h"
#include "welkin/WKWorkspace.h"

#include <algorithm>
#include <vector>

namespace {

// Given to foreground and background scenes alike.
constexpr double kExternalSceneLevel = 1;

// Displays are compared with isEqual(), not by pointer, so another object for the same display
// counts. A null display is never connected.
bool isConnected(const std::shared_ptr<WKSDisplay>& display) {
    const auto displays = WKDisplayManager::sharedInstance()->displays();
    return display && std::ranges::any_of(displays, [&](const auto& connected) { return connected->isEqual(*display); });
}

bool contains(const std::vector<std::shared_ptr<KSApplication>>& applications,
              const std::shared_ptr<KSApplication>& application) {
    return std::ranges::find(applications, application) != applications.end();
}

} // namespace

void KSExternalDisplayUpdateSlaveTransaction::_doWork() {
    const auto& target = display();
    // The display may be gone by the time the work runs; no child is added then.
    if (!isConnected(target)) {
        return;
    }
    const auto expected =
        KSShellServices::current().workspace().mainWorkspace()->providers().assistant->expectedForegroundAppsOnDisplay(
            target);
    std::vector<std::shared_ptr<KSApplication>> background;
    // Without a coordinator or manager the background list stays empty, and the expected
    // applications are still updated.
    const auto coordinator = KSShellServices::current().scenes().sceneManagerCoordinatorIfExists();
    const auto sceneManager = coordinator ? coordinator->sceneManagerForDisplay(target) : nullptr;
    const auto applications = KSShellServices::current().applications().applicationController();
    if (sceneManager) {
        for (const auto& scene : *sceneManager->externalForegroundApplicationScenes()) {
            const auto& process = scene->clientProcess();
            const auto application =
                process && process->isApplicationProcess()
                    ? applications->applicationWithBundleIdentifier(process->bundleIdentifier())
                    : nullptr;
            // One application can own several scenes, so it is listed once. With A and B expected
            // and scenes of B, C and C in the foreground, the list ends as just C.
            if (application && !contains(expected, application) && !contains(background, application)) {
                background.push_back(application);
            }
        }
    }
    const auto screen = WKDisplayManager::sharedInstance()->screenForDisplay(target);
    // The reference bounds stand in until a screen is found, whose own bounds then replace them.
    Rect frame = target->referenceBounds();
    if (screen) {
        frame = screen->bounds();
    } else {
        std::string screens;
        for (const auto& known : TKScreen::screens()) {
            // The separator goes before each screen but the first, giving "A, B" for two.
            screens += (screens.empty() ? "" : ", ") + known->description();
        }
        KSLogCommon().error("Warning: Could not find a TKScreen associated with this WKSDisplay: %{public}@ so "
                            "using the CompositorDisplay bounds: %{public}@ screens; %{public}@",
                            target, frame.description(), screens);
    }
    const auto update = [&](const std::shared_ptr<KSApplication>& application, bool foreground) {
        if (isAuditHistoryEnabled()) {
            _addAuditHistoryItem(LogFormat::format(foreground ? "This app should have a foreground scene: %@"
                                                              : "These apps should have a background scene: %@",
                                                   {application->bundleIdentifier()}));
        }
        auto settings = std::make_shared<WKSMutableSceneSettings>();
        settings->setFrame(frame);
        settings->setLevel(kExternalSceneLevel);
        settings->setInterfaceOrientation(TKInterfaceOrientation::Portrait);
        settings->setBackgrounded(!foreground);
        // The process comes from the application's main scene, as the application may have no
        // scene on this display yet. Without one there is nothing to host the new scene, so only
        // the audit history notes it.
        const auto mainScene = application->scenes().mainScene();
        const auto process = mainScene ? mainScene->clientProcess() : nullptr;
        if (!process) {
            if (isAuditHistoryEnabled()) {
                _addAuditHistoryItem(LogFormat::format(
                    "Failed to add an external display scene update for app: %@ (process didn't exist)",
                    {application->bundleIdentifier()}));
            }
            return;
        }
        // The blocks given to the transaction can outlive this call, so they hold what they need
        // by value: the process and settings strongly, the application weakly. If the application
        // is gone, the client settings are nullptr.
        const std::weak_ptr<KSApplication> weakApplication = application;
        auto transaction = std::make_shared<WKUpdateSceneTransaction>(
            application->scenes().sceneIdentifierForDisplay(target), process, target, settings, nullptr,
            [process] { return WKWorkspace::workspaceForProcess(process); },
            [weakApplication, settings]() -> std::shared_ptr<const WKSSceneClientSettings> {
                const auto held = weakApplication.lock();
                if (!held) {
                    return nullptr;
                }
                return held->scenes().mainSceneInitialClientSettingsWithSettings(*settings);
            });
        // The child does not wait for its scene to commit, so a slow application does not hold
        // this transaction up on that account.
        transaction->setWaitsForSceneCommit(false);
        addChildTransaction(transaction);
        if (isAuditHistoryEnabled()) {
            _addAuditHistoryItem(LogFormat::format("Successfully added a external display scene update for app: %@",
                                                   {application->bundleIdentifier()}));
        }
    };
    // Foreground updates are added before background ones. The lists do not overlap, so no
    // application is sent both.
    for (const auto& application : expected) {
        update(application, true);
    }
    for (const auto& application : background) {
        update(application, false);
    }
}
