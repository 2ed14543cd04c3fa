#pragma once

#include "cover/KSFoyerModalView.h"
#include "cover/KSFoyerModalViewControllerBase.h"
#include "cover/KSFoyerNotificationDestination.h"

#include "usernotifications/NCNotificationAction.h"

#include <memory>
#include <string>

class Object;

// The card of a notification that asks to be shown over the whole cover.
class KSFoyerFullscreenNotificationView final : public KSFoyerModalView {
public:
    using KSFoyerModalView::KSFoyerModalView;
};

// The modal card that shows one notification over the cover: its text and up
// to two of its actions as buttons. The buttons, the lock button, the volume
// buttons, the home button and the cover's deactivation become notification
// actions that the cover's dispatcher carries out; the card goes when the
// request is withdrawn or a performed action dismisses the notification. It
// takes exactly one request, posted before its view loads, and hears the lock
// and volume buttons from creation to destruction. Main thread only.
class KSFoyerFullscreenNotificationViewController final : public KSFoyerModalViewControllerBase,
                                                          public KSFoyerNotificationDestination {
public:
    static constexpr std::int64_t kPresentationPriority = 520;

    KSFoyerFullscreenNotificationViewController();
    ~KSFoyerFullscreenNotificationViewController() override;

    const NCNotificationRequestRef& notificationRequest() const { return _request; }
    const NCNotificationActionRef& primaryAction() const { return _primaryAction; }
    const NCNotificationActionRef& secondaryAction() const { return _secondaryAction; }
    const NCNotificationActionRef& silenceAction() const { return _silenceAction; }
    const NCNotificationActionRef& dismissAction() const { return _dismissAction; }

    // KSFoyerNotificationDestination. A second post or no request is refused
    // (InternalInconsistencyException); an update is only logged, the card
    // keeps the request it was posted.
    void postNotificationRequest(const NCNotificationRequestRef& request) override;
    void updateNotificationRequest(const NCNotificationRequestRef& request) override;
    void withdrawNotificationRequest(const NCNotificationRequestRef& request) override;
    bool isNotificationContentExtensionVisible(const NCNotificationRequestRef&) const override { return false; }

    std::int64_t presentationPriority() const override { return kPresentationPriority; }
    void aggregateBehavior(KSFoyerBehavior& behavior) override;
    // The home button and the cover's deactivation.
    bool wouldHandleButtonEvent(const std::shared_ptr<const KSFoyerEvent>& event) const override;
    bool handleEvent(const std::shared_ptr<const KSFoyerEvent>& event) override;
    ViewClass viewClass() const override;
    // Refused (InternalInconsistencyException) before a request is posted.
    void viewDidLoad() override;

    void handlePrimaryActionForView(KSFoyerModalView& view) override;
    void handleSecondaryActionForView(KSFoyerModalView& view) override;

private:
    void _handleActionWithName(const NCNotificationActionRef& action, const std::string& name);
    void _logInput(const std::string& input) const;
    void _dismissFromSignificantUserInteraction();

    NCNotificationRequestRef _request;
    NCNotificationActionRef _primaryAction;
    NCNotificationActionRef _secondaryAction;
    NCNotificationActionRef _silenceAction;
    NCNotificationActionRef _dismissAction;
    std::shared_ptr<Object> _lockButtonToken;
    std::shared_ptr<Object> _volumeToken;
};
