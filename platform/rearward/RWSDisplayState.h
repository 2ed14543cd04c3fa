#pragma once

#include "graphics/InterfaceOrientation.h"

#include "foundation/Object.h"
#include "foundation/Value.h"

#include <atomic>
#include <memory>
#include <string_view>

// Posted system-wide when the display becomes tethered or stops being so, and
// when it becomes tethered, that the tether preferences need setting.
inline constexpr std::string_view kRWSDisplayServicesTetherStateChangedNotification =
    "com.orvane.rearwardd.tetherStateChanged";
inline constexpr std::string_view kRWSDisplayServicesTetherPrefsNeedUpdateNotification =
    "com.orvane.rearwardd.tetherPrefsNeedUpdate";

// Posted in process (object: the state) when the screen is blanked or unblanked.
inline constexpr std::string_view kRWSScreenBlankedDidChangeNotification =
    "RWSScreenBlankedDidChangeNotification";

// What the event server knows of the main display besides its backlight:
// whether the screen is blanked (its panel off) and an unblank announced,
// whether the display is tethered (the device drives a wired external screen
// as its own display) and the orientations the shell gives the tethered and
// mirrored displays. Main thread only, except isScreenBlanked.
class RWSDisplayState final : public Object {
public:
    static std::shared_ptr<RWSDisplayState> sharedInstance();
    static std::shared_ptr<RWSDisplayState> sharedInstanceIfExists();

    // Safe from any thread.
    bool isScreenBlanked() const { return _screenBlanked; }
    void setScreenBlanked(bool blanked);
    // From willUnblank until the screen is next blanked or unblanked.
    bool isUnblankPending() const { return _unblankPending; }
    void willUnblank();

    bool isDisplayTethered() const { return _displayTethered; }
    // Whether the shell should set the tether preferences now, without
    // waiting for a notification: so while the display is tethered.
    bool tetherPreferencesNeedImmediateUpdate() const { return _displayTethered; }
    // Simulation, for tests and the control channel: posts the tether notifications on a change.
    void setDisplayTethered(bool tethered);

    bool areTetheredOrientationNotificationsDisabled() const {
        return _tetheredOrientationNotificationsDisabled;
    }
    void setTetheredOrientationNotificationsDisabled(bool disabled) {
        _tetheredOrientationNotificationsDisabled = disabled;
    }
    TKInterfaceOrientation tetheredDisplayOrientation() const { return _tetheredDisplayOrientation; }
    void setTetheredDisplayOrientation(TKInterfaceOrientation orientation) {
        _tetheredDisplayOrientation = orientation;
    }
    TKInterfaceOrientation mirroredDisplayOrientation() const { return _mirroredDisplayOrientation; }
    void setMirroredDisplayOrientation(TKInterfaceOrientation orientation) {
        _mirroredDisplayOrientation = orientation;
    }

    // {"screenBlanked", "unblankPending", "tethered", "tetheredOrientationNotificationsDisabled",
    //  "tetheredDisplayOrientation", "mirroredDisplayOrientation"}
    Value valueForm() const;

private:
    std::atomic<bool> _screenBlanked{false};
    bool _unblankPending = false;
    bool _displayTethered = false;
    bool _tetheredOrientationNotificationsDisabled = false;
    TKInterfaceOrientation _tetheredDisplayOrientation = TKInterfaceOrientation::Unknown;
    TKInterfaceOrientation _mirroredDisplayOrientation = TKInterfaceOrientation::Unknown;
};
