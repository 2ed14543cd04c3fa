/*
 * Looks the logger up at the first call and keeps the reference for later ones.
 */
#include "rearward/RWSLogHID.h"

#include "foundation/Logger.h"

Logger& RWSLogHID() {
    static Logger& logger = Logger::forSubsystemCategory("com.orvane.rearward", "HID");
    return logger;
}
