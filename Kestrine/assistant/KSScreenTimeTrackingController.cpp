#include "assistant/KSScreenTimeTrackingController.h"

#include "alerts/KSAlertManager.h"
#include "alerts/KSUIFullscreenAlertAdapter.h"
#include "applications/KSActivationSettings.h"
#include "applications/KSApplication.h"
#include "assistant/KSAssistantController.h"
#include "backlight/KSBacklightController.h"
#include "base/KSFeatureNotifications.h"
#include "base/KSNotifications.h"
#include "base/KSShellServices.h"
#include "lock/KSLockScreenManager.h"
#include "lock/KSLockScreenViewControllerBase.h"
#include "switcher/KSMainSwitcherViewController.h"
#include "telephony/KSConferenceManager.h"
#include "telephony/KSTelephonyManager.h"
#include "workspace/KSToAppsWorkspaceTransaction.h"
#include "workspace/KSWorkspaceFunctions.h"

#include "analytics/AnalyticsCounters.h"
#include "dispatch/DispatchQueue.h"
#include "foundation/Clock.h"
#include "foundation/NotificationCenter.h"
#include "kestrinefoundation/KSFScreenTime.h"

#include <set>

namespace {

constexpr const char* kCameraBundleIdentifier = "com.orvane.camera";
constexpr std::int32_t kLocked = 0;
constexpr std::int32_t kOtherAlert = 1;
constexpr std::int32_t kHomeScreen = 2;
constexpr std::int32_t kApplication = 3;
constexpr std::int32_t kAppSwitcher = 4;
constexpr std::int32_t kControlCenter = 5;
constexpr std::int32_t kNotificationCenter = 7;
constexpr std::int32_t kSearch = 8;
constexpr std::int32_t kLockScreen = 9;
constexpr std::int32_t kMediaControls = 10;
constexpr std::int32_t kLockScreenCamera = 11;
constexpr std::int32_t kMediaControlsBlocked = 12;
constexpr std::int32_t kIncomingCall = 13;
constexpr std::int32_t kAssistantOverLockScreen = 14;
constexpr std::int32_t kPasscode = 15;
constexpr std::int32_t kLockScreenContext = 3;

double mediaNow() {
    return Clock::current().mediaTime();
}

bool incomingCallOrInvitationExists() {
    const auto telephony = KSShellServices::current().telephony().telephonyManagerIfExists();
    return telephony && telephony->incomingCallExists();
}

std::string format(std::string_view pattern, const std::string& name) {
    std::string text(pattern);
    text.replace(text.find("%@"), 2, name);
    return text;
}

} // namespace

std::shared_ptr<KSScreenTimeTrackingController>
KSScreenTimeTrackingController::withAlertManager(const std::shared_ptr<KSAlertManager>& alertManager) {
    auto controller =
        std::make_shared<KSScreenTimeTrackingController>(alertManager, AnalyticsCounters::sharedInstance());
    controller->_init();
    return controller;
}

KSScreenTimeTrackingController::KSScreenTimeTrackingController(std::shared_ptr<KSAlertManager> alertManager,
                                                               std::weak_ptr<AnalyticsCounters> counters)
    : _thisCategoryStartTime(mediaNow()), _lastCategoryChangeTime(mediaNow()),
      _alertManager(std::move(alertManager)), _counters(std::move(counters)) {}

KSScreenTimeTrackingController::~KSScreenTimeTrackingController() {
    if (_alertManager) {
        _alertManager->removeObserver(this);
    }
    if (const auto controlCenter = KSShellServices::current().controlCenter().controlCenterControllerIfExists()) {
        controlCenter->removeObserver(this);
    }
    for (const auto& token : _observers) {
        NotificationCenter::defaultCenter()->removeObserver(token);
    }
}

void KSScreenTimeTrackingController::_observe(std::string_view name,
                                              std::function<void(const Notification&)> handler) {
    const std::weak_ptr<Object> weakSelf = weak_from_this();
    _observers.push_back(NotificationCenter::defaultCenter()->addObserverForName(
        std::string(name), nullptr, nullptr,
        [weakSelf, handler = std::move(handler)](const Notification& notification) {
            if (const auto self = weakSelf.lock()) {
                handler(notification);
            }
        }));
}

