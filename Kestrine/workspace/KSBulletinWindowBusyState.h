#pragma once

#include <string>

// The bulletin window as the workspace reaches it: its busy reasons, and
// whether it lets the gesture that shows the notifications through. The
// bulletin window's controller registers itself when it is made.
class KSBulletinWindowBusyState {
public:
    virtual ~KSBulletinWindowBusyState() = default;

    virtual void setBusyForReason(bool busy, const std::string& reason) = 0;
    virtual bool allowsShowNotificationsGesture() const = 0;
};
