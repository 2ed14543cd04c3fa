#pragma once

#include "core/KSWindow.h"

// The window banners show in: it autorotates and is secure.
class KSBulletinWindow final : public KSWindowSubclass<KSBulletinWindow, KSWindow> {
public:
    bool ks_autorotates() const override { return true; }
    bool _isSecure() const override { return true; }
};
