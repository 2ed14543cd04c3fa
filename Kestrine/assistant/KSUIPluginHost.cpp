#include "assistant/KSUIPluginHost.h"

#include "applications/KSApplication.h"
#include "applications/KSStateSettings.h"
#include "base/KSDefaults.h"
#include "base/KSShellServices.h"
#include "icons/KSModelsHost.h"
#include "lock/KSLockScreenManager.h"
#include "workspace/KSDeviceAccessHost.h"
#include "workspace/KSInterfaceOrientationHost.h"
#include "workspace/KSWorkspaceFunctions.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/InternalInconsistencyException.h"
#include "foundation/NotificationCenter.h"
#include "kestrinefoundation/KSFAuthenticationRequest.h"
#include "kestrinefoundation/KSFLockOutController.h"
#include "kestrinefoundation/KSFUserAuthenticationController.h"
#include "kestrinefoundation/KSLockScreenDefaults.h"
#include "kestrineservices/KSLoggingSubsystem.h"
#include "kestrineui/KSUINotificationNames.h"

namespace {

constexpr std::string_view kUIRelockedNotification = "KSLockScreenUIRelockedNotification";

bool isOrientation(TKInterfaceOrientation orientation) {
    const auto value = static_cast<int>(orientation);
    return value >= 1 && value <= 4;
}

} // namespace

KSUIPluginHost::KSUIPluginHost() {
    const auto& access = KSShellServices::current().workspace().deviceAccessHost();
    const auto authentication = access ? access->authenticationController() : nullptr;
    _authControllerRef = authentication ? authentication : KSFUserAuthenticationController::sharedInstance();
}

KSUIPluginHost::~KSUIPluginHost() {
    for (const auto& token : _lockObservers) {
        NotificationCenter::defaultCenter()->removeObserver(token);
    }
    NotificationCenter::defaultCenter()->removeObserver(this);
    if (_plugin) {
        _plugin->setHost(nullptr);
    }
}

std::shared_ptr<KSUIPluginController> KSUIPluginHost::pluginController() const {
    std::lock_guard lock(_pluginMutex);
    return _plugin;
}

bool KSUIPluginHost::pluginSupportedAndEnabled() const {
    const auto plugin = pluginController();
    return plugin && plugin->supportedAndEnabled() &&
           !KSShellServices::current().base().localDefaults()->lockScreenDefaults()->limitFeaturesForRemoteLock();
}

bool KSUIPluginHost::isPluginVisible() const {
    const auto plugin = pluginController();
    return plugin && plugin->isVisible();
}

bool KSUIPluginHost::pluginHandledButtonDownEventFromSource(KSUIPluginEventSource source) {
    const auto plugin = pluginController();
    return plugin && plugin->handledButtonDownEventFromSource(source);
}

bool KSUIPluginHost::pluginHandledButtonUpEventFromSource(KSUIPluginEventSource source) {
    const auto plugin = pluginController();
    return plugin && plugin->handledButtonUpEventFromSource(source);
}

bool KSUIPluginHost::pluginHandledButtonTapEventFromSource(KSUIPluginEventSource source) {
    const auto plugin = pluginController();
    return plugin && plugin->handledButtonTapFromSource(source);
}

bool KSUIPluginHost::pluginWantsActivationEventEventSourceInterval(KSUIPluginActivationEvent event,
                                                                   KSUIPluginEventSource source,
                                                                   double* interval) {
    const auto plugin = pluginController();
    return plugin && plugin->wantsActivationEventEventSourceInterval(event, source, interval);
}

void KSUIPluginHost::preparePluginForActivationEventEventSourceAfterInterval(KSUIPluginActivationEvent event,
                                                                             KSUIPluginEventSource source,
                                                                             double interval) {
    if (const auto plugin = pluginController()) {
        plugin->prepareForActivationEventEventSourceAfterInterval(event, source, interval);
    }
}

void KSUIPluginHost::cancelPendingPluginActivationEvent(KSUIPluginActivationEvent event) {
    if (const auto plugin = pluginController()) {
        plugin->cancelPendingActivationEvent(event);
    }
}

bool KSUIPluginHost::activatePluginForEventEventSourceContext(KSUIPluginActivationEvent event,
                                                              KSUIPluginEventSource source,
                                                              const KSUIPluginController::Context& context) {
    const auto plugin = pluginController();
    return plugin && plugin->handleActivationEventEventSourceContext(event, source, context);
}

bool KSUIPluginHost::pluginWantsInterfaceOrientation(TKInterfaceOrientation*) {
    return false;
}

bool KSUIPluginHost::pluginWantsScreenDimInterval(double*) {
    return false;
}

