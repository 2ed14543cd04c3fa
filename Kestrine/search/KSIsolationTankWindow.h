#pragma once

#include "core/KSSecureWindow.h"

// The secure window an isolation tank lives in, below the normal window
// level; it never autorotates and never becomes the key window.
class KSIsolationTankWindow final : public KSWindowSubclass<KSIsolationTankWindow, KSSecureWindow> {
public:
    bool ks_autorotates() const override { return false; }
    bool canBecomeKeyWindow() const override { return false; }
};
