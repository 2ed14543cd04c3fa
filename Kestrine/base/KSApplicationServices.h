#pragma once

#include "base/KSServiceGroup.h"

class KSApplicationController;
class KSApplicationLibraryObserver;
class KSPlatformController;
class KSVistageApplicationController;

// The applications' services (applications/, and the root's one controller of applications),
// reached through KSShellServices::current().applications(): their accessors and their slots. The
// lock, and the order the services are made and dropped in, are the ones all the groups share
// (KSServiceSlots).
class KSApplicationServices : public KSServiceGroup {
public:
    KSApplicationServices(KSShellServices& services, KSServiceSlots& slots) : KSServiceGroup(services, slots) {}

    // Services: made on first use, unless the shell has made them already.
    std::shared_ptr<KSApplicationController> applicationController();
    std::shared_ptr<KSApplicationController> applicationControllerIfExists() const {
        return _existing(_applicationController);
    }
    std::shared_ptr<KSApplicationLibraryObserver> applicationLibraryObserver();
    std::shared_ptr<KSApplicationLibraryObserver> applicationLibraryObserverIfExists() const {
        return _existing(_applicationLibraryObserver);
    }
    std::shared_ptr<KSPlatformController> platformController();
    std::shared_ptr<KSPlatformController> platformControllerIfExists() const {
        return _existing(_platformController);
    }
    std::shared_ptr<KSVistageApplicationController> vistageApplicationController();
    std::shared_ptr<KSVistageApplicationController> vistageApplicationControllerIfExists() const {
        return _existing(_vistageApplicationController);
    }

private:
    std::shared_ptr<KSApplicationController> _applicationController;
    std::shared_ptr<KSApplicationLibraryObserver> _applicationLibraryObserver;
    std::shared_ptr<KSPlatformController> _platformController;
    std::shared_ptr<KSVistageApplicationController> _vistageApplicationController;
};
