/*
 * Both touch overrides let the base recognizer act first and then share one helper, which captures
 * the block by value and the recognizer weakly.
 */
#include "banners/KSBannerTapGestureRecognizer.h"

#include "dispatch/DispatchQueue.h"

void KSBannerTapGestureRecognizer::touchesBeganWithEvent(const TKTouchSet& touches,
                                                         const std::shared_ptr<TKEvent>& event) {
    TKTapGestureRecognizer::touchesBeganWithEvent(touches, event);
    _runLater(_touchesBeganBlock);
}

void KSBannerTapGestureRecognizer::touchesEndedWithEvent(const TKTouchSet& touches,
                                                         const std::shared_ptr<TKEvent>& event) {
    TKTapGestureRecognizer::touchesEndedWithEvent(touches, event);
    _runLater(_touchesEndedBlock);
}

void KSBannerTapGestureRecognizer::_runLater(const Block& block) {
    if (!block) {
        return;
    }
    const std::weak_ptr<KSBannerTapGestureRecognizer> weakSelf = sharedFromThis<KSBannerTapGestureRecognizer>();
    // The task owns a copy of the block, so replacing or clearing the block after the touch does
    // not affect a run already queued. A recognizer destroyed in between drops the run.
    DispatchQueue::main()->async([weakSelf, block] {
        if (const auto self = weakSelf.lock()) {
            block(*self);
        }
    });
}
