#include "animations/KSScreenFadeAnimationController.h"

#include "settings/KSFadeAnimationSettings.h"
#include "settings/KSPrototypeController.h"
#include "settings/KSRootSettings.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/SingletonRegistry.h"

std::shared_ptr<KSScreenFadeAnimationController> KSScreenFadeAnimationController::sharedInstance() {
    KS_ASSERT_MAIN_THREAD();
    return SharedInstance<KSScreenFadeAnimationController>::get(
        [] { return std::make_shared<KSScreenFadeAnimationController>(); });
}

double KSScreenFadeAnimationController::backlightFadeDurationForSourceIsFadeIn(KSBacklightChangeSource source,
                                                                               bool isFadeIn) {
    const auto settings = KSPrototypeController::sharedInstance()->rootSettings()->fadeAnimationSettings();
    double speed =
        source == KSBacklightChangeSourceLiftToWake ? settings->speedMultiplierForLiftToWake() : 1.0;
    if (isFadeIn) {
        speed *= settings->speedMultiplierForFadeIn();
    }
    return settings->backlightFadeDuration() / speed;
}

void KSScreenFadeAnimationController::fadeOutForSourceCompletion(KSBacklightChangeSource source,
                                                                 std::function<void()> completion) {
    KS_ASSERT_MAIN_THREAD();
    ++_fadeOutsInProgress;
    std::weak_ptr<KSScreenFadeAnimationController> weakSelf = sharedFromThis<KSScreenFadeAnimationController>();
    DispatchQueue::main()->after(backlightFadeDurationForSourceIsFadeIn(source, false),
                                 [weakSelf, completion = std::move(completion)] {
                                     if (auto self = weakSelf.lock()) {
                                         --self->_fadeOutsInProgress;
                                     }
                                     if (completion) {
                                         completion();
                                     }
                                 });
}
