#pragma once

#include "base/KSWindow.h"

// The window of the volume, ringer and brightness HUDs: secure, it does not autorotate.
class KSHUDWindow final : public KSWindowSubclass<KSHUDWindow, KSWindow> {
public:
    bool _isSecure() const override { return true; }
};
