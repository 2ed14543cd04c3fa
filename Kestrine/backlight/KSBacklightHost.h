#pragma once

#include "workspace/KSBacklightChangeSource.h"

#include <memory>
#include <string>
#include <vector>

class WKSDisplay;
class WKScene;

// What the backlight area asks of the features above it. Its undim and idle
// timers: whether the screen fades out or in around the backlight, whether
// the notification centre or the control centre lies over the locked screen,
// what holds the auto-lock off (a restore or reset of the device, banners
// that may not be locked over, the setup assistant), whether the device runs
// on AC power as the home screen last read it, and how long the loaded UI
// plug-ins want the locked screen to stay lit. Its screenshots: whether
// the policy of a display's scenes lets it be captured, and the applications'
// scenes in front on it. The car's screen: its handling of the car's back
// and end-call buttons (whether one is attached is base/KSCorvidScreenAttachment).
// The shell registers it when it starts (core/KSShellHosts), the shell's tests
// before each test. Without a host nothing fades, nothing lies over the locked
// screen, nothing holds the lock off and no display may be captured.
class KSBacklightHost {
public:
    virtual ~KSBacklightHost() = default;

    virtual bool isScreenFadingOut() = 0;
    // While a fade-in is being prepared or runs.
    virtual bool isScreenFadingIn() = 0;
    // How long the backlight takes to fade out for the source (0 without a host).
    virtual double screenFadeOutDurationForSource(KSBacklightChangeSource source) = 0;
    virtual bool isOverlayVisibleOverLockScreen() = 0;
    virtual bool isRestoringOrResetting() = 0;
    virtual bool bannersPreventAutomaticLock() = 0;
    virtual bool isInSetupMode() = 0;
    // False before the home screen's controller is made.
    virtual bool isOnAC() = 0;
    // True when a loaded UI plug-in wants its own dim interval for the locked
    // screen; `dimInterval` (which must be given) then holds it: -1 when one
    // never wants the screen to dim, else the largest wish.
    virtual bool overrideScreenDimInterval(double* dimInterval) = 0;

    // The explanation of a display that no scene manager shows.
    static constexpr const char* kNoSceneManagerExplanation = "no scene manager shows the screen";
    // Refused: the reason goes to `explanation` when there is one.
    virtual bool allowsScreenshotOfDisplay(const std::shared_ptr<WKSDisplay>& display, std::string* explanation) = 0;
    virtual std::vector<std::shared_ptr<WKScene>>
    foregroundApplicationScenesOfDisplay(const std::shared_ptr<WKSDisplay>& display) = 0;

    // The car's back button was held long: the car's current screen takes it
    // (and the press goes no further); the car's end-call button was released.
    virtual void carBackButtonWasHeldLong() = 0;
    virtual void carEndCallButtonWasReleased() = 0;
};
