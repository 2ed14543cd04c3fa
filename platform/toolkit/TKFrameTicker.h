#pragma once

#include "foundation/Date.h"
#include "foundation/Object.h"

#include <functional>
#include <memory>

class RunLoopTimer;

// The frames of the display, for motion that follows them frame by frame (a
// scroller decelerating or springing back). Its users see only start, stop and
// a handler given each frame's media time, so the display link can take its
// place without them changing.
//
// Until then the frames come from a repeating timer of the main run loop at
// 60 Hz in the common modes, so they keep coming while the loop runs in the
// tracking mode. Main-thread only.
class TKFrameTicker final : public Object {
public:
    using Handler = std::function<void(TimeInterval timestamp)>;

    static constexpr TimeInterval kFrameInterval = 1.0 / 60;

    explicit TKFrameTicker(Handler handler);
    ~TKFrameTicker() override;
    TKFrameTicker(const TKFrameTicker&) = delete;
    TKFrameTicker& operator=(const TKFrameTicker&) = delete;

    // The first frame comes one interval from now; starting a running ticker
    // does nothing. The handler may stop the ticker, or let go of it.
    void start();
    void stop();
    bool isRunning() const { return _timer != nullptr; }

private:
    // Shared with the timer, so a frame under way survives the ticker.
    std::shared_ptr<const Handler> _handler;
    std::shared_ptr<RunLoopTimer> _timer;
};
