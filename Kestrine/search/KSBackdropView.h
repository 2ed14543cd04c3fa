#pragma once

#include "toolkit/TKBackdropView.h"

// The shell's live backdrop blur. During an incremental transition it also
// moves the blur's render scale from the start settings' scale to the target
// settings' (a clear setting counting as the device's search-transition
// scale: 1 at full quality, else 0.5). Main thread only.
class KSBackdropView : public TKBackdropView {
public:
    static constexpr double kReducedQualityRenderScale = 0.5;

    using TKBackdropView::TKBackdropView;

    double transitionProgress() const { return _transitionProgress; }
    double initialScale() const { return _initialScale; }
    double finalScale() const { return _finalScale; }

    void transitionIncrementallyToSettingsWeighting(std::shared_ptr<const TKBackdropViewSettings> settings,
                                                   double weighting) override;
    void applySettings(const std::shared_ptr<const TKBackdropViewSettings>& settings) override;
    void transitionComplete() override;

private:
    double _transitionProgress = 0;
    double _initialScale = 0;
    double _finalScale = 0;
};
