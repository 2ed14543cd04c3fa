#include "scenes/KSSceneManager.h"

#include "applications/KSApplication.h"
#include "applications/KSApplicationController.h"
#include "base/KSShellServices.h"
#include "scenes/KSSceneLayoutViewController.h"
#include "scenes/KSSceneLayoutWindow.h"
#include "scenes/KSSceneManagerDelegate.h"
#include "scenes/KSSceneManagerFactory.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/InternalInconsistencyException.h"
#include "foundation/NotificationCenter.h"
#include "graphics/TKColor.h"
#include "kestrineservices/KSLoggingSubsystem.h"
#include "toolkit/TKScreen.h"
#include "toolkit/TKDrawingFence.h"
#include "toolkit/TKWindow.h"
#include "welkin/WKProcess.h"
#include "welkin/WKSAction.h"
#include "welkin/WKSDisplay.h"
#include "welkin/WKSSceneSettings.h"
#include "welkin/WKSSceneSnapshotAction.h"
#include "welkin/WKSSceneSnapshotRequest.h"
#include "welkin/WKSSceneSnapshotRequestAction.h"
#include "welkin/WKSSceneTransitionContext.h"
#include "welkin/WKScene.h"
#include "welkin/WKSceneManager.h"
#include "welkin/WKSceneSnapshotContext.h"
#include "welkin/WKWorkspaceLog.h"

#include <algorithm>
#include <utility>

namespace {

bool isOtherApplicationProcess(const WKProcess* process) {
    return process && process->isApplicationProcess() && !process->isSystemApplicationProcess();
}

std::string identifiersOf(const KSSceneManager::Scenes& scenes) {
    std::string list = "[";
    for (const auto& scene : scenes) {
        list += (list.size() > 1 ? ", " : "") + scene->identifier();
    }
    return list + "]";
}

bool isBackgrounded(const WKSSceneSettings* settings) {
    return settings && settings->isBackgrounded();
}

} // namespace

KSSceneManager::KSSceneManager(std::shared_ptr<WKSDisplay> display, std::shared_ptr<TKScreen> screen)
    : _display(std::move(display)), _screen(std::move(screen)) {
    KS_ASSERT(_display != nullptr, "must have a valid display");
    if (_screen) {
        // The registration ends with the manager (below), so it may name it.
        _screenDisconnectObservation = NotificationCenter::defaultCenter()->addObserverForName(
            std::string(TKScreenDidDisconnectNotification), _screen, nullptr,
            [this](const Notification&) { _screenDidDisconnect(); });
    }
}

KSSceneManager::~KSSceneManager() {
    if (_screenDisconnectObservation) {
        NotificationCenter::defaultCenter()->removeObserver(_screenDisconnectObservation);
    }
    if (_window) {
        _window->setRootViewController(nullptr);
        _window->setHidden(true);
    }
    for (const auto& action : _outgoingSnapshots) {
        action->invalidate();
    }
    for (const auto& request : _incomingSnapshots) {
        request.action->invalidate();
    }
}

std::shared_ptr<KSSceneLayoutWindow> KSSceneManager::window() {
    KS_ASSERT_MAIN_THREAD();
    if (!_window) {
        KS_ASSERT(_screen != nullptr, "asked for the window without a screen");
        _window = KSSceneLayoutWindow::withScreenLayoutStrategyDebugName(
            _screen, _sceneWindowLayoutStrategy(),
            "KSSceneLayoutWindow-" + WKSDisplay::nameForDisplayType(_display->type()));
        _window->setBackgroundColor(TKColor::clearColor());
        _window->setWindowLevel(TKWindowLevelNormal);
        if (_layoutController) {
            _window->setRootViewController(_layoutController);
        }
    }
    return _window;
}

