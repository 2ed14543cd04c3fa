#pragma once

#include "applications/KSApplicationHosting.h"
#include "cover/KSFoyerViewControllerBase.h"

#include "scenes/KSAppViewController.h"

#include <cstdint>
#include <memory>
#include <string>

class KSAppView;
class KSFAuthenticationAssertion;
class KSFoyerHostedAppViewController;
class KSWorkspaceEntity;
class TKApplicationSceneDeactivationAssertion;

class KSFoyerHostedAppViewControllerDelegate {
public:
    virtual ~KSFoyerHostedAppViewControllerDelegate() = default;
    // Asked only of the changes the controller makes by itself; false vetoes it.
    virtual bool foyerHostedAppViewControllerShouldTransitionToMode(KSFoyerHostedAppViewController&,
                                                                    KSAppViewControllerMode) {
        return true;
    }
};

// Cover content that shows one application without unlocking. It drives a
// single-application view controller by hand: Live while it appears (the
// user stays authenticated while the application is active), Static once it
// has disappeared, None when the cover goes away; while the cover has
// resigned active the application's scene is held resigned too. The
// delegate may veto the changes the controller makes by itself; the
// client's own requests (setMode) always go through. Main thread only.
class KSFoyerHostedAppViewController : public KSFoyerViewControllerBase,
                                       public KSAppViewControllerDelegate,
                                       public KSApplicationHosting {
public:
    // The entity must be an application entity (asserted).
    static std::shared_ptr<KSFoyerHostedAppViewController> withApplication(const std::shared_ptr<KSWorkspaceEntity>& app);
    explicit KSFoyerHostedAppViewController(const std::shared_ptr<KSWorkspaceEntity>& app);
    ~KSFoyerHostedAppViewController() override;

    std::shared_ptr<KSFoyerHostedAppViewControllerDelegate> delegate() const { return _delegate.lock(); }
    void setDelegate(const std::shared_ptr<KSFoyerHostedAppViewControllerDelegate>& delegate) { _delegate = delegate; }
    const std::shared_ptr<KSAppViewController>& appViewController() const { return _appViewController; }
    const std::string& bundleIdentifier() const { return _appViewController->bundleIdentifier(); }
    const std::shared_ptr<KSAppView>& appView() const { return _appViewController->appView(); }
    std::uint64_t options() const { return _appViewController->options(); }
    void setOptions(std::uint64_t options) { _appViewController->setOptions(options); }
    const KSAppViewController::Actions& actionsToDeliver() const { return _appViewController->actionsToDeliver(); }
    void setActionsToDeliver(KSAppViewController::Actions actions) {
        _appViewController->setActionsToDeliver(std::move(actions));
    }
    // The mode asked for (applied at once).
    KSAppViewControllerMode mode() const { return _appViewController->requestedMode(); }
    // A request of the client: never vetoed.
    void setMode(KSAppViewControllerMode mode);
    bool holdsResignActiveAssertion() const { return _resignActiveAssertion != nullptr; }
    const std::shared_ptr<KSFAuthenticationAssertion>& authenticationAssertion() const {
        return _authenticationAssertion;
    }

    // KSApplicationHosting
    bool canHostAnApp() const override { return _appViewController->canHostAnApp(); }
    bool isHostingAnApp() const override { return _appViewController->isHostingAnApp(); }
    std::shared_ptr<KSApplication> hostedApp() const override { return _appViewController->hostedApp(); }
    void hostedAppWillRotateToInterfaceOrientation(TKInterfaceOrientation orientation) override {
        _appViewController->hostedAppWillRotateToInterfaceOrientation(orientation);
    }

    // KSFoyerViewControllerBase: an application element of the bundle
    // identifier; covers whatever lies behind it.
    std::optional<std::string> displayLayoutElementIdentifier() const override { return bundleIdentifier(); }
    void configureDisplayLayoutElement(WKSDisplayLayoutElement& element) override;
    std::string appearanceIdentifier() const override { return _cachedBasicPublicDescription; }
    std::int64_t presentationStyle() const override { return 1; }
    std::int64_t presentationType() const override { return 2; }
    std::int64_t presentationPriority() const override { return 0; }
    // The status bar is hidden; the idle timer is that of an unlocked device.
    void aggregateAppearance(KSFoyerAppearance& appearance) override;
    void aggregateBehavior(KSFoyerBehavior& behavior) override;
    // Follows the cover's activity (resign, become active, deactivate); answers false.
    bool handleEvent(const std::shared_ptr<const KSFoyerEvent>& event) override;

    // KSAppViewControllerDelegate
    void appViewControllerWillActivateApplication(KSAppViewController& controller) override;
    void appViewControllerDidDeactivateApplication(KSAppViewController& controller) override;
    void appViewControllerDidTransitionFromModeToMode(KSAppViewController& controller, KSAppViewControllerMode from,
                                                      KSAppViewControllerMode to) override;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    void willMoveToParentViewController(const std::shared_ptr<TKViewController>& parent) override;

protected:
    template <class Controller>
    static std::shared_ptr<Controller> _makeWithApplication(const std::shared_ptr<KSWorkspaceEntity>& app) {
        auto controller = std::make_shared<Controller>(app);
        controller->_appViewController->setDelegate(controller);
        return controller;
    }

private:
    void _setModeFromClientForReason(KSAppViewControllerMode mode, bool fromClient, const std::string& reason);
    void _setResignActiveAssertionEnabled(bool enabled);
    void _takeAuthenticationAssertionIfNeeded();
    void _releaseAuthenticationAssertion();
    void _invalidateAuthenticationAssertion();

    std::weak_ptr<KSFoyerHostedAppViewControllerDelegate> _delegate;
    std::shared_ptr<KSAppViewController> _appViewController;
    std::shared_ptr<TKApplicationSceneDeactivationAssertion> _resignActiveAssertion;
    std::shared_ptr<KSFAuthenticationAssertion> _authenticationAssertion;
    std::string _cachedBasicPublicDescription;
};

// The hosted application shown below the cover: it slides in with its own
// fade, from nothing when the cover's slideable content was pushed away,
// else from a dimmed application view.
class KSFoyerSlidingAppViewController : public KSFoyerHostedAppViewController {
public:
    static std::shared_ptr<KSFoyerSlidingAppViewController> withApplication(const std::shared_ptr<KSWorkspaceEntity>& app);
    using KSFoyerHostedAppViewController::KSFoyerHostedAppViewController;

    std::int64_t presentationTransition() const override { return 1; }
    void performCustomTransitionToVisibleWithAnimationSettingsCompletion(
        bool visible, const std::shared_ptr<const SWAnimationSettings>& settings, Completion completion) override;
};
