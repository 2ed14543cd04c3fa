/*
 * Gives the settings code one shared logger, looked up on first use.
 */
#include "knobworks/KWSLog.h"

Logger& KWSLog() {
    static Logger& logger = Logger::forSubsystemCategory("com.orvane.knobworks", "Settings");
    return logger;
}
