/*
 * Draws a contact's monogram as an image inside a legibility view and places it near the centre. A
 * new contact or different legibility settings lead to _regenerateImage, which makes the
 * legibility view on first use and afterwards swaps its image. Until a contact is set, settings
 * and strength are just stored for that first drawing.
 */
#include "cover/KSFoyerUserPictureView.h"

#include "base/KSShellServices.h"
#include "cover/KSFoyerRegion.h"
#include "settings/KSLegibilitySettings.h"
#include "settings/KSPrototypeController.h"
#include "settings/KSRootSettings.h"

#include "graphics/TKImage.h"
#include "toolkit/TKLegibilitySettings.h"
#include "toolkit/TKLegibilityView.h"

#include <cmath>

namespace {

constexpr std::int64_t kMonogramStyleDark = 3;
constexpr std::int64_t kMonogramStyleLight = 2;
constexpr std::int64_t kLegibilityStyleDarkContent = 2;

} // namespace

KSFoyerUserPictureView::KSFoyerUserPictureView(const Rect& frame)
    : KSFoyerViewBase(frame), _legibilitySettings(std::make_shared<const TKLegibilitySettings>(1, nullptr)) {}

void KSFoyerUserPictureView::setContact(const CNContact& contact) {
    _contact = contact;
    _regenerateImage();
}

// Settings that are the same object, or equal in value, return early and cost no redraw. Otherwise
// the strength is looked up again for the new style, replacing one given through setStrength; null
// settings count as style 0.
void KSFoyerUserPictureView::setLegibilitySettings(const std::shared_ptr<const TKLegibilitySettings>& settings) {
    if (settings == _legibilitySettings || (settings && _legibilitySettings && settings->isEqual(*_legibilitySettings))) {
        return;
    }
    _legibilitySettings = settings;
    _legibilityStrength = KSShellServices::current()
                              .settings().prototypeController()
                              ->rootSettings()
                              ->legibilitySettings()
                              ->userPictureStrengthForStyle(settings ? settings->style() : 0);
    _regenerateImage();
}

CNMonogrammer KSFoyerUserPictureView::monogrammerForLegibilitySettingsDiameter(
    const std::shared_ptr<const TKLegibilitySettings>& settings, double diameter) {
    // Style 2 and above picks the light monogram. Styles 0 and 1, and null settings as style 0,
    // pick the dark one.
    const std::int64_t style = settings ? settings->style() : 0;
    return CNMonogrammer(style >= kLegibilityStyleDarkContent ? kMonogramStyleLight : kMonogramStyleDark, diameter);
}

// setDiameter and setStrength do not come here. A new diameter shows at the next change of contact
// or settings.
void KSFoyerUserPictureView::_regenerateImage() {
    if (!_contact) return;
    const CNMonogrammer monogrammer = monogrammerForLegibilitySettingsDiameter(_legibilitySettings, _diameter);
    if (!_monogramLegibilityView) {
        _monogramLegibilityView = TKLegibilityView::withSettingsStrengthImageShadowImage(
            _legibilitySettings, _legibilityStrength, nullptr, nullptr);
        addSubview(_monogramLegibilityView);
    }
    _monogramLegibilityView->setImageWithItsShadow(monogrammer.monogramForContact(*_contact));
    ++_imageGenerationCount;
    setNeedsLayout();
}

void KSFoyerUserPictureView::layoutSubviews() {
    KSFoyerViewBase::layoutSubviews();
    if (!_monogramLegibilityView) return;
    const Size size = _monogramLegibilityView->sizeThatFits(Size{});
    const Rect area = bounds();
    // The origin is rounded before the raise is taken off. With bounds of 400 by 800 and a
    // monogram of 256 by 256, x is 72 and y is 272 - 20 = 252.
    _monogramLegibilityView->setFrame(Rect::make(std::round(area.origin.x + (area.size.width - size.width) / 2),
                                                 std::round(area.origin.y + (area.size.height - size.height) / 2) - kRaise,
                                                 size.width, size.height));
}

std::vector<std::shared_ptr<KSFoyerRegion>> KSFoyerUserPictureView::presentationRegions() const {
    if (!_monogramLegibilityView) return {};
    return {KSFoyerRegion::regionForCoordinateSpace(_monogramLegibilityView)->role(KSFoyerRegionRole::Content)};
}
