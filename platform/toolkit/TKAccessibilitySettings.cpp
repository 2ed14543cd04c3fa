/*
 * Keeps accessibility values in one shared object and announces their changes. Each setter here
 * takes the same path: it compares the new value with the stored one, stores it if it differs,
 * then calls _post. Because the store comes first, an observer that reads the getter from inside
 * its callback already sees the new value. Setting an equal value posts nothing, and the
 * notification carries no value, so observers have to read it back from the shared object.
 */
#include "toolkit/TKAccessibilitySettings.h"

#include "foundation/NotificationCenter.h"
#include "foundation/SingletonRegistry.h"

#include <string>
#include <utility>

std::shared_ptr<TKAccessibilitySettings> TKAccessibilitySettings::sharedInstance() {
    return SharedInstance<TKAccessibilitySettings>::get([] { return std::make_shared<TKAccessibilitySettings>(); });
}

void TKAccessibilitySettings::setTripleClickOptions(std::vector<std::int64_t> options) {
    // Vectors compare element by element in order, so going from {1, 2} to {2, 1} counts as a
    // change. The comparison has to come before the move, which leaves the argument unspecified.
    if (options != _tripleClickOptions) {
        _tripleClickOptions = std::move(options);
        _post(kTripleClickOptionsDidChangeNotification);
    }
}

void TKAccessibilitySettings::setHomeClickSpeed(float speed) {
    if (speed != _homeClickSpeed) {
        _homeClickSpeed = speed;
        _post(kHomeClickSpeedDidChangeNotification);
    }
}

void TKAccessibilitySettings::setHomeClickSensitivity(std::int64_t sensitivity) {
    if (sensitivity != _homeClickSensitivity) {
        _homeClickSensitivity = sensitivity;
        _post(kHomeClickSensitivityDidChangeNotification);
    }
}

void TKAccessibilitySettings::setOnefoldBlockingEvents(bool blocking) {
    if (blocking != _onefoldBlockingEvents) {
        _onefoldBlockingEvents = blocking;
        // One flag has two notifications, chosen by the new value: false to true posts the
        // activated one, true to false the deactivated one.
        _post(blocking ? kOnefoldWasActivatedNotification : kOnefoldWasDeactivatedNotification);
    }
}

void TKAccessibilitySettings::setReduceTransparencyEnabled(bool enabled) {
    if (enabled != _reduceTransparencyEnabled) {
        _reduceTransparencyEnabled = enabled;
        _post(kReduceTransparencyStatusDidChangeNotification);
    }
}

void TKAccessibilitySettings::setEnhanceBackgroundContrastEnabled(bool enabled) {
    if (enabled != _enhanceBackgroundContrastEnabled) {
        _enhanceBackgroundContrastEnabled = enabled;
        _post(kEnhanceBackgroundContrastStatusDidChangeNotification);
    }
}

void TKAccessibilitySettings::setReduceMotionEnabled(bool enabled) {
    if (enabled != _reduceMotionEnabled) {
        _reduceMotionEnabled = enabled;
        _post(kReduceMotionStatusDidChangeNotification);
    }
}

void TKAccessibilitySettings::setBoldTextEnabled(bool enabled) {
    if (enabled != _boldTextEnabled) {
        _boldTextEnabled = enabled;
        _post(kBoldTextStatusDidChangeNotification);
    }
}

void TKAccessibilitySettings::setPressureTouchEnabled(bool enabled) {
    // This flag starts true, so a first call with true is silent and a first call with false
    // posts.
    if (enabled != _pressureTouchEnabled) {
        _pressureTouchEnabled = enabled;
        _post(kPressureTouchStatusDidChangeNotification);
    }
}

void TKAccessibilitySettings::setInvertColorsEnabled(bool enabled) {
    if (enabled != _invertColorsEnabled) {
        _invertColorsEnabled = enabled;
        _post(kInvertColorsStatusDidChangeNotification);
    }
}

void TKAccessibilitySettings::setRestingUnlockEnabled(bool enabled) {
    if (enabled != _restingUnlockEnabled) {
        _restingUnlockEnabled = enabled;
        _post(kRestingUnlockDidChangeNotification);
    }
}

void TKAccessibilitySettings::_post(std::string_view notification) {
    NotificationCenter::defaultCenter()->post(std::string(notification), nullptr);
}
