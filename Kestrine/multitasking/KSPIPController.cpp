#include "multitasking/KSPIPController.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/SingletonRegistry.h"

std::shared_ptr<KSPIPController> KSPIPController::sharedInstance() {
    KS_ASSERT_MAIN_THREAD();
    return SharedInstance<KSPIPController>::get([] { return std::make_shared<KSPIPController>(); });
}

std::shared_ptr<KSPIPController> KSPIPController::sharedInstanceIfExists() {
    return SharedInstance<KSPIPController>::ifExists();
}
