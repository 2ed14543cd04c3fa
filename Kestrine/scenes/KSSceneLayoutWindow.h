#pragma once

#include "core/KSSecureWindow.h"

// The window of a display's scene layout, where the scenes of applications
// are shown (KSSceneManager::window). Secure; it does not autorotate.
class KSSceneLayoutWindow final : public KSWindowSubclass<KSSceneLayoutWindow, KSSecureWindow> {
public:
    bool ks_autorotates() const override { return false; }
};
