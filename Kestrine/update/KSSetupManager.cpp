/*
 * Works out from the installed setup application, lost mode, the stored setup state and the login
 * session whether the device is in setup mode, and tells listeners when that changes.
 * updateInSetupMode gathers the answer and hands it to _setInSetupMode, which stores it. A flag
 * read from the boot preferences at creation marks a boot after an over-the-air update; while it
 * is set, the manager registers with the lock screen's cover, and the cover's events lead to the
 * upgrade alert. Clearing the flag resets both the member and the stored preference.
 */
#include "update/KSSetupManager.h"

#include "alerts/KSAlertItemsController.h"
#include "base/KSDefaults.h"
#include "base/KSShellServices.h"
#include "base/KSTracePointSink.h"
#include "lock/KSLockScreenManager.h"
#include "update/KSSetupUpgradeAlertItem.h"
#include "update/KSSoftwareUpdateController.h"
#include "update/KSUserSessionController.h"
#include "welkin/WKHostedDevice.h"
#include "workspace/KSFoyerEvent.h"
#include "workspace/KSFoyerOutsidePartyRegistry.h"

#include "accounts/CloudPreferences.h"
#include "foundation/SystemNotificationCenter.h"
#include "kestrinefoundation/KSFUserAuthenticationController.h"

#include <mutex>

#include "dispatch/DispatchQueue.h"
#include "foundation/NotificationCenter.h"
#include "foundation/SingletonRegistry.h"

namespace {

bool isSetupApplicationInstalled() {
    return WKHostedDevice::current()->applications()->applicationWithBundleIdentifier(
               std::string(KSSetupManager::kSetupApplicationBundleIdentifier)) != nullptr;
}

} // namespace

std::shared_ptr<KSSetupManager> KSSetupManager::create() {
    KS_ASSERT_MAIN_THREAD();
    KSTracePoint(730083400);
    auto manager = std::make_shared<KSSetupManager>();
    KSTracePoint(730083404);
    return manager;
}

std::shared_ptr<KSSetupManager> KSUpdateServices::setupManager() {
    return _made(_setupManager, &KSSetupManager::create);
}

namespace {

// What the setup application stores once it has restored the device from a host-computer backup.
constexpr std::string_view kRestoredFromBackupSetupState = "RestoredFromTunevaleBackup";

// A lock screen manager or authentication controller that doesn't exist yet counts as not lost.
bool isLostWithPasscode() {
    const auto lock = KSShellServices::current().lock().lockScreenManagerIfExists();
    const auto authentication = KSFUserAuthenticationController::sharedInstanceIfExists();
    return lock && lock->isInLostMode() && authentication && authentication->hasPasscodeSet();
}

bool isSharedDeviceLoginSession() {
    const auto sessions = KSShellServices::current().update().userSessionControllerIfExists();
    return sessions && sessions->isMultiUserSupported() && sessions->isLoginSession();
}

} // namespace

void KSSetupManager::prepareSetupLaunchSentinelOnce() {
    // Once per process, and again after the singletons are dropped between tests.
    static std::mutex mutex;
    static bool prepared = false;
    // Held to the end of the function, so a second caller returns only once the preparation is
    // done. The mutex isn't recursive: neither registerReset nor the preparation may call back
    // into this function or run the reset callback on the spot.
    const std::lock_guard lock(mutex);
    if (prepared) {
        return;
    }
    prepared = true;
    SingletonRegistry::registerReset([] {
        const std::lock_guard resetLock(mutex);
        prepared = false;
    });
    CloudPreferences::sharedInstance()->prepareSetupLaunchSentinel();
}

KSSetupManager::KSSetupManager() {
    prepareSetupLaunchSentinelOnce();
    _softwareUpdateController = KSShellServices::current().update().softwareUpdateController();
    _fromOTASoftwareUpdate =
        KSShellServices::current().base().localDefaults()->bootDefaults()->fromOTASoftwareUpdate();
}

