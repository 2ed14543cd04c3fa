#pragma once

#include "welkin/WKApplicationKeyValueStore.h"

#include <memory>
#include <string>

// The scene host's persistent values of one application, in
// "<home>/Library/ApplicationDataStores/<bundle identifier>.plist".
class WKSApplicationDataStore final : public WKApplicationKeyValueStore {
public:
    // The application's store; nullptr (logged) for an unsafe bundle identifier.
    static std::shared_ptr<WKSApplicationDataStore> storeForApplication(const std::string& bundleIdentifier);

private:
    friend class WKApplicationKeyValueStore;
    using WKApplicationKeyValueStore::WKApplicationKeyValueStore;
};
