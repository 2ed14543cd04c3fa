#pragma once

#include "notifications/KSAlertingNotificationDestination.h"

#include "hardware/KSNotificationDestinationHomeButtonPressHandler.h"

#include "foundation/Object.h"

#include <memory>
#include <string>

// The pull-down notification centre as a notification destination. It takes
// every request; the list that will show them is not there yet, so it only
// logs what it receives, no content extension is ever on screen and it never
// takes a home-button press. Main thread.
class KSNotificationCenterDestination final : public Object,
                                              public KSAlertingNotificationDestination,
                                              public KSNotificationDestinationHomeButtonPressHandler {
public:
    std::string identifier() const override { return NCNotificationDestinationNotificationCenter; }
    bool canReceiveNotificationRequest(const NCNotificationRequestRef&) const override { return true; }
    void postNotificationRequest(const NCNotificationRequestRef& request) override;
    void modifyNotificationRequest(const NCNotificationRequestRef& request) override;
    void withdrawNotificationRequest(const NCNotificationRequestRef& request) override;
    bool isNotificationContentExtensionVisible(const NCNotificationRequestRef&) const override {
        return false;
    }
    // A press would dismiss the list's full-screen modal; there is none.
    bool handleHomeButtonPress() override { return false; }

    std::shared_ptr<KSNCAlertingController> alertingController() const override {
        return _alertingController;
    }
    void setAlertingController(const std::shared_ptr<KSNCAlertingController>& controller) override {
        _alertingController = controller;
    }

private:
    std::shared_ptr<KSNCAlertingController> _alertingController;
};
