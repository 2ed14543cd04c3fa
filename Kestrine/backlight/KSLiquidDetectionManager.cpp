#include "backlight/KSLiquidDetectionManager.h"

#include "power/LiquidSensor.h"

bool KSLiquidDetectionManager::showStatusBarIcon() {
    return LiquidSensor::current()->state().liquidDetected;
}
