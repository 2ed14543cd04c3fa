#pragma once

#include "base/KSWindow.h"

// A shell window that reports itself secure to the toolkit, so that its
// content is kept out of captures a less trusted client asks for. The base
// of the scene-layout, wallpaper, orientation-following and isolation windows.
class KSSecureWindow : public KSWindowSubclass<KSSecureWindow, KSWindow> {
public:
    bool _isSecure() const override { return true; }
};