void KSUIPluginHost::_pluginDidLoad(const std::shared_ptr<KSUIPluginController>& plugin) {
    KS_ASSERT_MAIN_THREAD();
    const auto center = NotificationCenter::defaultCenter();
    if (const auto previous = pluginController()) {
        previous->setHost(nullptr);
        center->removeObserver(this, KSUIPluginVisibilityDidChangeNotification, previous.get());
    }
    if (plugin) {
        center->addObserver(weak_from_this(), std::string(KSUIPluginVisibilityDidChangeNotification), plugin,
                            [this](const Notification&) { _notePluginVisibilityDidChange(); });
    }
    {
        std::lock_guard lock(_pluginMutex);
        _plugin = plugin;
    }
    if (plugin) {
        plugin->setHost(sharedFromThis<KSUIPluginHost>());
        plugin->registeredWithHost();
    }
}

void KSUIPluginHost::pluginWillUnload(const std::shared_ptr<KSUIPluginController>& plugin) {
    KS_ASSERT_MAIN_THREAD();
    if (plugin) {
        plugin->setHost(nullptr);
        NotificationCenter::defaultCenter()->removeObserver(this, KSUIPluginVisibilityDidChangeNotification,
                                                            plugin.get());
    }
    std::lock_guard lock(_pluginMutex);
    _plugin = nullptr;
}

void KSUIPluginHost::dismissPluginForEvent(KSUIPluginActivationEvent) {
    dismissUIPluginAnimated(pluginController(), true);
}

void KSUIPluginHost::dismissUIPluginAnimated(const std::shared_ptr<KSUIPluginController>&, bool) {
    RaiseInternalInconsistency("implement me");
}

bool KSUIPluginHost::pluginHandledPasscodeUnlockWithCompletion(const std::function<void(bool)>& completion) {
    KS_ASSERT(static_cast<bool>(completion), "it makes no sense to call this without a completion");
    const auto plugin = pluginController();
    return plugin && plugin->isVisible() && plugin->handledPasscodeUnlockWithCompletion(completion);
}

void KSUIPluginHost::uiPluginWantsDismissalWithAnimation(const std::shared_ptr<KSUIPluginController>& plugin,
                                                         bool animated) {
    dismissUIPluginAnimated(plugin, animated);
}

bool KSUIPluginHost::uiPluginAttemptDeviceUnlockWithPasswordLockViewOwner(
    const std::shared_ptr<KSUIPluginController>&, const std::optional<std::string>& password,
    const std::shared_ptr<KSUIPluginLockViewOwner>& lockViewOwner) {
    KS_ASSERT_MAIN_THREAD();
    if (!_authControllerRef) {
        return false;
    }
    _authControllerRef->notePasscodeEntryBegan();
    bool unlocked = false;
    const auto handler = [&unlocked](bool success) { unlocked = success; };
    // A fingerprint attempt is judged by the device's matcher like any other:
    // the plug-in cannot vouch for the user.
    const auto request = password && !password->empty()
                             ? KSFAuthenticationRequest::forPasscode(*password, 0, handler)
                             : KSFAuthenticationRequest::forTesselWithSource(0, handler);
    _authControllerRef->processAuthenticationRequest(request);
    if (lockViewOwner) {
        if (unlocked) {
            lockViewOwner->deviceUnlockSucceeded();
        } else {
            lockViewOwner->deviceUnlockFailed();
        }
    }
    return unlocked;
}

bool KSUIPluginHost::uiPluginWantsActivationForEventCompletion(const std::shared_ptr<KSUIPluginController>&,
                                                               std::int32_t, ActivationCompletion) {
    return false;
}

void KSUIPluginHost::uiPluginIsNowRunning(const std::shared_ptr<KSUIPluginController>&, bool running) {
    _isPluginRunning = running;
}

bool KSUIPluginHost::uiPluginExpectsFaceContact(const std::shared_ptr<KSUIPluginController>&) {
    return _expectsFaceContact;
}

void KSUIPluginHost::uiPluginSetExpectsFaceContact(const std::shared_ptr<KSUIPluginController>&,
                                                   bool expectsFaceContact) {
    _expectsFaceContact = expectsFaceContact;
}

bool KSUIPluginHost::uiPluginLaunchApplicationWithBundleIDOpenURL(
    const std::shared_ptr<KSUIPluginController>& plugin, const std::optional<std::string>& bundleIdentifier,
    const std::optional<std::string>& url) {
    return uiPluginLaunchApplicationWithBundleIDOpenURLAllowDismissal(plugin, bundleIdentifier, url, true);
}

bool KSUIPluginHost::uiPluginLaunchApplicationWithBundleIDOpenURLAllowDismissal(
    const std::shared_ptr<KSUIPluginController>&, const std::optional<std::string>&,
    const std::optional<std::string>&, bool) {
    return false;
}

