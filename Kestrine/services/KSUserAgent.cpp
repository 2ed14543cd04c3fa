#include "services/KSUserAgent.h"

#include "alerts/KSAlert.h"
#include "alerts/KSAlertItem.h"
#include "alerts/KSUIFullscreenAlertAdapter.h"
#include "alerts/KSWorkspaceRemoteAlertFunctions.h"
#include "applications/KSActivationSettings.h"
#include "applications/KSApplication.h"
#include "applications/KSApplicationController.h"
#include "applications/KSApplicationRestrictionController.h"
#include "applications/KSDeactivationSettings.h"
#include "applications/KSPlatformController.h"
#include "assistant/KSAssistantController.h"
#include "backlight/KSBacklightController.h"
#include "backlight/KSBacklightFactor.h"
#include "banners/KSBulletinAlertHandlerRegistry.h"
#include "banners/KSBulletinWindowController.h"
#include "base/KSShellServices.h"
#include "car/KSCorvidScreenController.h"
#include "car/KSCorvidScreenManager.h"
#include "car/KSCorvidSessionConfiguration.h"
#include "core/Kestrine.h"
#include "cover/KSFoyerViewController.h"
#include "homescreen/KSIconController.h"
#include "homescreen/KSUIController.h"
#include "icons/KSIconModel.h"
#include "icons/KSLeafIcon.h"
#include "lock/KSLockScreenManager.h"
#include "lock/KSLockScreenViewControllerBase.h"
#include "lock/KSScreenFadeAnimationController.h"
#include "statusbar/KSWiFiManager.h"
#include "telephony/KSEmergencyNumbers.h"
#include "workspace/KSLockScreenActionContext.h"
#include "workspace/KSWorkspaceAlertFunctions.h"
#include "workspace/KSWorkspaceDialRequest.h"
#include "workspace/KSWorkspaceFunctions.h"
#include "workspace/KSWorkspaceHomeFunctions.h"

#include "base/KSDefaults.h"
#include "base/KSNotifications.h"
#include "foundation/NotificationCenter.h"
#include "kestrinefoundation/KSLocalDefaults.h"
#include "kestrinefoundation/KSLockScreenDefaults.h"
#include "kestrineservices/KSLoggingSubsystem.h"
#include "kestrineservices/KSSRemoteAlertActivationContext.h"
#include "kestrineservices/KSSRemoteAlertOptions.h"
#include "kestrineui/KSLockScreenPluginContext.h"
#include "rearward/RWSDisplayServices.h"
#include "rearward/RWSUserEventTimer.h"
#include "welkin/WKApplicationLibrary.h"
#include "welkin/WKOpenApplicationFailure.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/SingletonRegistry.h"
#include "roadlink/RLAppPolicy.h"

#include <algorithm>
#include <vector>