std::shared_ptr<KSSceneLayoutViewController> KSSceneManager::layoutController() {
    KS_ASSERT_MAIN_THREAD();
    if (_layoutControllerCreationReentrancyGuard) {
        return nullptr;
    }
    if (!_layoutController) {
        _layoutControllerCreationReentrancyGuard = true;
        _layoutController = _newLayoutControllerForDisplay(_display);
        _layoutControllerCreationReentrancyGuard = false;
        KS_ASSERT(_layoutController != nullptr, "subclass must provide a valid layoutController");
        // A manager not held by a shared pointer has no one to tell.
        if (const auto self = std::static_pointer_cast<KSSceneManager>(weak_from_this().lock())) {
            _layoutController->setDelegate(self);
        }
        if (_window) {
            _window->setRootViewController(_layoutController);
        }
    }
    return _layoutController;
}

std::shared_ptr<KSPolicyAggregator> KSSceneManager::policyAggregator() {
    KS_ASSERT_MAIN_THREAD();
    if (!_policyAggregator) {
        _policyAggregator = _newPolicyAggregatorForDisplay(_display);
        KS_ASSERT(_policyAggregator != nullptr, "a scene manager needs the shell's KSSceneManagerFactory for its policyAggregator");
    }
    return _policyAggregator;
}

KSSceneManager::Scenes KSSceneManager::scenesForWorkspaceWithID(std::string_view workspaceIdentifier) const {
    Scenes scenes;
    std::ranges::copy_if(
        *_workspaceScenes.immutableSet(), std::back_inserter(scenes),
        [&](const auto& scene) { return scene->workspaceIdentifier() == workspaceIdentifier; });
    return scenes;
}

std::shared_ptr<KSSceneBackgroundedStatusAssertion>
KSSceneManager::assertBackgroundedStatusForScenes(const std::vector<std::shared_ptr<WKScene>>& scenes) {
    KS_ASSERT_MAIN_THREAD();
    if (scenes.empty()) {
        return nullptr;
    }
    const std::weak_ptr<KSSceneManager> weakSelf = sharedFromThis<KSSceneManager>();
    auto assertion = std::make_shared<KSSceneBackgroundedStatusAssertion>(
        scenes, [weakSelf](const KSSceneBackgroundedStatusAssertion::Scenes& asserted) {
            if (const auto self = weakSelf.lock()) {
                self->_backgroundedStatusAssertionDidInvalidate(asserted);
            }
        });
    for (const auto& scene : scenes) {
        WKLogWorkspace().info("Asserting background status for scenes: %{public}@", scene);
        ++_assertedBackgroundScenes[scene.get()];
        _updateStateForSceneWithSettings(scene, scene->settings());
    }
    return assertion;
}

void KSSceneManager::_backgroundedStatusAssertionDidInvalidate(
    const KSSceneBackgroundedStatusAssertion::Scenes& scenes) {
    const auto hostManager = WKSceneManager::sharedInstanceIfExists();
    for (const auto& scene : scenes) {
        WKLogWorkspace().info("Background status assertion invalidated for scene: %{public}@", scene);
        const auto counted = _assertedBackgroundScenes.find(scene.get());
        if (counted != _assertedBackgroundScenes.end() && --counted->second <= 0) {
            _assertedBackgroundScenes.erase(counted);
        }
        if (hostManager && hostManager->sceneWithIdentifier(scene->identifier()) == scene) {
            _updateStateForSceneWithSettings(scene, scene->settings());
        }
    }
}

void KSSceneManager::destroyAllScenes() {
    const auto hostManager = WKSceneManager::sharedInstance();
    // Held: each destruction changes the set, which lets go of its snapshot.
    const auto scenes = _allScenes.immutableSet();
    for (const auto& scene : *scenes) {
        hostManager->destroySceneWithTransitionContext(scene->identifier(), nullptr);
    }
}

std::vector<std::shared_ptr<WKSAction>> KSSceneManager::additionalActionsForApplicationWithTransitionContext(
    const std::shared_ptr<KSWorkspaceApplication>& /*application*/,
    const std::shared_ptr<KSWorkspaceApplicationTransitionContext>& /*context*/) {
    return {};
}

void KSSceneManager::_invalidate() {
    if (_layoutController) {
        _layoutController->_invalidate();
    }
    _layoutController.reset();
}

void KSSceneManager::_screenDidDisconnect() {
    KS_ASSERT_MAIN_THREAD();
    if (_window) {
        _window->setRootViewController(nullptr);
        _window->setHidden(true);
        _window = nullptr;
    }
    _screen = nullptr;
}

