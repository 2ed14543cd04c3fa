#pragma once

#include "base/KSWindow.h"

// The window of the car's lock-out screen, below every other car window.
class KSCorvidLockOutWindow final : public KSWindowSubclass<KSCorvidLockOutWindow, KSWindow> {
public:
    bool _isSecure() const override { return true; }
};
