#include "update/KSLoginAppSceneHoster.h"

#include "applications/KSApplication.h"
#include "applications/KSApplicationController.h"
#include "base/KSShellServices.h"
#include "base/KSWindowHost.h"
#include "wallpaper/KSWallpaperController.h"

#include "kestrineuiservices/KSUILoginSceneClientSettings.h"
#include "kestrineuiservices/KSUILoginSceneClientSettingsDiffInspector.h"
#include "rearward/RWSEventFocusDeferralProperties.h"
#include "rearward/RWSEventFocusManager.h"
#include "welkin/WKApplicationProcess.h"
#include "welkin/WKProcessManager.h"
#include "welkin/WKScene.h"
#include "welkin/WKSMutableSceneClientSettings.h"
#include "welkin/WKSMutableSceneSettings.h"
#include "welkin/WKSystemApp.h"
#include "welkin/WKUISceneWorkspace.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/UUID.h"
#include "toolkit/TKScreen.h"

#include <unistd.h>
#include <utility>

namespace {

constexpr std::int64_t kHomeScreenVariant = 1;
constexpr std::int64_t kLockScreenVariant = 0;

std::shared_ptr<const RWSEventFocusDeferralProperties> shellDeferralProperties() {
    return std::make_shared<RWSEventFocusDeferralProperties>(WKSystemAppBundleID(), getpid(), std::string(), 0);
}

} // namespace

KSLoginAppSceneHoster::KSLoginAppSceneHoster()
    : _sceneWorkspace(std::make_shared<WKUISceneWorkspace>(kSceneWorkspaceIdentifier)) {}

void KSLoginAppSceneHoster::launchLoginAppWithCompletion(LaunchCompletion completion) {
    KS_ASSERT_MAIN_THREAD();
    // A live scene is what a launch would give: the window that asks again
    // (brought up anew while its scene runs) takes it as launched, rather
    // than asking every second until the scene goes. One still on its way
    // up answers no, without an error.
    if (_loginScene) {
        if (completion) {
            completion(_loginScene->isActive(), std::nullopt);
        }
        return;
    }
    const WKUISceneClientIdentity identity{kLoginAppBundleIdentifier, UUID().UUIDString()};
    _loginScene = _sceneWorkspace->createSceneWithKindNameClientIdentity(
        KSUILoginSceneClientSettings::sceneKind(), kLoginSceneName, identity);
    _loginScene->setDelegate(std::static_pointer_cast<WKUISceneDelegate>(sharedFromThis<KSLoginAppSceneHoster>()));
    if (const auto application = hostedApp()) {
        application->scenes().setMainSceneID(identity.identifier);
    }
    const auto& host = KSShellServices::current().base().windowHost();
    _cachedActivationOrientation = host ? host->activeInterfaceOrientation() : TKInterfaceOrientation::Portrait;
    const auto screen = TKScreen::mainScreen();
    const Rect frame = screen ? screen->bounds() : Rect{};
    const TKInterfaceOrientation orientation = _cachedActivationOrientation;
    const std::weak_ptr<KSLoginAppSceneHoster> weakSelf = sharedFromThis<KSLoginAppSceneHoster>();
    const std::shared_ptr<WKUIScene> scene = _loginScene;
    scene->updateSettingsWithBlockCompletion(
        [orientation, frame](WKSMutableSceneSettings& settings) {
            settings.addIgnoreOcclusionReason(kIgnoredOcclusionReason);
            settings.setInterfaceOrientation(orientation);
            settings.setFrame(frame);
        },
        [weakSelf, weakScene = std::weak_ptr<WKUIScene>(scene),
         completion = std::move(completion)](bool success, const std::optional<std::string>& error) {
            KS_ASSERT_MAIN_THREAD();
            if (const auto self = weakSelf.lock()) {
                // A launch that did not come live leaves nothing behind.
                if (!success && self->_loginScene && self->_loginScene == weakScene.lock()) {
                    self->_forgetScene();
                }
                // A deferral left from an earlier scene named that scene's
                // process: it moves to the new one.
                if (success && self->_hidEventDeferralsInstalled) {
                    self->_hidEventDeferralsInstalled = false;
                }
                self->_updateHIDEventDeferralsIfNecessary();
            }
            if (completion) {
                completion(success, error);
            }
        });
    scene->activateWithCompletion(nullptr);
    _applyWallpaperStyle();
}

