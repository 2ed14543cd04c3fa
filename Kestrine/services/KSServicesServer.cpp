#include "services/KSServicesServer.h"

#include "base/KSShellServices.h"
#include "services/KSApplicationRequests.h"
#include "services/KSAssistantRequests.h"
#include "services/KSIconRequests.h"
#include "services/KSIconStateRequests.h"
#include "services/KSLockRequests.h"
#include "services/KSMediaRequests.h"
#include "services/KSNetworkUsageRequests.h"
#include "services/KSRemoteAlertRequests.h"
#include "services/KSServicesPort.h"
#include "services/KSServicesRequestTable.h"
#include "services/KSShellSwitchRequests.h"
#include "services/KSSuppressionRequests.h"
#include "services/KSSystemUIRequests.h"
#include "services/KSWallpaperRequests.h"

#include "kestrineservices/KSSServicePorts.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/InternalInconsistencyException.h"
#include "foundation/SingletonRegistry.h"

std::shared_ptr<KSServicesServer> KSServicesServer::create() {
    KS_ASSERT_MAIN_THREAD();
    return std::make_shared<KSServicesServer>();
}

std::shared_ptr<KSServicesServer> KSServerServices::servicesServer() {
    return _made(_servicesServer, &KSServicesServer::create);
}

KSServicesServer::KSServicesServer()
    : _servicesTable(std::make_shared<KSServicesRequestTable>(KSSServicesFirstMessageID, KSSServicesMessageCount)),
      _watchdogTable(std::make_shared<KSServicesRequestTable>(KSSWatchdogFirstMessageID, KSSWatchdogMessageCount)),
      _backgroundAppServicesTable(std::make_shared<KSServicesRequestTable>(KSSBackgroundAppServicesFirstMessageID,
                                                                           KSSBackgroundAppServicesMessageCount)),
      _iconGenerationTable(
          std::make_shared<KSServicesRequestTable>(KSSIconGenerationFirstMessageID, KSSIconGenerationMessageCount)) {
    KSAddApplicationRequests(*_servicesTable, *_watchdogTable, *_backgroundAppServicesTable);
    KSAddIconStateRequests(*_servicesTable, *_iconGenerationTable);
    KSAddAssistantRequests(*_servicesTable);
    KSAddIconRequests(*_servicesTable);
    KSAddLockRequests(*_servicesTable);
    KSAddMediaRequests(*_servicesTable);
    KSAddNetworkUsageRequests(*_servicesTable);
    KSAddRemoteAlertRequests(*_servicesTable);
    KSAddSuppressionRequests(*_servicesTable, *_backgroundAppServicesTable);
    KSAddSystemUIRequests(*_servicesTable);
    KSAddShellSwitchRequests(*_servicesTable, *_backgroundAppServicesTable);
    KSAddWallpaperRequests(*_servicesTable);
}

void KSServicesServer::_servePort(std::string_view name, const std::shared_ptr<KSServicesRequestTable>& table,
                                  std::shared_ptr<DispatchQueue> queue) {
    auto port = std::make_shared<KSServicesPort>(std::string(name), table, std::move(queue));
    if (const std::optional<std::string> error = port->start()) {
        RaiseInternalInconsistency("Cannot register the services ports: " + *error);
    }
    _ports.push_back(std::move(port));
}

void KSServicesServer::registerMainThreadPorts() {
    KS_ASSERT_MAIN_THREAD();
    // Both services ports serve the one table alike.
    _servePort(KSSServicesPortName, _servicesTable, nullptr);
    _servePort(KSSBlockableServicesPortName, _servicesTable, nullptr);
    _servePort(KSSWatchdogPortName, _watchdogTable, nullptr);
}

void KSServicesServer::startServerQueues() {
    KS_ASSERT_MAIN_THREAD();
    _servePort(KSSBackgroundAppServicesPortName, _backgroundAppServicesTable,
               DispatchQueue::serial(std::string(kBackgroundAppServicesQueueLabel)));
    _servePort(KSSIconGenerationPortName, _iconGenerationTable,
               DispatchQueue::serial(std::string(kIconGenerationQueueLabel)));
}

void KSRegisterServicesPorts() {
    KSShellServices::current().servers().servicesServer()->registerMainThreadPorts();
}

void KSStartServicesServerQueues() {
    KSShellServices::current().servers().servicesServer()->startServerQueues();
}
