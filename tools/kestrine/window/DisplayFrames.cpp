/*
 * Decides at the end of a turn whether the windows need a new picture, from a request, a new
 * commit or a running animation.
 */
#include "window/DisplayFrames.h"

#include "toolkit/TKDisplayLink.h"
#include "toolkit/TKLayerAnimationScheduler.h"

#include "dispatch/RunLoop.h"
#include "foundation/Clock.h"

DisplayFrames::DisplayFrames(Pace pace) {
    if (pace == Pace::DisplayRate) {
        _link = TKDisplayLink::displayLinkWithTarget([this](TKDisplayLink&) { _frameDue = true; });
        // The link starts paused, and takeFrame() lets it run only while something animates.
        _link->setPaused(true);
        _link->addToRunLoopForMode(RunLoop::main(), RunLoopMode::Common);
    }
}

DisplayFrames::~DisplayFrames() {
    if (_link) {
        _link->invalidate();
    }
}

bool DisplayFrames::takeFrame() {
    const std::shared_ptr<TKLayerAnimationScheduler> animations = TKLayerAnimationScheduler::sharedInstanceIfExists();
    const bool animating = animations && animations->hasAnimationsInFlight();
    const std::uint64_t commit = TKLayerTransaction::commitCount();
    const TimeInterval now = Clock::current().mediaTime();
    // Without a link, an animation is due when the clock has moved: drawn at 3 s, a second turn at
    // 3 s draws nothing, one at 4 s does.
    const bool moved = animating && (_link ? _frameDue : now != _drawnTime);
    const bool due = _needsFrame || moved || commit != _drawnCommit;
    if (due) {
        _needsFrame = false;
        _frameDue = false;
        _drawnCommit = commit;
        _drawnTime = now;
    }
    if (_link) {
        _link->setPaused(!animating);
    }
    return due;
}
