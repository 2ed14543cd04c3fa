// What the applications' client settings on the main display change in the shell.
#include "base/KSShellServices.h"
#include "scenes/KSMainDisplaySceneManager.h"

#include "applications/KSApplication.h"
#include "applications/KSApplicationController.h"
#include "applications/KSStateSettings.h"
#include "base/KSLog.h"
#include "scenes/KSAppClientSettingObserverContext.h"
#include "scenes/KSClientSettingObserverContext.h"
#include "scenes/KSFaceContactExpectationManager.h"
#include "scenes/KSInternalClientSettingObserverContext.h"
#include "scenes/KSLayoutElement.h"
#include "scenes/KSLayoutState.h"
#include "wallpaper/KSWallpaperController.h"
#include "workspace/KSBacklightWorkspaceProvider.h"
#include "workspace/KSInterfaceOrientationHost.h"
#include "workspace/KSMainWorkspace.h"
#include "workspace/KSMultitaskingWorkspaceProvider.h"
#include "workspace/KSWorkspaceFunctions.h"

#include "foundation/Clock.h"
#include "sillwork/SWUIAnimationFactory.h"
#include "toolkit/TKDrawingFence.h"
#include "toolkit/TKKeyboardArbiter.h"
#include "toolkit/TKWindow.h"
#include "toolkit/TKWindowList.h"
#include "welkin/TKApplicationSceneDeactivationAssertion.h"
#include "welkin/WKProcess.h"
#include "welkin/WKSMutableSceneSettings.h"
#include "welkin/WKSSceneClientSettings.h"
#include "welkin/WKSSceneClientSettingsDiffInspector.h"
#include "welkin/WKSSceneSettings.h"
#include "welkin/WKSSceneTransitionContext.h"
#include "welkin/WKScene.h"
#include "welkin/WKSceneManager.h"
#include "welkin/WKSystemApp.h"
#include "welkin/WKTKApplicationSceneClientSettingsDiffInspector.h"
#include "welkin/WKWorkspaceLog.h"

#include <algorithm>

namespace {

// A launch image that expires later than this (100 years of 365 days) from now never expires.
constexpr double kLongestLaunchImageExpiration = 3153600000.0;
constexpr double kOverlayInsetsDuration = 0.2;
// The compatibility mode of a zoomed phone application.
constexpr std::int64_t kZoomedCompatibilityMode = 2;
// The proximity uses that expect the user's face.
constexpr std::uint64_t kFaceContactModes = 4 | 8;
// The application's stored launch image and when it expires.
constexpr std::string_view KSDefaultPNGNameKey = "KSDefaultPNGNameKey";
constexpr std::string_view KSDefaultPNGExpirationAbsoluteTimeKey = "kKSDefaultPNGExpirationAbsoluteTimeKey";

bool containsScene(const KSSceneManager::Scenes& scenes, const std::shared_ptr<WKScene>& scene) {
    return std::find(scenes.begin(), scenes.end(), scene) != scenes.end();
}

std::shared_ptr<KSAppClientSettingObserverContext> appContextOf(const std::shared_ptr<Object>& context) {
    auto app = std::dynamic_pointer_cast<KSAppClientSettingObserverContext>(context);
    return app && app->updatedClientSettings ? app : nullptr;
}

// The application's stored value of `key`, written for its bundle identifier.
void storeDefault(const KSAppClientSettingObserverContext& context, std::string_view key, const Value& value) {
    if (context.app) {
        KSApplication::setDefaultValueForKeyBundleIdentifier(value, std::string(key), context.app->bundleIdentifier());
    }
}

// What the application's state settings hold of its client settings.
void observeStateSetting(WKTKApplicationSceneClientSettingsDiffInspector& inspector,
                         void (WKTKApplicationSceneClientSettingsDiffInspector::*observe)(
                             WKTKApplicationSceneClientSettingsDiffInspector::ObserverBlock),
                         std::uint32_t setting, std::function<Value(const WKSSceneClientSettings&)> value) {
    (inspector.*observe)([setting, value](const std::shared_ptr<Object>& object) {
        const auto context = appContextOf(object);
        if (context && context->app) {
            context->app->setObjectForStateSetting(value(*context->updatedClientSettings), setting);
        }
    });
}

} // namespace

