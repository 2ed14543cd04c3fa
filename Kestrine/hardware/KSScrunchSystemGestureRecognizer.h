#pragma once

#include "hardware/KSTouchTemplateGestureRecognizer.h"
#include "workspace/KSSystemGestureProgress.h"

// The four- and five-finger pinch that sends the application in front home
// (system gesture type 4): only closing motion counts, and 350 points of it
// make the whole gesture. Its transaction follows it as a system gesture's progress.
class KSScrunchSystemGestureRecognizer final : public KSTouchTemplatePinchGestureRecognizer,
                                               public KSSystemGestureProgress {
public:
    static constexpr double kAnimationDistance = 350;

    KSScrunchSystemGestureRecognizer(std::shared_ptr<const void> target, Action action);

    double animationDistance() const override { return kAnimationDistance; }
    double cumulativePercentage() const override {
        return KSTouchTemplatePinchGestureRecognizer::cumulativePercentage();
    }
    std::int64_t projectedCompletionTypeForInterval(double interval) const override {
        return KSTouchTemplatePinchGestureRecognizer::projectedCompletionTypeForInterval(interval);
    }

protected:
    Logger& logCategory() const override;

private:
    void _installTemplates();
};
