#pragma once

#include "base/KSSecureWindow.h"

#include "kestrineui/KSUIActiveOrientationObserver.h"

// A secure window that shows its content in the application's active
// interface orientation: shown, it turns at once to that orientation and
// then follows each change (a half turn that would take longer than the
// application's window rotation takes half its time); hidden, it stops. The
// application holds a shown window, so it lives until it is hidden. The
// screen-fade and picture-in-picture windows are such windows; the
// notification banner and alert-item windows derive from it.
class KSActiveInterfaceOrientationFollowingWindow
    : public KSWindowSubclass<KSActiveInterfaceOrientationFollowingWindow, KSSecureWindow>,
      public KSUIActiveOrientationObserver {
public:
    // Whether a touch that hits no subview falls through to the windows below (false by default).
    bool passesTouchesThrough() const { return _passesTouchesThrough; }
    void setPassesTouchesThrough(bool passes) { _passesTouchesThrough = passes; }

    std::shared_ptr<TKView> hitTestWithEvent(const Point& point, const std::shared_ptr<TKEvent>& event) override;
    void setHidden(bool hidden) override;

    void activeInterfaceOrientationWillChangeToOrientation(TKInterfaceOrientation) override {}
    void activeInterfaceOrientationDidChangeToOrientationWillAnimateWithDurationFromOrientation(
        TKInterfaceOrientation orientation, double duration, TKInterfaceOrientation fromOrientation) override;

private:
    bool _passesTouchesThrough = false;

    void _updateInterfaceOrientationToCurrentActiveInterfaceOrientationWithDuration(double duration);
};