void KSLoginAppSceneHoster::killLoginApp() {
    KS_ASSERT_MAIN_THREAD();
    if (const auto scene = _loginScene) {
        scene->deactivate();
        if (_loginScene == scene) {
            _forgetScene();
        }
    }
    _updateHIDEventDeferralsIfNecessary();
}

void KSLoginAppSceneHoster::updateSettingsWithTransitionBlockCompletion(const SettingsTransitionBlock& block,
                                                                        SettingsCompletion completion) {
    KS_ASSERT_MAIN_THREAD();
    if (_loginScene) {
        _loginScene->updateSettingsWithTransitionBlockCompletion(block, std::move(completion));
    }
}

std::shared_ptr<TKView> KSLoginAppSceneHoster::contentView() {
    return _loginScene ? _loginScene->contentView() : nullptr;
}

std::string KSLoginAppSceneHoster::hostedSceneIdentifier() const {
    return _loginScene ? _loginScene->clientIdentity().identifier : std::string();
}

std::shared_ptr<KSApplication> KSLoginAppSceneHoster::hostedApp() const {
    const auto controller = KSShellServices::current().applications().applicationControllerIfExists();
    return controller ? controller->applicationWithBundleIdentifier(kLoginAppBundleIdentifier) : nullptr;
}

void KSLoginAppSceneHoster::setDeferHIDEvents(bool defer) {
    KS_ASSERT_MAIN_THREAD();
    if (_deferHIDEvents == defer) {
        return;
    }
    _deferHIDEvents = defer;
    _updateHIDEventDeferralsIfNecessary();
}

void KSLoginAppSceneHoster::_updateHIDEventDeferralsIfNecessary() {
    if (_hidEventDeferralsInstalled == _deferHIDEvents) {
        return;
    }
    const auto source = shellDeferralProperties();
    pid_t pid = -1;
    const auto hostScene = _loginScene ? _loginScene->hostScene() : nullptr;
    if (hostScene && hostScene->clientProcess()) {
        pid = hostScene->clientProcess()->pid();
    } else if (const auto processes = WKProcessManager::sharedInstance()->applicationProcessesForBundleIdentifier(
                   kLoginAppBundleIdentifier);
               !processes.empty()) {
        pid = processes.front()->pid();
    }
    const auto focusManager = RWSEventFocusManager::sharedInstance();
    if (_deferHIDEvents && pid >= 0 && _loginScene && _loginScene->isActive()) {
        focusManager->deferEventsForClientWithPropertiesToClientWithPropertiesWithPriority(
            source,
            std::make_shared<RWSEventFocusDeferralProperties>(kLoginAppBundleIdentifier, pid, std::string(), 0),
            kHIDEventDeferralPriority);
        _hidEventDeferralsInstalled = true;
    } else {
        focusManager->deferEventsForClientWithPropertiesToClientWithPropertiesWithPriority(source, nullptr,
                                                                                           kHIDEventDeferralPriority);
        _hidEventDeferralsInstalled = false;
    }
}

void KSLoginAppSceneHoster::sceneConfigureInitialClientSettings(const std::shared_ptr<WKUIScene>& scene,
                                                                WKSMutableSceneClientSettings& clientSettings) {
    clientSettings.setInterfaceOrientation(_cachedActivationOrientation);
    if (const auto application = hostedApp()) {
        clientSettings.setBackgroundStyle(application->backgroundStyle());
    }
    if (KSUILoginSceneClientSettings::isLoginSceneKind(scene->kind())) {
        KSUILoginSceneClientSettings::setIdleTimerMode(clientSettings, 1);
    }
}

void KSLoginAppSceneHoster::sceneDidUpdateClientSettingsWithDiff(
    const std::shared_ptr<WKUIScene>& scene, const std::shared_ptr<const WKSSceneClientSettingsDiff>& diff) {
    auto context = std::make_shared<KSLoginAppClientSettingObserverContext>();
    context->setScene(scene);
    context->setSettings(scene->settings());
    if (KSUILoginSceneClientSettings::isLoginSceneKind(scene->kind())) {
        context->setUpdatedClientSettings(std::make_shared<KSUILoginSceneClientSettings>(scene->clientSettings()));
    }
    appClientSettingsDiffInspector().inspectDiffWithContext(diff, context);
}

