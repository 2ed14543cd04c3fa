#pragma once

#include "core/KSWindow.h"

// The window of full-screen alerts: it autorotates and is secure.
class KSAlertWindow : public KSWindowSubclass<KSAlertWindow, KSWindow> {
public:
    bool ks_autorotates() const override { return true; }
    bool _isSecure() const override { return true; }
};
