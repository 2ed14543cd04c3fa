#pragma once

#include "welkin/WKApplicationKeyValueStore.h"

#include <memory>
#include <string>

// The event server's persistent values of one application (badges, launch
// marks, the shell's per-application defaults), in
// "<home>/Library/EventServerDataStores/<bundle identifier>.plist".
//
// It lives here until the event server's library (Rearward) exists, which
// takes it over.
class RWSApplicationDataStore final : public WKApplicationKeyValueStore {
public:
    // The application's store; nullptr (logged) for an unsafe bundle identifier.
    static std::shared_ptr<RWSApplicationDataStore> storeForApplication(const std::string& bundleIdentifier);

private:
    friend class WKApplicationKeyValueStore;
    using WKApplicationKeyValueStore::WKApplicationKeyValueStore;
};
