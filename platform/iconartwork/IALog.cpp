/*
 * Hands out one shared logger, created on the first call.
 */
#include "iconartwork/IALog.h"

Logger& IALogArtwork() {
    static Logger& logger = Logger::forSubsystemCategory("com.orvane.iconartwork", "Artwork");
    return logger;
}
