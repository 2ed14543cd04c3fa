/*
 * Builds the too-hot overlay and positions its pieces by hand in each layout pass. withFrame has
 * the base class put in its subviews, takes the action button out again and adds the picture.
 * layoutSubviews then asks small metric methods for the positions, which depend on tablet or phone
 * and, on a tablet, on the orientation that the window host reports. The picture must exist before
 * the first layout, because layoutSubviews reads its size without a null check.
 */
#include "legacylock/KSLockScreenTemperatureWarningView.h"

#include "base/KSDeviceClass.h"
#include "base/KSResourceImage.h"
#include "base/KSShellServices.h"
#include "base/KSWindowHost.h"
#include "kestrineuiservices/KSUILegibilityLabel.h"

#include "graphics/TKFont.h"
#include "toolkit/TKButton.h"
#include "toolkit/TKImageView.h"
#include "toolkit/TKScreen.h"

#include <cmath>

namespace {

// A label whose first baseline lies `baseline` below the top of `bounds`.
double yForBaseline(const Rect& bounds, double baseline, const TKFont& font) {
    // The top is the baseline less the ascender, rounded to a whole device pixel. At scale 2 with
    // origin 0, baseline 114 and ascender 34.3, the 79.7 points are 159.4 pixels, which round to
    // 159 and give 79.5. With no main screen, or a scale of 0, whole points are used.
    const auto screen = TKScreen::mainScreen();
    const double scale = screen && screen->scale() > 0 ? screen->scale() : 1;
    return std::round((bounds.origin.y + baseline - font.ascender()) * scale) / scale;
}

double centredX(const Rect& bounds, double width) {
    const auto screen = TKScreen::mainScreen();
    const double scale = screen && screen->scale() > 0 ? screen->scale() : 1;
    return std::round((bounds.origin.x + (bounds.size.width - width) / 2) * scale) / scale;
}

} // namespace

std::shared_ptr<KSLockScreenTemperatureWarningView> KSLockScreenTemperatureWarningView::withFrame(const Rect& frame) {
    auto view = std::make_shared<KSLockScreenTemperatureWarningView>(frame);
    view->_installSubviews();
    view->actionButton()->removeFromSuperview();
    view->_warningIconView = std::make_shared<TKImageView>(KSResourceImageNamed("cover", "Temperature"));
    // The picture gets its size here once; layoutSubviews reuses that size and changes just the
    // position.
    view->_warningIconView->sizeToFit();
    view->addSubview(view->_warningIconView);
    return view;
}

bool KSLockScreenTemperatureWarningView::_isTablet() {
    return KSDeviceIsTablet();
}

bool KSLockScreenTemperatureWarningView::_isPortrait() {
    // Without a window host the layout falls back to the portrait figures.
    const auto& host = KSShellServices::current().base().windowHost();
    const auto orientation = host ? host->activeInterfaceOrientation() : TKInterfaceOrientation::Portrait;
    return orientation == TKInterfaceOrientation::Portrait || orientation == TKInterfaceOrientation::PortraitUpsideDown;
}

std::shared_ptr<const TKFont> KSLockScreenTemperatureWarningView::_titleFont() const {
    return TKFont::systemFontOfSizeWeight(_isTablet() ? 48 : 36, TKFontWeightThin);
}

std::shared_ptr<const TKFont> KSLockScreenTemperatureWarningView::_subtitleFont() const {
    return TKFont::systemFontOfSize(_isTablet() ? 24 : 17);
}

double KSLockScreenTemperatureWarningView::_titleBaseline() const {
    return _isTablet() ? (_isPortrait() ? 256 : 241) : 114;
}

double KSLockScreenTemperatureWarningView::_subtitleBaseline() const {
    return _isTablet() ? (_isPortrait() ? 560 : 446) : 320;
}

double KSLockScreenTemperatureWarningView::_iconYPosition() const {
    return _isTablet() ? (_isPortrait() ? 410 : 296) : 220.5;
}

void KSLockScreenTemperatureWarningView::layoutSubviews() {
    TKView::layoutSubviews();
    const Rect b = bounds();
    const auto place = [&b](const std::shared_ptr<KSUILegibilityLabel>& label, double baseline) {
        label->sizeToFit();
        const Size size = label->frame().size;
        label->setFrame(Rect::make(centredX(b, size.width), yForBaseline(b, baseline, *label->font()), size.width,
                                   size.height));
    };
    place(titleLabel(), _titleBaseline());
    place(subtitleLabel(), _subtitleBaseline());
    // Truncation keeps the picture on a whole point: a 40 wide picture in 375 gives 167.5, placed
    // at 167.
    const Size icon = _warningIconView->frame().size;
    _warningIconView->setFrame(
        Rect::make(std::trunc((b.size.width - icon.width) / 2), _iconYPosition(), icon.width, icon.height));
}
