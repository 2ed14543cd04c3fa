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
#include "foundation/Notification.h"
#include "deviceinfo/DeviceInfo.h"
#include "dispatch/DispatchQueue.h"
#include "foundation/NotificationCenter.h"
#include "foundation/SystemNotificationCenter.h"
#include "kestrinefoundation/KSHardwareDefaults.h"
#include "kestrinefoundation/KSLocalDefaults.h"
#include "kestrinefoundation/KSSecurityDefaults.h"
#include "rearward/RWSHIDEventServer.h"

#include <algorithm>
#include <string>

namespace {

constexpr std::string_view kVolumeAndPowerButtonPrioritiesCapability = "volume-and-power-button-priorities";
constexpr const char* kHomescreenDisplayChangedNotification = "KSHomescreenDisplayChangedNotification";
constexpr const char* kHomescreenUnlockedNotification = "com.orvane.kestrine.homescreenunlocked";

// What one precedence computation starts from, taken on the main thread.
struct PrecedenceInputs {
    bool locked = false;
    bool screenOn = false;
    // Audio plays somewhere on the device.
    bool audioPlaying = false;
    // Locked with the screen off: an alert is up, and it is not the lock screen.
    bool otherAlertOverDarkLockScreen = false;
    // Unlocked: the application first registered for the lock button is also
    // first for the volume buttons, and in the foreground.
    bool firstRegisteredApplicationInForeground = false;
};

// 0: the application registered for both has the buttons; 1: the volume
// buttons win; 2: the power button does.
std::uint64_t precedenceForInputs(const PrecedenceInputs& inputs) {
    if (!inputs.locked) {
        return inputs.firstRegisteredApplicationInForeground ? 0 : 1;
    }
    if (!inputs.audioPlaying) {
        return 2;
    }
    if (inputs.screenOn) {
        return 1;
    }
    return inputs.otherAlertOverDarkLockScreen ? 1 : 2;
}

} // namespace

bool Kestrine::_shouldHandleVolumeAndPowerButtonPriorities() {
    return DeviceInfo::capabilityAnswer(kVolumeAndPowerButtonPrioritiesCapability).asBool().value_or(false);
}

void Kestrine::_computeVolumeButtonsHavePrecedenceWithHandler(std::function<void(std::uint64_t precedence)> handler) {
    KS_ASSERT_MAIN_THREAD();
    PrecedenceInputs inputs;
    const auto lockScreen = KSShellServices::current().lockScreenManagerIfExists();
    inputs.locked = lockScreen && lockScreen->isUILocked();
    inputs.screenOn = KSShellServices::current().backlightController()->screenIsOn();
    inputs.audioPlaying = AudioSystemController::sharedInstance()->isAudioPlayingSomewhere();
    if (inputs.locked && !inputs.screenOn) {
        const auto alert = KSWorkspaceActiveAlert();
        inputs.otherAlertOverDarkLockScreen =
            alert && alert != std::dynamic_pointer_cast<KSAlert>(lockScreen->lockScreenViewController());
    }
    if (!inputs.locked && !_appsRegisteredForLockButtonEvents.empty() && !_appsRegisteredForVolumeEvents.empty()) {
        const auto& first = _appsRegisteredForLockButtonEvents.front();
        const auto foreground = KSWorkspaceForegroundApplications();
        inputs.firstRegisteredApplicationInForeground =
            first == _appsRegisteredForVolumeEvents.front() &&
            std::find(foreground.begin(), foreground.end(), first) != foreground.end();
    }
    _volumePowerQueue->async([inputs, handler = std::move(handler)] { handler(precedenceForInputs(inputs)); });
}

void Kestrine::_mainQueue_applyVolumeAndPowerButtonPriorities(std::uint64_t precedence) {
    KS_ASSERT_MAIN_THREAD();
    _volumeAndLockButtonPrecedence = precedence;
    RWSHIDServicesSetVolumeAndPowerButtonPrecedence(precedence);
}

void Kestrine::_initializeVolumeAndPowerButtonPriorities() {
    KS_ASSERT_MAIN_THREAD();
    // The main thread waits for the queue once, at start-up.
    std::uint64_t precedence = 0;
    _computeVolumeButtonsHavePrecedenceWithHandler([&precedence](std::uint64_t computed) { precedence = computed; });
    _volumePowerQueue->sync([] {});
    _mainQueue_applyVolumeAndPowerButtonPriorities(precedence);
}

void Kestrine::_updateVolumeAndPowerButtonPrioritiesForNotification() {
    const std::weak_ptr<Kestrine> weakSelf = sharedFromThis<Kestrine>();
    const std::uint64_t current = _volumeAndLockButtonPrecedence;
    _computeVolumeButtonsHavePrecedenceWithHandler([weakSelf, current](std::uint64_t precedence) {
        if (precedence == current) {
            return;
        }
        DispatchQueue::main()->async([weakSelf, precedence] {
            if (const auto self = weakSelf.lock()) {
                self->_mainQueue_applyVolumeAndPowerButtonPriorities(precedence);
            }
        });
    });
}

bool Kestrine::isShowingHomescreen() const {
    if (!KSWorkspaceIsHomeScreenVisible()) {
        return false;
    }
    const auto lockScreen = KSShellServices::current().lockScreenManagerIfExists();
    if (lockScreen && lockScreen->isUILocked()) {
        return false;
    }
    const auto ui = KSShellServices::current().uiControllerIfExists();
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
    const auto localDefaults = KSShellServices::current().localDefaults();
    const auto security = localDefaults->securityDefaults();
    _dontLockEver = security->dontLockEver();
    const std::weak_ptr<Kestrine> weakSelf = sharedFromThis<Kestrine>();
    _defaultsObservations.push_back(
        security->observeDefaultOnQueueWithBlock("dontLockEver", DispatchQueue::main(), [weakSelf] {
            if (const auto self = weakSelf.lock()) {
                self->_dontLockEver =
                    KSShellServices::current().localDefaults()->securityDefaults()->dontLockEver();
            }
        }));
    _defaultsObservations.push_back(localDefaults->hardwareDefaults()->observeDefaultOnQueueWithBlock(
        "useHardwareSwitchAsOrientationLock", DispatchQueue::main(), [weakSelf] {
            if (const auto self = weakSelf.lock()) {
                self->_updateRingerStateWithVisualsUpdatePreferenceRegister(self->_ringerSwitchState, false, true);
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
    if (!_shouldHandleVolumeAndPowerButtonPriorities()) {
        return;
    }
    _initializeVolumeAndPowerButtonPriorities();
    for (const std::string_view name :
         {KSDeviceLockStateChangedNotification, KSBacklightLevelChangedNotification, KSBacklightFadeFinishedNotification,
          KSFrontmostDisplayChangedNotification,
          std::string_view(kApplicationsRegisteredForVolumeButtonEventsChangedNotification),
          std::string_view(kApplicationsRegisteredForLockButtonEventsChangedNotification)}) {
        observe(name, &Kestrine::_updateVolumeAndPowerButtonPrioritiesForNotification);
    }
}