namespace {

// The unlock source of the shell's plug-ins.
// What holds the banner window while a banner's launch waits for the assistant's unlock.
constexpr const char* kBannerLaunchBusyReason = "BannerOpenAppFromUserAgent";

std::shared_ptr<KSApplication> installedApplication(const std::string& bundleIdentifier) {
    const auto controller = KSShellServices::current().applications().applicationControllerIfExists();
    return controller ? controller->applicationWithBundleIdentifier(bundleIdentifier) : nullptr;
}

std::shared_ptr<KSLockScreenManager> lockManager() {
    return KSShellServices::current().lock().lockScreenManagerIfExists();
}

bool isUILocked() {
    const auto manager = lockManager();
    return manager && manager->isUILocked();
}

// What a launch source says: the activation settings it sets and whether it
// may launch while the UI is locked.
struct SourceTraits {
    std::vector<std::uint32_t> activationSettings;
    bool launchesWhileLocked = false;
};

SourceTraits traitsOfSource(std::int64_t source) {
    switch (source) {
    case KSUserAgent::kSourceLockScreenPlugin:
        return {{kKSAppActivationSettingFromLocked}};
    case KSUserAgent::kSourceBanner:
        return {{kKSAppActivationSettingFromBanner}};
    case KSUserAgent::kSourceCorvidAssistant:
        return {{kKSAppActivationSettingFromAssistant, kKSAppActivationSettingFromCorvid}, true};
    case KSUserAgent::kSourceControlCenter:
        return {{kKSAppActivationSettingFromCC}};
    case KSUserAgent::kSourceCorvid:
    case KSUserAgent::kSourceCorvidDisplay:
        return {{kKSAppActivationSettingFromCorvid}, true};
    case KSUserAgent::kSourceSearch:
        return {{kKSAppActivationSettingFromQuesa}};
    default:
        return {};
    }
}

// The car session lets the application run on its screen.
bool carSessionAllows(const KSApplication& application) {
    const auto manager = KSShellServices::current().car().corvidScreenManagerIfExists();
    const auto& controller = manager ? manager->currentScreenController() : nullptr;
    const auto policy = controller ? controller->sessionConfiguration()->policyForApp(application) : nullptr;
    return policy && policy->isCarSupported();
}

bool canBypassPasscode(std::int64_t source, const KSApplication& application,
                       const std::optional<std::string>& url) {
    switch (source) {
    case KSUserAgent::kSourceLockScreenPlugin: {
        // A plug-in gets past the passcode only to call for help.
        const KSWorkspaceDialRequest request = url ? KSWorkspaceDialRequestForURL(*url) : KSWorkspaceDialRequest{};
        return request.isValid() && KSIsEmergencyNumber(request.number);
    }
    case KSUserAgent::kSourceCorvidAssistant:
    case KSUserAgent::kSourceCorvid:
    case KSUserAgent::kSourceCorvidDisplay:
        return carSessionAllows(application);
    case KSUserAgent::kSourceLockScreenAction: {
        const auto manager = lockManager();
        const auto& lockScreen = manager ? manager->lockScreenViewController() : nullptr;
        const auto context = lockScreen ? lockScreen->currentLockScreenActionContext() : nullptr;
        return context && context->canBypassPinLock();
    }
    default:
        return false;
    }
}

} // namespace

std::shared_ptr<KSUserAgent> KSUserAgent::create() {
    KS_ASSERT_MAIN_THREAD();
    auto agent = std::make_shared<KSUserAgent>();
    agent->_modalAlertRegistry = KSBulletinAlertHandlerRegistry::newRegistry();
    return agent;
}

std::shared_ptr<KSUserAgent> KSServerServices::userAgent() {
    return _made(_userAgent, &KSUserAgent::create);
}

// --- Launching

bool KSUserAgent::openURLAllowUnlockAnimated(const std::string& url, bool, bool animated) {
    KS_ASSERT_MAIN_THREAD();
    return _openApplicationWithURLFromSourceAnimatedOptions(std::nullopt, url, 0, animated, Value());
}

bool KSUserAgent::canLaunchFromSourceWithURLBundleID(
    std::int64_t, const std::optional<std::string>& url,
    const std::optional<std::string>& bundleIdentifier) const {
    KS_ASSERT_MAIN_THREAD();
    if (url) {
        return true;
    }
    // An application still downloading is not launched yet.
    return bundleIdentifier && installedApplication(*bundleIdentifier) &&
           !WKApplicationLibrary::sharedInstance()->placeholderWithBundleIdentifier(*bundleIdentifier);
}

bool KSUserAgent::launchApplicationFromSourceWithDisplayIDOptions(std::int64_t source,
                                                                  const std::string& bundleIdentifier,
                                                                  const Value& options) {
    KS_ASSERT_MAIN_THREAD();
    return _openApplicationWithURLFromSourceAnimatedOptions(bundleIdentifier, std::nullopt, source, true,
                                                            options);
}

bool KSUserAgent::launchApplicationFromSourceWithURLOptions(std::int64_t source, const std::string& url,
                                                            const Value& options) {
    KS_ASSERT_MAIN_THREAD();
    return _openApplicationWithURLFromSourceAnimatedOptions(std::nullopt, url, source, true, options);
}

bool KSUserAgent::launchFromSourceWithURLBundleIDAllowUnlock(
    std::int64_t source, const std::optional<std::string>& url,
    const std::optional<std::string>& bundleIdentifier, bool allowUnlock) {
    return _launchFromSourceWithURLBundleIDAllowUnlockAnimate(source, url, bundleIdentifier, allowUnlock,
                                                              true);
}

bool KSUserAgent::canLaunchFromAwayViewPluginWithURLBundleID(
    const std::optional<std::string>& url, const std::optional<std::string>& bundleIdentifier) const {
    return canLaunchFromSourceWithURLBundleID(kSourceLockScreenPlugin, url, bundleIdentifier);
}

