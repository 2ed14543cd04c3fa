#pragma once

#include <memory>
#include <string>

// The foreground of a lock screen's view (its clock, slider and
// notifications), which the power-down screen hides while it shows: hidden
// while any requester holds it hidden.
class KSLockScreenForeground {
public:
    virtual ~KSLockScreenForeground() = default;

    virtual void setForegroundHiddenForRequester(bool hidden, const std::string& requester) = 0;
};

// A lock screen's controller whose view has such a foreground: the view once
// it is loaded, else none.
class KSLockScreenForegroundProvider {
public:
    virtual ~KSLockScreenForegroundProvider() = default;

    virtual std::shared_ptr<KSLockScreenForeground> lockScreenForegroundIfLoaded() const = 0;
};
