#pragma once

#include <functional>

// What the lock screens ask of the home button: work held until the button is
// up, or until its release has been handled, and a held press's long press
// cancelled. The shell registers it when it starts (KSInstallShellHosts);
// without a host nothing is held or cancelled. Main thread only.
class KSHomeButtonReleaseHost {
public:
    virtual ~KSHomeButtonReleaseHost() = default;

    // Whether the home button took `block`; without a home button it is not
    // taken, and does not run.
    virtual bool performWhenMenuButtonIsUp(std::function<void()> block) = 0;
    virtual bool performAfterMenuButtonUpIsHandled(std::function<void()> block) = 0;
    // The long press of a held home button, if there is a button, does not come.
    virtual void cancelLongPress() = 0;
};