void KSScreenTimeTrackingController::_init() {
    if (_alertManager) {
        _alertManager->addObserver(sharedFromThis<KSScreenTimeTrackingController>());
    }
    const std::weak_ptr<KSScreenTimeTrackingController> weakSelf =
        sharedFromThis<KSScreenTimeTrackingController>();
    DispatchQueue::main()->async([weakSelf] {
        if (const auto self = weakSelf.lock()) {
            KSShellServices::current().controlCenter().controlCenterController()->addObserver(self);
        }
    });
    // Every handler runs while the controller lives (_observe checks it).
    const auto category = [this](std::int32_t value) {
        return [this, value](const Notification&) { _setActiveCategory(value); };
    };
    const auto reset = [this](const Notification&) { _resetToCurrentContext(); };
    _observe(KSLockScreenUIDidLockNotification, category(kLocked));
    _observe("KSLockScreenUIRelockedNotification", category(kLocked));
    _observe("KSLockScreenUndimmedNotification",
             [this](const Notification&) { _resetCategoryForContext(kLockScreenContext); });
    _observe(KSHomescreenIconsDidAppearNotification, category(kHomeScreen));
    _observe(KSAppWillBecomeForegroundNotification, [this](const Notification& notification) {
        const auto application = std::dynamic_pointer_cast<KSApplication>(notification.object());
        if (application && application->bundleIdentifier() == kCameraBundleIdentifier) {
            _lastCameraActivationWasForBottomCorner =
                application->boolForActivationSetting(kKSAppActivationSettingFromLocked);
        }
    });
    _observe(KSAppDidBecomeForegroundNotification, [this](const Notification& notification) {
        const auto application = std::dynamic_pointer_cast<KSApplication>(notification.object());
        if (!application) {
            _setActiveCategory(kHomeScreen);
        } else if (application->bundleIdentifier() == kCameraBundleIdentifier) {
            _setActiveCategory(_lastCameraActivationWasForBottomCorner ? kLockScreenCamera : kApplication);
        } else {
            _setActiveCategory(kApplication);
        }
    });
    _observe(KSUIAppSwitcherRevealedNotification, category(kAppSwitcher));
    _observe(KSNotificationCenterControllerWillPresentNotification, category(kNotificationCenter));
    _observe("KSNotificationCenterControllerWillDismiss", reset);
    _observe(KSSearchControllerVisibilityDidChangeNotification, [this](const Notification& notification) {
        if (notification.userInfo().boolValue()) {
            _setActiveCategory(kSearch);
        } else {
            _resetToCurrentContext();
        }
    });
    _observe(KSAssistantVisibilityDidChangeNotification, [this](const Notification&) {
        if (KSAssistantController::isAssistantVisible() && _activeCategory == kLockScreen) {
            _setActiveCategory(kAssistantOverLockScreen);
        } else if (_activeCategory == kAssistantOverLockScreen) {
            _resetToCurrentContext();
        }
    });
    _observe("KSLockScreenEnterPasscodeUINotification", category(kPasscode));
    _observe("KSLockScreenExitPasscodeUINotification", reset);
    _observe("KSLockScreenViewControllerMediaControlsDidShow", [this](const Notification&) {
        if (_activeCategory != kMediaControlsBlocked) {
            _setActiveCategory(kMediaControls);
        }
    });
    _observe("KSLockScreenViewControllerMediaControlsDidHide", [this](const Notification&) {
        if (_activeCategory == kMediaControls) {
            _resetToCurrentContext();
        }
    });
    _observe(KSBacklightWillTurnOnWhileUILockedNotification,
             [this](const Notification& notification) { _countWake(notification); });
    _observe("KSControlCenterControlDidActivate",
             [this](const Notification& notification) { _countControlCenterControl(notification, false); });
    _observe("KSControlCenterControlDidDeactivate",
             [this](const Notification& notification) { _countControlCenterControl(notification, true); });
    _observe(KSSignificantTimeChangedNotification, [this](const Notification& notification) {
        const auto counters = _counters.lock();
        if (counters && notification.userInfo()[KSSignificantTimeChangeWasMidnight].boolValue()) {
            const auto backlight = KSShellServices::current().backlight().backlightControllerIfExists();
            counters->pushValueForDistributionKey("com.orvane.kestrine.auto-lock",
                                                  backlight ? backlight->autoLockTime() : 0);
        }
    });
}

