#include "hardware/KSReachabilityManager.h"

#include "alerts/KSAlert.h"
#include "alerts/KSAlertItemsController.h"
#include "assistant/KSAssistantController.h"
#include "base/KSDefaults.h"
#include "base/KSLog.h"
#include "base/KSNotifications.h"
#include "base/KSShellServices.h"
#include "base/KSWindowHost.h"
#include "hardware/KSNotificationsOnScreen.h"
#include "lock/KSLockScreenManager.h"
#include "lock/KSLockScreenViewControllerBase.h"
#include "settings/KSPrototypeController.h"
#include "settings/KSReachabilitySettings.h"
#include "settings/KSRootSettings.h"
#include "workspace/KSControlCenterPanel.h"
#include "workspace/KSWorkspaceAlertFunctions.h"
#include "workspace/KSWorkspaceHomeFunctions.h"

#include "analytics/AnalyticsCounters.h"
#include "foundation/Clock.h"
#include "foundation/NotificationCenter.h"
#include "rearward/RWSUserEventTimer.h"

#include "deviceinfo/DeviceInfo.h"
#include "dispatch/DispatchQueue.h"
#include "foundation/SingletonRegistry.h"
#include "kestrinefoundation/KSAccessibilityDefaults.h"
#include "kestrinefoundation/KSLocalDefaults.h"


#include <algorithm>
#include <optional>

namespace {

constexpr std::string_view kEnabledKey = "com.orvane.kestrine.reachability.enabled";
constexpr std::string_view kActivatedKey = "com.orvane.kestrine.reachability.activated";
constexpr std::string_view kDismissesByFingerKey = "com.orvane.kestrine.reachability.dismissesByFinger";
constexpr std::string_view kDismissesByTimeoutAfterInteractionKey =
    "com.orvane.kestrine.reachability.dismissesByTimeoutAfterInteraction";
constexpr std::string_view kDismissesByFullTimeoutKey = "com.orvane.kestrine.reachability.dismissesByFullTimeout";

std::shared_ptr<KSReachabilitySettings> settings() {
    return KSShellServices::current().settings().prototypeController()->rootSettings()->reachabilitySettings();
}

void count(std::string_view key) {
    AnalyticsAddValueForScalarKey(std::string(key), 1);
}

void storeEnabled(bool enabled) {
    AnalyticsCounters::sharedInstance()->setValueForScalarKey(std::string(kEnabledKey), enabled ? 1 : 0);
}

const char* yesNo(bool value) {
    return value ? "YES" : "NO";
}

// Why a request to enter or leave the mode cannot be honoured now; none when it can.
std::optional<std::string> refusal(const std::set<std::string>& temporaryDisabledReasons) {
    const auto alert = KSAlert::fromWorkspace(KSWorkspaceActiveAlert());
    const auto lockScreen = KSShellServices::current().lock().lockScreenManagerIfExists();
    const auto& notifications = KSShellServices::current().hardware().notificationsOnScreen();
    const bool lockScreenAlert = lockScreen && alert &&
                                 std::static_pointer_cast<const Object>(alert) ==
                                     std::static_pointer_cast<const Object>(lockScreen->lockScreenViewController());
    if (alert && !lockScreenAlert && !(notifications && notifications->isNotificationCenterVisible(false))) {
        return "Can't enter reachability mode with an KSAlert other than the new lockscreen active";
    }
    const auto alertItems = KSShellServices::current().alerts().alertItemsControllerIfExists();
    if (alertItems && alertItems->hasVisibleAlert()) {
        return "Can't enter reachability mode with an KSAlertItem visible";
    }
    const auto assistant = KSShellServices::current().assistant().assistantControllerIfExists();
    if (assistant && assistant->isPluginRunning()) {
        return "Can't enter reachability mode with Veska active";
    }
    const auto controlCenter = KSShellServices::current().workspace().controlCenterPanelIfExists();
    if (controlCenter && controlCenter->isVisible()) {
        return "Can't enter reachability mode while control center is visible";
    }
    const auto& host = KSShellServices::current().base().windowHost();
    if (host && host->activeInterfaceOrientation() != TKInterfaceOrientation::Portrait) {
        return "Can't enter reachability mode in a non-portrait orientation";
    }
    if (KSWorkspaceIsBusy()) {
        return "Can't enter reachability mode while workspace is busy";
    }
    if (!temporaryDisabledReasons.empty()) {
        std::string reasons;
        for (const std::string& reason : temporaryDisabledReasons) {
            reasons += (reasons.empty() ? "" : ", ") + reason;
        }
        return "Can't enter reachability mode temporarily for these reasons: " + reasons;
    }
    return std::nullopt;
}

} // namespace

