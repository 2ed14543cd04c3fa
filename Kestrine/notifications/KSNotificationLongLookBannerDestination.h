#pragma once

#include "foundation/Object.h"
#include "usernotifications/NCNotificationShortLookViewController.h"

#include <functional>
#include <memory>

class KSNotificationBannerDestination;
class TKViewController;

// The banner destination's part for requests that open expanded, where the
// platform shows content extensions: each comes up as its own expanded
// banner over whatever is up. While one shows, only the same request (same
// notification and section) is taken again. When it goes, the banner
// destination takes down what lay under it and is ready again. It speaks to
// the dispatcher as the banner destination. Main thread.
class KSNotificationLongLookBannerDestination final : public Object, public NCNotificationViewControllerDelegate {
public:
    using Completion = std::function<void()>;

    explicit KSNotificationLongLookBannerDestination(std::weak_ptr<KSNotificationBannerDestination> parent)
        : _parentDestination(std::move(parent)) {}

    static bool shouldNotificationRequestPresentAsLongLook(const NCNotificationRequestRef& request);

    const std::shared_ptr<NCNotificationShortLookViewController>& presentedBanner() const { return _presentedBanner; }
    bool isPresentingBanner() const { return _presentedBanner != nullptr; }
    bool isPreventingAutomaticLock() const;
    bool shouldReceiveNotificationRequest(const NCNotificationRequestRef& request) const;
    bool canReceiveNotificationRequest(const NCNotificationRequestRef& request) const;
    bool canModifyNotificationRequest(const NCNotificationRequestRef& request) const {
        return _presentedBannerMatchesNotificationRequest(request);
    }
    bool canWithdrawNotificationRequest(const NCNotificationRequestRef& request) const {
        return _presentedBannerMatchesNotificationRequest(request);
    }
    // Without a request or a view controller to present from, only runs the completion.
    void postNotificationRequest(const NCNotificationRequestRef& request,
                                 const std::shared_ptr<TKViewController>& presentingViewController, bool animated,
                                 Completion completion);
    void dismissPresentedBannerAnimated(bool animated);

    // What its expanded banner tells it; actions go through the banner destination.
    void notificationViewControllerIsReadyToBePresented(NCNotificationShortLookViewController&) override {}
    void notificationViewControllerDidCommitToShortLookPresentation(NCNotificationShortLookViewController&, bool,
                                                                    TimeInterval) override {}
    void notificationViewControllerDidDismissShortLook(NCNotificationShortLookViewController& banner,
                                                       bool finished) override;
    void notificationViewControllerWillBeginUserInteraction(NCNotificationShortLookViewController&) override {}
    void notificationViewControllerDidEndUserInteraction(NCNotificationShortLookViewController&) override {}
    bool notificationViewControllerSuggestsDismissingShortLook(NCNotificationShortLookViewController& banner) override;
    void notificationViewControllerRequestPermissionToExecuteAction(
        NCNotificationShortLookViewController& banner, const NCNotificationActionRef& action, const Value& parameters,
        const std::function<void(bool)>& completion) override;
    void notificationViewControllerExecuteAction(NCNotificationShortLookViewController& banner,
                                                 const NCNotificationActionRef& action, const Value& parameters,
                                                 const std::function<void(bool)>& completion) override;

private:
    bool _presentedBannerMatchesNotificationRequest(const NCNotificationRequestRef& request) const;

    std::shared_ptr<NCNotificationShortLookViewController> _presentedBanner;
    std::weak_ptr<KSNotificationBannerDestination> _parentDestination;
};
