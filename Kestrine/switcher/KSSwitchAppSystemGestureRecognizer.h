#pragma once

#include "hardware/KSTouchTemplateGestureRecognizer.h"

// The sideways multi-finger swipe over an application that switches to its
// neighbour in the recents on tablets (system gesture type 6): horizontal
// panning only, either way, with the default hands. A whole gesture is the
// width of the screen, less 40 points on either side, across the interface.
class KSSwitchAppSystemGestureRecognizer final : public KSTouchTemplatePanGestureRecognizer {
public:
    static constexpr double kScreenInset = 40;

    KSSwitchAppSystemGestureRecognizer(std::shared_ptr<const void> target, Action action);

    // Across the interface in the system gesture's orientation.
    double animationDistance() const override;

protected:
    Logger& logCategory() const override;
};
