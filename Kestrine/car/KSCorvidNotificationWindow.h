#pragma once

#include "car/KSCorvidNotificationViewController.h"

#include "core/KSWindow.h"

#include <memory>

class KSCorvidScreenFocusController;

// The window of the car's banners, the topmost car window. Rooted at the
// banner presenter, it shows itself only while a banner is up and holds the
// car screen's focus for it meanwhile.
class KSCorvidNotificationWindow final : public KSWindowSubclass<KSCorvidNotificationWindow, KSWindow>,
                                         public KSCorvidNotificationViewControllerDelegate {
public:
    static constexpr const char* kFocusReason = "corvidNotificationFocus";
    static constexpr double kFocusPriority = 7;

    const std::shared_ptr<KSCorvidScreenFocusController>& focusController() const { return _focusController; }
    void setFocusController(std::shared_ptr<KSCorvidScreenFocusController> controller) {
        _focusController = std::move(controller);
    }
    const std::shared_ptr<KSCorvidNotificationViewController>& notificationViewController() const {
        return _notificationViewController;
    }
    // Roots the window at the presenter and follows its state from now on.
    void setNotificationViewController(std::shared_ptr<KSCorvidNotificationViewController> controller);

    void notificationViewControllerStateDidChangeFrom(KSCorvidNotificationViewController& controller,
                                                      std::int32_t previousState) override;

private:
    std::shared_ptr<KSCorvidScreenFocusController> _focusController;
    std::shared_ptr<KSCorvidNotificationViewController> _notificationViewController;
    bool _assertingFocus = false;
};
