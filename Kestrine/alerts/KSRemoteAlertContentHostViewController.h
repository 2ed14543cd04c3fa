#pragma once

#include "kestrineservices/KSSUIRemoteAlertItemContentInterfaces.h"
#include "viewservices/TKRemoteViewController.h"

#include <functional>
#include <memory>
#include <string>

// The remote view with which a user-notification alert shows a view
// service's content inside the alert and learns the size that content wants.
// Main thread only.
class KSRemoteAlertContentHostViewController final : public TKRemoteViewController,
                                                      public KSSUIRemoteAlertItemContentHostInterface {
public:
    KSRemoteAlertContentHostViewController() = default;

    // "<KSRemoteAlertContentHostViewController:0x... -> com.orvane.service:KSContentViewController>"
    std::string description() const override;

    std::shared_ptr<Object> delegate() const { return _delegate.lock(); }
    void setDelegate(const std::shared_ptr<Object>& delegate) { _delegate = delegate; }
    const std::string& serviceClassName() const { return _serviceClassName; }
    void setServiceClassName(std::string name) { _serviceClassName = std::move(name); }

    // Asks the service for its content's size and takes it as the preferred
    // content size before `reply` (if any) runs. A service that cannot be
    // asked leaves the size as it is, and `reply` runs at once.
    void _getPreferredContentSizeWithReplyBlock(std::function<void()> reply);

    // --- KSSUIRemoteAlertItemContentHostInterface
    void setPreferredContentSize(const Size& size) override {
        TKRemoteViewController::setPreferredContentSize(size);
    }

    void viewServiceDidTerminateWithError(const std::shared_ptr<const TKViewServiceError>&) override {}

private:
    std::weak_ptr<Object> _delegate;
    std::string _serviceClassName;
};
