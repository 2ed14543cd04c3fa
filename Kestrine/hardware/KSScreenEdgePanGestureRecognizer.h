#pragma once

#include "toolkit/TKScreenEdgePanGestureRecognizer.h"

// The shell's screen-edge pan: the toolkit's, beginning after 10 points of
// movement away from the edge.
class KSScreenEdgePanGestureRecognizer : public TKScreenEdgePanGestureRecognizer {
public:
    static constexpr double kHysteresis = 10;

    KSScreenEdgePanGestureRecognizer(std::shared_ptr<const void> target, Action action);
};
