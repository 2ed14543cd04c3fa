#pragma once

#include <string>

// The main switcher's background, which an application zooming down into the
// switcher keeps away for a reason while the wallpaper shows through. The
// shell registers it when it starts (the shell's tests before each test);
// without one there is no switcher to suppress.
class KSSwitcherBackgroundSuppression {
public:
    virtual ~KSSwitcherBackgroundSuppression() = default;

    // false when there is no switcher now (and so nothing to stop later).
    virtual bool suppressSwitcherBackgroundForReason(const std::string& reason) = 0;
    virtual void stopSuppressingSwitcherBackgroundForReason(const std::string& reason) = 0;
};
