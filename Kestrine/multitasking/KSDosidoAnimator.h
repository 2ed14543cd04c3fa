#pragma once

#include "animations/KSDosidoAnimatorProtocol.h"
#include "multitasking/KSZOrderAnimatableView.h"

#include "foundation/Date.h"
#include "foundation/Object.h"
#include "graphics/InterfaceOrientation.h"

#include <cstdint>
#include <functional>
#include <memory>

class KSAnimationStepper;
class SWUIAnimationFactory;
class TKView;

// Swaps two application views in a short animation, the dosido: the
// outgoing view (fromView) and the incoming one (toView) sit side by side,
// `spacingBetweenViews` apart, in a hierarchy of the animator's own inside
// the parent view, and the pair slides by one view's width. Direction 1: the
// incoming view enters from the left; 2: from the right. Variants override
// the preparation, the animation and the clean-up. The completion runs at
// most once; the hierarchy is taken down once, after a completion that did
// not finish (or without one) at once, otherwise by cancelDosido.
//
// Stepped, the animation stands still where a percentage puts it, and only
// finishing forward (finished) or backward (not finished) completes it. Main
// thread only.
class KSDosidoAnimator : public Object, public KSDosidoAnimatorProtocol {
public:
    static constexpr TimeInterval kDefaultDuration = kDefaultSwapDuration;
    static constexpr const char* kZPositionInOutAnimationKey = "zPosition-in-out";

    KSDosidoAnimator(const std::shared_ptr<TKView>& parentView, TKInterfaceOrientation fromOrientation);
    ~KSDosidoAnimator() override;
    KSDosidoAnimator(const KSDosidoAnimator&) = delete;
    KSDosidoAnimator& operator=(const KSDosidoAnimator&) = delete;

    const std::shared_ptr<TKView>& fromView() const { return _fromView; }
    virtual void setFromView(std::shared_ptr<TKView> view) { _fromView = std::move(view); }
    const std::shared_ptr<TKView>& toView() const { return _toView; }
    virtual void setToView(std::shared_ptr<TKView> view) { _toView = std::move(view); }
    std::uint64_t direction() const { return _direction; }
    void setDirection(std::uint64_t direction) { _direction = direction; }
    double spacingBetweenViews() const { return _spacingBetweenViews; }
    void setSpacingBetweenViews(double spacing) { _spacingBetweenViews = spacing; }
    // The incoming application is translucent.
    bool isTransparent() const { return _transparent; }
    void setTransparent(bool transparent) { _transparent = transparent; }
    TKInterfaceOrientation fromOrientation() const { return _fromOrientation; }
    // Kept for callers; the swap itself does not look at it.
    bool isHidden() const { return _hidden; }
    void setHidden(bool hidden) { _hidden = hidden; }
    void setStepped(bool stepped) { _stepped = stepped; }
    // How long a stepped swap lasts when its factory brings no settings.
    virtual TimeInterval _defaultDuration() const { return kDefaultDuration; }

    bool isStepped() const override { return _stepped; }
    // 0 before a stepped swap is armed.
    double stepPercentage() const override;
    void setStepPercentage(double percentage) override;
    void finishSteppingForwardToEnd() override;
    void finishSteppingBackwardToStart() override;

    // The outer container of the animator's hierarchy.
    const std::shared_ptr<TKView>& animationContainerView() const { return _transformContainer; }

    // Runs the animation with the factory (none: at once). After clean-up
    // this is a programming error.
    void animateDosidoWithFactoryCompletion(const std::shared_ptr<SWUIAnimationFactory>& factory,
                                            Completion completion) override;
    // Takes the hierarchy down (once); also done on release.
    void cancelDosido() override { _cleanupDosido(); }

protected:
    virtual void _prepareDosido();
    virtual void _animateDosidoWithFactoryCompletion(const std::shared_ptr<SWUIAnimationFactory>& factory,
                                                     std::function<void(bool finished)> completion);
    virtual void _cleanupDosido();

    const std::shared_ptr<KSZOrderAnimatableView>& _transformedContentView() const { return _transformedContent; }
    // Turns `view` to stand upright in the outgoing orientation (the other
    // way round when `inverted`).
    void _rotateViewIfNecessaryInverted(TKView& view, bool inverted) const;
    // The container's bounds at the origin, centred on its own size.
    void _normalizeContainer();
    // The content sinks 100 points back and comes forward again over
    // `duration`, under kZPositionInOutAnimationKey.
    void _addZPositionInOutAnimationWithDuration(TimeInterval duration) const;

private:
    void _noteAnimationCompleted(bool finished);
    // Forward completes the swap finished, backward unfinished.
    void _finishSteppingForward(bool forward);

    const std::shared_ptr<TKView> _parentView;
    const std::shared_ptr<TKView> _transformContainer;
    const std::shared_ptr<KSZOrderAnimatableView> _transformedContent;
    std::shared_ptr<KSAnimationStepper> _stepper;
    Completion _completion;
    bool _animationCompleted = false;
    bool _stepped = false;
    bool _cleanedUp = false;
    bool _hidden = false;
    bool _transparent = false;
    const TKInterfaceOrientation _fromOrientation;
    double _spacingBetweenViews = 0;
    std::uint64_t _direction = 2;
    std::shared_ptr<TKView> _fromView;
    std::shared_ptr<TKView> _toView;
};
