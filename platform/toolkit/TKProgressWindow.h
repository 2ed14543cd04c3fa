#pragma once

#include "toolkit/TKWindow.h"

#include <memory>

class TKView;

// The device's progress screen for work that holds the whole device (a
// reset erasing it): black over every other window, taking every touch,
// with a progress bar below the middle when asked for one. It starts
// hidden. Main thread only.
class TKProgressWindow final : public TKWindow {
public:
    static constexpr TKWindowLevel kWindowLevel = TKWindowLevelAlert + 1000;
    static constexpr double kBarWidth = 160;
    static constexpr double kBarHeight = 4;

    static std::shared_ptr<TKProgressWindow> make(const Rect& frame, bool showsProgressBar);
    // Use make: the bar joins the window once a pointer holds it.
    TKProgressWindow(const Rect& frame, bool showsProgressBar);

    bool showsProgressBar() const { return _showsProgressBar; }
    // 0 to 1; values outside are taken as the nearer end.
    double progressValue() const { return _progressValue; }
    void setProgressValue(double value);
    // The bar's track and the part of it filled so far; none without a bar.
    const std::shared_ptr<TKView>& progressTrack() const { return _track; }
    const std::shared_ptr<TKView>& progressFill() const { return _fill; }

    bool canBecomeKeyWindow() const override { return false; }
    void layoutSubviews() override;

private:
    const bool _showsProgressBar;
    double _progressValue = 0;
    std::shared_ptr<TKView> _track;
    std::shared_ptr<TKView> _fill;
};