bool KSReachabilityManager::reachabilitySupported() {
    if (!DeviceInfo::capabilityAnswer(kReachabilityCapability).asBool().value_or(false) &&
        !settings()->allowOnAllDevices()) {
        return false;
    }
    return !KSShellServices::current().base().localDefaults()->accessibilityDefaults()->reallyDisableReachability();
}

std::shared_ptr<KSReachabilityManager> KSReachabilityManager::create() {
    KS_ASSERT_MAIN_THREAD();
    auto manager = std::make_shared<KSReachabilityManager>();
    if (reachabilitySupported()) {
        const std::weak_ptr<KSReachabilityManager> weakManager = manager;
        const auto center = NotificationCenter::defaultCenter();
        const auto observe = [&center, &weakManager](std::string_view name,
                                                     void (*handler)(KSReachabilityManager&)) {
            center->addObserver(weakManager, std::string(name), nullptr,
                                [weakManager, handler](const Notification&) {
                                    if (const auto self = weakManager.lock()) {
                                        handler(*self);
                                    }
                                });
        };
        observe(KSReachabilityTestActivatedNotification,
                [](KSReachabilityManager& self) { self._handleReachabilityActivated(); });
        observe(KSReachabilityTestDeactivatedNotification, [](KSReachabilityManager& self) {
            self._updateReachabilityModeActiveWithRequestingObserver(false, nullptr);
        });
        observe(KSSignificantTimeChangedNotification, [](KSReachabilityManager&) {
            storeEnabled(
                KSShellServices::current().base().localDefaults()->accessibilityDefaults()->allowReachability());
        });
    }
    return manager;
}

std::shared_ptr<KSReachabilityManager> KSHardwareServices::reachabilityManager() {
    return _made(_reachabilityManager, &KSReachabilityManager::create);
}

KSReachabilityManager::KSReachabilityManager() {
    if (reachabilitySupported()) {
        _reachabilityModeEnabled =
            KSShellServices::current().base().localDefaults()->accessibilityDefaults()->allowReachability();
    }
}

void KSReachabilityManager::setReachabilityEnabled(bool enabled) {
    if (!reachabilitySupported()) {
        KSLogCommon().info("Can't %{public}@ reachability on an unsupported device!", enabled ? "enable" : "disable");
        return;
    }
    storeEnabled(enabled);
    if (enabled == _reachabilityModeEnabled) {
        return;
    }
    if (!enabled) {
        deactivateReachabilityModeForObserver(nullptr);
    }
    _reachabilityModeEnabled = enabled;
    KSShellServices::current().base().localDefaults()->accessibilityDefaults()->setAllowReachability(enabled);
}

void KSReachabilityManager::toggleReachability() {
    if (_active) {
        count(kDismissesByFingerKey);
    }
    _handleReachabilityActivated();
}

void KSReachabilityManager::setReachabilityTemporarilyDisabledForReason(bool disabled, const std::string& reason) {
    if (disabled) {
        _temporaryDisabledReasons.insert(reason);
    } else {
        _temporaryDisabledReasons.erase(reason);
    }
}

void KSReachabilityManager::_handleReachabilityActivated() {
    // The rules hold both ways: a double tap does not end the mode either while one is broken.
    if (const auto refused = refusal(_temporaryDisabledReasons)) {
        KSLogCommon().info("%@", *refused);
        return;
    }
    _updateReachabilityModeActiveWithRequestingObserver(!_active, nullptr);
}

