/*
 * Picks a display mode from the contrast setting and graphics quality, then derives both the
 * line's colour and its backdrop blending from it. The mode is worked out afresh at each query, so
 * updateForCurrentState must run for a changed setting to reach the view. The height is fixed at
 * construction and put back into each later frame or bounds.
 */
#include "notifications/KSNotificationSeparatorView.h"

#include "base/KSGraphicsQuality.h"
#include "base/KSScreenScale.h"

#include "graphics/TKColor.h"
#include "toolkit/TKAccessibilitySettings.h"
#include "toolkit/TKBackdropOverlay.h"
#include "toolkit/TKLayer.h"
#include "toolkit/TKScreen.h"

namespace {

constexpr long kFullGraphicsQuality = 100;

} // namespace

std::int64_t KSNotificationSeparatorView::separatorViewModeForCurrentState() {
    // Contrast is tested first, so it wins even at full graphics quality.
    if (TKAccessibilitySettings::sharedInstance()->isEnhanceBackgroundContrastEnabled()) {
        return 2;
    }
    return KSGraphicsQuality() == kFullGraphicsQuality ? kModeBlendedOverBackdrop : 0;
}

std::shared_ptr<KSNotificationSeparatorView> KSNotificationSeparatorView::separatorForCurrentState() {
    // The shell's screen scale once start-up has read it; the main screen's before.
    const double scale = KSScreenScaleIsKnown() ? KSScreenScale() : TKScreen::mainScreen()->scale();
    return separatorWithScreenScaleMode(scale, separatorViewModeForCurrentState());
}

std::shared_ptr<KSNotificationSeparatorView>
KSNotificationSeparatorView::separatorWithScreenScaleMode(double scale, std::int64_t mode) {
    // At scale 2 the height is 1 / 2 = 0.5 points, one pixel. A zero or negative scale counts as
    // 1, which avoids dividing by zero. The width of 1 is a placeholder until the owner sets a
    // frame.
    return std::make_shared<KSNotificationSeparatorView>(Rect{{0, 0}, {1, 1 / (scale > 0 ? scale : 1)}},
                                                         mode);
}

KSNotificationSeparatorView::KSNotificationSeparatorView(const Rect& frame, std::int64_t /*mode*/)
    : TKView(frame), _height(frame.size.height) {
    // During construction the virtual calls reach this class's color() and blendMode(), not a
    // subclass's, so a subclass has to update again once it is built.
    updateForCurrentState();
}

std::shared_ptr<const TKColor> KSNotificationSeparatorView::color() const {
    switch (separatorViewModeForCurrentState()) {
    case 2:
        return TKColor::withWhiteAlpha(1, 1);
    case 1:
        return TKColor::withWhiteAlpha(0.52, 1);
    default:
        return TKColor::withWhiteAlpha(1, 0.15);
    }
}

std::int64_t KSNotificationSeparatorView::blendMode() const {
    // Blending goes with the opaque grey of mode 1; the two white modes are drawn normally.
    return separatorViewModeForCurrentState() == kModeBlendedOverBackdrop ? TKBackdropOverlayPlusLighter
                                                                          : TKBackdropOverlayNone;
}

void KSNotificationSeparatorView::updateForCurrentState() {
    setBackgroundColor(color());
    _setDrawsAsBackdropOverlayWithBlendMode(blendMode());
}

void KSNotificationSeparatorView::setFrame(const Rect& frame) {
    // With a height of 0.5, a requested 320 by 5 becomes 320 by 0.5. Bounds carry a size too and
    // get the same treatment below.
    TKView::setFrame({frame.origin, {frame.size.width, _height}});
}

void KSNotificationSeparatorView::setBounds(const Rect& bounds) {
    TKView::setBounds({bounds.origin, {bounds.size.width, _height}});
}