void KSMainDisplaySceneManager::_noteProximityDetectionModesChangedFromTo(std::uint64_t from, std::uint64_t to) {
    constexpr std::uint64_t kProximityEventsMode = 2;
    if ((from & kProximityEventsMode) != (to & kProximityEventsMode)) {
        if (const auto& host = KSShellServices::current().workspace().interfaceOrientationHost()) {
            host->updateProximitySettings();
        }
    }
    if ((from & kFaceContactModes) != (to & kFaceContactModes) && _faceContactExpectationManager) {
        _faceContactExpectationManager->updateFaceContactExpectation();
    }
}

void KSMainDisplaySceneManager::_applyIdleTimerOfApplicationContext(const KSAppClientSettingObserverContext& context) {
    const bool disabled = context.updatedClientSettings->idleTimerDisabled();
    const bool backgrounded = context.settings && context.settings->isBackgrounded();
    KSLogCommon().info("Scene %{public}@ is setting idleTimerDisabled to: %s%s", context.scene,
                       disabled ? "YES" : "NO", backgrounded ? " (ignoring because isBackgrounded)" : "");
    if (backgrounded) {
        return;
    }
    KSBacklightWorkspaceProvider& backlight = KSWorkspaceBacklight();
    if (disabled) {
        backlight.resetIdleTimerAndUndimForSource(KSBacklightChangeSourceExternalAppRequest);
    } else {
        backlight.resetIdleTimer();
    }
}

void KSMainDisplaySceneManager::_applyBackgroundStyleOfApplicationContext(const KSAppClientSettingObserverContext& context) {
    if (!context.app) {
        return;
    }
    const auto factory = SWUIAnimationFactory::factoryWithSettings(
        context.transition ? context.transition->animationSettings() : nullptr);
    const std::shared_ptr<KSApplication> application = context.app;
    const std::int64_t requested = context.updatedClientSettings->backgroundStyle();
    const std::shared_ptr<TKDrawingFence> fence = context.transition ? context.transition->animationFence() : nullptr;
    SWUIAnimationFactory::animateWithFactoryActions(factory, [application, requested, factory, fence] {
        if (!application->setBackgroundStyleForRequestedBackgroundStyle(requested)) {
            return;
        }
        const std::shared_ptr<KSApplication> primary = KSWorkspaceForegroundPrimaryApplication();
        if (primary && primary->bundleIdentifier() == application->bundleIdentifier() &&
            KSShellServices::current()
                .wallpaper().wallpaperController()
                ->setHomescreenStyleForBundleIdentifierWithPriorityAnimationFactory(
                    application->wallpaperStyle(), application->bundleIdentifier(), 1, factory)) {
            TKWindowSynchronizeDrawingWithFence(fence);
        }
    });
}

void KSMainDisplaySceneManager::_applyOverlayInsetsOfApplicationContext(const KSAppClientSettingObserverContext& context) {
    const std::shared_ptr<KSLayoutState> state = layoutController() ? layoutController()->layoutState() : nullptr;
    if (!context.app || !state) {
        return;
    }
    const auto identifierInRole = [&](KSLayoutRole role) {
        const std::shared_ptr<KSLayoutElement> element = state->elementWithRole(role);
        return element ? element->identifier() : std::nullopt;
    };
    KSPIPInsetsSource source;
    if (identifierInRole(KSLayoutRole::Primary) == context.app->bundleIdentifier()) {
        source = KSPIPInsetsSource::PrimaryApplication;
    } else if (identifierInRole(KSLayoutRole::Side) == context.app->bundleIdentifier()) {
        source = KSPIPInsetsSource::SideApplication;
    } else {
        return;
    }
    KSShellServices::current().workspace().mainWorkspace()->providers().multitasking->applyPictureInPictureInsets(
        context.updatedClientSettings->primaryWindowOverlayInsets(), source, kOverlayInsetsDuration);
}

void KSMainDisplaySceneManager::_updateLevelForSceneTransitionContext(
    const std::shared_ptr<WKScene>& scene, const std::shared_ptr<WKSSceneTransitionContext>& transitionContext) {
    if (!scene || !scene->clientSettings()) {
        return;
    }
    const WKSSceneClientSettings& clientSettings = *scene->clientSettings();
    const double preferred = scene->identifier() == TKKeyboardArbiterSceneIdentifier
                                 ? _effectiveKeyboardSceneLevelForClientSettings(clientSettings)
                                 : clientSettings.preferredLevel();
    const double level = std::min(std::max(preferred, 0.0), WKSSceneLevelMaximum);
    if (scene->settings() && scene->settings()->level() == level) {
        return;
    }
    KSLogCommon().info("Scene %{public}@ is changing level to: %f", scene, level);
    TKWindowSynchronizeDrawingWithFence(transitionContext ? transitionContext->animationFence() : nullptr);
    scene->updateSettingsWithBlock([level](WKSMutableSceneSettings& settings) { settings.setLevel(level); });
}

