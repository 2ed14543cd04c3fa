#pragma once

#include "animations/KSDismissableOverlay.h"

#include <functional>
#include <memory>

class KSCommandTabController;

// The command-tab switcher as an overlay that goes before an application comes
// up: it goes at once, and the completion runs as it has gone. The controller
// is made on demand, so this holds the way to the one that exists (nullptr:
// none, which does not show).
class KSCommandTabDismissableOverlay final : public KSDismissableOverlay {
public:
    using Lookup = std::function<std::shared_ptr<KSCommandTabController>()>;

    explicit KSCommandTabDismissableOverlay(Lookup existingController);

    bool isShowing() const override;
    double dismissalDuration() const override { return 0; }
    void dismissAnimatedWithCompletion(std::function<void()> completion) override;
    void dismissWithoutAnimation() override;

private:
    const Lookup _existingController;
};
