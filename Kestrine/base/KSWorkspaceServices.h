#pragma once

#include "base/KSServiceGroup.h"

class KSActionHandler;
class KSApplicationActivityHost;
class KSBannerPresenter;
class KSBulletinWindowBusyState;
class KSControlCenterPanel;
class KSDeviceAccessHost;
class KSInterfaceOrientationHost;
class KSMainWorkspace;
class KSMainWorkspaceProvidersSource;
class KSPresentationHost;
class KSRestartHost;
class KSShellStateHost;
class KSSwitcherTransitionAnimations;
class KSURLOpeningHost;
class KSWorkspaceInCallAlerts;
class KSWorkspaceStatusBarUpdating;

// The workspace's services and hosts (workspace/), reached through
// KSShellServices::current().workspace(): their accessors and their slots. The lock, and the order
// the services are made and dropped in, are the ones all the groups share (KSServiceSlots).
class KSWorkspaceServices : public KSServiceGroup {
public:
    KSWorkspaceServices(KSShellServices& services, KSServiceSlots& slots) : KSServiceGroup(services, slots) {}

    // Services: made on first use, unless the shell has made them already.
    std::shared_ptr<KSActionHandler> actionHandler();
    std::shared_ptr<KSActionHandler> actionHandlerIfExists() const { return _existing(_actionHandler); }
    // Made with the providers of the source the shell registers; none is a programming error.
    std::shared_ptr<KSMainWorkspace> mainWorkspace();
    std::shared_ptr<KSMainWorkspace> mainWorkspaceIfExists() const { return _existing(_mainWorkspace); }

    // Hosts and interfaces of higher floors: set by the shell when it makes
    // them (a test sets its own), none before. A host stays until it is
    // replaced (the harness sets the shell's before each test); an interface
    // of a service is forgotten with the service.
    const std::shared_ptr<KSApplicationActivityHost>& applicationActivityHost() const {
        return _applicationActivityHost;
    }
    void setApplicationActivityHost(std::shared_ptr<KSApplicationActivityHost> value) {
        _applicationActivityHost = std::move(value);
    }
    std::shared_ptr<KSBannerPresenter> bannerPresenterIfExists() const { return _existing(_bannerPresenter); }
    void setBannerPresenter(std::shared_ptr<KSBannerPresenter> value) {
        _set(_bannerPresenter, std::move(value));
    }
    std::shared_ptr<KSBulletinWindowBusyState> bulletinWindowBusyStateIfExists() const {
        return _existing(_bulletinWindowBusyState);
    }
    void setBulletinWindowBusyState(std::shared_ptr<KSBulletinWindowBusyState> value) {
        _set(_bulletinWindowBusyState, std::move(value));
    }
    std::shared_ptr<KSControlCenterPanel> controlCenterPanelIfExists() const {
        return _existing(_controlCenterPanel);
    }
    void setControlCenterPanel(std::shared_ptr<KSControlCenterPanel> value) {
        _set(_controlCenterPanel, std::move(value));
    }
    const std::shared_ptr<KSDeviceAccessHost>& deviceAccessHost() const { return _deviceAccessHost; }
    void setDeviceAccessHost(std::shared_ptr<KSDeviceAccessHost> value) {
        _deviceAccessHost = std::move(value);
    }
    const std::shared_ptr<KSInterfaceOrientationHost>& interfaceOrientationHost() const {
        return _interfaceOrientationHost;
    }
    void setMainWorkspaceProvidersSource(std::shared_ptr<KSMainWorkspaceProvidersSource> value) {
        _mainWorkspaceProvidersSource = std::move(value);
    }
    void setInterfaceOrientationHost(std::shared_ptr<KSInterfaceOrientationHost> value) {
        _interfaceOrientationHost = std::move(value);
    }
    const std::shared_ptr<KSPresentationHost>& presentationHost() const { return _presentationHost; }
    void setPresentationHost(std::shared_ptr<KSPresentationHost> value) {
        _presentationHost = std::move(value);
    }
    const std::shared_ptr<KSRestartHost>& restartHost() const { return _restartHost; }
    void setRestartHost(std::shared_ptr<KSRestartHost> value) { _restartHost = std::move(value); }
    const std::shared_ptr<KSShellStateHost>& shellStateHost() const { return _shellStateHost; }
    void setShellStateHost(std::shared_ptr<KSShellStateHost> value) { _shellStateHost = std::move(value); }
    const std::shared_ptr<KSSwitcherTransitionAnimations>& switcherTransitionAnimations() const {
        return _switcherTransitionAnimations;
    }
    void setSwitcherTransitionAnimations(std::shared_ptr<KSSwitcherTransitionAnimations> value) {
        _switcherTransitionAnimations = std::move(value);
    }
    const std::shared_ptr<KSURLOpeningHost>& urlOpeningHost() const { return _urlOpeningHost; }
    void setURLOpeningHost(std::shared_ptr<KSURLOpeningHost> value) { _urlOpeningHost = std::move(value); }
    const std::shared_ptr<KSWorkspaceInCallAlerts>& workspaceInCallAlerts() const {
        return _workspaceInCallAlerts;
    }
    void setWorkspaceInCallAlerts(std::shared_ptr<KSWorkspaceInCallAlerts> value) {
        _workspaceInCallAlerts = std::move(value);
    }
    const std::shared_ptr<KSWorkspaceStatusBarUpdating>& workspaceStatusBarUpdating() const {
        return _workspaceStatusBarUpdating;
    }
    void setWorkspaceStatusBarUpdating(std::shared_ptr<KSWorkspaceStatusBarUpdating> value) {
        _workspaceStatusBarUpdating = std::move(value);
    }

private:
    std::shared_ptr<KSActionHandler> _actionHandler;
    std::shared_ptr<KSMainWorkspace> _mainWorkspace;
    std::shared_ptr<KSApplicationActivityHost> _applicationActivityHost;
    std::shared_ptr<KSBannerPresenter> _bannerPresenter;
    std::shared_ptr<KSBulletinWindowBusyState> _bulletinWindowBusyState;
    std::shared_ptr<KSControlCenterPanel> _controlCenterPanel;
    std::shared_ptr<KSDeviceAccessHost> _deviceAccessHost;
    std::shared_ptr<KSInterfaceOrientationHost> _interfaceOrientationHost;
    std::shared_ptr<KSMainWorkspaceProvidersSource> _mainWorkspaceProvidersSource;
    std::shared_ptr<KSPresentationHost> _presentationHost;
    std::shared_ptr<KSRestartHost> _restartHost;
    std::shared_ptr<KSShellStateHost> _shellStateHost;
    std::shared_ptr<KSSwitcherTransitionAnimations> _switcherTransitionAnimations;
    std::shared_ptr<KSURLOpeningHost> _urlOpeningHost;
    std::shared_ptr<KSWorkspaceInCallAlerts> _workspaceInCallAlerts;
    std::shared_ptr<KSWorkspaceStatusBarUpdating> _workspaceStatusBarUpdating;
};
