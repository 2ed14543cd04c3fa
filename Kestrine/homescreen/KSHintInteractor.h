#pragma once

#include "workspace/KSViewControllerTransitioning.h"

#include "foundation/Object.h"
#include "sillwork/SWInterval.h"
#include "toolkit/TKInteractionProgress.h"

#include <memory>

// Drives the interactive phase of a closing transition from an interaction
// progress, but only up to a hint: progress 0 to 1 of the interaction maps to
// 0 to `maxHintProgress` of the transition. When the interaction ends the
// transition is finished (completed) or cancelled. Main thread only.
class KSHintInteractor : public Object,
                         public KSViewControllerInteractiveTransitioning,
                         public TKInteractionProgressObserver {
public:
    // `maxHintProgress` must be at least 0.
    KSHintInteractor(std::shared_ptr<TKInteractionProgress> interactionProgress, double maxHintProgress);

    double maxHintProgress() const { return _hintInterval.end; }
    const std::shared_ptr<TKInteractionProgress>& interactionProgress() const { return _interactionProgress; }

    void startInteractiveTransition(const std::shared_ptr<TKViewControllerContextTransitioning>& context) override;
    std::optional<bool> supportsRestarting() const override { return true; }
    void updateTransition(double percentComplete);
    void finishInteractiveTransition();
    void cancelTransition();

    void interactionProgressDidUpdate(TKInteractionProgress& progress) override;
    void interactionProgressDidEnd(TKInteractionProgress& progress, bool completed) override;

private:
    void _updateInteractionPercentComplete(double fraction);
    bool _contextIsInteractive() const;

    // The context holds this interactor, so the interactor only refers to it.
    std::weak_ptr<KSViewControllerContextTransitioning> _transitionContext;
    SWInterval _hintInterval;
    std::shared_ptr<TKInteractionProgress> _interactionProgress;
};
