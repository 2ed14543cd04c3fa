#pragma once

#include "base/KSWindow.h"

// The window the car screen's transitions draw in, above the launcher. It
// never takes a touch: they reach the windows below it.
class KSCorvidAnimationWindow final : public KSWindowSubclass<KSCorvidAnimationWindow, KSWindow> {
public:
    std::shared_ptr<TKView> hitTestWithEvent(const Point&, const std::shared_ptr<TKEvent>&) override {
        return nullptr;
    }
    bool _isSecure() const override { return true; }
};