void KSReachabilityManager::deactivateReachabilityModeForObserver(const KSReachabilityObserver* observer) {
    _updateReachabilityModeActiveWithRequestingObserver(false, observer);
}

void KSReachabilityManager::_updateReachabilityModeActiveWithRequestingObserver(bool active,
                                                                                const KSReachabilityObserver* observer) {
    if (active == _active) {
        return;
    }
    ++_reachabilityExtensionGenerationCount;
    _active = active;
    _observers.enumerate([observer, active](KSReachabilityObserver& each) {
        if (&each == observer) {
            return;
        }
        if (active) {
            each.handleReachabilityModeActivated();
        } else {
            each.handleReachabilityModeDeactivated();
        }
    });
    if (active) {
        count(kActivatedKey);
        _setKeepAliveTimer();
    }
}

void KSReachabilityManager::_setKeepAliveTimer() {
    ++_reachabilityExtensionGenerationCount;
    _pingKeepAlive(settings()->reachabilityInteractiveKeepAlive(), false, Clock::current().mediaTime());
}

void KSReachabilityManager::_pingKeepAlive(double duration, bool interactedBeforePing, double initialKeepAliveTime) {
    const std::uint64_t generation = _reachabilityExtensionGenerationCount;
    // The event server's last user event as the wait begins: a later one is an interaction.
    const double lastUserEventAtScheduling = RWSHIDServicesLastUserEventTime();
    const std::weak_ptr<KSReachabilityManager> weakSelf = sharedFromThis<KSReachabilityManager>();
    DispatchQueue::global(QualityOfService::UserInitiated)
        ->after(duration, [weakSelf, generation, lastUserEventAtScheduling, interactedBeforePing, initialKeepAliveTime] {
            const auto self = weakSelf.lock();
            if (!self || self->_reachabilityExtensionGenerationCount != generation) {
                return;
            }
            // The event server's timer belongs to the main thread.
            DispatchQueue::main()->async(
                [weakSelf, generation, lastUserEventAtScheduling, interactedBeforePing, initialKeepAliveTime] {
                    const auto manager = weakSelf.lock();
                    if (!manager) {
                        return;
                    }
                    const double lastUserEventTime = RWSHIDServicesLastUserEventTime();
                    manager->_keepAliveCheck(generation, lastUserEventAtScheduling < lastUserEventTime,
                                             interactedBeforePing, lastUserEventTime, initialKeepAliveTime);
                });
        });
}

void KSReachabilityManager::_keepAliveCheck(std::uint64_t generation, bool interactedSinceScheduling,
                                            bool interactedBeforePing, double lastUserEventTime,
                                            double initialKeepAliveTime) {
    if (_reachabilityExtensionGenerationCount != generation) {
        return;
    }
    const double elapsed = Clock::current().mediaTime() - initialKeepAliveTime;
    KSLogCommon().info("%{public}@ interactedSinceScheduling: %{public}@, interactedBeforePing: %{public}@, "
                       "lastUserEventTime: %g, timeSinceStart: %g, initialKeepAliveTime: %g",
                       className(), yesNo(interactedSinceScheduling), yesNo(interactedBeforePing), lastUserEventTime,
                       elapsed, initialKeepAliveTime);
    const auto tunables = settings();
    if (interactedSinceScheduling) {
        _pingKeepAlive(tunables->reachabilityInteractiveKeepAlive(), true, initialKeepAliveTime);
    } else if (interactedBeforePing) {
        count(kDismissesByTimeoutAfterInteractionKey);
        _updateReachabilityModeActiveWithRequestingObserver(false, nullptr);
    } else if (elapsed >= tunables->reachabilityDefaultKeepAlive()) {
        // At the keep-alive itself the next look would be due at once, and again, for ever.
        count(kDismissesByFullTimeoutKey);
        _updateReachabilityModeActiveWithRequestingObserver(false, nullptr);
    } else {
        _pingKeepAlive(std::min(tunables->reachabilityInteractiveKeepAlive(),
                                tunables->reachabilityDefaultKeepAlive() - elapsed),
                       false, initialKeepAliveTime);
    }
}
