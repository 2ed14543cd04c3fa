#pragma once

#include "foundation/Object.h"

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

// The accessibility settings the shell reads for the home button: the
// triple-click options, the home-click speed and sensitivity, the screen
// reader and the triple-click handler. Each setter that changes a value posts
// its notification on the default notification centre (no object). A
// singleton of the registry; main thread only.
class TKAccessibilitySettings final : public Object {
public:
    static constexpr std::string_view kTripleClickOptionsDidChangeNotification =
        "TKAccessibilityTripleClickOptionsDidChangeNotification";
    static constexpr std::string_view kHomeClickSpeedDidChangeNotification =
        "TKAccessibilityHomeClickSpeedDidChangeNotification";
    static constexpr std::string_view kHomeClickSensitivityDidChangeNotification =
        "TKAccessibilityHomeClickSensitivityDidChangeNotification";
    // The single-application mode starts or stops blocking the shell's events.
    static constexpr std::string_view kOnefoldWasActivatedNotification = "TKAccessibilityOnefoldWasActivatedNotification";
    static constexpr std::string_view kOnefoldWasDeactivatedNotification =
        "TKAccessibilityOnefoldWasDeactivatedNotification";

    static constexpr std::string_view kReduceTransparencyStatusDidChangeNotification =
        "TKAccessibilityReduceTransparencyStatusDidChangeNotification";
    static constexpr std::string_view kReduceMotionStatusDidChangeNotification =
        "TKAccessibilityReduceMotionStatusDidChangeNotification";
    static constexpr std::string_view kBoldTextStatusDidChangeNotification =
        "TKAccessibilityBoldTextStatusDidChangeNotification";
    static constexpr std::string_view kRestingUnlockDidChangeNotification =
        "TKAccessibilityRestingUnlockDidChangeNotification";
    static constexpr std::string_view kEnhanceBackgroundContrastStatusDidChangeNotification =
        "TKAccessibilityEnhanceBackgroundContrastStatusDidChangeNotification";
    static constexpr std::string_view kInvertColorsStatusDidChangeNotification =
        "TKAccessibilityInvertColorsStatusDidChangeNotification";
    static constexpr std::string_view kPressureTouchStatusDidChangeNotification =
        "TKAccessibilityPressureTouchStatusDidChangeNotification";

    static std::shared_ptr<TKAccessibilitySettings> sharedInstance();

    // The features a triple click runs, in the user's order; empty: none.
    const std::vector<std::int64_t>& tripleClickOptions() const { return _tripleClickOptions; }
    void setTripleClickOptions(std::vector<std::int64_t> options);
    // Seconds between the clicks of one multiple click; 0: the system's.
    float homeClickSpeed() const { return _homeClickSpeed; }
    void setHomeClickSpeed(float speed);
    // 0 to 2, light to firm.
    std::int64_t homeClickSensitivity() const { return _homeClickSensitivity; }
    void setHomeClickSensitivity(std::int64_t sensitivity);
    // Scales of the lock button's quick-press timings: how long a press may
    // be held, and how far the presses of one rhythm may differ. 1 by default.
    double lockClickDownPressDurationScaleFactor() const { return _lockClickDownPressDurationScaleFactor; }
    void setLockClickDownPressDurationScaleFactor(double factor) { _lockClickDownPressDurationScaleFactor = factor; }
    double lockClickVarianceScaleFactor() const { return _lockClickVarianceScaleFactor; }
    void setLockClickVarianceScaleFactor(double factor) { _lockClickVarianceScaleFactor = factor; }

    // Opaque backgrounds in place of blurs; a change posts its notification.
    bool isReduceTransparencyEnabled() const { return _reduceTransparencyEnabled; }
    void setReduceTransparencyEnabled(bool enabled);
    // Fades in place of moving and zooming transitions; a change posts its notification.
    bool isReduceMotionEnabled() const { return _reduceMotionEnabled; }
    void setReduceMotionEnabled(bool enabled);
    // Text drawn in heavier type, so wider; a change posts its notification.
    bool isBoldTextEnabled() const { return _boldTextEnabled; }
    void setBoldTextEnabled(bool enabled);

    // Darker, plainer backgrounds behind controls in place of tinted ones.
    // A finger resting on the sensor opens the device, without a press; a
    // change posts its notification.
    bool isRestingUnlockEnabled() const { return _restingUnlockEnabled; }
    void setRestingUnlockEnabled(bool enabled);

    // A change posts its notification.
    bool isEnhanceBackgroundContrastEnabled() const { return _enhanceBackgroundContrastEnabled; }
    void setEnhanceBackgroundContrastEnabled(bool enabled);

    // The screen's colours shown inverted; a change posts its notification.
    bool isInvertColorsEnabled() const { return _invertColorsEnabled; }
    void setInvertColorsEnabled(bool enabled);

    // Firm presses on the screen count as such (on by default); a change
    // posts its notification.
    bool isPressureTouchEnabled() const { return _pressureTouchEnabled; }
    void setPressureTouchEnabled(bool enabled);

    bool isScreenReaderRunning() const { return _screenReaderRunning; }
    void setScreenReaderRunning(bool running) { _screenReaderRunning = running; }

    // Runs the user's triple-click options (none here beyond counting).
    void handleTripleClick() { ++_tripleClicksHandled; }
    std::uint64_t tripleClicksHandled() const { return _tripleClicksHandled; }

    // The single-application mode blocking the shell's events; a change posts
    // the activated or deactivated notification.
    bool isOnefoldBlockingEvents() const { return _onefoldBlockingEvents; }
    void setOnefoldBlockingEvents(bool blocking);
    // The shell tells the mode that it swallowed a home press.
    void noteHomeButtonPressSwallowed() { ++_homeButtonPressesSwallowed; }
    std::uint64_t homeButtonPressesSwallowed() const { return _homeButtonPressesSwallowed; }

private:
    static void _post(std::string_view notification);

    std::vector<std::int64_t> _tripleClickOptions;
    float _homeClickSpeed = 0;
    std::int64_t _homeClickSensitivity = 0;
    double _lockClickDownPressDurationScaleFactor = 1;
    double _lockClickVarianceScaleFactor = 1;
    bool _screenReaderRunning = false;
    bool _reduceTransparencyEnabled = false;
    bool _reduceMotionEnabled = false;
    bool _boldTextEnabled = false;
    bool _enhanceBackgroundContrastEnabled = false;
    bool _restingUnlockEnabled = false;
    bool _invertColorsEnabled = false;
    bool _pressureTouchEnabled = true;
    std::uint64_t _tripleClicksHandled = 0;
    bool _onefoldBlockingEvents = false;
    std::uint64_t _homeButtonPressesSwallowed = 0;
};
