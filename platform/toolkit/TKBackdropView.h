#pragma once

#include "toolkit/TKView.h"

#include <memory>

class TKBackdropViewSettings;
class TKColor;

// A view that shows what lies below it, blurred and tinted, under its own
// content: frosted glass. The renderer takes the picture drawn so far under
// the view's bounds (whatever lies behind it, lower windows included), blurs
// it, lays the tint over it and clips it to the view's rounded bounds.
class TKBackdropView : public TKView {
public:
    static constexpr double kDefaultBlurRadius = 10;

    TKBackdropView();
    explicit TKBackdropView(const Rect& frame);

    // The blur's standard deviation in points; negative radii are taken as 0.
    double blurRadius() const { return _blurRadius; }
    void setBlurRadius(double radius);
    // Laid over the blurred picture; none (nullptr) by default.
    std::shared_ptr<const TKColor> tintColor() const { return _tintColor; }
    void setTintColor(std::shared_ptr<const TKColor> color);

    // The settings last transitioned to (the defaults at first).
    const std::shared_ptr<const TKBackdropViewSettings>& inputSettings() const { return _inputSettings; }
    // At once: the settings become the input settings and are applied.
    void transitionToSettings(std::shared_ptr<const TKBackdropViewSettings> settings);
    // One step of a transition from the input settings toward `settings`,
    // `weighting` of the way there. The render scale stays at the start's
    // until the transition completes.
    virtual void transitionIncrementallyToSettingsWeighting(std::shared_ptr<const TKBackdropViewSettings> settings,
                                                           double weighting);
    // The target of the incremental transition becomes the input settings.
    virtual void transitionComplete();
    bool isApplyingTransition() const { return _applyingTransition; }
    void setApplyingTransition(bool applying) { _applyingTransition = applying; }
    // Gives the view the blur, tint and scale of `settings`; while a
    // transition applies its steps the scale is left as it is.
    virtual void applySettings(const std::shared_ptr<const TKBackdropViewSettings>& settings);
    double appliedScale() const { return _appliedScale; }

private:
    std::shared_ptr<const TKBackdropViewSettings> _inputSettings;
    std::shared_ptr<const TKBackdropViewSettings> _transitionTargetSettings;
    bool _applyingTransition = false;
    double _appliedScale = 1;
    double _blurRadius = kDefaultBlurRadius;
    std::shared_ptr<const TKColor> _tintColor;
};
