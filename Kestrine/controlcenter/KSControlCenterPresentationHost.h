#pragma once

#include "graphics/Geometry.h"

#include <functional>
#include <memory>
#include <string>

class KSFoyerViewController;
class KSLockScreenUnlockRequest;
class Object;
class TKWindow;

// What the control centre asks of the shell above it as it decides whether
// to come up and comes up: the main display's policy, whether the switcher
// shows, whether the keyboard says typing is under way, the panel's window
// shown through the window hiding manager, and the lock screen. The shell
// registers it when it starts (KSInstallShellHosts); without a host there is
// no policy, the switcher is not showing, nobody types, the window is left as
// it is, nothing is locked and an unlock fails. Main thread only.
class KSControlCenterPresentationHost {
public:
    virtual ~KSControlCenterPresentationHost() = default;

    // The main display's policy on the panel: whether it may come up (over the
    // lock screen with `overLockScreen`), with the reason of a refusal in
    // `explanation`. Empty without a main display.
    using Policy = std::function<bool(bool overLockScreen, std::string* explanation)>;
    virtual Policy mainDisplayPolicy() = 0;

    // False before there is a UI controller.
    virtual bool isAppSwitcherShowing() = 0;
    // False before there is an application object.
    virtual bool isTypingActive() = 0;
    // The window at full alpha in the hiding manager's books.
    virtual void showWindow(const std::shared_ptr<TKWindow>& window) = 0;

    // The lock: whether the lock screen manager has the UI locked (false
    // before it is made), the aggregate lock state (any lock, the passcode
    // lock, the UI lock), and the cover's view controller (none before the
    // lock screen manager is made or when the cover is not in use).
    virtual bool isUILocked() { return false; }
    virtual bool hasAnyLockState() { return false; }
    virtual bool lockStateHasPasscodeLock() { return false; }
    virtual bool lockStateHasUILock() { return false; }
    virtual std::shared_ptr<KSFoyerViewController> foyerViewController() { return nullptr; }
    // What the lock screen's view controller lets the panel do: come up for
    // `presenting` (false without a lock screen), begin its gesture at
    // `location` (true without one), and hide the lock HUD and the bottom
    // grabber for `requester` (nothing without one).
    virtual bool lockScreenPermitsSystemGestureForPresentingController(const Object* /*presenting*/) {
        return false;
    }
    virtual bool lockScreenAllowsSystemGestureAtLocation(const Point& /*location*/) { return true; }
    virtual void setLockHUDAndBottomGrabberHiddenForRequester(bool /*hidden*/, const std::string& /*requester*/) {}
    // The lock screen manager (made if need be) is asked to unlock for
    // `request`; the completion hears once whether it did.
    virtual void unlockWithRequestCompletion(const std::shared_ptr<const KSLockScreenUnlockRequest>& /*request*/,
                                             const std::function<void(bool unlocked)>& completion) {
        if (completion) {
            completion(false);
        }
    }
};
