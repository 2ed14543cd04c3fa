#include "scenes/KSMainDisplaySceneManager.h"

#include "applications/KSApplication.h"
#include "applications/KSApplicationController.h"
#include "base/KSDefaults.h"
#include "base/KSShellServices.h"
#include "scenes/KSFaceContactExpectationManager.h"
#include "scenes/KSMainDisplaySceneLayoutViewController.h"
#include "scenes/KSSceneManagerFactory.h"
#include "scenes/KSSideAppState.h"

#include "foundation/Notification.h"
#include "foundation/NotificationCenter.h"
#include "toolkit/TKKeyboardArbiter.h"
#include "toolkit/TKWindowList.h"
#include "kestrinefoundation/KSLocalDefaults.h"
#include "kestrinefoundation/KSWorkspaceDefaults.h"
#include "kestrineservices/KSLoggingSubsystem.h"
#include "sillwork/SWPlatform.h"
#include "toolkit/TKDevice.h"
#include "toolkit/TKStatusBar.h"
#include "welkin/WKProcess.h"
#include "welkin/WKSDisplay.h"
#include "welkin/WKSMutableSceneSettings.h"
#include "welkin/WKSOpenURLAction.h"
#include "welkin/WKSSceneClientSettings.h"
#include "welkin/WKSSceneSnapshotRequest.h"
#include "welkin/WKScene.h"
#include "welkin/WKUIRequestDeviceOrientationAction.h"
#include "welkin/WKUIStatusBarTapAction.h"
#include "welkin/WKSSceneClientSettingsDiffInspector.h"
#include "welkin/WKTKApplicationSceneClientSettingsDiffInspector.h"
#include "workspace/KSURLOpeningHost.h"
#include "workspace/KSWorkspaceDoubleHeightStatusBarFunctions.h"

#include <algorithm>
#include <utility>

std::shared_ptr<KSMainDisplaySceneManager>
KSMainDisplaySceneManager::withDisplayScreen(std::shared_ptr<WKSDisplay> display, std::shared_ptr<TKScreen> screen,
                                             const std::shared_ptr<KSSceneManagerFactory>& factory) {
    auto manager = std::make_shared<KSMainDisplaySceneManager>(std::move(display), std::move(screen), factory);
    const std::weak_ptr<KSMainDisplaySceneManager> weakManager = manager;
    NotificationCenter::defaultCenter()->addObserver(weakManager,
                                                     std::string(kAppSwitcherQuitAppNotification), nullptr,
                                                     [weakManager](const Notification& notification) {
                                                         if (const auto self = weakManager.lock()) {
                                                             self->_appKilledInAppSwitcher(notification);
                                                         }
                                                     });
    NotificationCenter::defaultCenter()->addObserver(weakManager, std::string(TKDeviceOrientationDidChangeNotification),
                                                     TKDevice::currentDevice(),
                                                     [weakManager](const Notification& notification) {
                                                         if (const auto self = weakManager.lock()) {
                                                             self->_deviceOrientationChanged(notification);
                                                         }
                                                     });
    NotificationCenter::defaultCenter()->addObserver(weakManager, std::string(TKWindowDidBecomeKeyNotification), nullptr,
                                                     [weakManager](const Notification&) {
                                                         if (const auto self = weakManager.lock()) {
                                                             self->_windowDidBecomeKey();
                                                         }
                                                     });
    manager->_faceContactExpectationManager = KSFaceContactExpectationManager::withSceneManagerProximitySensorManager(
        manager, factory ? factory->proximityDetection() : nullptr);
    KSShellServices::current().applications().applicationController()->restrictionController()->addObserver(manager);
    return manager;
}

KSMainDisplaySceneManager::KSMainDisplaySceneManager(std::shared_ptr<WKSDisplay> display,
                                                     std::shared_ptr<TKScreen> screen,
                                                     std::weak_ptr<KSSceneManagerFactory> factory)
    : KSSceneManager(std::move(display), std::move(screen)),
      _sideAppState(std::make_shared<KSSideAppState>(
          KSShellServices::current().base().localDefaults()->workspaceDefaults()->sideAppState())),
      _factory(std::move(factory)) {}

