#pragma once

#include "workspace/KSNotificationsWorkspaceProvider.h"

// The notification centre and the banners, as the main workspace asks of
// them, over the shell's notification centre controller and the
// presentation host's notification dispatcher.
class KSNotificationCenterWorkspaceProvider final : public KSNotificationsWorkspaceProvider {
public:
    bool isNotificationCenterVisible() const override;
    bool isNotificationCenterVisibleOnceMade() override;
    void presentNotificationCenter() override;
    void dismissNotificationCenterIfVisible() override;
    void dismissNotificationCenterAnimated(bool animated) override;
    std::shared_ptr<TKWindow> visibleNotificationCenterWindow() const override;
    double notificationCenterTransitionDuration() const override;
    void dismissNotificationCenterWithStepper(std::function<void(double)> stepper,
                                              std::function<void()> completion) override;
    bool isPresentingBannerInLongLook() const override;
    std::shared_ptr<TKWindow> longLookBannerWindow() const override;
};
