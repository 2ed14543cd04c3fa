#include "banners/KSBannerController.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/SingletonRegistry.h"

std::shared_ptr<KSBannerController> KSBannerController::sharedInstance() {
    KS_ASSERT_MAIN_THREAD();
    return SharedInstance<KSBannerController>::get([] { return std::make_shared<KSBannerController>(); });
}

std::shared_ptr<KSBannerController> KSBannerController::sharedInstanceIfExists() {
    return SharedInstance<KSBannerController>::ifExists();
}
