/*
 * Holds the current power mode and an optional refusal that blocks changes to it.
 */
#include "power/PowerSaving.h"

#include "foundation/SingletonRegistry.h"

#include <utility>

std::shared_ptr<PowerSaving> PowerSaving::sharedInstance() {
    return SharedInstance<PowerSaving>::get([] { return std::make_shared<PowerSaving>(); });
}

std::int64_t PowerSaving::powerMode() const {
    std::lock_guard lock(_mutex);
    return _mode;
}

std::optional<std::string> PowerSaving::setPowerMode(std::int64_t mode) {
    // Checked before the refusal, so mode 2 is reported as unknown even while requests are being
    // refused.
    if (mode != kNormalMode && mode != kLowPowerMode) {
        return "Unknown power mode " + std::to_string(mode);
    }
    std::lock_guard lock(_mutex);
    if (_refusal) {
        // The mode stays as it was, and the refusal remains for later requests.
        return _refusal;
    }
    _mode = mode;
    return std::nullopt;
}

void PowerSaving::setRefusal(std::optional<std::string> reason) {
    std::lock_guard lock(_mutex);
    _refusal = std::move(reason);
}
