#pragma once

#include "graphics/InterfaceOrientation.h"

#include <memory>
#include <string>

class KSUIActiveOrientationObserver;
class KSWindow;
class TKScreen;

// What the shell's windows, screen snapshots and the system gestures'
// orientation lock ask of the shell above them: the orientation its
// interface stands in (and a passing one pushed for a snapshot), how long
// its windows take to turn, the observers told when it turns, and the window
// hiding manager's note of each window that comes onto a screen. Without a
// host, or before there is an application object, the interface stands
// portrait, windows turn at once, no observer is told and no window is
// noted.
class KSWindowHost {
public:
    virtual ~KSWindowHost() = default;

    virtual TKInterfaceOrientation activeInterfaceOrientation() = 0;
    virtual void pushTransientActiveInterfaceOrientationForReason(TKInterfaceOrientation orientation,
                                                                  const std::string& reason) = 0;
    virtual void popTransientActiveInterfaceOrientationForReason(const std::string& reason) = 0;
    virtual double windowRotationDuration() = 0;
    // Held strongly until removed.
    virtual void
    addActiveOrientationObserver(const std::shared_ptr<KSUIActiveOrientationObserver>& observer) = 0;
    virtual void removeActiveOrientationObserver(const KSUIActiveOrientationObserver* observer) = 0;

    // The window shows on the screen now (it was shown, or moved to it).
    virtual void windowIsOnScreen(const std::shared_ptr<KSWindow>& window,
                                  const std::shared_ptr<TKScreen>& screen) = 0;
};
