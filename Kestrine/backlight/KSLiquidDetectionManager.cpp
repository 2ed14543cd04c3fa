#include "backlight/KSLiquidDetectionManager.h"

#include "simulator/SimulatedLiquidSensor.h"

bool KSLiquidDetectionManager::showStatusBarIcon() {
    const auto sensor = SimulatedLiquidSensor::sharedInstanceIfExists();
    return sensor && sensor->state().liquidDetected;
}
