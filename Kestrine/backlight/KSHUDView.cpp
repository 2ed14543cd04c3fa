#include "backlight/KSHUDView.h"

#include <cmath>

KSHUDView::KSHUDView(std::int32_t level) : TKView(Rect{{0, 0}, {kSize, kSize}}), _level(level) {
    setClipsToBounds(true);
    setNeedsDisplay();
}

void KSHUDView::setShowsProgress(bool showsProgress) {
    if (showsProgress == _showsProgress) {
        return;
    }
    _showsProgress = showsProgress;
    setNeedsLayout();
}

void KSHUDView::setProgress(float progress) {
    if (std::isnan(progress) || progress < 0 || progress > 1 || progress == _progress) {
        return;
    }
    _progress = progress;
    setNeedsLayout();
}

int KSHUDView::litBlockCount() const {
    if (!_showsProgress) {
        return 0;
    }
    int lit = 0;
    for (int block = 1; block <= numberOfProgressIndicatorSteps(); ++block) {
        if (static_cast<float>(block) * progressIndicatorStep() <= _progress) {
            ++lit;
        }
    }
    return lit;
}

void KSHUDView::cancelDismissal() {
    TKView::animateWithDurationAnimations(0, [this] { setAlpha(1); });
}

void KSHUDView::dismissWithCompletion(std::function<void(bool finished)> completion) {
    TKView::animateWithDurationAnimationsCompletion(
        1.0, [this] { setAlpha(0); },
        [completion = std::move(completion)](bool finished) {
            if (completion) {
                completion(finished);
            }
        });
}
