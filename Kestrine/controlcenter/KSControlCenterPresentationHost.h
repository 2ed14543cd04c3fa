#pragma once

#include <functional>
#include <memory>
#include <string>

class TKWindow;

// What the control centre asks of the shell above it as it decides whether
// to come up and comes up: the main display's policy, whether the switcher
// shows, whether the keyboard says typing is under way, and the panel's window
// shown through the window hiding manager. The shell registers it when it
// starts (KSInstallShellHosts); without a host there is no policy, the
// switcher is not showing, nobody types and the window is left as it is. Main
// thread only.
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
};