void KSSceneManager::sceneLayoutControllerNoteHasVisibleElements(
    const std::shared_ptr<KSSceneLayoutViewController>& /*controller*/, bool hasVisibleElements) {
    KS_ASSERT_MAIN_THREAD();
    if (hasVisibleElements && _screen) {
        window()->setHidden(false);
    } else if (_window) {
        _window->setHidden(true);
    }
}

std::string KSSceneManager::description() const {
    SWDescriptionBuilder builder = SWDescriptionBuilder::builderWithObject(this);
    Scenes backgrounding;
    std::ranges::copy_if(
        *_reportedExternalForegroundApplicationScenes.immutableSet(), std::back_inserter(backgrounding),
        [&](const auto& scene) { return !_externalForegroundApplicationScenes.containsObject(scene); });
    Scenes asserted;
    Scenes otherWorkspace;
    for (const auto& scene : *_allScenes.immutableSet()) {
        if (_assertedBackgroundScenes.contains(scene.get())) {
            asserted.push_back(scene);
        }
        if (_workspaceScenes.containsObject(scene) && !_alertScenes.containsObject(scene) &&
            !_windowScenes.containsObject(scene)) {
            otherWorkspace.push_back(scene);
        }
    }
    builder.appendStringWithName(identifiersOf(*_allScenes.immutableSet()), "AllScenes");
    builder.appendStringWithName(identifiersOf(*_alertScenes.immutableSet()), "alertScenes");
    builder.appendStringWithName(identifiersOf(*_windowScenes.immutableSet()), "windowScenes");
    builder.appendStringWithName(identifiersOf(*_pluginScenes.immutableSet()), "pluginScenes");
    builder.appendStringWithName(identifiersOf(*_externalApplicationScenes.immutableSet()),
                                 "externalAppScenes");
    builder.appendStringWithName(identifiersOf(*_reportedExternalForegroundApplicationScenes.immutableSet()),
                                 "reportedExternalForegroundAppScenes");
    builder.appendStringWithName(identifiersOf(backgrounding), "backgroundingExternalAppScenes");
    builder.appendStringWithName(identifiersOf(asserted), "assertedBackgroundScenes");
    builder.appendStringWithName(identifiersOf(otherWorkspace), "otherWorkspaceScenes");
    return builder.build();
}

void KSSceneManager::sceneManagerDidCreateSceneWithClient(const std::shared_ptr<WKSceneManager>& /*manager*/,
                                                          const std::shared_ptr<WKScene>& scene,
                                                          const std::shared_ptr<WKSceneClient>& /*client*/) {
    KS_ASSERT_MAIN_THREAD();
    if (!scene || _allScenes.containsObject(scene)) {
        return;
    }
    const auto& process = scene->clientProcess();
    if (!scene->workspaceIdentifier().empty()) {
        _workspaceScenes.addObject(scene);
        if (scene->workspaceIdentifier() == kAlertSceneWorkspaceIdentifier) {
            _alertScenes.addObject(scene);
        } else if (scene->workspaceIdentifier() == kWindowSceneWorkspaceIdentifier) {
            _windowScenes.addObject(scene);
        }
    } else if (process && process->isApplicationProcess()) {
        // The shell's plug-ins draw their scenes in the shell's own process.
        if (process->isSystemApplicationProcess()) {
            _pluginScenes.addObject(scene);
        } else {
            _externalApplicationScenes.addObject(scene);
        }
        if (const auto controller = KSShellServices::current().applications().applicationControllerIfExists()) {
            if (const auto application =
                    controller->applicationWithBundleIdentifier(process->bundleIdentifier())) {
                application->scenes().didCreateScene(scene);
            }
        }
    } else {
        _daemonScenes.addObject(scene);
    }
    _updateStateForSceneWithSettings(scene, scene->settings());
    _allScenes.addObject(scene);
}

