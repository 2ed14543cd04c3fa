#pragma once

#include "base/KSServiceGroup.h"

class KSAppSuggestionManager;
class KSAppSwitcherModel;
class KSAppSwitcherServiceManager;
class KSKeyboardAppPicker;
class KSLockScreenSuggestionFeedback;
class KSMainSwitcherGestureCoordinator;
class KSMainSwitcherViewController;

// The switcher's services and hosts (switcher/), reached through
// KSShellServices::current().switcher(): their accessors and their slots. The lock, and the order
// the services are made and dropped in, are the ones all the groups share (KSServiceSlots).
class KSSwitcherServices : public KSServiceGroup {
public:
    KSSwitcherServices(KSShellServices& services, KSServiceSlots& slots) : KSServiceGroup(services, slots) {}

    // Services: made on first use, unless the shell has made them already.
    std::shared_ptr<KSAppSuggestionManager> appSuggestionManager();
    std::shared_ptr<KSAppSuggestionManager> appSuggestionManagerIfExists() const {
        return _existing(_appSuggestionManager);
    }
    // The same manager, as the older lock screen tells it of its suggestions
    // (defined in switcher/, so this header only names the interface).
    std::shared_ptr<KSLockScreenSuggestionFeedback> lockScreenSuggestionFeedback();
    std::shared_ptr<KSAppSwitcherModel> appSwitcherModel();
    std::shared_ptr<KSAppSwitcherModel> appSwitcherModelIfExists() const {
        return _existing(_appSwitcherModel);
    }
    std::shared_ptr<KSAppSwitcherServiceManager> appSwitcherServiceManager();
    std::shared_ptr<KSAppSwitcherServiceManager> appSwitcherServiceManagerIfExists() const {
        return _existing(_appSwitcherServiceManager);
    }
    std::shared_ptr<KSMainSwitcherGestureCoordinator> mainSwitcherGestureCoordinator();
    std::shared_ptr<KSMainSwitcherGestureCoordinator> mainSwitcherGestureCoordinatorIfExists() const {
        return _existing(_mainSwitcherGestureCoordinator);
    }
    std::shared_ptr<KSMainSwitcherViewController> mainSwitcherViewController();
    std::shared_ptr<KSMainSwitcherViewController> mainSwitcherViewControllerIfExists() const {
        return _existing(_mainSwitcherViewController);
    }

    // Hosts and interfaces of higher floors: set by the shell when it makes
    // them (a test sets its own), none before. A host stays until it is
    // replaced (the harness sets the shell's before each test); an interface
    // of a service is forgotten with the service.
    std::shared_ptr<KSKeyboardAppPicker> keyboardAppPickerIfExists() const {
        return _existing(_keyboardAppPicker);
    }
    void setKeyboardAppPicker(std::shared_ptr<KSKeyboardAppPicker> value) {
        _set(_keyboardAppPicker, std::move(value));
    }

private:
    std::shared_ptr<KSAppSuggestionManager> _appSuggestionManager;
    std::shared_ptr<KSAppSwitcherModel> _appSwitcherModel;
    std::shared_ptr<KSAppSwitcherServiceManager> _appSwitcherServiceManager;
    std::shared_ptr<KSMainSwitcherGestureCoordinator> _mainSwitcherGestureCoordinator;
    std::shared_ptr<KSMainSwitcherViewController> _mainSwitcherViewController;
    std::shared_ptr<KSKeyboardAppPicker> _keyboardAppPicker;
};
