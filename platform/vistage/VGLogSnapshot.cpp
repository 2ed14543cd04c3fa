/*
 * Looks the logger up on the first call and reuses it.
 */
#include "vistage/VGLogSnapshot.h"

Logger& VGLogSnapshot() {
    static Logger& logger = Logger::forSubsystemCategory("com.orvane.vistage", "Snapshot");
    return logger;
}