KSMainDisplaySceneManager::~KSMainDisplaySceneManager() {
    NotificationCenter::defaultCenter()->removeObserver(this);
    if (_appClientSettingsInspector) {
        _appClientSettingsInspector->removeAllObservers();
    }
    if (_externalClientSettingsInspector) {
        _externalClientSettingsInspector->removeAllObservers();
    }
    if (_internalClientSettingsInspector) {
        _internalClientSettingsInspector->removeAllObservers();
    }
    if (const auto registry = KSShellServices::current().applications().applicationControllerIfExists()) {
        registry->restrictionController()->removeObserver(this);
    }
}

void KSMainDisplaySceneManager::sceneManagerDidCommitUpdateForSceneTransactionIDSuccess(
    const std::shared_ptr<WKSceneManager>& manager, const std::shared_ptr<WKScene>& scene,
    std::uint64_t transactionID, bool success) {
    KSSceneManager::sceneManagerDidCommitUpdateForSceneTransactionIDSuccess(manager, scene, transactionID,
                                                                            success);
    _faceContactExpectationManager->updateFaceContactExpectation();
    if (scene && scene->identifier() == TKKeyboardArbiterSceneIdentifier) {
        _updateLevelForSceneTransitionContext(scene, nullptr);
    }
}

std::shared_ptr<KSSideAppState> KSMainDisplaySceneManager::sideAppState() {
    const auto registry = KSShellServices::current().applications().applicationControllerIfExists();
    bool unusable = false;
    if (_sideAppState && _sideAppState->sideAppIdentifier() && registry) {
        const auto application =
            registry->applicationWithBundleIdentifier(*_sideAppState->sideAppIdentifier());
        unusable = !application || !application->isTrellisCapable();
    }
    if (!_sideAppState || unusable) {
        _sideAppState = KSSideAppState::initialState();
    }
    return _sideAppState;
}

void KSMainDisplaySceneManager::setSideAppState(const std::shared_ptr<KSSideAppState>& state) {
    if (state == _sideAppState) {
        return;
    }
    _sideAppState = state;
    if (state) {
        KSShellServices::current().base().localDefaults()->workspaceDefaults()->setSideAppState(
            state->serializedState());
    }
}

void KSMainDisplaySceneManager::applicationRestrictionControllerDidUpdateVisibleTagsHiddenTags(
    const std::shared_ptr<KSApplicationRestrictionController>& controller,
    const std::set<std::string>& /*visibleTags*/, const std::set<std::string>& /*hiddenTags*/) {
    const std::optional<std::string>& identifier = sideAppState()->sideAppIdentifier();
    if (identifier && controller->isApplicationIdentifierRestricted(*identifier)) {
        setSideAppState(KSSideAppState::initialState());
    }
}

void KSMainDisplaySceneManager::_appKilledInAppSwitcher(const Notification& notification) {
    const Value& quit = notification.userInfo()[kAppSwitcherQuitAppBundleIdentifierKey];
    const auto state = sideAppState();
    if (quit.isString() && state->sideAppIdentifier() == quit.stringValue() &&
        state->presentationStyle() == KSSideAppPresentationStyle::Pinned) {
        setSideAppState(KSSideAppState::initialState());
    }
}

std::shared_ptr<KSSceneLayoutViewController>
KSMainDisplaySceneManager::_newLayoutControllerForDisplay(const std::shared_ptr<WKSDisplay>& display) {
    return std::make_shared<KSMainDisplaySceneLayoutViewController>(display, _factory);
}

std::int64_t KSMainDisplaySceneManager::_hostingPolicyForScene(const std::shared_ptr<WKScene>& scene) {
    const auto& process = scene->clientProcess();
    if (process && process->isApplicationProcess() && !process->isSystemApplicationProcess()) {
        return 1;
    }
    return KSSceneManager::_hostingPolicyForScene(scene);
}

