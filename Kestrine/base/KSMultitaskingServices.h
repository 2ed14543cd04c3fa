#pragma once

#include "base/KSServiceGroup.h"

class KSPIPContentViewLayoutSettings;
class KSPIPController;
class KSPictureInPictureUnderLock;
class KSSideSwitcherViewController;

// Multitasking's services (multitasking/), reached through
// KSShellServices::current().multitasking(): their accessors and their slots. The lock, and the
// order the services are made and dropped in, are the ones all the groups share (KSServiceSlots).
class KSMultitaskingServices : public KSServiceGroup {
public:
    KSMultitaskingServices(KSShellServices& services, KSServiceSlots& slots) : KSServiceGroup(services, slots) {}

    // Services: made on first use, unless the shell has made them already.
    std::shared_ptr<KSPIPContentViewLayoutSettings> pipContentViewLayoutSettings();
    std::shared_ptr<KSPIPContentViewLayoutSettings> pipContentViewLayoutSettingsIfExists() const {
        return _existing(_pipContentViewLayoutSettings);
    }
    std::shared_ptr<KSPIPController> pipController();
    std::shared_ptr<KSPIPController> pipControllerIfExists() const { return _existing(_pipController); }
    // The same controller, as the lock asks it.
    std::shared_ptr<KSPictureInPictureUnderLock> pictureInPictureUnderLockIfExists() const;
    std::shared_ptr<KSSideSwitcherViewController> sideSwitcherViewController();
    std::shared_ptr<KSSideSwitcherViewController> sideSwitcherViewControllerIfExists() const {
        return _existing(_sideSwitcherViewController);
    }

private:
    std::shared_ptr<KSPIPContentViewLayoutSettings> _pipContentViewLayoutSettings;
    std::shared_ptr<KSPIPController> _pipController;
    std::shared_ptr<KSSideSwitcherViewController> _sideSwitcherViewController;
};
