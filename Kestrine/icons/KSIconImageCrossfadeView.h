#pragma once

#include "kestrinefoundation/KSFTouchPassThroughView.h"

#include <memory>

class KSAnimatableCorneredView;
class KSIconImageView;

// Stands in for an icon's image view while the icon turns into another view
// (an application's snapshot or an open folder) and back: both views sit in
// one container, the other view scaled at first to cover the icon's visible
// image. A crossfade fraction fades the other view in (and, for a true
// crossfade, the icon out); a morph fraction squeezes the container from the
// icon's proportions to the other view's. Main thread only.
class KSIconImageCrossfadeView : public KSFTouchPassThroughView {
public:
    // A crossfade view of that class holding both views.
    template <class CrossfadeView>
    static std::shared_ptr<CrossfadeView> withImageViewCrossfadeView(const std::shared_ptr<KSIconImageView>& imageView,
                                                                     const std::shared_ptr<TKView>& crossfadeView) {
        auto view = std::make_shared<CrossfadeView>(imageView, crossfadeView);
        static_cast<KSIconImageCrossfadeView&>(*view)._installViews();
        return view;
    }
    // Use withImageViewCrossfadeView: the views are put in place once the view is shared.
    KSIconImageCrossfadeView(const std::shared_ptr<KSIconImageView>& imageView,
                             const std::shared_ptr<TKView>& crossfadeView);

    const std::shared_ptr<KSAnimatableCorneredView>& containerView() const { return _containerView; }
    virtual std::shared_ptr<TKView> scalingView() const;
    const std::shared_ptr<KSIconImageView>& iconImageView() const { return _iconImageView; }
    const std::shared_ptr<TKView>& crossfadeView() const { return _crossfadeView; }

    // Scales the other view to the icon's visible image and works out the
    // container's scale at morph fraction 1. Call after the first layout.
    void prepareGeometry();
    void layoutSubviews() override;

    virtual void setCrossfadeFraction(double fraction);
    void setMorphFractionTotalScale(double fraction, double totalScale);
    virtual void setIconBlurFraction(double) {}
    virtual void setAppSnapshotBlurFraction(double) {}
    virtual void setAppSnapshotCornerRadiusFraction(double) {}

    Point stretchAnchorPoint() const { return _stretchAnchorPoint; }
    void setStretchAnchorPoint(const Point& anchorPoint);
    bool masksCorners() const { return _masksCorners; }
    // Refused (stays off) when the icon image has no corner radius.
    void setMasksCorners(bool masksCorners);
    bool performsTrueCrossfade() const { return _performsTrueCrossfade; }
    void setPerformsTrueCrossfade(bool performsTrueCrossfade) { _performsTrueCrossfade = performsTrueCrossfade; }

    double containerScaleX() const { return _containerScaleX; }
    double containerScaleY() const { return _containerScaleY; }

    virtual void setCornerRadiusEnabled(bool enabled);
    virtual void applyCornerRadius(double radius);
    // Gives the borrowed image view back as it was.
    virtual void cleanup();

protected:
    // Adds the container and, inside it, the image view and the other view on top.
    virtual void _installViews();
    // Centres the image view on this view's centre and the other view in their parents.
    void _centerContentInParents(TKView& imageViewParent, TKView& crossfadeViewParent);

private:
    void _updateCornerMask();

    std::shared_ptr<KSAnimatableCorneredView> _containerView;
    std::shared_ptr<KSIconImageView> _iconImageView;
    std::shared_ptr<TKView> _crossfadeView;
    double _containerScaleX = 1;
    double _containerScaleY = 1;
    bool _masksCorners = false;
    bool _performsTrueCrossfade = false;
    Point _stretchAnchorPoint{0.5, 0.5};
};