bool KSUserAgent::launchFromAwayViewPluginWithURLBundleIDAllowUnlockAnimate(
    const std::optional<std::string>& url, const std::optional<std::string>& bundleIdentifier,
    bool allowUnlock, bool animate) {
    return _launchFromSourceWithURLBundleIDAllowUnlockAnimate(kSourceLockScreenPlugin, url, bundleIdentifier,
                                                              allowUnlock, animate);
}

bool KSUserAgent::_launchFromSourceWithURLBundleIDAllowUnlockAnimate(
    std::int64_t source, const std::optional<std::string>& url,
    const std::optional<std::string>& bundleIdentifier, bool allowUnlock, bool animate) {
    KS_ASSERT_MAIN_THREAD();
    const Value options = allowUnlock ? Value{{kLaunchOptionKeyAllowUnlock, Value(true)}} : Value();
    return _openApplicationWithURLFromSourceAnimatedOptions(bundleIdentifier, url, source, animate, options);
}

bool KSUserAgent::_openApplicationWithURLFromSourceAnimatedOptions(
    std::optional<std::string> bundleIdentifier, const std::optional<std::string>& url, std::int64_t source,
    bool animated, const Value& options) {
    KS_ASSERT_MAIN_THREAD();
    if (!url && !bundleIdentifier) {
        return false;
    }
    if (url) {
        bundleIdentifier = KSWorkspaceApplicationIdentifierForURL(*url, nullptr, false, nullptr);
    }
    const auto application = bundleIdentifier ? installedApplication(*bundleIdentifier) : nullptr;
    if (!application || !canLaunchFromSourceWithURLBundleID(source, url, bundleIdentifier)) {
        _reportOpenFailure(url, bundleIdentifier);
        return false;
    }
    if (KSAssistantController::isAssistantViewVisible(KSAssistantViewTypeMainScreen) && deviceIsPasscodeLocked()) {
        return _promptUnlockThenLaunch(application, url, source, animated, options);
    }
    return _launch(application, url, source, animated, options);
}

bool KSUserAgent::_promptUnlockThenLaunch(const std::shared_ptr<KSApplication>& application,
                                          const std::optional<std::string>& url, std::int64_t source,
                                          bool animated, const Value& options) {
    const bool fromBanner = source == kSourceBanner;
    if (fromBanner) {
        KSShellServices::current().banners().bulletinWindowController()->setBusyForReason(true,
                                                                                kBannerLaunchBusyReason);
    }
    const std::weak_ptr<KSUserAgent> weakSelf = sharedFromThis<KSUserAgent>();
    const auto uiController = KSShellServices::current().homeScreen().uiControllerIfExists();
    const bool started =
        uiController && uiController->promptUnlockForAppActivationWithCompletion(
                            application->bundleIdentifier(),
                            [weakSelf, application, url, source, animated, options, fromBanner](bool unlocked) {
                                const auto self = weakSelf.lock();
                                if (!self) {
                                    return;
                                }
                                if (unlocked) {
                                    self->_launch(application, url, source, animated, options);
                                }
                                if (fromBanner) {
                                    self->_cleanupFromBannerLaunch();
                                }
                            });
    if (fromBanner) {
        if (started) {
            // Should the assistant go first, the banner window is free again.
            _stopObservingAssistantVisibility();
            _assistantVisibilityObserver = NotificationCenter::defaultCenter()->addObserverForName(
                std::string(KSAssistantVisibilityDidChangeNotification), nullptr, nullptr,
                [weakSelf](const Notification&) {
                    if (const auto self = weakSelf.lock()) {
                        self->_cleanupFromBannerLaunch();
                    }
                });
        } else {
            _cleanupFromBannerLaunch();
        }
    }
    return started;
}

void KSUserAgent::_cleanupFromBannerLaunch() {
    if (const auto windows = KSShellServices::current().banners().bulletinWindowControllerIfExists()) {
        windows->setBusyForReason(false, kBannerLaunchBusyReason);
    }
    _stopObservingAssistantVisibility();
}

void KSUserAgent::_stopObservingAssistantVisibility() {
    if (_assistantVisibilityObserver) {
        NotificationCenter::defaultCenter()->removeObserver(_assistantVisibilityObserver);
        _assistantVisibilityObserver = nullptr;
    }
}

void KSUserAgent::_reportOpenFailure(const std::optional<std::string>& url,
                                     const std::optional<std::string>& bundleIdentifier) {
    DispatchQueue::global(QualityOfService::Default)->async([url, bundleIdentifier] {
        WKApplicationLibraryNoteOpenFailure(url, bundleIdentifier);
    });
}

