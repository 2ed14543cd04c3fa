#pragma once

#include "kestrineservices/KSSStatusBarStyleOverridesAssertion.h"
#include "kestrineservices/KSSStatusBarStyleOverridesAssertionInterfaces.h"

#include "foundation/Object.h"

#include <map>
#include <memory>
#include <string>

#include <sys/types.h>

class ServiceConnection;

// One process's side of the shell's style-override service: its connection
// (made when first needed, made again after it was lost) and the assertions
// it acquired. When the connection is lost, every acquired assertion is
// invalidated and its invalidation handler runs. Main queue.
class KSSStatusBarStyleOverridesClient final : public Object, public KSStatusBarStyleOverridesAssertionClient {
public:
    // The client of process `pid`, one per process.
    static std::shared_ptr<KSSStatusBarStyleOverridesClient> clientForProcess(pid_t pid);

    explicit KSSStatusBarStyleOverridesClient(pid_t pid) : _pid(pid) {}

    pid_t pid() const { return _pid; }

    void acquireAssertionWithHandlerInvalidationHandler(
        const std::shared_ptr<KSSStatusBarStyleOverridesAssertion>& assertion,
        KSSStatusBarStyleOverridesAssertion::AcquisitionHandler handler,
        KSSStatusBarStyleOverridesAssertion::InvalidationHandler invalidationHandler);
    void invalidateAssertion(const KSSStatusBarStyleOverridesAssertion& assertion);
    void assertionDidChangeStatusString(const KSSStatusBarStyleOverridesAssertion& assertion);
    // Whether the assertion is acquired or still asked for.
    bool holdsAssertionWithIdentifier(const std::string& identifier) const {
        return _assertions.contains(identifier);
    }

    void invalidateStatusBarStyleOverridesAssertionsWithIdentifiers(
        KSSStatusBarStyleOverridesAssertionIdentifiers identifiers) override;

private:
    struct Entry {
        std::weak_ptr<KSSStatusBarStyleOverridesAssertion> assertion;
        KSSStatusBarStyleOverridesAssertion::AcquisitionHandler acquisitionHandler;
        KSSStatusBarStyleOverridesAssertion::InvalidationHandler invalidationHandler;
        bool acquired = false;
    };

    const std::shared_ptr<ServiceConnection>& _connection();
    void _connectionWasLost(const std::shared_ptr<ServiceConnection>& connection);
    void _forgetAssertions(const KSSStatusBarStyleOverridesAssertionIdentifiers& identifiers);

    const pid_t _pid;
    std::shared_ptr<ServiceConnection> _serviceConnection;
    std::map<std::string, Entry> _assertions;
};
