/*
 * Holds the device's power state and checks each change before it takes effect. setState is where
 * _state is written: it refuses impossible combinations, ignores an unchanged state, then stores,
 * logs and posts. setExternalPowerConnected works out a new state and sends it through the same
 * path.
 */
#include "simulator/SimulatedPowerSource.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/Logger.h"
#include "foundation/NotificationCenter.h"
#include "foundation/SingletonRegistry.h"

namespace {

Logger& logPower() {
    static Logger& logger = Logger::forSubsystemCategory("com.orvane.simulator", "Power");
    return logger;
}

} // namespace

std::shared_ptr<SimulatedPowerSource> SimulatedPowerSource::sharedInstance() {
    return SharedInstance<SimulatedPowerSource>::get([] { return std::make_shared<SimulatedPowerSource>(); });
}

std::shared_ptr<SimulatedPowerSource> SimulatedPowerSource::sharedInstanceIfExists() {
    return SharedInstance<SimulatedPowerSource>::ifExists();
}

const PowerState& SimulatedPowerSource::state() const {
    KS_ASSERT_MAIN_THREAD();
    return _state;
}

std::optional<std::string> SimulatedPowerSource::setState(const PowerState& state) {
    KS_ASSERT_MAIN_THREAD();
    std::optional<std::string> refusal;
    // The first failed check gives the reason, so a level of 120 that also claims to charge on
    // battery reports only the level. The limits 0 and 100 themselves pass.
    if (state.batteryLevel < 0 || state.batteryLevel > kMaximumBatteryLevel) {
        refusal = "a battery level is 0 to " + std::to_string(kMaximumBatteryLevel) + " percent, not " +
                  std::to_string(state.batteryLevel);
    } else if (state.charging && !state.externalPowerConnected) {
        refusal = "the battery charges only on external power";
    } else if (state.charging && !state.chargerCanCharge) {
        refusal = "the charger cannot charge the battery";
    }
    if (refusal) {
        logPower().error("Refusing the power state: %{public}@", *refusal);
        return refusal;
    }
    // An unchanged state counts as accepted but is neither logged nor posted.
    if (state == _state) {
        return std::nullopt;
    }
    // The state is stored before the notification goes out, so an observer that reads state() sees
    // the new values.
    _state = state;
    logPower().info("Battery at %d%%, %{public}@, %{public}@", state.batteryLevel,
                    state.charging ? "charging" : "not charging",
                    state.externalPowerConnected ? "on external power" : "on battery");
    NotificationCenter::defaultCenter()->post(std::string(kDidChangeNotification),
                                              sharedFromThis<SimulatedPowerSource>(), status());
    return std::nullopt;
}

void SimulatedPowerSource::setExternalPowerConnected(bool connected) {
    KS_ASSERT_MAIN_THREAD();
    // Starting from a copy carries over the battery level and whether the charger can charge.
    PowerState state = _state;
    state.externalPowerConnected = connected;
    // Plugging in at 80 percent with a charger that can charge starts charging; at 100 percent the
    // device is on external power but not charging. Unplugging clears the flag, without which
    // setState would refuse the change.
    state.charging = connected && state.chargerCanCharge && state.batteryLevel < kMaximumBatteryLevel;
    setState(state);
}
