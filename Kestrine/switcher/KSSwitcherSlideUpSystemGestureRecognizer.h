#pragma once

#include "hardware/KSTouchTemplateGestureRecognizer.h"

// The multi-finger slide up that opens the app switcher on tablets (system
// gesture type 5): vertical panning only, only upward motion counts, and 50
// points of it make the whole gesture.
class KSSwitcherSlideUpSystemGestureRecognizer final : public KSTouchTemplatePanGestureRecognizer {
public:
    static constexpr double kAnimationDistance = 50;

    KSSwitcherSlideUpSystemGestureRecognizer(std::shared_ptr<const void> target, Action action);

    double animationDistance() const override { return kAnimationDistance; }

protected:
    Logger& logCategory() const override;

private:
    void _installTemplates();
};
