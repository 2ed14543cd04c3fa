/*
 * Tracks a single finger and gives up once it strays too far down the screen. The base pan
 * recogniser does the tracking; this code adds the distance limit, asking the delegate on every
 * move for the view to measure in and the banner height.
 */
#include "banners/KSBannerDismissSystemGestureRecognizer.h"

#include "base/KSLog.h"
#include "base/KSSystemGestureLocationForTouch.h"

KSBannerDismissSystemGestureRecognizer::KSBannerDismissSystemGestureRecognizer(std::shared_ptr<const void> target,
                                                                               Action action)
    : KSPanSystemGestureRecognizer(std::move(target), std::move(action)) {
    setMaximumNumberOfTouches(1);
}

void KSBannerDismissSystemGestureRecognizer::touchesMovedWithEvent(const TKTouchSet& touches,
                                                                   const std::shared_ptr<TKEvent>& event) {
    KSPanSystemGestureRecognizer::touchesMovedWithEvent(touches, event);
    const auto delegate = bannerDismissDelegate();
    // The delegate is also null when the one set is not of the banner dismiss type; the limit is
    // then skipped and the base class's handling stands.
    if (touches.empty() || !touches.front() || !delegate) {
        return;
    }
    const auto self = sharedFromThis<KSBannerDismissSystemGestureRecognizer>();
    const Point location =
        KSSystemGestureLocationForTouch(*this, *touches.front(), delegate->viewForSystemGestureRecognizer(self));
    // With a banner height of 64 the limit is 192: a touch at 192 carries on, one at 193 fails.
    if (location.y > 3 * delegate->bannerHeight()) {
        setState(TKGestureRecognizerState::Failed);
        KSLogSystemGestureBannerDismiss().debug("Gesture failed because there was too much movement down the screen");
    }
}
