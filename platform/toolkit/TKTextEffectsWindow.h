#pragma once

#include "toolkit/TKWindow.h"

#include <memory>

// The process's one window for the effects of text editing (the loupe, the
// selection handles), just above alerts. It starts hidden, never becomes key
// and lets every touch that meets none of its views through to the windows
// below. A singleton of the registry; main thread only.
class TKTextEffectsWindow final : public TKWindow {
public:
    // Made on the first call, hidden.
    static std::shared_ptr<TKTextEffectsWindow> sharedTextEffectsWindow();
    static std::shared_ptr<TKTextEffectsWindow> sharedTextEffectsWindowIfExists();

    // The second one, just above the status bar, made on the first call.
    static std::shared_ptr<TKTextEffectsWindow> sharedTextEffectsWindowAboveStatusBar();
    static std::shared_ptr<TKTextEffectsWindow> sharedTextEffectsWindowAboveStatusBarIfExists();

    explicit TKTextEffectsWindow(const Rect& frame, TKWindowLevel level = TKWindowLevelAlert + 1);

    // While the content the effects belong to is hosted elsewhere and moved
    // (reachability lowers it), the effects are drawn moved by the offset.
    bool usesRemoteHosting() const { return _usesRemoteHosting; }
    void setUsesRemoteHosting(bool remote);
    const Point& hostedWindowOffset() const { return _hostedWindowOffset; }
    void setHostedWindowOffset(const Point& offset);

    bool canBecomeKeyWindow() const override { return false; }
    std::shared_ptr<TKView> hitTestWithEvent(const Point& point,
                                             const std::shared_ptr<TKEvent>& event) override;

private:
    void _updateHostedTransform();

    bool _usesRemoteHosting = false;
    Point _hostedWindowOffset;
};
