/*
 * Fetches the icon log category once and reuses that logger.
 */
#include "icons/KSIconLog.h"

#include "kestrineservices/KSLoggingSubsystem.h"

Logger& KSLogIcon() {
    static Logger& logger = Logger::forSubsystemCategory(KSLoggingSubsystem, "Icon");
    return logger;
}
