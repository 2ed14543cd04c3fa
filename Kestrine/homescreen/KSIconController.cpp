#include "homescreen/KSIconController.h"

#include "core/KSLog.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/SingletonRegistry.h"

std::shared_ptr<KSIconController> KSIconController::sharedInstance() {
    KS_ASSERT_MAIN_THREAD();
    return SharedInstance<KSIconController>::get([] { return std::make_shared<KSIconController>(); });
}

std::shared_ptr<KSIconController> KSIconController::sharedInstanceIfExists() {
    return SharedInstance<KSIconController>::ifExists();
}

void KSIconController::noteIconStateChangedExternally() {
    KS_ASSERT_MAIN_THREAD();
    // The home screen does not show the stored icon state yet: there is
    // nothing to read again.
    KSLogIcon().info("Icon state changed externally");
}
