#pragma once

#include "usernotifications/NCContentHostViewController.h"

#include <memory>
#include <optional>

class NCBannerAccessoryHostViewController;

// What the host of a banner's accessory hears from it.
class NCBannerAccessoryHostDelegate {
public:
    virtual ~NCBannerAccessoryHostDelegate() = default;
    virtual void hostViewControllerDidRequestDismissal(NCBannerAccessoryHostViewController& host) = 0;
    // The accessory wants the banner to stay up; the second form says
    // whether it still does.
    virtual void hostViewControllerDidRequestSticky(NCBannerAccessoryHostViewController& host) = 0;
    virtual void hostViewControllerDidRequestSticky(NCBannerAccessoryHostViewController& host, bool sticky) = 0;
};

// What the accessory asks of its host.
class NCBannerAccessoryHostExportedInterface {
public:
    virtual ~NCBannerAccessoryHostExportedInterface() = default;
    virtual void serviceRequestsDismissal() = 0;
    // None: stay up; a flag: whether to stay up.
    virtual void serviceRequestsSticky(std::optional<bool> sticky) = 0;
};

// A banner's accessory (beside its content) served by a notification
// extension; it may ask for the banner to go or to stay up. Main thread
// only.
class NCBannerAccessoryHostViewController final : public NCContentHostViewController,
                                                  public NCBannerAccessoryHostExportedInterface {
public:
    static void requestBannerAccessoryViewControllerWithNameBundleIdentifierContextCompletion(
        const std::string& className, const std::string& bundleIdentifier, const Value& context,
        Completion<NCBannerAccessoryHostViewController> completion) {
        _request<NCBannerAccessoryHostViewController>(className, bundleIdentifier, context, std::move(completion));
    }

    std::shared_ptr<NCBannerAccessoryHostDelegate> delegate() const { return _delegate.lock(); }
    void setDelegate(const std::weak_ptr<NCBannerAccessoryHostDelegate>& delegate) { _delegate = delegate; }

    void serviceRequestsDismissal() override;
    void serviceRequestsSticky(std::optional<bool> sticky) override;

private:
    std::weak_ptr<NCBannerAccessoryHostDelegate> _delegate;
};
