#pragma once

#include "assistant/KSAssistantCorvidScreenHost.h"
#include "assistant/KSAssistantNotificationCenterHost.h"

// The assistant's car screens in the shell: the car screen manager as it is
// now (none made) and its current screen controller.
class KSShellAssistantCorvidScreenHost final : public KSAssistantCorvidScreenHost {
public:
    bool isCorvidActive() override;
    std::shared_ptr<KSAssistantCorvidPresenting> currentCorvidPresenter() override;
    std::shared_ptr<TKScreen> currentCorvidScreen() override;
    int currentCorvidScreenState() override;
    std::string corvidClientIdentifier() override;
};

// The assistant's notification centre in the shell: the notification centre's
// controller and the banners' window controller as they are now (none made).
class KSShellAssistantNotificationCenterHost final : public KSAssistantNotificationCenterHost {
public:
    bool isNotificationCenterShowing() override;
    Rect notificationCenterContentFrame() override;
    void dismissNotificationCenterWithStepperCompletion(std::function<void(double)> stepper,
                                                        std::function<void()> completion) override;
    void setBannerWindowAboveAssistant(bool above) override;
    TKInterfaceOrientation bannerWindowOrientation() override;
};
