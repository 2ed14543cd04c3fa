#include "backlight/KSThermalController.h"

#include "base/KSLog.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/SingletonRegistry.h"

std::shared_ptr<KSThermalController> KSThermalController::sharedInstance() {
    KS_ASSERT_MAIN_THREAD();
    return SharedInstance<KSThermalController>::get([] { return std::make_shared<KSThermalController>(); });
}

void KSThermalController::logThermalEvent(const std::string& event) {
    KSLogThermal().log("Thermal event: %{public}@", event);
}
