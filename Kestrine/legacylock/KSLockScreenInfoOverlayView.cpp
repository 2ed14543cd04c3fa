/*
 * Builds the note overlay and gives its subtitle and action one font, sized by device.
 */
#include "legacylock/KSLockScreenInfoOverlayView.h"
#include "base/KSDeviceClass.h"

#include "graphics/TKFont.h"

namespace {

std::shared_ptr<const TKFont> noteFont() {
    return TKFont::systemFontOfSize(KSDeviceIsTablet() ? 29 : 19);
}

} // namespace

std::shared_ptr<KSLockScreenInfoOverlayView> KSLockScreenInfoOverlayView::withFrame(const Rect& frame) {
    auto view = std::make_shared<KSLockScreenInfoOverlayView>(frame);
    // Runs on the finished object, because a virtual call from the base constructor would not
    // reach the font overrides below.
    view->_installSubviews();
    return view;
}

std::shared_ptr<const TKFont> KSLockScreenInfoOverlayView::_subtitleFont() const { return noteFont(); }

std::shared_ptr<const TKFont> KSLockScreenInfoOverlayView::_actionFont() const { return noteFont(); }
