#pragma once

#include "alerts/KSRemoteAlertHostViewControllerDelegate.h"

#include "kestrineuiservices/KSUIRemoteAlertHostInterface.h"
#include "viewservices/TKRemoteViewController.h"

#include <memory>
#include <string>
#include <vector>

class KSUIRemoteAlertButtonAction;

// The remote view of a remote alert: it shows the service's view controller
// and hands every call the service makes on the host interface, unchanged,
// to its delegate (the remote-alert adapter); with no delegate the call is
// lost. The service ending, or the shell disconnecting, reaches the
// delegate as remoteAlertDidTerminateWithError. Main thread only.
class KSRemoteAlertHostViewController final : public TKRemoteViewController,
                                               public KSUIRemoteAlertHostInterface {
public:
    using ButtonActions = std::vector<std::shared_ptr<KSUIRemoteAlertButtonAction>>;

    KSRemoteAlertHostViewController() = default;

    // "<KSRemoteAlertHostViewController:0x... -> com.orvane.incallservice:KSInCallViewController>"
    std::string description() const override;

    std::shared_ptr<KSRemoteAlertHostViewControllerDelegate> delegate() const { return _delegate.lock(); }
    void setDelegate(const std::shared_ptr<KSRemoteAlertHostViewControllerDelegate>& delegate) {
        _delegate = delegate;
    }
    const std::string& serviceClassName() const { return _serviceClassName; }
    void setServiceClassName(std::string name) { _serviceClassName = std::move(name); }
    // Button actions sent to the service and still waiting for its response;
    // the adapter adds to it and removes from it.
    ButtonActions& alertActions() { return _alertActions; }

    // --- KSUIRemoteAlertHostInterface
    void setAllowsBanners(bool allows) override;
    void dismiss() override;
    void dismissAndLockUIIfNecessary() override;
    void setDesiredHardwareButtonEvents(std::int64_t events) override;
    void setAllowsMenuButtonDismissal(bool allows) override;
    void setWallpaperTunnelActive(bool active) override;
    void setBackgroundStyleWithDuration(std::int64_t style, TimeInterval duration) override;
    void setAllowsAlertStacking(bool allows) override;
    void setDismissalAnimationStyle(std::int64_t style) override;
    void setDesiredStatusBarStyleOverrides(std::uint32_t overrides) override;
    void setIdleTimerDisabledForReason(bool disabled, const std::string& reason) override;
    void setDesiredAutoLockDuration(TimeInterval duration) override;
    void setStatusBarHiddenWithDuration(bool hidden, TimeInterval duration) override;
    void setShouldDismissOnUILock(bool dismiss) override;
    void setShouldDisableFadeInAnimation(bool disable) override;
    // Accepted and ignored.
    void setSupportedInterfaceOrientationOverride(std::uint64_t) override {}
    void setWhitePointAdaptivityStyle(std::int64_t style) override;

    void viewServiceDidTerminateWithError(const std::shared_ptr<const TKViewServiceError>& error) override;

private:
    std::weak_ptr<KSRemoteAlertHostViewControllerDelegate> _delegate;
    std::string _serviceClassName;
    ButtonActions _alertActions;
};
