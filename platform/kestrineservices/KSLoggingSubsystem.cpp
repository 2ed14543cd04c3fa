#include "kestrineservices/KSLoggingSubsystem.h"

Logger& KSLogCommon() {
    static Logger& logger = Logger::forSubsystemCategory(KSLoggingSubsystem, "Common");
    return logger;
}
