#pragma once

#include "foundation/Object.h"

#include <cstdint>
#include <memory>

// The store's check for updates of the installed applications. A registry
// singleton; main thread only.
class SFUpdatesChecker final : public Object {
public:
    static std::shared_ptr<SFUpdatesChecker> sharedInstance();

    // Asks the store whether the installed applications have updates.
    void startSoftwareUpdatesRequest();
    // How many requests were started since the checker was made.
    std::uint64_t softwareUpdatesRequestsStarted() const { return _requestsStarted; }

private:
    std::uint64_t _requestsStarted = 0;
};
