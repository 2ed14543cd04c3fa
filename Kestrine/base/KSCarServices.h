#pragma once

#include "base/KSServiceGroup.h"

class KSApplicationRoadlinkService;
class KSCorvidScreenManager;
class KSLockScreenUnlockAttemptHandler;

// The car display's services (car/), reached through KSShellServices::current().car(): their
// accessors and their slots. The lock, and the order the services are made and dropped in, are the
// ones all the groups share (KSServiceSlots).
class KSCarServices : public KSServiceGroup {
public:
    KSCarServices(KSShellServices& services, KSServiceSlots& slots) : KSServiceGroup(services, slots) {}

    // Services: made on first use, unless the shell has made them already.
    std::shared_ptr<KSApplicationRoadlinkService> applicationRoadlinkService();
    std::shared_ptr<KSApplicationRoadlinkService> applicationRoadlinkServiceIfExists() const {
        return _existing(_applicationRoadlinkService);
    }
    std::shared_ptr<KSCorvidScreenManager> corvidScreenManager();
    std::shared_ptr<KSCorvidScreenManager> corvidScreenManagerIfExists() const {
        return _existing(_corvidScreenManager);
    }
    // The same manager, as the lock manager asks it about unlock attempts.
    std::shared_ptr<KSLockScreenUnlockAttemptHandler> corvidUnlockAttemptHandlerIfExists() const;

private:
    std::shared_ptr<KSApplicationRoadlinkService> _applicationRoadlinkService;
    std::shared_ptr<KSCorvidScreenManager> _corvidScreenManager;
};
