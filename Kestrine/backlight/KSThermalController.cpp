#include "backlight/KSThermalController.h"

#include "core/KSLog.h"

void KSThermalController::logThermalEvent(const std::string& event) {
    KSLogThermal().log("Thermal event: %{public}@", event);
}