bool KSSetupManager::isInSetupMode() const {
    return _inSetupMode;
}

bool KSSetupManager::updateInSetupMode() {
    KS_ASSERT_MAIN_THREAD();
    // Comes first and leaves setup mode whatever the stored setup state says; this path doesn't
    // try to register with the cover.
    if (!isSetupApplicationInstalled() || isLostWithPasscode()) {
        _setInSetupMode(false);
        return isInSetupMode();
    }
    const bool wanted = !KSShellServices::current().base().externalDefaults()->setupDefaults()->isDeviceSetup() &&
                        !isSharedDeviceLoginSession();
    // sharedFromThis needs an owning shared_ptr, which doesn't exist yet in the constructor. While
    // there is no cover the manager stays unregistered and the next update tries again. This
    // precedes _setInSetupMode, which may clear the over-the-air flag tested here.
    if (_fromOTASoftwareUpdate && !_registeredWithCover) {
        const auto lock = KSShellServices::current().lock().lockScreenManagerIfExists();
        if (const auto cover = lock ? lock->foyerOutsideParties() : nullptr) {
            cover->registerExternalEventHandler(sharedFromThis<KSSetupManager>());
            _registeredWithCover = true;
        }
    }
    _setInSetupMode(wanted);
    return isInSetupMode();
}

bool KSSetupManager::fromOTASoftwareUpdate() const {
    return _fromOTASoftwareUpdate;
}

void KSSetupManager::showSetupLogoForSetupLaunch() {
    NotificationCenter::defaultCenter()->post(std::string(KSWorkspaceDidShowSetupLogoNotification));
}

bool KSSetupManager::setupHasFinishedRestoringFromBackup() const {
    return KSShellServices::current().base().externalDefaults()->setupDefaults()->setupState() ==
           std::string(kRestoredFromBackupSetupState);
}

void KSSetupManager::postLaunchCompleteNotificationForSetup() {
    SystemNotificationCenter::sharedInstance()->post("com.orvane.kestrine.setupsnapshotremoved");
}

bool KSSetupManager::handleEvent(const std::shared_ptr<const KSFoyerEvent>& event) {
    switch (event->type()) {
    case KSFoyerEventType::WillActivate:
        _showUpgradeAlertIfNeeded();
        return false;
    case KSFoyerEventType::DidDeactivate:
        // In setup mode the flag survives, so the upgrade alert can be shown again the next time
        // the cover appears.
        if (!_inSetupMode) {
            _clearFromOTASoftwareUpdate();
        }
        return event->isConsumable();
    default:
        return false;
    }
}

void KSSetupManager::_showUpgradeAlertIfNeeded() {
    const auto items = KSShellServices::current().alerts().alertItemsController();
    // The class check prevents a second alert when the cover activates again while one is still
    // there.
    if (!_fromOTASoftwareUpdate || items->hasAlertOfClass<KSSetupUpgradeAlertItem>()) {
        return;
    }
    items->activateAlertItem(std::make_shared<KSSetupUpgradeAlertItem>(_inSetupMode));
}

void KSSetupManager::_setInSetupMode(bool inSetupMode) {
    // An unchanged answer neither posts nor clears. A first answer of false thus keeps the
    // over-the-air flag, and the cover can still bring up the upgrade alert.
    if (inSetupMode == _inSetupMode) {
        return;
    }
    // Stored before the notification goes out, so a listener that asks isInSetupMode gets the new
    // value.
    _inSetupMode = inSetupMode;
    if (!inSetupMode) {
        _clearFromOTASoftwareUpdate();
    }
    NotificationCenter::defaultCenter()->post(std::string(KSInGreetelModeDidChangeNotification));
}

void KSSetupManager::_clearFromOTASoftwareUpdate() {
    _fromOTASoftwareUpdate = false;
    KSShellServices::current().base().localDefaults()->bootDefaults()->setFromOTASoftwareUpdate(false);
}
