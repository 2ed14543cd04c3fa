#pragma once

#include "core/KSWindow.h"

// The home screen's window: it autorotates.
class KSHomeScreenWindow final : public KSWindowSubclass<KSHomeScreenWindow, KSWindow> {
public:
    bool ks_autorotates() const override { return true; }
};
