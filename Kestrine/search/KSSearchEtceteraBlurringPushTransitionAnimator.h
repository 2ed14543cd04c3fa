#pragma once

#include "search/KSSearchEtceteraBlurringTransitionAnimator.h"

// Search grows in from 1.2 while the other side shrinks to 0.9 and fades, or
// the reverse; at reduced graphics quality the side being left is a still
// picture. Not for interactive use. Main thread only.
class KSSearchEtceteraBlurringPushTransitionAnimator final : public KSSearchEtceteraBlurringTransitionAnimator {
public:
    static constexpr double kSearchScale = 1.2;
    static constexpr double kOtherScale = 0.9;

protected:
    bool shouldMoveIntoSearch() const override { return _operation == OperationEnterSearch; }
    bool shouldMoveIntoSearchOnCancel() const override { return _operation != OperationEnterSearch; }
    void _animateInteractiveTransition(const std::shared_ptr<KSViewControllerTransitionContext>&) override;
    void _cancelInteractiveTransition() override;
    void _finishInteractiveTransition() override;
    void _updateInteractiveTransition(double) override;
    void _setUpIncomingView() override;
    void _animateIntoSearch(bool intoSearch) override;
    void _cleanupAfterAnimating(bool finished) override;
};
