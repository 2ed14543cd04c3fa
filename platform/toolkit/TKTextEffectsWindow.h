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

    explicit TKTextEffectsWindow(const Rect& frame);

    bool canBecomeKeyWindow() const override { return false; }
    std::shared_ptr<TKView> hitTestWithEvent(const Point& point,
                                             const std::shared_ptr<TKEvent>& event) override;
};
