/*
 * Builds a black, initially hidden window and, when asked, a track with a fill inside it. A new
 * progress value only marks the layout as needed; the layout pass then turns it into the fill's
 * width.
 */
#include "toolkit/TKProgressWindow.h"

#include "graphics/TKColor.h"
#include "toolkit/TKLayer.h"

#include <algorithm>
#include <cmath>

namespace {

// The bar's middle, as a share of the window's height from its top.
constexpr double kBarPosition = 0.62;

} // namespace

TKProgressWindow::TKProgressWindow(const Rect& frame, bool showsProgressBar)
    : TKWindow(frame), _showsProgressBar(showsProgressBar) {
    performWithoutAnimation([this] {
        setBackgroundColor(TKColor::blackColor());
        setWindowLevel(kWindowLevel);
        setHidden(true);
        if (!_showsProgressBar) {
            return;
        }
        _track = std::make_shared<TKView>();
        _track->setBackgroundColor(TKColor::withWhiteAlpha(1, 0.3));
        _track->layer()->setCornerRadius(kBarHeight / 2);
        _track->layer()->setMasksToBounds(true);
        _fill = std::make_shared<TKView>();
        _fill->setBackgroundColor(TKColor::whiteColor());
        _track->addSubview(_fill);
    });
}

std::shared_ptr<TKProgressWindow> TKProgressWindow::make(const Rect& frame, bool showsProgressBar) {
    auto window = std::make_shared<TKProgressWindow>(frame, showsProgressBar);
    if (window->_track) {
        window->addSubview(window->_track);
    }
    return window;
}

void TKProgressWindow::setProgressValue(double value) {
    // NaN is caught first because clamp would let it through, and as it equals nothing it would
    // also pass the check below every time.
    const double clamped = std::isnan(value) ? 0 : std::clamp(value, 0.0, 1.0);
    if (clamped == _progressValue) {
        return;
    }
    _progressValue = clamped;
    setNeedsLayout();
}

void TKProgressWindow::layoutSubviews() {
    TKWindow::layoutSubviews();
    if (!_track) {
        return;
    }
    const Rect area = bounds();
    // In a 320 x 480 window at the origin the track's left is 160 - 80 = 80 and its top 297.6 - 2
    // = 295.6, rounded to 296.
    _track->setFrame(Rect::make(std::round(area.midX() - kBarWidth / 2),
                                std::round(area.minY() + area.height() * kBarPosition - kBarHeight / 2), kBarWidth,
                                kBarHeight));
    // In the track's own coordinates: progress 0.25 makes the fill 40 wide.
    _fill->setFrame(Rect::make(0, 0, kBarWidth * _progressValue, kBarHeight));
}
