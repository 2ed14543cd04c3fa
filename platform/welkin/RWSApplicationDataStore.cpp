/*
 * Picks the folder and the log for the values the event server keeps per application, and leaves
 * opening the store to the shared base class.
 */
#include "welkin/RWSApplicationDataStore.h"

namespace {

Logger& logDataStore() {
    static Logger& logger = Logger::forSubsystemCategory("com.orvane.rearward", "DataStore");
    return logger;
}

} // namespace

std::shared_ptr<RWSApplicationDataStore>
RWSApplicationDataStore::storeForApplication(const std::string& bundleIdentifier) {
    return _storeInFolderForApplication<RWSApplicationDataStore>("EventServerDataStores", bundleIdentifier,
                                                                 logDataStore());
}
