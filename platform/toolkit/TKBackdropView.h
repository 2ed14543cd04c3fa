#pragma once

#include "toolkit/TKView.h"

#include <memory>
#include <string>
#include <vector>

class TKBackdropView;
class TKBackdropViewSettings;
class TKColor;

// The backdrops that share one name: they blur one picture of what lay below
// the first of them drawn, so that one drawn over another of its group shows
// what lies below both, never the other's blur. Its backdrops hold it; a name
// no backdrop holds any more is forgotten. Main thread only.
class TKBackdropGroup final {
public:
    // The group of that name, made when no backdrop holds one.
    static std::shared_ptr<TKBackdropGroup> named(const std::string& name);
    explicit TKBackdropGroup(std::string name) : _name(std::move(name)) {}

    const std::string& name() const { return _name; }
    // Another backdrop of the group is drawn (in a shown window, neither it
    // nor a view above it hidden or fully transparent): what lies below the
    // first drawn is kept for the others.
    bool hasAnotherDrawn(const TKBackdropView& backdrop) const;

private:
    friend class TKBackdropView;

    const std::string _name;
    std::vector<const TKBackdropView*> _backdrops;
};

// A view that shows what lies below it, blurred and tinted, under its own
// content: frosted glass. The renderer takes the picture drawn so far under
// the view's bounds (whatever lies behind it, lower windows included), blurs
// it, lays the tint over it and clips it to the view's rounded bounds.
class TKBackdropView : public TKView {
public:
    static constexpr double kDefaultBlurRadius = 10;

    TKBackdropView();
    explicit TKBackdropView(const Rect& frame);
    ~TKBackdropView() override;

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

    // The group it blurs with; none (an empty name) by default: it blurs
    // the picture as drawn up to it.
    const std::string& groupName() const;
    void setGroupName(const std::string& name);
    const std::shared_ptr<TKBackdropGroup>& group() const { return _group; }

private:
    void _leaveGroup();

    std::shared_ptr<const TKBackdropViewSettings> _inputSettings;
    std::shared_ptr<const TKBackdropViewSettings> _transitionTargetSettings;
    bool _applyingTransition = false;
    double _appliedScale = 1;
    double _blurRadius = kDefaultBlurRadius;
    std::shared_ptr<const TKColor> _tintColor;
    std::shared_ptr<TKBackdropGroup> _group;
};
