#include "statusbar/KSVODController.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/SingletonRegistry.h"

std::shared_ptr<KSVODController> KSVODController::sharedInstance() {
    KS_ASSERT_MAIN_THREAD();
    return SharedInstance<KSVODController>::get([] { return std::make_shared<KSVODController>(); });
}

std::shared_ptr<KSVODController> KSVODController::sharedInstanceIfExists() {
    return SharedInstance<KSVODController>::ifExists();
}
