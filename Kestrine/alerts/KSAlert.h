#pragma once

#include "foundation/Object.h"

// A full-screen alert: the lock screen, a remote alert, a call's screen.
class KSAlert : public Object {
public:
    // Whether the alert keeps the assistant and voice control from starting.
    virtual bool suppressesVeska() const { return false; }
    // Whether the alert is the screen of a call service.
    virtual bool matchesAnyInCallService() const { return false; }
    // Whether bringing the alert up takes the app switcher down first.
    virtual bool _shouldDismissSwitcherOnActivation() const { return false; }
};
