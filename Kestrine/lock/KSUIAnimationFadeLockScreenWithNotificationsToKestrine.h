#pragma once

#include "animations/KSUIMainScreenAnimationController.h"

class KSUILockScreenNotificationAnimationHandler;

// From the legacy lock screen listing notifications to the home screen: the
// lock screen's own exit, with the home screen's icons un-scattering inside
// it at the moment it gives.
class KSUIAnimationFadeLockScreenWithNotificationsToKestrine final
    : public KSUIMainScreenAnimationController {
public:
    static constexpr double kDuration = 0.5;

    explicit KSUIAnimationFadeLockScreenWithNotificationsToKestrine(
        std::shared_ptr<KSWorkspaceTransitionRequest> transitionRequest);

    std::shared_ptr<const SWAnimationSettings> animationSettings() const override;

protected:
    void startAnimation() override;

private:
    std::shared_ptr<KSUILockScreenNotificationAnimationHandler> _notificationAnimationHandler;
};
