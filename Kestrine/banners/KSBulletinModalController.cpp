#include "banners/KSBulletinModalController.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/SingletonRegistry.h"

std::shared_ptr<KSBulletinModalController> KSBulletinModalController::sharedInstance() {
    KS_ASSERT_MAIN_THREAD();
    return SharedInstance<KSBulletinModalController>::get(
        [] { return std::make_shared<KSBulletinModalController>(); });
}

std::shared_ptr<KSBulletinModalController> KSBulletinModalController::sharedInstanceIfExists() {
    return SharedInstance<KSBulletinModalController>::ifExists();
}
