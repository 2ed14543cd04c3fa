#pragma once

#include "homescreen/KSIconAnimator.h"

#include <memory>

class TKView;

// Cross-fades one view against the home screen: the view's alpha follows the
// fraction and, when `fadesReferenceView`, the folder controller's content
// view fades the other way. The reduced-motion stand-in for every zoom. Made
// without a view it changes nothing visible but still runs and reports its
// one animation.
class KSIconFadeAnimator : public KSIconAnimator {
public:
    explicit KSIconFadeAnimator(std::shared_ptr<KSFolderController> folderController);
    // `crossfadeView` must not be nullptr.
    KSIconFadeAnimator(std::shared_ptr<KSFolderController> folderController, std::shared_ptr<TKView> crossfadeView);

    bool fadesReferenceView() const { return _fadesReferenceView; }
    void setFadesReferenceView(bool fades) { _fadesReferenceView = fades; }

protected:
    void _prepareAnimation() override;
    void _setAnimationFraction(double fraction) override;
    void _cleanupAnimation() override;
    std::size_t _numberOfSignificantAnimations() const override;
    void _animateToFractionAfterDelayWithSharedCompletion(double fraction, double delay, Completion completion) override;

private:
    void _applyAlpha(double fraction);

    std::shared_ptr<TKView> _crossfadeView;
    bool _fadesReferenceView = false;
    // The animator itself put the crossfade view into the view tree.
    bool _addedToWindow = false;
};
