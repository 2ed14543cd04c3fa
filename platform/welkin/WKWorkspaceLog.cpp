/*
 * Finds the workspace logger on first use and keeps the reference.
 */
#include "welkin/WKWorkspaceLog.h"

Logger& WKLogWorkspace() {
    static Logger& logger = Logger::forSubsystemCategory("com.orvane.welkin", "Workspace");
    return logger;
}