bool KSUserAgent::_launch(const std::shared_ptr<KSApplication>& application,
                          const std::optional<std::string>& url, std::int64_t source, bool animated,
                          const Value& options) {
    const bool locked = isUILocked();
    const bool allowUnlock = options[kLaunchOptionKeyAllowUnlock].boolValue(false);
    const bool pngLess = !locked && options[kLaunchOptionKeyPNGLess].boolValue(false);
    const auto given = options[kLaunchOptionKeyActivationSettings].objectValueAs<KSActivationSettings>();
    const std::shared_ptr<KSActivationSettings> settings =
        given ? given->copyActivationSettings() : std::make_shared<KSActivationSettings>();
    const SourceTraits traits = traitsOfSource(source);
    for (const std::uint32_t setting : traits.activationSettings) {
        settings->setFlagForActivationSetting(SWSettingFlagYes, setting);
    }
    const bool bypassPasscode = canBypassPasscode(source, *application, url);
    const auto finalLaunch = [application, url, animated, pngLess, settings] {
        if (pngLess) {
            settings->setFlagForActivationSetting(SWSettingFlagYes, kKSAppActivationSettingAnimateWithoutPNG);
        }
        if (url) {
            KSApp()
                ->urlOpener()
                .applicationOpenURLWithApplicationPublicURLsOnlyAnimatingNeedsPermissionActivationSettingsWithResult(
                    *url, nullptr, false, animated, true, settings, nullptr);
            return true;
        }
        application->applyActivationSettings(settings);
        return KSWorkspaceLaunch({.bundleIdentifier = application->bundleIdentifier(), .source = KSLaunchSource::PlugIn});
    };
    const auto app = KSApp();
    const auto& lockOut = app ? app->lockOutController() : nullptr;
    if (allowUnlock && locked) {
        const auto manager = lockManager();
        const auto& lockScreen = manager->lockScreenViewController();
        if (lockScreen) {
            lockScreen->setInScreenOffMode(false);
        }
        if (lockScreen && !(lockOut && lockOut->isBlocked())) {
            std::shared_ptr<const KSActivationSettings> kept;
            const auto& authentication = app ? app->authenticationController() : nullptr;
            if (authentication && authentication->isAuthenticated() && source == kSourceBanner &&
                KSWorkspaceForegroundPrimaryApplication() == application) {
                kept = application->_activationSettings()
                           ? application->_activationSettings()->copyActivationSettings()
                           : nullptr;
                application->applyActivationSettings(settings);
            }
            lockScreen->setFlagForDeactivationSetting(SWSettingFlagYes,
                                                      kKSDeactivationSettingAlertAfterNextLaunch);
            // The launch runs as the unlock's action, so that it happens only once the device is unlocked.
            bool ran = false;
            bool launched = false;
            const auto context = std::make_shared<KSLockScreenActionContext>();
            context->setIdentifier("KSUIUserAgent");
            context->setRequiresUIUnlock(true);
            context->setCanBypassPinLock(bypassPasscode);
            context->setAction([&ran, &launched, finalLaunch] {
                ran = true;
                launched = finalLaunch();
            });
            lockScreen->setCustomLockScreenActionContext(context);
            manager->unlockUIFromSourceWithOptions(KSUnlockSource::Plugin,
                                                   {.bypassPasscode = bypassPasscode});
            context->setAction(nullptr);
            lockScreen->setCustomLockScreenActionContext(nullptr);
            if (manager->isUILocked()) {
                if (kept) {
                    application->setActivationSettings(kept);
                }
            } else if (ran) {
                return launched;
            }
        }
    }
    if ((!bypassPasscode && lockOut && lockOut->isLockedOut()) ||
        (!traits.launchesWhileLocked && isUILocked())) {
        KSLogCommon().error("%s: Can't open %@ when device is locked, passcode locked or blocked.",
                            "-[KSUserAgent _openApplication:withURL:fromSource:animated:options:]",
                            url.value_or(""));
        return false;
    }
    return finalLaunch();
}

// --- Queries

std::optional<std::string> KSUserAgent::foregroundApplicationDisplayID() const {
    KS_ASSERT_MAIN_THREAD();
    const auto application = KSWorkspaceFrontmostApplication();
    return application ? std::optional<std::string>(application->bundleIdentifier()) : std::nullopt;
}

