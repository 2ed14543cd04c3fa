#include "backlight/KSThermalController.h"

#include "base/KSDefaults.h"
#include "base/KSLog.h"
#include "lock/KSDeviceLockOutController.h"
#include "statusbar/KSStatusBarStateAggregator.h"
#include "statusbar/KSWiFiManager.h"
#include "telephony/KSTelephonyManager.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/NotificationCenter.h"
#include "foundation/SingletonRegistry.h"
#include "foundation/SystemNotificationCenter.h"
#include "power/ThermalSensor.h"
#include "sillwork/SWDescriptionBuilder.h"
#include "sillwork/SWPlatform.h"

#include <algorithm>
#include <string>

namespace {

std::string boolString(bool value) { return value ? "YES" : "NO"; }

// The mitigation behaviours whose thresholds bound the shell's hot levels.
constexpr std::int32_t kMildBehavior = 2;
constexpr std::int32_t kWarnBehavior = 4;
constexpr std::int32_t kSevereBehavior = 8;
constexpr std::int32_t kCriticalBehavior = 9;

std::int64_t levelForRawLevel(std::int32_t raw, std::uint64_t cold) {
    const auto sensor = ThermalSensor::current();
    if (raw >= sensor->thresholdForBehavior(kCriticalBehavior)) {
        return 4;
    }
    if (raw >= sensor->thresholdForBehavior(kSevereBehavior)) {
        return 3;
    }
    if (raw >= sensor->thresholdForBehavior(kWarnBehavior)) {
        return 2;
    }
    if (raw >= sensor->thresholdForBehavior(kMildBehavior)) {
        return 1;
    }
    if (cold == 1) {
        return -1;
    }
    return cold == 2 ? -2 : 0;
}

} // namespace

std::optional<std::string> KSThermalLevelDescription(std::int64_t level) {
    switch (level) {
    case 4:
        return "Critical";
    case 3:
        return "Severe";
    case 2:
        return "Warn";
    case 1:
        return "Mild";
    case 0:
        return "None";
    case -1:
        return "Moderately Cold";
    case -2:
        return "Very Cold";
    default:
        return std::nullopt;
    }
}

std::shared_ptr<KSThermalController> KSThermalController::sharedInstance() {
    KS_ASSERT_MAIN_THREAD();
    return SharedInstance<KSThermalController>::get([] { return std::make_shared<KSThermalController>(); });
}

KSThermalController::KSThermalController() {
    KSLogThermal().log("Thermal controller initialized: %{public}@", description());
}

KSThermalController::~KSThermalController() {
    if (!_listening) {
        return;
    }
    if (const auto center = SystemNotificationCenter::sharedInstanceIfExists()) {
        center->cancel(_coldTempToken);
        center->cancel(_sunlightStateToken);
    }
}

std::string KSThermalController::description() const {
    auto builder = SWDescriptionBuilder::builderWithObject(this);
    builder.appendStringWithName(KSThermalLevelDescription(_level).value_or("(null)"), "ThermalLevel");
    return builder.build();
}

void KSThermalController::startListeningForThermalEvents() {
    KS_ASSERT_MAIN_THREAD();
    if (_listening) {
        return;
    }
    _listening = true;
    // The block persisted before a restart holds until the first reading says otherwise.
    KSDeviceLockOutController::sharedInstance()->setThermallyBlocked(isThermalBlocked());
    const std::weak_ptr<KSThermalController> weakSelf = sharedFromThis<KSThermalController>();
    const auto respond = [weakSelf] {
        if (const auto self = weakSelf.lock()) {
            self->_respondToCurrentThermalCondition();
        }
    };
    NotificationCenter::defaultCenter()->addObserver(weakSelf, std::string(ThermalSensor::kDidChangeNotification),
                                                     nullptr, [respond](const Notification&) { respond(); });
    const auto center = SystemNotificationCenter::sharedInstance();
    _coldTempToken = center->registerDispatch(std::string(ThermalSensor::kColdPressureName), DispatchQueue::main(),
                                              [respond](int) { respond(); });
    _respondToCurrentThermalCondition();
    _sunlightStateToken = center->registerCheck(std::string(ThermalSensor::kSunlightStateName));
    if (_sunlightStateToken <= 0) {
        KSLogThermal().error("notify_register_check(kSunlightState) failed");
    }
}

