#pragma once

#include "workspace/KSBacklightChangeSource.h"

#include "graphics/InterfaceOrientation.h"

#include <string>

// The backlight and the orientation lock as the main workspace and its scenes
// see them: the idle timer's times, the screen lit, and the overrides of the
// user's orientation lock. The backlight implements it
// (`KSBacklightControllerWorkspaceProvider`) and the shell hands it to the
// workspace as it makes it. Main thread only.
class KSBacklightWorkspaceProvider {
public:
    virtual ~KSBacklightWorkspaceProvider() = default;

    // The backlight controller's auto-lock and auto-dim times, in seconds.
    virtual float autoLockTime() const = 0;
    virtual float autoDimTime() const = 0;
    virtual bool screenIsOn() const = 0;
    // The same, false while there is no backlight controller yet (none is made).
    virtual bool screenIsOnIfMade() const = 0;
    virtual void resetIdleTimer() = 0;
    virtual void resetIdleTimerAndUndimForSource(KSBacklightChangeSource source) = 0;
    // Whether the screen, about to light, waits for the next commit to do
    // so; false while there is no backlight controller yet (none is made).
    virtual bool isPendingScreenUnblankAfterCACommit() const = 0;
    // The display's lowest backlight level (0-1), faded to as the device
    // fades when animated.
    virtual void setMinimumBrightnessLevel(bool animated, float level) = 0;

    // The orientation lock manager's overrides of the user's lock, by reason.
    virtual void setOrientationLockOverrideEnabledForReason(bool enabled, const std::string& reason) = 0;
    virtual void enableOrientationLockOverrideForReasonSuggestOrientation(const std::string& reason,
                                                                         TKInterfaceOrientation orientation) = 0;
    // Whether an override of the user's lock holds; false while there is no
    // orientation lock manager yet (none is made).
    virtual bool orientationLockOverrideEnabled() const = 0;
    // The orientation the user locked the interface to.
    virtual TKInterfaceOrientation userLockOrientation() const = 0;
    // The user's lock as the preferences keep it, after setup.
    virtual void restoreOrientationLockFromPrefs() = 0;
};