std::optional<std::string> KSUserAgent::foregroundDisplayID() const {
    KS_ASSERT_MAIN_THREAD();
    return KSWorkspaceActiveAlert() ? std::nullopt : foregroundApplicationDisplayID();
}

std::optional<std::string>
KSUserAgent::localizedDisplayNameForDisplayID(const std::string& bundleIdentifier) const {
    KS_ASSERT_MAIN_THREAD();
    const auto application = installedApplication(bundleIdentifier);
    return application ? std::optional<std::string>(application->displayName()) : std::nullopt;
}

bool KSUserAgent::applicationInstalledForDisplayID(const std::string& bundleIdentifier) const {
    KS_ASSERT_MAIN_THREAD();
    return installedApplication(bundleIdentifier) != nullptr;
}

bool KSUserAgent::deviceIsLocked() const {
    KS_ASSERT_MAIN_THREAD();
    return isUILocked();
}

bool KSUserAgent::deviceIsPasscodeLocked() const {
    KS_ASSERT_MAIN_THREAD();
    const auto app = KSApp();
    const auto& authentication = app ? app->authenticationController() : nullptr;
    return !(authentication && authentication->isAuthenticated());
}

bool KSUserAgent::deviceIsBlocked() const {
    KS_ASSERT_MAIN_THREAD();
    const auto app = KSApp();
    const auto& lockOut = app ? app->lockOutController() : nullptr;
    return lockOut && lockOut->isBlocked();
}

bool KSUserAgent::deviceIsPasscodeLockedRemotely() const {
    KS_ASSERT_MAIN_THREAD();
    return deviceIsPasscodeLocked() &&
           KSShellServices::current().base().localDefaults()->lockScreenDefaults()->limitFeaturesForRemoteLock();
}

bool KSUserAgent::deviceIsTethered() const {
    KS_ASSERT_MAIN_THREAD();
    return RWSDisplayServicesDisplayIsTethered();
}

TKInterfaceOrientation KSUserAgent::activeInterfaceOrientation() const {
    KS_ASSERT_MAIN_THREAD();
    const auto app = KSApp();
    return app ? app->orientation().activeInterfaceOrientation() : TKInterfaceOrientation::Portrait;
}

bool KSUserAgent::isApplicationForegroundObscured(const std::string& bundleIdentifier) const {
    KS_ASSERT_MAIN_THREAD();
    const auto occluded = KSWorkspaceOccludedForegroundApplications();
    return occluded && std::any_of(occluded->begin(), occluded->end(), [&](const auto& application) {
               return application->bundleIdentifier() == bundleIdentifier;
           });
}

std::uint32_t KSUserAgent::networkUsageTypeForAppWithDisplayID(const std::string& bundleIdentifier) const {
    KS_ASSERT_MAIN_THREAD();
    const auto application = KSWorkspaceApplicationForIdentifier(bundleIdentifier);
    return application ? application->network().dataUsage() : 0;
}

bool KSUserAgent::isApplicationRestrictedOrHidden(const std::optional<std::string>& bundleIdentifier) const {
    if (!bundleIdentifier) {
        return false;
    }
    const auto icons = KSShellServices::current().homeScreen().iconControllerIfExists();
    const auto& model = icons ? icons->model() : nullptr;
    const auto icon = model ? model->applicationIconForBundleIdentifier(*bundleIdentifier) : nullptr;
    if (icon && !model->isIconVisible(icon.get())) {
        return true;
    }
    const auto applications = KSShellServices::current().applications().applicationControllerIfExists();
    const auto& restrictions = applications ? applications->restrictionController() : nullptr;
    return restrictions && restrictions->isApplicationIdentifierRestricted(*bundleIdentifier);
}

std::shared_ptr<DispatchQueue> KSUserAgent::wifiRunLoopRef() const {
    return KSShellServices::current().statusBar().wiFiManager()->wifiRunLoopRef();
}

bool KSUserAgent::kestrineIsActive() const {
    KS_ASSERT_MAIN_THREAD();
    return KSWorkspaceForegroundPrimaryApplication() == nullptr;
}

bool KSUserAgent::alertIsActive() const {
    KS_ASSERT_MAIN_THREAD();
    const auto alert = KSAlert::fromWorkspace(KSWorkspaceActiveAlert());
    return alert && !alert->currentlyAnimatingDeactivation();
}

bool KSUserAgent::canUserLaunchIcon() const {
    KS_ASSERT_MAIN_THREAD();
    return KSWorkspaceIsIdleOnHomeScreen(false);
}

