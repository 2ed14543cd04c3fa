#include "assistant/KSCommandTabController.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/SingletonRegistry.h"

std::shared_ptr<KSCommandTabController> KSCommandTabController::sharedInstance() {
    KS_ASSERT_MAIN_THREAD();
    return SharedInstance<KSCommandTabController>::get(
        [] { return std::make_shared<KSCommandTabController>(); });
}

std::shared_ptr<KSCommandTabController> KSCommandTabController::sharedInstanceIfExists() {
    return SharedInstance<KSCommandTabController>::ifExists();
}
