#pragma once

#include "search/KSMultiplexedHostingObserver.h"

#include "toolkit/TKViewController.h"

#include <memory>
#include <optional>
#include <string>

class KSIsolationTankController;
class KSMultiplexedHostView;

// A host that borrows the view controller isolated under its identifier:
// its view shows the isolated content through a multiplexed host view, and
// its appearance and size changes go to the identifier's isolation tank,
// which is its hosting delegate. Its requester identifier is its short
// description, unique per live host. Main thread only.
class KSMultiplexingViewController : public TKViewController, public KSMultiplexedHostingObserver {
public:
    // The identifier must be present.
    explicit KSMultiplexingViewController(std::optional<std::string> isolationIdentifier);
    // Ends the borrowing; the last host of an identifier ends its isolation.
    ~KSMultiplexingViewController() override;

    const std::string& isolationIdentifier() const { return _isolationIdentifier; }
    // Made on first use, once the object is whole, so that it names the host's own class.
    const std::string& contextHostRequester() const;
    std::shared_ptr<KSIsolationTankController> hostingDelegate() const { return _hostingDelegate.lock(); }
    const std::shared_ptr<KSMultiplexedHostView>& multiplexedHostingView() const { return _multiplexedHostingView; }
    bool isHosting() const { return _hosting; }

    // Registers the controller to isolate (createViewControllerForIsolation)
    // when the identifier has none, registers as requester and installs the host view.
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    // The view's own size changes (see directlyForwardViewSizeChanges).
    void viewDidLayoutSubviews() override;
    // While appearing, the view's new window goes to the tank.
    void _viewDidMoveToWindow() override;
    void viewWillTransitionToSizeWithTransitionCoordinator(
        const Size& size, const std::shared_ptr<TKViewControllerTransitionCoordinator>& coordinator) override;

    // The controller to isolate when the identifier has none; subclasses answer one.
    virtual std::shared_ptr<TKViewController> createViewControllerForIsolation();
    // Whether the view's own size changes go to the tank: for a host without a parent.
    virtual bool directlyForwardViewSizeChanges() const;
    virtual Size preferredSizeForHostedView() const;
    virtual bool shouldDisableClipping() const { return false; }

    void willActivateHosting() override;
    void willDeactivateHosting() override { _hosting = false; }
    std::shared_ptr<TKView> mainViewForTouchDelivery() const override { return viewIfLoaded(); }

private:
    std::string _isolationIdentifier;
    mutable std::string _contextHostRequester;
    std::weak_ptr<KSIsolationTankController> _hostingDelegate;
    std::shared_ptr<KSMultiplexedHostView> _multiplexedHostingView;
    std::optional<Size> _lastForwardedSize;
    bool _hosting = false;
    bool _forwardsWindowMoves = false;
};