bool KSUIPluginHost::uiPluginOpenURL(const std::shared_ptr<KSUIPluginController>&,
                                     const std::optional<std::string>& url) {
    if (!url) {
        return false;
    }
    KSWorkspaceOpenURL(*url, KSLaunchSource::Assistant, false, nullptr);
    return true;
}

void KSUIPluginHost::_notePluginVisibilityDidChange() {
    KS_ASSERT_MAIN_THREAD();
    const bool visible = isPluginVisible();
    _observeLockAndBlock(visible);
    if (!visible) {
        _restoreOrientation();
    }
}

void KSUIPluginHost::_observeLockAndBlock(bool observe) {
    const auto center = NotificationCenter::defaultCenter();
    for (const auto& token : _lockObservers) {
        center->removeObserver(token);
    }
    _lockObservers.clear();
    if (!observe) {
        return;
    }
    const std::weak_ptr<Object> weakSelf = weak_from_this();
    const auto on = [&](std::string_view name, void (KSUIPluginHost::*handler)()) {
        _lockObservers.push_back(center->addObserverForName(
            std::string(name), nullptr, nullptr, [weakSelf, handler](const Notification&) {
                if (const auto self = std::static_pointer_cast<KSUIPluginHost>(weakSelf.lock())) {
                    ((*self).*handler)();
                }
            }));
    };
    on(KSDeviceLockStateChangedNotification, &KSUIPluginHost::_uiLocked);
    on(kUIRelockedNotification, &KSUIPluginHost::_uiLocked);
    on(KSLockScreenUIDidLockNotification, &KSUIPluginHost::_uiLocked);
    on(KSFDeviceBlockStateDidChangeNotification, &KSUIPluginHost::_deviceBlocked);
    on(KSFeaturesShouldBeLockedForRemoteLockNotification, &KSUIPluginHost::_remoteLocked);
}

void KSUIPluginHost::_uiLocked() {
    const auto lockManager = KSShellServices::current().lock().lockScreenManagerIfExists();
    if (lockManager && lockManager->isUILocked()) {
        _dismissForLockOrBlock();
    }
}

void KSUIPluginHost::_deviceBlocked() {
    const auto& access = KSShellServices::current().workspace().deviceAccessHost();
    const auto lockOut = access ? access->lockOutController() : nullptr;
    if (lockOut && lockOut->isBlocked()) {
        _dismissForLockOrBlock();
    }
}

void KSUIPluginHost::_remoteLocked() {
    _dismissForLockOrBlock();
}

void KSUIPluginHost::_dismissForLockOrBlock() {
    const auto plugin = pluginController();
    if (plugin && plugin->isVisible()) {
        KSLogCommon().info("Dismissing %{public}@ due to device lock or block", plugin->className());
    }
    dismissUIPluginAnimated(plugin, false);
}

void KSUIPluginHost::_restoreOrientation() {
    const auto& application = KSShellServices::current().workspace().interfaceOrientationHost();
    const auto& models = KSShellServices::current().icons().modelsHost();
    if (!application || !models) {
        return;
    }
    const bool rotates = models->homeScreenRotationStyle() != 0;
    if (!rotates) {
        application->setStatusBarOrientation(TKInterfaceOrientation::Portrait, "KSUIPluginHost restore orientation");
    }
    const auto lockManager = KSShellServices::current().lock().lockScreenManagerIfExists();
    const bool uiLocked = lockManager && lockManager->isUILocked();
    if (uiLocked) {
        if (!rotates) {
            application->noteInterfaceOrientationChanged(TKInterfaceOrientation::Portrait, 0, true, "KSUIPluginHost restore orientation (locked)");
        }
        return;
    }
    const auto front = KSWorkspaceFrontmostApplication();
    if (!front || front->isKestrine()) {
        if (!rotates) {
            application->noteInterfaceOrientationChanged(TKInterfaceOrientation::Portrait, 0, true, "KSUIPluginHost restore orientation (not locked, no app)");
        }
        return;
    }
    // The application's status bar says how it is turned.
    auto orientation =
        static_cast<TKInterfaceOrientation>(front->flagForStateSetting(kKSStateSettingStatusBarOrientation));
    if (!isOrientation(orientation)) {
        orientation = static_cast<TKInterfaceOrientation>(front->scenes().currentInterfaceOrientation());
    }
    if (!isOrientation(orientation)) {
        return;
    }
    constexpr const char* message = "KSUIPluginHost restore orientation (not locked, has app)";
    if (rotates) {
        application->updateNativeOrientationToOrientation(orientation, message);
    }
    application->noteInterfaceOrientationChanged(orientation, 0, true, message);
}
