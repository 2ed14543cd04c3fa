/*
 * Opens an application's store through the shared base class, giving it this store's folder name
 * and its own logger.
 */
#include "welkin/WKSApplicationDataStore.h"

namespace {

Logger& logDataStore() {
    static Logger& logger = Logger::forSubsystemCategory("com.orvane.welkin", "DataStore");
    return logger;
}

} // namespace

std::shared_ptr<WKSApplicationDataStore>
WKSApplicationDataStore::storeForApplication(const std::string& bundleIdentifier) {
    return _storeInFolderForApplication<WKSApplicationDataStore>("ApplicationDataStores", bundleIdentifier,
                                                                 logDataStore());
}
