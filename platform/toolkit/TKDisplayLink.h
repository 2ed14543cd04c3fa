#pragma once

#include "dispatch/RunLoopMode.h"
#include "foundation/Date.h"
#include "foundation/Object.h"

#include <functional>
#include <memory>
#include <vector>

class RunLoop;
class RunLoopTimer;

// Calls its target once per display frame, for work that follows the frames
// (stepping a transition, driving a stepper backwards).
//
// The display refreshes at 60 Hz on media time: frames fall on multiples of
// 1/60 s, so every link ticks on the same grid whenever it was added. A link
// calls its target on every `frameInterval`-th frame, the first one on the
// next frame of the grid after it was added or resumed. Frames it misses
// while the loop is busy (or runs in a mode the link is not in) are not made
// up: it ticks once when it can, stamped with the last frame due. Each frame is a repeating timer of the run
// loop the link was added to, in the modes it was added for; while the link is in a run loop and not paused,
// the loop keeps it alive, until invalidate(). Main-thread only.
class TKDisplayLink final : public Object {
public:
    using Target = std::function<void(TKDisplayLink& link)>;

    // One display refresh.
    static constexpr TimeInterval kRefreshInterval = 1.0 / 60;
    static constexpr long kMaximumFramesPerSecond = 60;

    // A link that calls `target` (which must be set) once it is added to a run loop.
    static std::shared_ptr<TKDisplayLink> displayLinkWithTarget(Target target);

    ~TKDisplayLink() override;

    // Starts the frames in `mode` of `runLoop` (the main run loop). Adding
    // to a second mode runs the same frames there too; the loop must stay the
    // same one.
    void addToRunLoopForMode(RunLoop& runLoop, RunLoopMode mode);

    // Ticks on every n-th frame (1, the default, is every frame; 2 gives 30 Hz).
    long frameInterval() const { return _frameInterval; }
    void setFrameInterval(long interval);
    // The same choice as a rate: 0 is the display's own; other rates give the
    // whole frame interval nearest to them (a rate above 60 gives every frame).
    long preferredFramesPerSecond() const { return _preferredFramesPerSecond; }
    void setPreferredFramesPerSecond(long framesPerSecond);

    // The media time of the frame being handled (of the last frame, between
    // frames); 0 before the first.
    TimeInterval timestamp() const { return _timestamp; }
    // When the frame after this one comes: timestamp + frameInterval x duration.
    TimeInterval targetTimestamp() const {
        return _timestamp + static_cast<double>(_frameInterval) * duration();
    }
    // One display refresh (1/60 s), whatever the frame interval.
    TimeInterval duration() const { return kRefreshInterval; }

    // A paused link keeps its run loop and modes but gets no frames; it
    // resumes on the next frame of its interval's grid after it was unpaused.
    bool isPaused() const { return _paused; }
    void setPaused(bool paused);

    // Stops the frames for good and lets go of the target (also from inside the target).
    void invalidate();
    bool isValid() const { return _valid; }

private:
    explicit TKDisplayLink(Target target);

    void _reschedule();
    void _stopTimer();
    void _tick();

    // Shared with the frame in progress, so the target may let go of the link.
    std::shared_ptr<const Target> _target;
    long _frameInterval = 1;
    long _preferredFramesPerSecond = 0;
    TimeInterval _timestamp = 0;
    bool _paused = false;
    bool _valid = true;
    RunLoop* _runLoop = nullptr;
    std::vector<RunLoopMode> _modes;
    std::shared_ptr<RunLoopTimer> _timer;
};
