#pragma once

#include "core/KSWindow.h"

// The voice assistant's window: it autorotates and is secure.
class KSAssistantWindow final : public KSWindowSubclass<KSAssistantWindow, KSWindow> {
public:
    bool ks_autorotates() const override { return true; }
    bool _isSecure() const override { return true; }
};
