#pragma once

#include "graphics/InterfaceOrientation.h"
#include "toolkit/TKStatusBarAnimationParameters.h"
#include "toolkit/TKWindow.h"

#include <optional>

// The window across the top of the screen that status bars are drawn in:
// the application's own bar and the bars the application lays over it. It
// has the interface orientation its bars are drawn for. It is on screen only
// while it holds views, takes a touch only where one of them does, and never
// becomes key. Main thread.
class TKStatusBarWindow final : public TKWindow {
public:
    explicit TKStatusBarWindow(const Rect& frame);

    TKInterfaceOrientation orientation() const { return _orientation; }
    // `parameters`, when given, say how the bars turn with it.
    void setOrientationAnimationParameters(TKInterfaceOrientation orientation,
                                           const std::optional<TKStatusBarAnimationParameters>& parameters);
    const std::optional<TKStatusBarAnimationParameters>& lastOrientationAnimationParameters() const {
        return _orientationParameters;
    }

    bool canBecomeKeyWindow() const override { return false; }
    std::shared_ptr<TKView> hitTestWithEvent(const Point& point, const std::shared_ptr<TKEvent>& event) override;
    void didAddSubview(const std::shared_ptr<TKView>& subview) override;
    void willRemoveSubview(const std::shared_ptr<TKView>& subview) override;

private:
    TKInterfaceOrientation _orientation = TKInterfaceOrientation::Portrait;
    std::optional<TKStatusBarAnimationParameters> _orientationParameters;
};
