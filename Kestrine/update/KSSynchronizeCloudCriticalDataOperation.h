#pragma once

#include "foundation/Date.h"
#include "foundation/Object.h"

#include <cstdint>
#include <memory>
#include <vector>

class DispatchGroup;
class DispatchQueue;
class KSBootDefaults;
class UMUserManager;
class KSSynchronizeOperation;

// Brings the preferences that shape the shell from the cloud before the shell
// builds its interface, the first time the shell starts for an ordinary user
// of a shared device: the setup launch check, then the four preference
// domains in parallel, then the sound preferences' move; a fourth step for
// profiles runs beside them. Once all have finished a boot default records it
// and later starts skip the work. The application object makes one and
// starts it at once; the start-up waits for it at most 30 seconds. Every
// field named queue_ belongs to the serial queue; the readers hop there.
class KSSynchronizeCloudCriticalDataOperation final : public Object {
public:
    // With the shell's boot defaults and the device's user manager.
    KSSynchronizeCloudCriticalDataOperation();
    // Needs work only on a shared device, for a user other than the login
    // user, when the boot default says it has not been done. Logs
    // "Needs to synchronize cloud critical data? YES|NO".
    KSSynchronizeCloudCriticalDataOperation(std::shared_ptr<KSBootDefaults> bootDefaults,
                                            const std::shared_ptr<UMUserManager>& userManager);

    bool needsSync() const { return _needsSync; }
    // Builds and queues the steps when work is needed; their work runs later.
    void startSynchronize();
    bool isComplete() const;
    // true at once when complete or nothing has been queued; else waits at
    // most `timeout` seconds and answers whether the work completed in time.
    bool waitForSynchronizeToCompleteWithTimeout(TimeInterval timeout);

private:
    void _queue_startFetchingCloudCriticalData();
    void _queue_addOperation(const std::shared_ptr<KSSynchronizeOperation>& operation);
    // Starts, on the operation queue, every queued step whose dependencies have finished.
    void _queue_startReadyOperations();
    void _queue_operationDidComplete();

    const bool _needsSync;
    const std::shared_ptr<KSBootDefaults> _queue_bootDefaults;
    const std::shared_ptr<DispatchQueue> _queue;
    const std::shared_ptr<DispatchGroup> _queue_operationGroup;
    std::vector<std::shared_ptr<KSSynchronizeOperation>> _queue_waitingOperations;
    std::uint64_t _queue_operationCount = 0;
    bool _queue_isComplete;
    Date _queue_startTime;
    std::vector<std::shared_ptr<KSSynchronizeOperation>> _testOperations;

    friend class KSSynchronizeCloudCriticalDataOperationTestApi;

    // Steps queued and not yet finished.
    std::uint64_t _pendingOperationCount() const;
    // A step of a test, queued after the others at the start.
    void _addTestOperation(const std::shared_ptr<KSSynchronizeOperation>& operation);
};