void KSSceneManager::_updateStateForSceneWithSettings(
    const std::shared_ptr<WKScene>& scene, const std::shared_ptr<const WKSSceneSettings>& settings) {
    if (!_externalApplicationScenes.containsObject(scene)) {
        return;
    }
    const bool isNew = !_allScenes.containsObject(scene);
    const bool wasReported = !isNew && _reportedExternalForegroundApplicationScenes.containsObject(scene);
    if (isBackgrounded(settings.get())) {
        _externalForegroundApplicationScenes.removeObject(scene);
        _reportedExternalForegroundApplicationScenes.removeObject(scene);
    } else {
        _externalForegroundApplicationScenes.addObject(scene);
        if (_assertedBackgroundScenes.contains(scene.get())) {
            _reportedExternalForegroundApplicationScenes.removeObject(scene);
        } else {
            _reportedExternalForegroundApplicationScenes.addObject(scene);
        }
    }
    const bool isReported = _reportedExternalForegroundApplicationScenes.containsObject(scene);
    if (isNew || wasReported != isReported) {
        _tellDelegateSceneState(scene, isReported);
    }
}

void KSSceneManager::_tellDelegateSceneState(const std::shared_ptr<WKScene>& scene, bool reported) {
    if (const auto delegate = _delegate.lock()) {
        delegate->sceneManagerSceneWillTransitionToState(sharedFromThis<KSSceneManager>(), scene,
                                                         reported ? 1 : 0);
    }
}

void KSSceneManager::sceneManagerWillUpdateSceneWithSettingsTransitionContext(
    const std::shared_ptr<WKSceneManager>& /*manager*/, const std::shared_ptr<WKScene>& scene,
    const std::shared_ptr<const WKSSceneSettings>& settings,
    const std::shared_ptr<WKSSceneTransitionContext>& transitionContext) {
    KS_ASSERT_MAIN_THREAD();
    _updateStateForSceneWithSettings(scene, settings);
    _updateSnapshotsForSceneWithSettingsTransitionContext(scene, settings, transitionContext);
}

void KSSceneManager::sceneManagerDidCommitUpdateForSceneTransactionIDSuccess(
    const std::shared_ptr<WKSceneManager>& /*manager*/, const std::shared_ptr<WKScene>& /*scene*/,
    std::uint64_t /*transactionID*/, bool /*success*/) {}

void KSSceneManager::sceneManagerWillDestroyScene(const std::shared_ptr<WKSceneManager>& /*manager*/,
                                                  const std::shared_ptr<WKScene>& scene) {
    KS_ASSERT_MAIN_THREAD();
    // A scene that goes away while reported in the foreground leaves it: those
    // who follow the foreground must not keep counting it.
    const bool wasReported = _reportedExternalForegroundApplicationScenes.containsObject(scene);
    for (SWCopyingCacheSet<WKScene>* set :
         {&_allScenes, &_alertScenes, &_windowScenes, &_pluginScenes, &_externalApplicationScenes,
          &_externalForegroundApplicationScenes, &_reportedExternalForegroundApplicationScenes,
          &_daemonScenes, &_workspaceScenes}) {
        set->removeObject(scene);
    }
    _invalidateSnapshotsForScene(*scene);
    if (wasReported) {
        _tellDelegateSceneState(scene, false);
    }
}

std::int64_t
KSSceneManager::sceneManagerHostingPolicyForScene(const std::shared_ptr<WKSceneManager>& /*manager*/,
                                                  const std::shared_ptr<WKScene>& scene) {
    return _hostingPolicyForScene(scene);
}

std::shared_ptr<WKSSceneTransitionContext> KSSceneManager::sceneManagerCreateDefaultTransitionContextForScene(
    const std::shared_ptr<WKSceneManager>& /*manager*/, const std::shared_ptr<WKScene>& scene) {
    if (scene && isOtherApplicationProcess(scene->clientProcess().get())) {
        return std::make_shared<WKSSceneTransitionContext>();
    }
    return nullptr;
}

