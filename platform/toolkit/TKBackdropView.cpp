#include "toolkit/TKBackdropView.h"

#include "graphics/TKColor.h"
#include "toolkit/TKBackdropViewSettings.h"

#include <algorithm>
#include <cmath>

TKBackdropView::TKBackdropView() : TKBackdropView(Rect{}) {}

TKBackdropView::TKBackdropView(const Rect& frame)
    : TKView(frame), _inputSettings(TKBackdropViewSettings::make()) {}

void TKBackdropView::transitionToSettings(std::shared_ptr<const TKBackdropViewSettings> settings) {
    if (!settings) {
        return;
    }
    _transitionTargetSettings = nullptr;
    _inputSettings = std::move(settings);
    applySettings(_inputSettings);
}

void TKBackdropView::transitionIncrementallyToSettingsWeighting(std::shared_ptr<const TKBackdropViewSettings> settings,
                                                               double weighting) {
    if (!settings) {
        return;
    }
    _transitionTargetSettings = std::move(settings);
    const bool wasApplying = _applyingTransition;
    _applyingTransition = true;
    applySettings(TKBackdropViewSettings::interpolated(*_inputSettings, *_transitionTargetSettings, weighting));
    _applyingTransition = wasApplying;
}

void TKBackdropView::transitionComplete() {
    if (_transitionTargetSettings) {
        _inputSettings = std::move(_transitionTargetSettings);
        _transitionTargetSettings = nullptr;
    }
    _applyingTransition = false;
}

void TKBackdropView::applySettings(const std::shared_ptr<const TKBackdropViewSettings>& settings) {
    settings->applyToBackdropView(*this);
    if (!_applyingTransition) {
        _appliedScale = settings->scale;
    }
}

void TKBackdropView::setBlurRadius(double radius) {
    _blurRadius = std::isfinite(radius) ? std::max(radius, 0.0) : 0;
    layer()->_drawingDidChange();
}

void TKBackdropView::setTintColor(std::shared_ptr<const TKColor> color) {
    _tintColor = std::move(color);
    layer()->_drawingDidChange();
}
