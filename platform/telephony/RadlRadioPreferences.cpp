/*
 * Gives each preferences object its own copy of one shared airplane-mode switch and relays changes
 * to its delegate. A change goes to the switch, then out as a telephony-server notification that
 * each created instance observes. The relay leaves the copy as it was: it moves only on refresh()
 * or setAirplaneMode().
 */
#include "telephony/RadlRadioPreferences.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/SingletonRegistry.h"
#include "telephony/RadlTelephonyServer.h"

namespace {

// The one device-wide airplane-mode switch.
struct RadlAirplaneModeSwitch final : public Object {
    bool enabled = false;
    static std::shared_ptr<RadlAirplaneModeSwitch> shared() {
        return SharedInstance<RadlAirplaneModeSwitch>::get(
            [] { return std::make_shared<RadlAirplaneModeSwitch>(); });
    }
};

} // namespace

std::shared_ptr<RadlRadioPreferences>
RadlRadioPreferences::create(const std::shared_ptr<RadlRadioPreferencesDelegate>& delegate) {
    KS_ASSERT_MAIN_THREAD();
    auto preferences = std::make_shared<RadlRadioPreferences>();
    preferences->_delegate = delegate;
    preferences->refresh();
    // Captured weakly because the instance owns the observation; a strong capture could keep both
    // alive.
    std::weak_ptr<RadlRadioPreferences> weakPreferences = preferences;
    preferences->_observation = RadlTelephonyServer::sharedInstance()->center()->addObserverForName(
        std::string(Radl::AirplaneModeChanged), nullptr, nullptr, [weakPreferences](const Notification&) {
            const auto self = weakPreferences.lock();
            if (!self) {
                return;
            }
            if (const auto delegate = self->_delegate.lock()) {
                delegate->airplaneModeChanged();
            }
        });
    return preferences;
}

void RadlRadioPreferences::refresh() {
    _airplaneMode = deviceAirplaneMode();
}

void RadlRadioPreferences::setAirplaneMode(bool enabled) {
    // The copy is set first, so this instance's own delegate reads the new value when it is told.
    _airplaneMode = enabled;
    setDeviceAirplaneMode(enabled);
}

bool RadlRadioPreferences::deviceAirplaneMode() {
    return RadlAirplaneModeSwitch::shared()->enabled;
}

void RadlRadioPreferences::setDeviceAirplaneMode(bool enabled) {
    KS_ASSERT_MAIN_THREAD();
    const auto device = RadlAirplaneModeSwitch::shared();
    if (device->enabled == enabled) {
        return;
    }
    // Changed before the post, so a refresh() inside a handler reads the new value.
    device->enabled = enabled;
    RadlTelephonyServer::sharedInstance()->post(Radl::AirplaneModeChanged);
}
