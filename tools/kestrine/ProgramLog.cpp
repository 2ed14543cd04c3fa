#include "ProgramLog.h"

#include "foundation/Logger.h"

namespace {

constexpr const char* kSubsystem = "com.orvane.kestrine.program";

} // namespace

Logger& ProgramLogLaunch() {
    static Logger& logger = Logger::forSubsystemCategory(kSubsystem, "Launch");
    return logger;
}

Logger& ProgramLogControl() {
    static Logger& logger = Logger::forSubsystemCategory(kSubsystem, "Control");
    return logger;
}

Logger& ProgramLogSupervisor() {
    static Logger& logger = Logger::forSubsystemCategory(kSubsystem, "Supervisor");
    return logger;
}
