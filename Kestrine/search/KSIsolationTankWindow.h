#pragma once

#include "core/KSSecureWindow.h"

// The secure window that hosts the search and today view in isolation; it
// does not autorotate.
class KSIsolationTankWindow final : public KSWindowSubclass<KSIsolationTankWindow, KSSecureWindow> {
public:
    bool ks_autorotates() const override { return false; }
};
