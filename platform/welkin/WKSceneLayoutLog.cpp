/*
 * Looks the logger up on the first call and keeps it.
 */
#include "welkin/WKSceneLayoutLog.h"

Logger& WKLogSceneLayout() {
    static Logger& logger = Logger::forSubsystemCategory("com.orvane.welkin", "SceneLayout");
    return logger;
}
