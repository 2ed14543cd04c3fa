/*
 * Blends the blur's render scale along with an incremental transition. The transition call picks
 * the start and end scales once and stores the current weighting; applySettings then puts the
 * interpolated scale into a copy of the settings it is given. A stored scale of 0 means that no
 * transition is under way, and transitionComplete returns to that state.
 */
#include "search/KSBackdropView.h"

#include "base/KSLog.h"

#include "kestrinefoundation/KSFGraphicsQuality.h"
#include "toolkit/TKBackdropViewSettings.h"

namespace {

constexpr long kFullGraphicsQuality = 100;

} // namespace

void KSBackdropView::transitionIncrementallyToSettingsWeighting(std::shared_ptr<const TKBackdropViewSettings> settings,
                                                               double weighting) {
    if (!settings) {
        return;
    }
    // The end points are fixed on the first step; later steps change the weighting alone, so the
    // start scale does not drift as the input settings change.
    if (_initialScale == 0) {
        const auto& input = inputSettings();
        const double initialRadius = input->blurRadius;
        const double finalRadius = settings->blurRadius;
        const double quality =
            KSFSearchTransitionGraphicsQuality() == kFullGraphicsQuality ? 1 : kReducedQualityRenderScale;
        // A radius of 0 means no blur, so that side takes the quality scale and not the one in its
        // settings.
        _initialScale = initialRadius == 0 ? quality : input->scale;
        _finalScale = finalRadius == 0 ? quality : settings->scale;
        KSLogFoyer().debug("Setting initialScale:%f, finalScale: %f, initialRadius:%f, finalRadius: %f", _initialScale,
                           _finalScale, initialRadius, finalRadius);
    }
    // Stored before the base class call, so that an applySettings made during it uses the new
    // weighting.
    _transitionProgress = weighting;
    TKBackdropView::transitionIncrementallyToSettingsWeighting(std::move(settings), weighting);
}

void KSBackdropView::applySettings(const std::shared_ptr<const TKBackdropViewSettings>& settings) {
    if (_initialScale > 0 && _finalScale > 0) {
        // The settings are shared and const, so the scale is changed on a copy.
        auto scaled = settings->copy();
        // From 0.5 to 1 at progress 0.5 this gives 0.5 + 0.5 * 0.5 = 0.75.
        scaled->scale = _initialScale + (_finalScale - _initialScale) * _transitionProgress;
        KSLogFoyer().debug("Applying scale: %f for finalScale: %f, transitionProgress: %f", scaled->scale, _finalScale,
                           _transitionProgress);
        // The flag is off just for the base class call and then gets back the value it had,
        // whichever that was.
        const bool applying = isApplyingTransition();
        setApplyingTransition(false);
        TKBackdropView::applySettings(scaled);
        setApplyingTransition(applying);
        return;
    }
    KSLogFoyer().debug("Not changing scale because _finalScale: %f", _finalScale);
    TKBackdropView::applySettings(settings);
}

void KSBackdropView::transitionComplete() {
    _transitionProgress = 0;
    _initialScale = 0;
    _finalScale = 0;
    TKBackdropView::transitionComplete();
}