bool KSUserAgent::isIdleTimerDisabledForReason(const std::string& reason) const {
    KS_ASSERT_MAIN_THREAD();
    if (isUILocked()) {
        const auto cover = lockManager()->foyerViewController();
        return cover && cover->idleTimer().isDisabledForReason(reason);
    }
    const auto backlight = KSShellServices::current().backlight().backlightControllerIfExists();
    return backlight && backlight->idleTimerDisabledReasons().contains(reason);
}

bool KSUserAgent::isScreenOn() const {
    KS_ASSERT_MAIN_THREAD();
    const auto backlight = KSShellServices::current().backlight().backlightControllerIfExists();
    return backlight && backlight->screenIsOn() && !backlight->isPendingScreenUnblankAfterCACommit();
}

std::optional<std::string> KSUserAgent::folderNameForDisplayID(const std::string& bundleIdentifier) const {
    const auto icons = KSShellServices::current().homeScreen().iconControllerIfExists();
    return icons ? icons->folderNameForDisplayID(bundleIdentifier) : std::nullopt;
}

bool KSUserAgent::isInternalInstall() const {
    KS_ASSERT_MAIN_THREAD();
    return KSShellServices::current().applications().platformController()->isInternalInstall();
}

// --- Actions

void KSUserAgent::setIdleTimerDisabledForReason(bool disabled, const std::string& reason) {
    KS_ASSERT_MAIN_THREAD();
    KSShellServices::current().backlight().backlightController()->setIdleTimerDisabledForReason(disabled, reason);
    const auto manager = lockManager();
    if (const auto cover = manager ? manager->foyerViewController() : nullptr) {
        if (disabled) {
            cover->addIdleTimerDisabledAssertionReason(reason);
        } else {
            cover->removeIdleTimerDisabledAssertionReason(reason);
        }
    }
}

void KSUserAgent::setBadgeNumberOrStringForApplicationWithID(const Value& badge,
                                                             const std::string& bundleIdentifier) {
    KS_ASSERT_MAIN_THREAD();
    if (const auto application = installedApplication(bundleIdentifier)) {
        application->setBadge(badge);
    }
}

void KSUserAgent::updateLockScreenInterfaceIfNecessary() {
    KSLogCommon().error(
        "%s This method doesn't do anything, and hasn't for a quite a while; please stop calling it.",
        "-[KSUserAgent updateLockScreenInterfaceIfNecessary]");
}

void KSUserAgent::undimScreen() {
    KS_ASSERT_MAIN_THREAD();
    if (isUILocked()) {
        lockManager()->unlockUIFromSourceWithOptions(KSUnlockSource::Plugin, {.turnOnScreenFirst = true});
        return;
    }
    KSShellServices::current().backlight().backlightController()->resetIdleTimerAndUndimForSource(
        KSBacklightChangeSourceForUnlockSource(KSUnlockSource::Plugin));
}

void KSUserAgent::lockAndDimDeviceDisconnectingCallIfNecessaryAndDimScreen(bool, bool dim) {
    KS_ASSERT_MAIN_THREAD();
    const auto manager = KSShellServices::current().lock().lockScreenManager();
    if (!dim) {
        manager->lockUIFromSourceWithOptions(KSLockSource::Plugin, {.useScreenOffMode = false});
        return;
    }
    const auto fade = KSShellServices::current().lock().screenFadeAnimationController();
    const std::weak_ptr<KSScreenFadeAnimationController> weakFade = fade;
    fade->fadeOutForSourceCompletion(KSBacklightChangeSourcePlugin, [weakFade] {
        const auto fading = weakFade.lock();
        if (fading && fading->isFadeInAnimationInProgress()) {
            return;
        }
        KSShellServices::current().lock().lockScreenManager()->lockUIFromSourceWithOptions(KSLockSource::Plugin, {});
    });
}

void KSUserAgent::addActiveInterfaceOrientationObserver(
    const std::shared_ptr<KSUIActiveOrientationObserver>& observer) {
    KS_ASSERT_MAIN_THREAD();
    if (const auto app = KSApp()) {
        app->orientation().addActiveOrientationObserver(observer);
    }
}

void KSUserAgent::removeActiveInterfaceOrientationObserver(const KSUIActiveOrientationObserver* observer) {
    KS_ASSERT_MAIN_THREAD();
    if (const auto app = KSApp()) {
        app->orientation().removeActiveOrientationObserver(observer);
    }
}

