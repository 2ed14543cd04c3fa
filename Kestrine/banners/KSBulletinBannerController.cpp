#include "banners/KSBulletinBannerController.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/SingletonRegistry.h"

std::shared_ptr<KSBulletinBannerController> KSBulletinBannerController::sharedInstance() {
    KS_ASSERT_MAIN_THREAD();
    return SharedInstance<KSBulletinBannerController>::get(
        [] { return std::make_shared<KSBulletinBannerController>(); });
}

std::shared_ptr<KSBulletinBannerController> KSBulletinBannerController::sharedInstanceIfExists() {
    return SharedInstance<KSBulletinBannerController>::ifExists();
}