void KSThermalController::_respondToCurrentThermalCondition() {
    const std::int32_t raw = ThermalSensor::current()->state().level;
    KSLogThermal().log("Thermal conditions changed.");
    if (raw > ThermalSensor::current()->thresholdForBehavior(kSevereBehavior)) {
        logThermalEvent("ThermalLevel," + std::to_string(raw));
    }
    const auto center = SystemNotificationCenter::sharedInstance();
    const std::uint64_t cold = center->isValidToken(_coldTempToken) ? center->getState(_coldTempToken) : 0;
    const std::int64_t oldLevel = _level;
    _level = levelForRawLevel(raw, cold);
    _updateSunlight(_level != oldLevel);
    KSLogThermal().log("Thermal level changed to %{public}@ (%{public}d)",
                       KSThermalLevelDescription(_level).value_or("(null)"), _level);
    _setBlocked(_isLevelBlocked(_level));
}

void KSThermalController::_updateSunlight(bool levelChanged) {
    bool sunlightChanged = false;
    if (SWPlatform::sharedInstance()->isInternalInstall() && _level != 0) {
        const auto center = SystemNotificationCenter::sharedInstance();
        if (!center->isValidToken(_sunlightStateToken)) {
            KSLogThermal().error("notify_get_state(thermalSunlightStateToken) failed");
        } else {
            const bool inSunlight = center->getState(_sunlightStateToken) != 0;
            sunlightChanged = inSunlight != _inSunlight;
            _inSunlight = inSunlight;
        }
    }
    if (levelChanged || sunlightChanged) {
        if (const auto aggregator = KSStatusBarStateAggregator::sharedInstanceIfExists()) {
            aggregator->noteThermalConditionsDidChange();
        }
    }
}

void KSThermalController::setLevel(std::int64_t level) {
    if (level == _level) {
        return;
    }
    _level = level;
    _setBlocked(_isLevelBlocked(level));
}

bool KSThermalController::isThermalBlocked() const {
    return KSDefaults::localDefaults()->securityDefaults()->isBlockedForThermal();
}

void KSThermalController::_setBlocked(bool blocked) {
    if (isThermalBlocked() == blocked) {
        return;
    }
    KSLogThermal().log("Will toggle bricked state to: %{public}@", boolString(blocked));
    KSLogStatusBarish().info("Will toggle bricked state to: %{public}@", boolString(blocked));
    logThermalEvent(blocked ? "ThermalUIAlertEnter" : "ThermalUIAlertExit");
    KSTelephonyManager::sharedTelephonyManager()->setNetworkRegistrationEnabled(!blocked);
    const auto thermalDefaults = KSDefaults::localDefaults()->thermalDefaults();
    const auto wifi = KSWiFiManager::sharedInstance();
    if (blocked) {
        if (wifi->wiFiEnabled()) {
            wifi->setWiFiEnabled(false);
            thermalDefaults->setWasConnectedToWiFiWhenBrickedForThermalConditions(true);
        }
    } else if (thermalDefaults->wasConnectedToWiFiWhenBrickedForThermalConditions()) {
        wifi->setWiFiEnabled(true);
        thermalDefaults->setWasConnectedToWiFiWhenBrickedForThermalConditions(false);
    }
    const auto securityDefaults = KSDefaults::localDefaults()->securityDefaults();
    securityDefaults->setBlockedForThermal(blocked);
    securityDefaults->synchronizeDefaults();
    KSDeviceLockOutController::sharedInstance()->setThermallyBlocked(blocked);
    KSLogThermal().log("Did toggle bricked state to: %{public}@", boolString(blocked));
    KSLogStatusBarish().info("Did toggle bricked state to: %{public}@", boolString(blocked));
    std::erase_if(_observers, [](const auto& observer) { return observer.expired(); });
    const auto observers = _observers;
    for (const auto& weakObserver : observers) {
        if (const auto observer = weakObserver.lock()) {
            observer->thermalBlockStatusChanged(*this);
        }
    }
}

void KSThermalController::addThermalObserver(const std::shared_ptr<KSThermalObserver>& observer) {
    const bool known = std::ranges::any_of(_observers, [&](const auto& held) { return held.lock() == observer; });
    if (observer && !known) {
        _observers.push_back(observer);
    }
}

void KSThermalController::removeThermalObserver(const std::shared_ptr<KSThermalObserver>& observer) {
    std::erase_if(_observers, [&](const auto& weakObserver) {
        const auto held = weakObserver.lock();
        return !held || held == observer;
    });
}

void KSThermalController::logThermalEvent(const std::string& event) {
    KSLogThermal().log("Thermal event: %{public}@", event);
}
