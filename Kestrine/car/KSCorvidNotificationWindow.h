#pragma once

#include "car/KSCorvidNotificationViewController.h"

#include "base/KSWindow.h"

#include <memory>

class KSCorvidScreenFocusController;
class RLCarScreenBorrowToken;

// The window of the car's banners, the topmost car window. Rooted at the
// banner presenter, it shows itself only while a banner is up, holds the car
// screen's focus for it meanwhile, and borrows the car's screen while a
// banner that asks for it shows, so the driver sees it over the car's own
// interface. Touches outside the banner fall through to the windows below.
class KSCorvidNotificationWindow final : public KSWindowSubclass<KSCorvidNotificationWindow, KSWindow>,
                                         public KSCorvidNotificationViewControllerDelegate {
public:
    static constexpr const char* kFocusReason = "corvidNotificationFocus";
    static constexpr double kFocusPriority = 7;
    static constexpr const char* kBorrowReason = "notification";

    ~KSCorvidNotificationWindow() override;

    const std::shared_ptr<KSCorvidScreenFocusController>& focusController() const { return _focusController; }
    void setFocusController(std::shared_ptr<KSCorvidScreenFocusController> controller) {
        _focusController = std::move(controller);
    }
    const std::shared_ptr<KSCorvidNotificationViewController>& notificationViewController() const {
        return _notificationViewController;
    }
    // Roots the window at the presenter and follows its state from now on.
    void setNotificationViewController(std::shared_ptr<KSCorvidNotificationViewController> controller);
    const std::shared_ptr<RLCarScreenBorrowToken>& borrowScreenToken() const { return _borrowScreenToken; }

    void notificationViewControllerWillDisplayBannerView(KSCorvidNotificationViewController& controller,
                                                         KSCorvidBannerCell& cell) override;
    void notificationViewControllerStateDidChangeFrom(KSCorvidNotificationViewController& controller,
                                                      std::int32_t previousState) override;
    std::shared_ptr<TKView> hitTestWithEvent(const Point& point, const std::shared_ptr<TKEvent>& event) override;

private:
    std::shared_ptr<KSCorvidScreenFocusController> _focusController;
    std::shared_ptr<KSCorvidNotificationViewController> _notificationViewController;
    bool _assertingFocus = false;
    std::shared_ptr<RLCarScreenBorrowToken> _borrowScreenToken;
};
