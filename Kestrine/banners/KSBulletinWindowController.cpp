#include "banners/KSBulletinWindowController.h"

#include "core/KSLog.h"
#include "dispatch/DispatchQueue.h"
#include "foundation/SingletonRegistry.h"

std::shared_ptr<KSBulletinWindowController> KSBulletinWindowController::sharedInstance() {
    KS_ASSERT_MAIN_THREAD();
    return SharedInstance<KSBulletinWindowController>::get(
        [] { return std::make_shared<KSBulletinWindowController>(); });
}

std::shared_ptr<KSBulletinWindowController> KSBulletinWindowController::sharedInstanceIfExists() {
    return SharedInstance<KSBulletinWindowController>::ifExists();
}

void KSBulletinWindowController::setBusyForReason(bool busy, const std::string& reason) {
    KS_ASSERT_MAIN_THREAD();
    if (reason.empty()) {
        KSLogBanner().error("Refusing to mark the bulletin window busy without a reason");
        return;
    }
    if (busy) {
        _busyReasons.insert(reason);
    } else {
        _busyReasons.erase(reason);
    }
}
