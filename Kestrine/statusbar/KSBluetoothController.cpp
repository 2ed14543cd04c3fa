#include "statusbar/KSBluetoothController.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/SingletonRegistry.h"

std::shared_ptr<KSBluetoothController> KSBluetoothController::sharedInstance() {
    KS_ASSERT_MAIN_THREAD();
    return SharedInstance<KSBluetoothController>::get(
        [] { return std::make_shared<KSBluetoothController>(); });
}

std::shared_ptr<KSBluetoothController> KSBluetoothController::sharedInstanceIfExists() {
    return SharedInstance<KSBluetoothController>::ifExists();
}
