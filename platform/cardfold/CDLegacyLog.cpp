/*
 * Looks the logger up on the first call and keeps the reference for later ones.
 */
#include "cardfold/CDLegacyLog.h"

Logger& CDLegacyLogger() {
    static Logger& logger = Logger::forSubsystemCategory("com.orvane.cardfold", "Legacy");
    return logger;
}