double KSMainDisplaySceneManager::_effectiveKeyboardSceneLevelForClientSettings(
    const WKSSceneClientSettings& clientSettings) {
    // The level of the shell's own windows' keyboard; another host shows it over its own scene.
    constexpr double kKeyboardLevelWithoutKeyWindow = 11;
    const std::string& host = clientSettings.preferredSceneHostIdentifier();
    const auto windows = TKWindowList::sharedInstanceIfExists();
    const auto keyWindow = windows ? windows->keyWindow() : nullptr;
    if ((!host.empty() && host != WKSystemAppBundleID()) || !keyWindow) {
        return kKeyboardLevelWithoutKeyWindow;
    }
    // Just above the window the user types into.
    return keyWindow->firstResponder() ? keyWindow->windowLevel() + 2 : clientSettings.preferredLevel();
}

std::shared_ptr<WKScene> KSMainDisplaySceneManager::keyboardScene() {
    return WKSceneManager::sharedInstance()->sceneWithIdentifier(std::string(TKKeyboardArbiterSceneIdentifier));
}

void KSMainDisplaySceneManager::_windowDidBecomeKey() {
    if (const auto keyboard = keyboardScene()) {
        _updateLevelForSceneTransitionContext(keyboard, nullptr);
    }
}

const std::shared_ptr<WKSSceneClientSettingsDiffInspector>& KSMainDisplaySceneManager::_externalClientSettingsDiffInspector() {
    if (_externalClientSettingsInspector) {
        return _externalClientSettingsInspector;
    }
    _externalClientSettingsInspector = std::make_shared<WKSSceneClientSettingsDiffInspector>();
    const std::weak_ptr<KSMainDisplaySceneManager> weakSelf = sharedFromThis<KSMainDisplaySceneManager>();
    const auto updateLevel = [weakSelf](const std::shared_ptr<Object>& object) {
        const auto self = weakSelf.lock();
        const auto context = std::dynamic_pointer_cast<KSClientSettingObserverContext>(object);
        if (self && context) {
            self->_updateLevelForSceneTransitionContext(context->scene, context->transition);
        }
    };
    _externalClientSettingsInspector->observePreferredLevelWithBlock(updateLevel);
    _externalClientSettingsInspector->observePreferredSceneHostIdentifierWithBlock(updateLevel);
    return _externalClientSettingsInspector;
}

const std::shared_ptr<WKTKApplicationSceneClientSettingsDiffInspector>&
KSMainDisplaySceneManager::_internalClientSettingsDiffInspector() {
    if (_internalClientSettingsInspector) {
        return _internalClientSettingsInspector;
    }
    _internalClientSettingsInspector = std::make_shared<WKTKApplicationSceneClientSettingsDiffInspector>();
    const std::weak_ptr<KSMainDisplaySceneManager> weakSelf = sharedFromThis<KSMainDisplaySceneManager>();
    _internalClientSettingsInspector->observeProximityDetectionModesWithBlock([weakSelf](const std::shared_ptr<Object>& object) {
        const auto self = weakSelf.lock();
        const auto context = std::dynamic_pointer_cast<KSInternalClientSettingObserverContext>(object);
        if (self && context && context->updatedClientSettings) {
            self->_noteProximityDetectionModesChangedFromTo(
                context->oldClientSettings ? context->oldClientSettings->proximityDetectionModes() : 0,
                context->updatedClientSettings->proximityDetectionModes());
        }
    });
    return _internalClientSettingsInspector;
}

