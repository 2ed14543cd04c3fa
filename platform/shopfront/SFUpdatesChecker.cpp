/*
 * Hands out one shared checker, which counts and logs each start of an updates request.
 */
#include "shopfront/SFUpdatesChecker.h"

#include "foundation/Logger.h"
#include "foundation/SingletonRegistry.h"

std::shared_ptr<SFUpdatesChecker> SFUpdatesChecker::sharedInstance() {
    return SharedInstance<SFUpdatesChecker>::get([] { return std::make_shared<SFUpdatesChecker>(); });
}

void SFUpdatesChecker::startSoftwareUpdatesRequest() {
    // Counted before the log line, so the first request is logged as 1.
    ++_requestsStarted;
    Logger::forSubsystemCategory("com.orvane.shopfront", "Updates").log("Software-updates request %d started",
                                                                        static_cast<int>(_requestsStarted));
}
