#include "alerts/KSRemoteAlertServer.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/SingletonRegistry.h"

std::shared_ptr<KSRemoteAlertServer> KSRemoteAlertServer::sharedInstance() {
    KS_ASSERT_MAIN_THREAD();
    return SharedInstance<KSRemoteAlertServer>::get([] { return std::make_shared<KSRemoteAlertServer>(); });
}

std::shared_ptr<KSRemoteAlertServer> KSRemoteAlertServer::sharedInstanceIfExists() {
    return SharedInstance<KSRemoteAlertServer>::ifExists();
}

// Each request checks its own caller, so the facility hears every client.
KSRemoteAlertServer::KSRemoteAlertServer()
    : WKSystemServiceFacility(std::string(kIdentifier), DispatchQueue::main(), nullptr) {}
