#pragma once

#include "toolkit/TKLayerTransaction.h"

#include "foundation/Date.h"

#include <cstdint>
#include <memory>

class TKDisplayLink;

// When the pictures of the displays are due, as the device's window draws
// them: at the end of every turn of the main run loop whose layer changes
// were committed, and, while animations run, once a display frame. Asked at
// the end of each turn, after the toolkit's commit (kObserverOrder). Main
// thread only.
class DisplayFrames {
public:
    // Among the observers of the loop's waiting point, after the toolkit's
    // commit (which lays out and draws the layers) and before the program says
    // it is ready.
    static constexpr long kObserverOrder = TKLayerTransaction::kCommitObserverOrder + 1;

    // What a display frame is while animations run.
    enum class Pace {
        // Each moment the clock stops at: on the virtual clock the pictures
        // follow the clock and never make it stop.
        EveryClockStop,
        // A 60 Hz display link, which the virtual clock stops at too.
        DisplayRate,
    };

    explicit DisplayFrames(Pace pace);
    ~DisplayFrames();
    DisplayFrames(const DisplayFrames&) = delete;
    DisplayFrames& operator=(const DisplayFrames&) = delete;

    // Whether the pictures are to be drawn at the end of this turn; when they
    // are, they count as drawn from now on.
    bool takeFrame();
    // The next turn draws, whatever changed (a window just opened).
    void setNeedsFrame() { _needsFrame = true; }

private:
    std::shared_ptr<TKDisplayLink> _link;
    bool _frameDue = false;
    bool _needsFrame = true;
    std::uint64_t _drawnCommit = 0;
    TimeInterval _drawnTime = 0;
};
