#pragma once

#include <functional>

// What the lock screens ask of the home button: work held until the button is
// up, or until its release has been handled. The shell registers it when it
// starts (KSInstallShellHosts); without a host nothing is held. Main thread
// only.
class KSHomeButtonReleaseHost {
public:
    virtual ~KSHomeButtonReleaseHost() = default;

    // Whether the home button took `block`; without a home button it is not
    // taken, and does not run.
    virtual bool performWhenMenuButtonIsUp(std::function<void()> block) = 0;
    virtual bool performAfterMenuButtonUpIsHandled(std::function<void()> block) = 0;
};
