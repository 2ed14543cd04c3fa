#pragma once

#include "core/KSSecureWindow.h"

// The base of the secure windows that follow the active interface
// orientation: the notification banner window and the alert-item window.
class KSActiveInterfaceOrientationFollowingWindow
    : public KSWindowSubclass<KSActiveInterfaceOrientationFollowingWindow, KSSecureWindow> {
public:
    // Whether a touch that hits no subview falls through to the windows below (NO by default).
    bool passesTouchesThrough() const { return _passesTouchesThrough; }
    void setPassesTouchesThrough(bool passes) { _passesTouchesThrough = passes; }

    std::shared_ptr<TKView> hitTestWithEvent(const Point& point, const std::shared_ptr<TKEvent>& event) override {
        auto hit = KSSecureWindow::hitTestWithEvent(point, event);
        return _passesTouchesThrough && hit.get() == this ? nullptr : hit;
    }

private:
    bool _passesTouchesThrough = false;
};
