#include "update/KSSyncController.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/SingletonRegistry.h"

std::shared_ptr<KSSyncController> KSSyncController::sharedInstance() {
    KS_ASSERT_MAIN_THREAD();
    return SharedInstance<KSSyncController>::get([] { return std::make_shared<KSSyncController>(); });
}

std::shared_ptr<KSSyncController> KSSyncController::sharedInstanceIfExists() {
    return SharedInstance<KSSyncController>::ifExists();
}