std::int32_t KSScreenTimeTrackingController::_activeContext() const {
    if (const auto alert = _alertManager ? _alertManager->activeAlert() : nullptr) {
        return std::dynamic_pointer_cast<KSLockScreenViewControllerBase>(alert) ? kLockScreenContext : 0;
    }
    return KSWorkspaceMainDisplayHasForegroundApplications() ? 2 : 1;
}

std::string KSScreenTimeTrackingController::_nameForCurrentContext() const {
    switch (_activeContext()) {
    case 1:
        return "homescreen";
    case 2:
        return "app";
    case kLockScreenContext:
        return "lockscreen";
    default:
        return "other";
    }
}

void KSScreenTimeTrackingController::_resetCategoryForContext(std::int32_t context) {
    switch (context) {
    case 1:
        _setActiveCategory(kHomeScreen);
        break;
    case 2:
        _setActiveCategory(kApplication);
        break;
    case kLockScreenContext:
        _setActiveCategory(kLockScreen);
        break;
    default:
        _setActiveCategory(kOtherAlert);
        break;
    }
}

void KSScreenTimeTrackingController::_setActiveCategory(std::int32_t category) {
    if (category == _activeCategory) {
        return;
    }
    const double now = mediaNow();
    if (const auto counters = _counters.lock();
        counters && now - _lastCategoryChangeTime > kMinimumReportedInterval) {
        const std::string context = _nameForCurrentContext();
        if (const auto name = KSFScreenTimeNameForCategoryContext(_activeCategory, context)) {
            counters->pushValueForDistributionKey(format("com.orvane.kestrine.%@.screenOnTime", *name),
                                                  now - _thisCategoryStartTime);
        }
        // Media controls count only when they come up from the lock screen.
        if (!(category == kMediaControls && _activeCategory != kLockScreen)) {
            if (const auto name = KSFScreenTimeNameForCategoryContext(category, context)) {
                counters->addValueForScalarKey(format("com.orvane.kestrine.%@.activationCount", *name), 1);
            }
        }
    }
    KSFScreenTimePostExternalChangeNotification(category);
    _previousCategory = _activeCategory;
    _activeCategory = category;
    _thisCategoryStartTime = now;
    _lastCategoryChangeTime = now;
}

void KSScreenTimeTrackingController::alertManagerDidActivateAlertOverAlerts(const Manager&,
                                                                            const Alert& alert,
                                                                            const Alerts& overAlerts) {
    if (std::dynamic_pointer_cast<KSLockScreenViewControllerBase>(alert)) {
        _resetCategoryForContext(kLockScreenContext);
    } else if (std::dynamic_pointer_cast<KSUIFullscreenAlertAdapter>(alert) &&
               incomingCallOrInvitationExists() && !overAlerts.empty() &&
               std::dynamic_pointer_cast<KSLockScreenViewControllerBase>(overAlerts.back())) {
        _setActiveCategory(kIncomingCall);
    } else {
        _setActiveCategory(kOtherAlert);
    }
}

void KSScreenTimeTrackingController::controlCenterWillPresent() {
    _setActiveCategory(kControlCenter);
}

void KSScreenTimeTrackingController::_countWake(const Notification& notification) {
    static const std::set<std::int64_t> userSources{2, 3, 4, 5, 7, 20};
    const std::int64_t source = notification.userInfo()[KSBacklightChangeSourceKey].integerValue(-1);
    std::string cause;
    if (userSources.contains(source)) {
        cause = "user";
    } else if (source == 12) {
        cause = "push";
    } else if (source == 1 && incomingCallOrInvitationExists()) {
        cause = "phone";
    } else {
        return;
    }
    if (const auto counters = _counters.lock()) {
        counters->addValueForScalarKey("com.orvane.kestrine.lockscreen." + cause + ".wakeCount", 1);
    }
}

void KSScreenTimeTrackingController::_countControlCenterControl(const Notification& notification,
                                                                bool deactivated) {
    const std::string control = notification.userInfo()["KSControlCenterControlName"].stringValue("");
    if (deactivated && (control == "brightness" || control == "flashlight")) {
        return;
    }
    if (const auto counters = _counters.lock()) {
        counters->addValueForScalarKey("com.orvane.kestrine." + _nameForCurrentContext() + ".controlcenter." +
                                           control + ".activationCount",
                                       1);
    }
}
