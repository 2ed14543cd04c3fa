#pragma once

#include "usernotifications/NCNotificationRequest.h"

#include "toolkit/TKViewController.h"

#include <memory>

class TKLabel;

// A banner: the compact form of one notification request, a plate with the
// request's title over its message. Main thread only.
class NCNotificationShortLookViewController final : public TKViewController {
public:
    static constexpr double kBannerHeight = 76;

    static std::shared_ptr<NCNotificationShortLookViewController>
    withNotificationRequest(NCNotificationRequestRef request);

    const NCNotificationRequestRef& notificationRequest() const { return _notificationRequest; }
    // Takes the new request; the view shows it after updateContent.
    void setNotificationRequest(NCNotificationRequestRef request) { _notificationRequest = std::move(request); }
    void updateContent();

    // The compact form has no custom content, is not dragged here and cannot
    // expand.
    bool hasCommittedToPresentingCustomContentProvidingViewController() const { return false; }
    bool isDragging() const { return false; }
    bool isContentExtensionVisible(const NCNotificationRequestRef&) const { return false; }
    bool isBeingDismissed() const { return _beingDismissed; }
    void _setBeingDismissed(bool dismissing) { _beingDismissed = dismissing; }

    void loadView() override;

    explicit NCNotificationShortLookViewController(NCNotificationRequestRef request)
        : _notificationRequest(std::move(request)) {}

private:
    NCNotificationRequestRef _notificationRequest;
    std::shared_ptr<TKLabel> _titleLabel;
    std::shared_ptr<TKLabel> _messageLabel;
    bool _beingDismissed = false;
};