const std::shared_ptr<WKTKApplicationSceneClientSettingsDiffInspector>&
KSMainDisplaySceneManager::appClientSettingsDiffInspector() {
    if (_appClientSettingsInspector) {
        return _appClientSettingsInspector;
    }
    _appClientSettingsInspector = std::make_shared<WKTKApplicationSceneClientSettingsDiffInspector>();
    const std::weak_ptr<KSMainDisplaySceneManager> weakSelf = sharedFromThis<KSMainDisplaySceneManager>();
    auto& inspector = *_appClientSettingsInspector;
    using Inspector = WKTKApplicationSceneClientSettingsDiffInspector;
    observeStateSetting(inspector, &Inspector::observeStatusBarStyleWithBlock, kKSStateSettingStatusBarStyle,
                        [](const WKSSceneClientSettings& settings) { return Value(settings.statusBarStyle()); });
    inspector.observeStatusBarHiddenWithBlock([](const std::shared_ptr<Object>& object) {
        const auto context = appContextOf(object);
        if (context && context->app) {
            context->app->setFlagForStateSetting(SWSettingFlagForBool(context->updatedClientSettings->statusBarHidden()),
                                                 kKSStateSettingStatusBarHidden);
        }
    });
    observeStateSetting(inspector, &Inspector::observeStatusBarContextIDWithBlock, kKSStateSettingStatusBarWindowID,
                        [](const WKSSceneClientSettings& settings) {
                            return Value(static_cast<std::int64_t>(settings.statusBarContextID()));
                        });
    inspector.observeDefaultStatusBarStyleWithBlock([](const std::shared_ptr<Object>& object) {
        if (const auto context = appContextOf(object)) {
            storeDefault(*context, KSDefaultStatusBarStyleKey, Value(context->updatedClientSettings->defaultStatusBarStyle()));
        }
    });
    inspector.observeDefaultStatusBarHiddenWithBlock([](const std::shared_ptr<Object>& object) {
        if (const auto context = appContextOf(object)) {
            storeDefault(*context, KSDefaultStatusBarHiddenKey, Value(context->updatedClientSettings->defaultStatusBarHidden()));
        }
    });
    inspector.observeDefaultPNGNameWithBlock([](const std::shared_ptr<Object>& object) {
        const auto context = appContextOf(object);
        if (context && !context->updatedClientSettings->defaultPNGName().empty()) {
            storeDefault(*context, KSDefaultPNGNameKey, Value(context->updatedClientSettings->defaultPNGName()));
        }
    });
    inspector.observeDefaultPNGExpirationTimeWithBlock([](const std::shared_ptr<Object>& object) {
        const auto context = appContextOf(object);
        if (!context) {
            return;
        }
        const double expiration = context->updatedClientSettings->defaultPNGExpirationTime();
        // A time past the horizon (or never) is not stored: the image does not expire.
        if (expiration - Clock::current().now().timeIntervalSinceReferenceDate() < kLongestLaunchImageExpiration) {
            storeDefault(*context, KSDefaultPNGExpirationAbsoluteTimeKey, Value(expiration));
        }
    });
    inspector.observeCompatibilityModeWithBlock([](const std::shared_ptr<Object>& object) {
        if (const auto context = appContextOf(object)) {
            const bool zoomed = context->updatedClientSettings->compatibilityMode() == kZoomedCompatibilityMode;
            storeDefault(*context, KSClassicAppZoomedInKey, Value(static_cast<std::int64_t>(zoomed ? 1 : 0)));
        }
    });
    _appClientSettingsInspector->observeDeviceOrientationEventsEnabledWithBlock([](const std::shared_ptr<Object>&) {
        if (const auto& host = KSShellServices::current().workspace().interfaceOrientationHost()) {
            host->updateOrientationDetectionSettings();
        }
    });
    _appClientSettingsInspector->observeInterfaceOrientationWithBlock(
        [weakSelf](const std::shared_ptr<Object>& object) {
            const auto self = weakSelf.lock();
            const auto context = appContextOf(object);
            if (!self || !context || !context->updatedClientSettings) {
                return;
            }
            self->_applicationInitiatedChangefromInterfaceOrientationToInterfaceOrientationSceneSceneSettingsTransitionContext(
                context->app,
                context->oldClientSettings ? context->oldClientSettings->interfaceOrientation()
                                           : TKInterfaceOrientation::Unknown,
                context->updatedClientSettings->interfaceOrientation(), context->scene, context->settings,
                context->transition);
        });
    inspector.observeIdleTimerDisabledWithBlock([weakSelf](const std::shared_ptr<Object>& object) {
        const auto self = weakSelf.lock();
        if (const auto context = appContextOf(object); self && context) {
            self->_applyIdleTimerOfApplicationContext(*context);
        }
    });
    inspector.observeProximityDetectionModesWithBlock([weakSelf](const std::shared_ptr<Object>& object) {
        const auto self = weakSelf.lock();
        if (const auto context = appContextOf(object); self && context) {
            self->_noteProximityDetectionModesChangedFromTo(
                context->oldClientSettings ? context->oldClientSettings->proximityDetectionModes() : 0,
                context->updatedClientSettings->proximityDetectionModes());
        }
    });
    observeStateSetting(inspector, &Inspector::observeControlCenterRevealModeWithBlock, kKSStateSettingCcRevealMode,
                        [](const WKSSceneClientSettings& settings) { return Value(settings.controlCenterRevealMode()); });
    observeStateSetting(inspector, &Inspector::observeNotificationCenterRevealModeWithBlock, kKSStateSettingNcRevealMode,
                        [](const WKSSceneClientSettings& settings) {
                            return Value(settings.notificationCenterRevealMode());
                        });
    inspector.observeBackgroundStyleWithBlock([weakSelf](const std::shared_ptr<Object>& object) {
        const auto self = weakSelf.lock();
        if (const auto context = appContextOf(object); self && context) {
            self->_applyBackgroundStyleOfApplicationContext(*context);
        }
    });
    inspector.observePrimaryWindowOverlayInsetsWithBlock([weakSelf](const std::shared_ptr<Object>& object) {
        const auto self = weakSelf.lock();
        if (const auto context = appContextOf(object); self && context) {
            self->_applyOverlayInsetsOfApplicationContext(*context);
        }
    });
    return _appClientSettingsInspector;
}

