/*
 * Builds a separator view one physical pixel tall and works out its colour from the mode in force
 * when asked, leaving every mode but 1 to the base class.
 */
#include "banners/KSBannerContextViewSeparator.h"

#include "base/KSScreenScale.h"

#include "graphics/TKColor.h"
#include "toolkit/TKScreen.h"

std::shared_ptr<KSBannerContextViewSeparator> KSBannerContextViewSeparator::separatorForCurrentState() {
    const double scale = KSScreenScaleIsKnown() ? KSScreenScale() : TKScreen::mainScreen()->scale();
    // On a scale of 2 the height is 1 / 2 = 0.5 points; a scale of zero or below counts as 1, so
    // there is no division by zero.
    auto separator = std::make_shared<KSBannerContextViewSeparator>(Rect{{0, 0}, {1, 1 / (scale > 0 ? scale : 1)}},
                                                                    separatorViewModeForCurrentState());
    // The base made itself in its own colour.
    separator->updateForCurrentState();
    return separator;
}

std::shared_ptr<const TKColor> KSBannerContextViewSeparator::color() const {
    if (separatorViewModeForCurrentState() == 1) {
        return TKColor::withWhiteAlpha(0.7, 1.0);
    }
    return KSNotificationSeparatorView::color();
}