KSUILoginSceneClientSettingsDiffInspector& KSLoginAppSceneHoster::appClientSettingsDiffInspector() {
    if (_diffInspector) {
        return *_diffInspector;
    }
    _diffInspector = std::make_shared<KSUILoginSceneClientSettingsDiffInspector>();
    const std::weak_ptr<KSLoginAppSceneHoster> weakSelf = sharedFromThis<KSLoginAppSceneHoster>();
    const auto loginSettings = [](const std::shared_ptr<Object>& context) {
        const auto observed = std::dynamic_pointer_cast<KSLoginAppClientSettingObserverContext>(context);
        return observed ? observed->updatedClientSettings() : nullptr;
    };
    _diffInspector->observeBackgroundStyleWithBlock([weakSelf, loginSettings](const std::shared_ptr<Object>& context) {
        const auto self = weakSelf.lock();
        const auto settings = loginSettings(context);
        const auto application = self ? self->hostedApp() : nullptr;
        if (settings && application &&
            application->setBackgroundStyleForRequestedBackgroundStyle(settings->backgroundStyle())) {
            self->_applyWallpaperStyle();
        }
    });
    _diffInspector->observeIdleTimerModeWithBlock([weakSelf, loginSettings](const std::shared_ptr<Object>& context) {
        const auto self = weakSelf.lock();
        const auto delegate = self ? self->_delegate.lock() : nullptr;
        if (const auto settings = loginSettings(context); settings && delegate) {
            delegate->sceneUpdatedIdleTimerMode(settings->idleTimerMode());
        }
    });
    _diffInspector->observeStatusBarUserNameOverrideWithBlock(
        [weakSelf, loginSettings](const std::shared_ptr<Object>& context) {
            const auto self = weakSelf.lock();
            const auto delegate = self ? self->_delegate.lock() : nullptr;
            if (const auto settings = loginSettings(context); settings && delegate) {
                delegate->sceneUpdatedStatusBarUserName(settings->statusBarUserNameOverride());
            }
        });
    _diffInspector->observeRotationModeWithBlock([weakSelf, loginSettings](const std::shared_ptr<Object>& context) {
        const auto self = weakSelf.lock();
        const auto delegate = self ? self->_delegate.lock() : nullptr;
        if (const auto settings = loginSettings(context); settings && delegate) {
            delegate->sceneUpdatedRotationMode(settings->rotationMode());
        }
    });
    return *_diffInspector;
}

void KSLoginAppSceneHoster::sceneDidDeactivateWithError(const std::shared_ptr<WKUIScene>& scene,
                                                        const std::optional<std::string>& error) {
    if (scene != _loginScene) {
        return;
    }
    _forgetScene();
    if (const auto delegate = _delegate.lock()) {
        delegate->sceneDeactivatedWithError(error);
    }
}

// The scene goes from the workspace, with the orientation it was made in and
// the application's wallpaper style.
void KSLoginAppSceneHoster::_forgetScene() {
    _cachedActivationOrientation = TKInterfaceOrientation::Unknown;
    const auto scene = std::exchange(_loginScene, nullptr);
    _sceneWorkspace->destroyScene(scene);
    if (const auto wallpaper = KSShellServices::current().wallpaper().wallpaperControllerIfExists()) {
        wallpaper->removeWallpaperStyleForPriorityForVariantWithAnimationFactory(kWallpaperStylePriority,
                                                                               kHomeScreenVariant, nullptr);
        wallpaper->removeWallpaperStyleForPriorityForVariantWithAnimationFactory(kWallpaperStylePriority,
                                                                               kLockScreenVariant, nullptr);
    }
}

void KSLoginAppSceneHoster::_applyWallpaperStyle() {
    const auto application = hostedApp();
    const auto wallpaper = KSShellServices::current().wallpaper().wallpaperControllerIfExists();
    if (!application || !wallpaper) {
        return;
    }
    const KSWallpaperStyle style = application->wallpaperStyle();
    wallpaper->setWallpaperStyleForPriorityForVariantWithAnimationFactory(style, kWallpaperStylePriority,
                                                                          kHomeScreenVariant, nullptr);
    wallpaper->setWallpaperStyleForPriorityForVariantWithAnimationFactory(style, kWallpaperStylePriority,
                                                                          kLockScreenVariant, nullptr);
}
