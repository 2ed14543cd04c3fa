#pragma once

#include "animations/KSDismissableOverlay.h"

#include <functional>
#include <memory>

class KSAssistantController;

// The voice assistant on the main screen as an overlay that goes before an
// application comes up. Whether it shows is the assistant's own to say; the
// controller that dismisses it is made on demand, through `controller`.
class KSAssistantDismissableOverlay final : public KSDismissableOverlay {
public:
    using Maker = std::function<std::shared_ptr<KSAssistantController>()>;

    explicit KSAssistantDismissableOverlay(Maker controller);

    bool isShowing() const override;
    double dismissalDuration() const override;
    void dismissAnimatedWithCompletion(std::function<void()> completion) override;
    void dismissWithoutAnimation() override;

private:
    const Maker _controller;
};