void KSSceneManager::sceneManagerSceneDidUpdateClientSettingsWithDiffOldClientSettingsTransitionContext(
    const std::shared_ptr<WKSceneManager>& /*manager*/, const std::shared_ptr<WKScene>& scene,
    const std::shared_ptr<const WKSSceneClientSettingsDiff>& diff,
    const std::shared_ptr<const WKSSceneClientSettings>& oldClientSettings,
    const std::shared_ptr<WKSSceneTransitionContext>& transitionContext) {
    KS_ASSERT_MAIN_THREAD();
    if (transitionContext && transitionContext->animationFence() &&
        _shouldFenceTransitionForSceneUpdatedClientSettingsDiffOldClientSettingsTransitionContext(
            scene, diff, oldClientSettings, transitionContext)) {
        TKWindowSynchronizeDrawingWithFence(transitionContext->animationFence());
    }
    _sceneDidUpdateClientSettingsWithDiffOldClientSettingsTransitionContext(scene, diff, oldClientSettings,
                                                                            transitionContext);
}

bool KSSceneManager::
    _shouldFenceTransitionForSceneUpdatedClientSettingsDiffOldClientSettingsTransitionContext(
        const std::shared_ptr<WKScene>& scene,
        const std::shared_ptr<const WKSSceneClientSettingsDiff>& /*diff*/,
        const std::shared_ptr<const WKSSceneClientSettings>& /*oldClientSettings*/,
        const std::shared_ptr<WKSSceneTransitionContext>& /*transitionContext*/) {
    if (isBackgrounded(scene->settings().get())) {
        WKLogWorkspace().info("Not fencing scene transistion with scene: %@ because it is backgrounded",
                              scene);
        return false;
    }
    return true;
}

void KSSceneManager::sceneManagerSceneDidReceiveActions(
    const std::shared_ptr<WKSceneManager>& /*manager*/, const std::shared_ptr<WKScene>& scene,
    const std::vector<std::shared_ptr<WKSAction>>& actions) {
    KS_ASSERT_MAIN_THREAD();
    for (const auto& action : actions) {
        if (action && !_handleActionForScene(action, scene)) {
            KSLogCommon().error("Ignoring unhandled action directed at scene %{public}@: %@",
                                scene->identifier(), action);
        }
    }
}

std::shared_ptr<KSSceneLayoutViewController>
KSSceneManager::_newLayoutControllerForDisplay(const std::shared_ptr<WKSDisplay>& display) {
    return std::make_shared<KSSceneLayoutViewController>(display);
}

std::shared_ptr<KSPolicyAggregator>
KSSceneManager::_newPolicyAggregatorForDisplay(const std::shared_ptr<WKSDisplay>& display) {
    const std::shared_ptr<KSSceneManagerFactory>& factory = KSShellServices::current().scenes().sceneManagerFactory();
    return factory ? factory->newPolicyAggregatorForDisplay(display) : nullptr;
}

std::int64_t KSSceneManager::_hostingPolicyForScene(const std::shared_ptr<WKScene>& /*scene*/) {
    return 0;
}

bool KSSceneManager::_handleActionForScene(const std::shared_ptr<WKSAction>& action,
                                           const std::shared_ptr<WKScene>& scene) {
    const auto request = std::dynamic_pointer_cast<WKSSceneSnapshotRequestAction>(action);
    return request && _handleSnapshotRequestForScene(request, scene);
}

void KSSceneManager::_sceneDidUpdateClientSettingsWithDiffOldClientSettingsTransitionContext(
    const std::shared_ptr<WKScene>& /*scene*/,
    const std::shared_ptr<const WKSSceneClientSettingsDiff>& /*diff*/,
    const std::shared_ptr<const WKSSceneClientSettings>& /*oldClientSettings*/,
    const std::shared_ptr<WKSSceneTransitionContext>& /*transitionContext*/) {}

std::vector<std::shared_ptr<const WKSSceneSnapshotRequest>>
KSSceneManager::_snapshotRequestsForApplicationSceneSettings(
    const std::shared_ptr<KSApplication>& /*application*/, const std::shared_ptr<WKScene>& /*scene*/,
    const std::shared_ptr<const WKSSceneSettings>& settings) {
    if (!settings) {
        return {};
    }
    return {std::make_shared<const WKSSceneSnapshotRequest>(settings)};
}

std::string KSSceneManager::_snapshotLogPrefix(const WKScene& scene) const {
    return "[display:" + WKSDisplay::nameForDisplayType(_display->type()) + "] [" + scene.identifier() + "]";
}
