#include "base/KSShellServices.h"
#include "core/Kestrine.h"

#include "alerts/KSAlert.h"
#include "applications/KSApplication.h"
#include "backlight/KSBacklightController.h"
#include "base/KSNotifications.h"
#include "homescreen/KSUIController.h"
#include "lock/KSLockScreenManager.h"
#include "lock/KSLockScreenViewControllerBase.h"
#include "switcher/KSMainSwitcherViewController.h"
#include "workspace/KSWorkspaceAlertFunctions.h"
#include "workspace/KSWorkspaceFunctions.h"
#include "workspace/KSWorkspaceHomeFunctions.h"

#include "audio/AudioSystemController.h"
#include "base/KSDefaults.h"
#include "deviceinfo/DeviceInfo.h"
#include "dispatch/DispatchQueue.h"
#include "foundation/Notification.h"
#include "foundation/NotificationCenter.h"
#include "foundation/SystemNotificationCenter.h"
#include "kestrinefoundation/KSHardwareDefaults.h"
#include "kestrinefoundation/KSLocalDefaults.h"
#include "kestrinefoundation/KSSecurityDefaults.h"
#include "rearward/RWSHIDEventServer.h"

#include <algorithm>
#include <string>

namespace {

constexpr const char* kHomescreenDisplayChangedNotification = "KSHomescreenDisplayChangedNotification";
constexpr const char* kHomescreenUnlockedNotification = "com.orvane.kestrine.homescreenunlocked";

} // namespace

bool Kestrine::isShowingHomescreen() const {
    if (!KSWorkspaceIsHomeScreenVisible()) {
        return false;
    }
    const auto lockScreen = KSShellServices::current().lock().lockScreenManagerIfExists();
    if (lockScreen && lockScreen->isUILocked()) {
        return false;
    }
    const auto ui = KSShellServices::current().homeScreen().uiControllerIfExists();
    return !(ui && ui->isAppSwitcherShowing());
}

void Kestrine::_updateHomeScreenPresenceNotification() {
    KS_ASSERT_MAIN_THREAD();
    const bool showing = isShowingHomescreen();
    if (showing != _atHomescreen) {
        _atHomescreen = showing;
        NotificationCenter::defaultCenter()->post(kHomescreenDisplayChangedNotification);
    }
    const auto center = SystemNotificationCenter::sharedInstance();
    if (_homescreenUnlockedToken == -1) {
        const int token = center->registerCheck(kHomescreenUnlockedNotification);
        if (!center->isValidToken(token)) {
            return;
        }
        _homescreenUnlockedToken = token;
    }
    const int token = _homescreenUnlockedToken;
    DispatchQueue::global()->async([center, token, showing] {
        center->setState(token, showing ? 1 : 0);
        center->post(kHomescreenUnlockedNotification);
    });
}

void Kestrine::_initializeAndStartObservingDefaultsIfNecessary() {
    KS_ASSERT_MAIN_THREAD();
    if (!_defaultsObservations.empty()) {
        return;
    }
    const auto localDefaults = KSShellServices::current().base().localDefaults();
    const auto security = localDefaults->securityDefaults();
    _dontLockEver = security->dontLockEver();
    const std::weak_ptr<Kestrine> weakSelf = sharedFromThis<Kestrine>();
    _defaultsObservations.push_back(
        security->observeDefaultOnQueueWithBlock("dontLockEver", DispatchQueue::main(), [weakSelf] {
            if (const auto self = weakSelf.lock()) {
                self->_dontLockEver =
                    KSShellServices::current().base().localDefaults()->securityDefaults()->dontLockEver();
            }
        }));
    _defaultsObservations.push_back(localDefaults->hardwareDefaults()->observeDefaultOnQueueWithBlock(
        "useHardwareSwitchAsOrientationLock", DispatchQueue::main(), [weakSelf] {
            if (const auto self = weakSelf.lock()) {
                self->_hardwareEvents->updateRingerStateWithVisualsUpdatePreferenceRegister(
                    self->_hardwareEvents->ringerSwitchState(), false, true);
            }
        }));
}

void Kestrine::_observeHomeScreenPresenceAndButtonPrecedence() {
    const auto center = NotificationCenter::defaultCenter();
    const std::weak_ptr<Kestrine> weakSelf = sharedFromThis<Kestrine>();
    const auto observe = [&](std::string_view name, void (Kestrine::*handler)()) {
        center->addObserver(weakSelf, std::string(name), nullptr, [weakSelf, handler](const Notification&) {
            if (const auto self = weakSelf.lock()) {
                ((*self).*handler)();
            }
        });
    };
    for (const std::string_view name :
         {KSApplicationStateDidChangeNotification, KSDeviceLockStateChangedNotification,
          KSFrontmostDisplayChangedNotification, KSUIAppSwitcherRevealedNotification,
          KSUIAppSwitcherObscuredNotification}) {
        observe(name, &Kestrine::_updateHomeScreenPresenceNotification);
    }
    if (!KSHardwareEvents::shouldHandleVolumeAndPowerButtonPriorities()) {
        return;
    }
    _hardwareEvents->initializeVolumeAndPowerButtonPriorities();
    const std::weak_ptr<KSHardwareEvents> weakHardwareEvents = _hardwareEvents;
    for (const std::string_view name :
         {KSDeviceLockStateChangedNotification, KSBacklightLevelChangedNotification,
          KSBacklightFadeFinishedNotification, KSFrontmostDisplayChangedNotification,
          std::string_view(KSHardwareEvents::kApplicationsRegisteredForVolumeButtonEventsChangedNotification),
          std::string_view(
              KSHardwareEvents::kApplicationsRegisteredForLockButtonEventsChangedNotification)}) {
        center->addObserver(weakHardwareEvents, std::string(name), nullptr,
                            [weakHardwareEvents](const Notification&) {
                                if (const auto hardwareEvents = weakHardwareEvents.lock()) {
                                    hardwareEvents->updateVolumeAndPowerButtonPrioritiesForNotification();
                                }
                            });
    }
}