bool KSMainDisplaySceneManager::
    _shouldFenceTransitionForSceneUpdatedClientSettingsDiffOldClientSettingsTransitionContext(
        const std::shared_ptr<WKScene>& scene, const std::shared_ptr<const WKSSceneClientSettingsDiff>& diff,
        const std::shared_ptr<const WKSSceneClientSettings>& oldClientSettings,
        const std::shared_ptr<WKSSceneTransitionContext>& transitionContext) {
    // The reason a system gesture's deactivation assertion takes.
    constexpr TKApplicationSceneDeactivationReason kSystemGestureDeactivationReason = 0;
    const auto foreground = externalForegroundApplicationScenes();
    if (foreground && std::find(foreground->begin(), foreground->end(), scene) != foreground->end() &&
        TKApplicationSceneDeactivationAssertion::isSceneDeactivatedForReason(scene,
                                                                             kSystemGestureDeactivationReason)) {
        WKLogWorkspace().info(
            "Not fencing scene transistion with scene: %@ because it is deactivated for system gestures", scene);
        return false;
    }
    return KSSceneManager::_shouldFenceTransitionForSceneUpdatedClientSettingsDiffOldClientSettingsTransitionContext(
        scene, diff, oldClientSettings, transitionContext);
}

void KSMainDisplaySceneManager::_sceneDidUpdateClientSettingsWithDiffOldClientSettingsTransitionContext(
    const std::shared_ptr<WKScene>& scene, const std::shared_ptr<const WKSSceneClientSettingsDiff>& diff,
    const std::shared_ptr<const WKSSceneClientSettings>& oldClientSettings,
    const std::shared_ptr<WKSSceneTransitionContext>& transitionContext) {
    if (!scene) {
        return;
    }
    if (containsScene(*pluginScenes(), scene) || containsScene(*daemonScenes(), scene)) {
        auto context = std::make_shared<KSClientSettingObserverContext>();
        context->scene = scene;
        context->oldClientSettings = oldClientSettings;
        context->transition = transitionContext;
        _externalClientSettingsDiffInspector()->inspectDiffWithContext(diff, context);
        return;
    }
    const auto& process = scene->clientProcess();
    if (!process || !process->isApplicationProcess()) {
        return;
    }
    if (process->isSystemApplicationProcess()) {
        auto context = std::make_shared<KSInternalClientSettingObserverContext>();
        context->scene = scene;
        context->oldClientSettings = oldClientSettings;
        context->updatedClientSettings = scene->clientSettings();
        context->transition = transitionContext;
        _internalClientSettingsDiffInspector()->inspectDiffWithContext(diff, context);
        return;
    }
    auto context = std::make_shared<KSAppClientSettingObserverContext>();
    context->scene = scene;
    if (const auto registry = KSShellServices::current().applications().applicationControllerIfExists()) {
        context->app = registry->applicationWithBundleIdentifier(process->bundleIdentifier());
    }
    context->settings = scene->settings();
    context->oldClientSettings = oldClientSettings;
    context->updatedClientSettings = scene->clientSettings();
    context->transition = transitionContext;
    appClientSettingsDiffInspector()->inspectDiffWithContext(diff, context);
}
