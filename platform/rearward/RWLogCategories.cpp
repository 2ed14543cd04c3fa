/*
 * Hands out one logger per category, all under the same subsystem. Each accessor looks its logger
 * up on its first call and returns that same reference afterwards.
 */
#include "rearward/RWLogCategories.h"

#include "foundation/Logger.h"

namespace {

constexpr const char* kSubsystem = "com.orvane.rearward";

} // namespace

Logger& RWLogDisplay() {
    // A function-local static is initialised once even when several threads make the first call,
    // and not before then, so logging from another file's static initialiser doesn't depend on
    // initialisation order here.
    static Logger& logger = Logger::forSubsystemCategory(kSubsystem, "Display");
    return logger;
}

Logger& RWLogOrientationGlobal() {
    static Logger& logger = Logger::forSubsystemCategory(kSubsystem, "OrientationGlobal");
    return logger;
}

Logger& RWLogOrientationDevice() {
    static Logger& logger = Logger::forSubsystemCategory(kSubsystem, "OrientationDevice");
    return logger;
}

Logger& RWLogOrientationClient() {
    static Logger& logger = Logger::forSubsystemCategory(kSubsystem, "OrientationClient");
    return logger;
}

Logger& RWLogBacklight() {
    static Logger& logger = Logger::forSubsystemCategory(kSubsystem, "Backlight");
    return logger;
}

Logger& RWLogProximity() {
    static Logger& logger = Logger::forSubsystemCategory(kSubsystem, "Proximity");
    return logger;
}

Logger& RWLogProcess() {
    static Logger& logger = Logger::forSubsystemCategory(kSubsystem, "Process");
    return logger;
}
