#include "update/KSSoftwareUpdateController.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/SingletonRegistry.h"

std::shared_ptr<KSSoftwareUpdateController> KSSoftwareUpdateController::sharedInstance() {
    KS_ASSERT_MAIN_THREAD();
    return SharedInstance<KSSoftwareUpdateController>::get(
        [] { return std::make_shared<KSSoftwareUpdateController>(); });
}

std::shared_ptr<KSSoftwareUpdateController> KSSoftwareUpdateController::sharedInstanceIfExists() {
    return SharedInstance<KSSoftwareUpdateController>::ifExists();
}