void KSUserAgent::notifyOnNextUserEvent() {
    KS_ASSERT_MAIN_THREAD();
    RWSHIDServicesNotifyOnNextUserEvent();
}

void KSUserAgent::setIdleText(std::optional<std::string> text) {
    KS_ASSERT_MAIN_THREAD();
    KSShellServices::current().homeScreen().iconController()->setIdleModeText(std::move(text));
}

void KSUserAgent::updateInterfaceOrientationIfNecessary() {
    KS_ASSERT_MAIN_THREAD();
    const auto manager = KSShellServices::current().lock().lockScreenManagerIfExists();
    const auto& lockScreen = manager ? manager->lockScreenViewController() : nullptr;
    if (lockScreen && lockScreen->isInScreenOffMode()) {
        lockScreen->updateOrientationForUndim();
    } else if (const auto app = KSApp()) {
        app->orientation().updateNativeOrientationWithLogMessage("KSUserAgent thinks the screen is on");
    }
}

void KSUserAgent::setWallpaperTunnelActiveForFullscreenAlertController(
    bool active, const std::shared_ptr<KSUIFullscreenAlertController>& controller) {
    KS_ASSERT_MAIN_THREAD();
    if (const auto adapter = KSUIFullscreenAlertAdapter::adapterForController(controller)) {
        adapter->setWallpaperTunnelActive(active);
    }
}

void KSUserAgent::setMinimumBacklightLevelAnimated(float level, bool animated) {
    KS_ASSERT_MAIN_THREAD();
    KSSetMinimumBrightnessLevel(animated, level);
}

void KSUserAgent::activateRemoteAlertServiceOptionsActivationHandlerDeactivationHandler(
    const std::string& serviceName, const Value& options, std::function<void(bool)> activationHandler,
    std::function<void(bool)> deactivationHandler) {
    KS_ASSERT_MAIN_THREAD();
    std::shared_ptr<const KSSRemoteAlertActivationContext> context;
    const Value& reason = options[std::string(KSSUIRemoteAlertOptionCustomActivationReason)];
    if (reason.isString()) {
        context = std::make_shared<KSSRemoteAlertActivationContext>(KSSRemoteAlertActivationContext::Actions{},
                                                                    reason.stringValue());
    }
    KSWorkspaceActivateRemoteAlert(serviceName, options, context, std::move(activationHandler),
                                   std::move(deactivationHandler));
}

bool KSUserAgent::isNamedRemoteAlertServiceActive(const std::string& serviceName,
                                                  const std::string& controllerClassName) const {
    KS_ASSERT_MAIN_THREAD();
    return KSWorkspaceHasRemoteAlertForService(serviceName, controllerClassName);
}

namespace {

std::shared_ptr<KSLockScreenPluginContext> pluginContext(const std::string& name, const Value& userInfo) {
    auto context = KSLockScreenPluginContext::contextWithName(name);
    context->setUserInfo(userInfo);
    return context;
}

} // namespace

bool KSUserAgent::enableLockScreenBundleNamedActivationContext(const std::string& name,
                                                               const Value& activationContext) {
    KS_ASSERT_MAIN_THREAD();
    const auto manager = lockManager();
    const auto& lockScreen = manager ? manager->lockScreenViewController() : nullptr;
    return lockScreen && lockScreen->enableLockScreenPluginWithContext(pluginContext(name, activationContext));
}

bool KSUserAgent::disableLockScreenBundleNamedDeactivationContext(const std::string& name,
                                                                  const Value& deactivationContext) {
    KS_ASSERT_MAIN_THREAD();
    const auto manager = lockManager();
    const auto& lockScreen = manager ? manager->lockScreenViewController() : nullptr;
    return lockScreen && lockScreen->disableLockScreenPluginWithContext(pluginContext(name, deactivationContext));
}

const std::shared_ptr<KSBulletinAlertHandlerRegistry>&
KSUserAgent::modalBulletinAlertHandlerRegistry() const {
    KS_ASSERT_MAIN_THREAD();
    return _modalAlertRegistry;
}

void KSUserAgent::activateModalBulletinAlert(const std::shared_ptr<KSAlertItem>& alert) {
    KS_ASSERT_MAIN_THREAD();
    if (!alert) {
        return;
    }
    alert->setAllowInCar(false);
    KSAlertItem::activateAlertItem(alert);
}
