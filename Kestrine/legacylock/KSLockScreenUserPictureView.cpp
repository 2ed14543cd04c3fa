/*
 * Draws a contact's monogram into an image view and keeps it centred, a little raised. setContact
 * redraws the image and asks for layout; layoutSubviews then fits the image view to the image and
 * places it. The legibility settings and the diameter are read at the time of drawing.
 */
#include "legacylock/KSLockScreenUserPictureView.h"

#include "toolkit/TKImageView.h"
#include "toolkit/TKLegibilitySettings.h"

#include <cmath>

namespace {

constexpr std::int64_t kMonogramStyleForDarkContent = 2;
constexpr std::int64_t kMonogramStyleForLightContent = 3;
// The picture sits this far above the centre, clear of the slide-to-unlock text.
constexpr double kRaise = 20;

} // namespace

std::shared_ptr<KSLockScreenUserPictureView> KSLockScreenUserPictureView::withFrameStyle(const Rect& frame,
                                                                                       std::int64_t style) {
    auto view = std::make_shared<KSLockScreenUserPictureView>(frame, style);
    view->_monogramLegibilityView = std::make_shared<TKImageView>();
    view->addSubview(view->_monogramLegibilityView);
    return view;
}

void KSLockScreenUserPictureView::setContact(const CNContact& contact) {
    _contact = contact;
    _regenerateImage();
}

CNMonogrammer KSLockScreenUserPictureView::monogrammerForLegibilitySettingsDiameter(
    const std::shared_ptr<const TKLegibilitySettings>& settings, double diameter) {
    // Missing settings count as style 0. Styles 0 and 1 give monogram style 3; any other, such as
    // 2, gives monogram style 2.
    const std::int64_t style = settings ? settings->style() : 0;
    return CNMonogrammer(style == 0 || style == 1 ? kMonogramStyleForLightContent : kMonogramStyleForDarkContent,
                         diameter);
}

void KSLockScreenUserPictureView::_regenerateImage() {
    if (!_contact)
        return;
    _monogramLegibilityView->setImage(
        monogrammerForLegibilitySettingsDiameter(legibilitySettings(), _diameter).monogramForContact(*_contact));
    // The new image may differ in size, so it has to be fitted and centred again.
    setNeedsLayout();
}

void KSLockScreenUserPictureView::layoutSubviews() {
    TKView::layoutSubviews();
    _monogramLegibilityView->sizeToFit();
    const Rect b = bounds();
    // In bounds of 375 by 667 a 256 point picture gets x = round(59.5) = 60 and y = round(205.5) -
    // 20 = 186.
    const Size size = _monogramLegibilityView->frame().size;
    _monogramLegibilityView->setFrame(Rect::make(std::round(b.origin.x + (b.size.width - size.width) / 2),
                                                 std::round(b.origin.y + (b.size.height - size.height) / 2) - kRaise,
                                                 size.width, size.height));
}
