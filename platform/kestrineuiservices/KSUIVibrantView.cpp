#include "kestrineuiservices/KSUIVibrantView.h"

#include "graphics/TKColor.h"
#include "kestrinefoundation/KSFVibrantSettings.h"
#include "toolkit/TKVibrantLayer.h"

KSUIVibrantView::KSUIVibrantView(const Rect& frame, bool vibrancyAllowed)
    : TKView(frame, std::make_shared<TKVibrantLayer>()), _vibrancyAllowed(vibrancyAllowed) {}

void KSUIVibrantView::setVibrancyAllowed(bool allowed) {
    _vibrancyAllowed = allowed;
    _updateVibrancy();
}

void KSUIVibrantView::setBackgroundView(std::shared_ptr<TKView> view) {
    if (view == _backgroundView)
        return;
    if (_backgroundView)
        _backgroundView->removeFromSuperview();
    _backgroundView = std::move(view);
    if (_backgroundView) {
        _backgroundView->setFrame(bounds());
        insertSubviewAtIndex(_backgroundView, 0);
    }
    _updateVibrancy();
}

void KSUIVibrantView::setVibrantSettings(std::shared_ptr<const KSFVibrantSettings> settings) {
    _vibrantSettings = std::move(settings);
    _updateVibrancy();
}

void KSUIVibrantView::setBackgroundColor(std::shared_ptr<const TKColor> color) {
    _backgroundColor = std::move(color);
    _updateVibrancy();
}

bool KSUIVibrantView::drawsVibrantly() const {
    return _showsBackgroundThroughContent() && _vibrancyAllowed && _vibrantSettings &&
           _vibrantSettings->blendMode().has_value();
}

void KSUIVibrantView::layoutSubviews() {
    TKView::layoutSubviews();
    if (_backgroundView)
        _backgroundView->setFrame(bounds());
}

TKVibrantLayer& KSUIVibrantView::_vibrantLayer() const { return static_cast<TKVibrantLayer&>(*layer()); }

void KSUIVibrantView::_updateVibrancy() {
    const bool throughContent = _showsBackgroundThroughContent();
    const bool vibrant = drawsVibrantly();
    const bool shown = vibrant || !throughContent;
    _vibrantLayer().setVibrantSettings(vibrant ? _vibrantSettings : nullptr);
    _vibrantLayer().setBackdropSublayer(throughContent && _backgroundView ? _backgroundView->layer() : nullptr);
    TKView::setBackgroundColor(shown ? _backgroundColor : nullptr);
    if (_backgroundView)
        _backgroundView->setHidden(!shown);
}
