#pragma once

#include "base/KSServiceGroup.h"

class KSApplicationPlaceholderController;
class KSApplicationShortcutItemsSource;
class KSHomeScreenCapabilityPolicy;
class KSHomeScreenRootInterface;
class KSHomeScreenRotationHost;
class KSIconController;
class KSNotificationCenterPresenting;
class KSUIController;

// The home screen's services and hosts (homescreen/), reached through
// KSShellServices::current().homeScreen(): their accessors and their slots. The lock, and the order
// the services are made and dropped in, are the ones all the groups share (KSServiceSlots).
class KSHomeScreenServices : public KSServiceGroup {
public:
    KSHomeScreenServices(KSShellServices& services, KSServiceSlots& slots) : KSServiceGroup(services, slots) {}

    // Services: made on first use, unless the shell has made them already.
    std::shared_ptr<KSApplicationPlaceholderController> applicationPlaceholderController();
    std::shared_ptr<KSApplicationPlaceholderController> applicationPlaceholderControllerIfExists() const {
        return _existing(_applicationPlaceholderController);
    }
    std::shared_ptr<KSIconController> iconController();
    std::shared_ptr<KSIconController> iconControllerIfExists() const { return _existing(_iconController); }
    std::shared_ptr<KSUIController> uiController();
    std::shared_ptr<KSUIController> uiControllerIfExists() const { return _existing(_uiController); }

    // Hosts and interfaces of higher floors: set by the shell when it makes
    // them (a test sets its own), none before. A host stays until it is
    // replaced (the harness sets the shell's before each test); an interface
    // of a service is forgotten with the service.
    const std::shared_ptr<KSApplicationShortcutItemsSource>& applicationShortcutItemsSource() const {
        return _applicationShortcutItemsSource;
    }
    void setApplicationShortcutItemsSource(std::shared_ptr<KSApplicationShortcutItemsSource> value) {
        _applicationShortcutItemsSource = std::move(value);
    }
    const std::shared_ptr<KSHomeScreenCapabilityPolicy>& homeScreenCapabilityPolicy() const {
        return _homeScreenCapabilityPolicy;
    }
    void setHomeScreenCapabilityPolicy(std::shared_ptr<KSHomeScreenCapabilityPolicy> value) {
        _homeScreenCapabilityPolicy = std::move(value);
    }
    const std::shared_ptr<KSHomeScreenRootInterface>& homeScreenRootInterface() const {
        return _homeScreenRootInterface;
    }
    void setHomeScreenRootInterface(std::shared_ptr<KSHomeScreenRootInterface> value) {
        _homeScreenRootInterface = std::move(value);
    }
    const std::shared_ptr<KSHomeScreenRotationHost>& homeScreenRotationHost() const {
        return _homeScreenRotationHost;
    }
    void setHomeScreenRotationHost(std::shared_ptr<KSHomeScreenRotationHost> value) {
        _homeScreenRotationHost = std::move(value);
    }
    const std::shared_ptr<KSNotificationCenterPresenting>& notificationCenterPresenting() const {
        return _notificationCenterPresenting;
    }
    void setNotificationCenterPresenting(std::shared_ptr<KSNotificationCenterPresenting> value) {
        _notificationCenterPresenting = std::move(value);
    }

private:
    std::shared_ptr<KSApplicationPlaceholderController> _applicationPlaceholderController;
    std::shared_ptr<KSIconController> _iconController;
    std::shared_ptr<KSUIController> _uiController;
    std::shared_ptr<KSApplicationShortcutItemsSource> _applicationShortcutItemsSource;
    std::shared_ptr<KSHomeScreenCapabilityPolicy> _homeScreenCapabilityPolicy;
    std::shared_ptr<KSHomeScreenRootInterface> _homeScreenRootInterface;
    std::shared_ptr<KSHomeScreenRotationHost> _homeScreenRotationHost;
    std::shared_ptr<KSNotificationCenterPresenting> _notificationCenterPresenting;
};
