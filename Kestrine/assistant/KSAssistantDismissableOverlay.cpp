#include "assistant/KSAssistantDismissableOverlay.h"

#include "assistant/KSAssistantController.h"

#include <utility>

namespace {

constexpr double kDismissDuration = 0.3;
constexpr std::int64_t kDismissAnimated = 1;
constexpr std::int64_t kDismissWithoutAnimation = 0;

} // namespace

KSAssistantDismissableOverlay::KSAssistantDismissableOverlay(Maker controller)
    : _controller(std::move(controller)) {}

bool KSAssistantDismissableOverlay::isShowing() const {
    return KSAssistantController::isAssistantVisible();
}

double KSAssistantDismissableOverlay::dismissalDuration() const {
    return kDismissDuration;
}

void KSAssistantDismissableOverlay::dismissAnimatedWithCompletion(std::function<void()> completion) {
    _controller()->dismissAssistantViewIfNecessaryWithAnimationCompletion(
        KSAssistantViewTypeMainScreen, kDismissAnimated, std::move(completion));
}

void KSAssistantDismissableOverlay::dismissWithoutAnimation() {
    _controller()->dismissAssistantViewIfNecessaryWithAnimation(KSAssistantViewTypeMainScreen, kDismissWithoutAnimation);
}
