#pragma once

#include "foundation/Object.h"

#include <memory>
#include <string_view>
#include <vector>

class DispatchQueue;
class KSServicesPort;
class KSServicesRequestTable;

// The shell's message ports and their request tables. The services,
// blockable-services and watchdog ports are served on the main thread; the
// background-app and icon-generation ports each on a serial queue of their
// own, so a slow request there never holds up the main thread. A registry
// singleton; main thread.
class KSServicesServer final : public Object {
public:
    static constexpr std::string_view kIconGenerationQueueLabel = "com.orvane.kestrine.icongeneration";
    static constexpr std::string_view kBackgroundAppServicesQueueLabel = "com.orvane.kestrine.backgroundappservices";

    static std::shared_ptr<KSServicesServer> create();

    KSServicesServer();

    const std::shared_ptr<KSServicesRequestTable>& servicesTable() const { return _servicesTable; }
    const std::shared_ptr<KSServicesRequestTable>& watchdogTable() const { return _watchdogTable; }
    const std::shared_ptr<KSServicesRequestTable>& backgroundAppServicesTable() const {
        return _backgroundAppServicesTable;
    }
    const std::shared_ptr<KSServicesRequestTable>& iconGenerationTable() const { return _iconGenerationTable; }

    // Serves the services, blockable-services and watchdog ports; a port
    // that cannot be bound (another process serves it) is fatal.
    void registerMainThreadPorts();
    // Serves the background-app and icon-generation ports on their queues;
    // fatal in the same way.
    void startServerQueues();

private:
    void _servePort(std::string_view name, const std::shared_ptr<KSServicesRequestTable>& table,
                    std::shared_ptr<DispatchQueue> queue);

    std::shared_ptr<KSServicesRequestTable> _servicesTable;
    std::shared_ptr<KSServicesRequestTable> _watchdogTable;
    std::shared_ptr<KSServicesRequestTable> _backgroundAppServicesTable;
    std::shared_ptr<KSServicesRequestTable> _iconGenerationTable;
    std::vector<std::shared_ptr<KSServicesPort>> _ports;
};

// Called once, on the main thread, right after the main workspace starts.
void KSRegisterServicesPorts();
// Called by the application object right after KSRegisterServicesPorts.
void KSStartServicesServerQueues();
