#pragma once

#include "animations/KSDismissableOverlay.h"

#include <functional>
#include <memory>

class KSControlCenterController;

// The control centre as an overlay that goes before an application comes up.
// The controller is made late and on demand, so this holds the way to the one
// that exists (nullptr: none, which does not show).
class KSControlCenterDismissableOverlay final : public KSDismissableOverlay {
public:
    using Lookup = std::function<std::shared_ptr<KSControlCenterController>()>;

    explicit KSControlCenterDismissableOverlay(Lookup existingController);

    bool isShowing() const override;
    double dismissalDuration() const override;
    void dismissAnimatedWithCompletion(std::function<void()> completion) override;
    void dismissWithoutAnimation() override;

private:
    const Lookup _existingController;
};