bool KSMainDisplaySceneManager::_handleActionForScene(const std::shared_ptr<WKSAction>& action,
                                                      const std::shared_ptr<WKScene>& scene) {
    if (const auto openURL = std::dynamic_pointer_cast<WKSOpenURLAction>(action)) {
        const auto& process = scene->clientProcess();
        const auto& opener = KSShellServices::current().workspace().urlOpeningHost();
        return process && process->isSystemApplicationProcess() && opener &&
               opener->applicationHandleOpenURL(openURL->url());
    }
    if (const auto tap = std::dynamic_pointer_cast<WKUIStatusBarTapAction>(action)) {
        _handleStatusBarTapForScene(*tap, scene);
        return true;
    }
    if (const auto orientation = std::dynamic_pointer_cast<WKUIRequestDeviceOrientationAction>(action)) {
        return _handleDeviceOrientationRequestForScene(*orientation, *scene);
    }
    return KSSceneManager::_handleActionForScene(action, scene);
}

void KSMainDisplaySceneManager::_handleStatusBarTapForScene(const WKUIStatusBarTapAction& action,
                                                           const std::shared_ptr<WKScene>& scene) {
    const auto foreground = externalForegroundApplicationScenes();
    if (std::find(foreground->begin(), foreground->end(), scene) == foreground->end()) {
        return;
    }
    // The client names the style; only the bar it really shows may act, so
    // a client cannot set off another activity's tap (a call, a recording).
    const auto& clientSettings = scene->clientSettings();
    const std::int64_t style = action.statusBarStyle();
    if (!TKStatusBar::isDoubleHeightStyle(style) || !clientSettings || clientSettings->statusBarHidden() ||
        clientSettings->statusBarStyle() != style) {
        KSLogCommon().error("Ignoring a status-bar tap of style %lld from scene %{public}@: it does not show that bar",
                            static_cast<long long>(style), scene->identifier());
        return;
    }
    const auto& process = scene->clientProcess();
    const auto registry = KSShellServices::current().applications().applicationController();
    const auto application = process ? registry->applicationWithBundleIdentifier(process->bundleIdentifier()) : nullptr;
    KSWorkspaceHandleDoubleHeightStatusBarTap(application, style);
}

bool KSMainDisplaySceneManager::_handleDeviceOrientationRequestForScene(
    const WKUIRequestDeviceOrientationAction& action, const WKScene& scene) {
    if (!SWPlatform::sharedInstance()->isInternalInstall()) {
        return true;
    }
    // Turning the device is the shell's to decide: another client needs the entitlement.
    const auto& process = scene.clientProcess();
    if (!process || (!process->isSystemApplicationProcess() &&
                     !process->hasEntitlement(kSetDeviceOrientationEntitlement))) {
        KSLogCommon().error(
            "Refusing the device-orientation request of %{public}@: it lacks the entitlement %{public}@",
            process, kSetDeviceOrientationEntitlement);
        return true;
    }
    const int orientation = static_cast<int>(action.requestedOrientation());
    if (action.shouldChangeOrientation() && orientation >= 1 && orientation <= 4) {
        NotificationCenter::defaultCenter()->post(
            std::string(kSetDeviceOrientationNotification), nullptr,
            Value{{std::string(kOrientationTypeKey), Value(static_cast<std::int64_t>(orientation))},
                  {std::string(kPersistCallbackModeKey), Value(false)}});
    }
    return true;
}

std::vector<std::shared_ptr<const WKSSceneSnapshotRequest>>
KSMainDisplaySceneManager::_snapshotRequestsForApplicationSceneSettings(
    const std::shared_ptr<KSApplication>& application, const std::shared_ptr<WKScene>& scene,
    const std::shared_ptr<const WKSSceneSettings>& settings) {
    auto requests =
        KSSceneManager::_snapshotRequestsForApplicationSceneSettings(application, scene, settings);
    if (!settings || !application || !application->isTrellisCapable()) {
        return requests;
    }
    const Rect& bounds = display()->referenceBounds();
    const auto addRequest = [&](TKInterfaceOrientation orientation) {
        const auto full = settings->mutableCopy();
        full->setInterfaceOrientation(orientation);
        full->setFrame(bounds);
        requests.push_back(std::make_shared<const WKSSceneSnapshotRequest>(full));
    };
    const bool fullScreen = settings->frame() == bounds;
    if (fullScreen && TKInterfaceOrientationIsPortrait(settings->interfaceOrientation())) {
        addRequest(TKInterfaceOrientation::LandscapeLeft);
    } else {
        addRequest(TKInterfaceOrientation::Portrait);
        if (!fullScreen) {
            addRequest(TKInterfaceOrientation::LandscapeLeft);
        }
    }
    return requests;
}
