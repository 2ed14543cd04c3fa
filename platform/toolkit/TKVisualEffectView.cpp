/*
 * Shows a blur effect by letting the effect's settings configure this backdrop; without an effect,
 * or without settings, it clears the blur radius and the tint.
 */
#include "toolkit/TKVisualEffectView.h"

#include "toolkit/TKBackdropViewSettings.h"
#include "toolkit/TKBlurEffect.h"

TKVisualEffectView::TKVisualEffectView(std::shared_ptr<TKBlurEffect> effect) {
    setEffect(std::move(effect));
}

void TKVisualEffectView::setEffect(std::shared_ptr<TKBlurEffect> effect) {
    _effect = std::move(effect);
    if (const auto settings = _effect ? _effect->effectSettings() : nullptr) {
        settings->applyToBackdropView(*this);
    } else {
        setBlurRadius(0);
        setTintColor(nullptr);
    }
}
