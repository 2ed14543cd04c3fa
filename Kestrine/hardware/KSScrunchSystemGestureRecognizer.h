#pragma once

#include "hardware/KSTouchTemplateGestureRecognizer.h"

// The four- and five-finger pinch that sends the application in front home
// (system gesture type 4): only closing motion counts, and 350 points of it
// make the whole gesture.
class KSScrunchSystemGestureRecognizer final : public KSTouchTemplatePinchGestureRecognizer {
public:
    static constexpr double kAnimationDistance = 350;

    KSScrunchSystemGestureRecognizer(std::shared_ptr<const void> target, Action action);

    double animationDistance() const override { return kAnimationDistance; }

protected:
    Logger& logCategory() const override;

private:
    void _installTemplates();
};
