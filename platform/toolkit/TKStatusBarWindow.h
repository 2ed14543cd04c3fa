#pragma once

#include "graphics/InterfaceOrientation.h"
#include "toolkit/TKStatusBarAnimationParameters.h"
#include "toolkit/TKWindow.h"

#include <optional>

// The window across the top of the screen that status bars are drawn in:
// the application's own bar and the bars the application lays over it. It
// has the interface orientation its bars are drawn for, and lies along the
// top edge of its screen as the interface in that orientation sees it,
// turned with it. It is on screen only while it holds views, takes a touch
// only where one of them does, and never becomes key. Main thread.
class TKStatusBarWindow final : public TKWindow {
public:
    // `frame` is in the portrait interface's space.
    explicit TKStatusBarWindow(const Rect& frame);

    TKInterfaceOrientation orientation() const { return _orientation; }
    // Turns the window to `orientation` and lays it along the top edge of the
    // screen turned so, keeping its height and its insets from either end of
    // that edge; `parameters`, when given, say how the bars turn with it (the
    // move is animated over their duration after their delay). An orientation
    // that is not one of the four is refused with a log line.
    void setOrientationAnimationParameters(TKInterfaceOrientation orientation,
                                           const std::optional<TKStatusBarAnimationParameters>& parameters);
    // The window's frame in the space of the interface in its orientation,
    // whose origin is the top left corner of the turned screen.
    const Rect& interfaceFrame() const { return _interfaceFrame; }
    void setInterfaceFrame(const Rect& frame);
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
    Rect _interfaceFrame;

    // The screen's portrait size (the window's own bounds' without a screen).
    Size _portraitScreenSize() const;
    // Bounds, transform and centre for the interface frame and orientation.
    void _placeInInterface();
};
