#include "services/KSApplicationServer.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/SingletonRegistry.h"

std::shared_ptr<KSApplicationServer> KSApplicationServer::sharedInstance() {
    KS_ASSERT_MAIN_THREAD();
    return SharedInstance<KSApplicationServer>::get([] { return std::make_shared<KSApplicationServer>(); });
}

std::shared_ptr<KSApplicationServer> KSApplicationServer::sharedInstanceIfExists() {
    return SharedInstance<KSApplicationServer>::ifExists();
}

// Each request checks its own caller, so the facility hears every client.
KSApplicationServer::KSApplicationServer()
    : WKSystemServiceFacility(std::string(kIdentifier), DispatchQueue::main(), nullptr) {}
