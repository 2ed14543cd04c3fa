#pragma once

#include "base/KSServiceGroup.h"

class KSIsolationManager;
class KSSearchEtceteraIsolatedViewController;
class KSSearchGesture;
class KSWidgetController;

// Search's services (search/), reached through KSShellServices::current().search(): their accessors
// and their slots. The lock, and the order the services are made and dropped in, are the ones all
// the groups share (KSServiceSlots).
class KSSearchServices : public KSServiceGroup {
public:
    KSSearchServices(KSShellServices& services, KSServiceSlots& slots) : KSServiceGroup(services, slots) {}

    // Services: made on first use, unless the shell has made them already.
    std::shared_ptr<KSIsolationManager> isolationManager();
    std::shared_ptr<KSIsolationManager> isolationManagerIfExists() const {
        return _existing(_isolationManager);
    }
    std::shared_ptr<KSSearchEtceteraIsolatedViewController> searchEtceteraIsolatedViewController();
    std::shared_ptr<KSSearchEtceteraIsolatedViewController>
    searchEtceteraIsolatedViewControllerIfExists() const {
        return _existing(_searchEtceteraIsolatedViewController);
    }
    std::shared_ptr<KSSearchGesture> searchGesture();
    std::shared_ptr<KSSearchGesture> searchGestureIfExists() const { return _existing(_searchGesture); }
    std::shared_ptr<KSWidgetController> widgetController();
    std::shared_ptr<KSWidgetController> widgetControllerIfExists() const {
        return _existing(_widgetController);
    }

private:
    std::shared_ptr<KSIsolationManager> _isolationManager;
    std::shared_ptr<KSSearchEtceteraIsolatedViewController> _searchEtceteraIsolatedViewController;
    std::shared_ptr<KSSearchGesture> _searchGesture;
    std::shared_ptr<KSWidgetController> _widgetController;
};
