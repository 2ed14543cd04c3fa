#pragma once

#include "search/KSSearchEtceteraBlurringTransitionAnimator.h"

#include <memory>

class TKView;

// Search slides down 141 points into place and fades in late (from 75 % of
// the way), following the finger when driven interactively; the other side
// fades with the progress. While search is entered a full-size view takes
// the touches. Main thread only.
class KSSearchEtceteraBlurringPullTransitionAnimator final : public KSSearchEtceteraBlurringTransitionAnimator {
public:
    static constexpr double kSearchOffset = 141;

    const std::shared_ptr<TKView>& touchSwallowingView() const { return _touchSwallowingView; }

protected:
    bool shouldMoveIntoSearch() const override { return _operation == OperationEnterSearch; }
    bool shouldMoveIntoSearchOnCancel() const override { return _operation != OperationLeaveSearch; }
    void _cancelInteractiveTransition() override;
    void _finishInteractiveTransition() override;
    void _updateInteractiveTransition(double percentComplete) override;
    void _setUpIncomingView() override;
    void _prepareToAnimate() override;
    void _animateIntoSearch(bool intoSearch) override;
    void _cleanupAfterAnimating(bool finished) override;

private:
    std::shared_ptr<TKView> _touchSwallowingView;
};
