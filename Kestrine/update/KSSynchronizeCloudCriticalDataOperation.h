#pragma once

#include "foundation/Date.h"
#include "foundation/Object.h"

// Brings the preferences that shape the shell from the cloud before the shell
// builds its interface, the first time the shell starts for an ordinary user
// of a shared device. The application object makes one and starts it at
// once; the start-up waits for it. Devices here have one user, so no sync is
// ever needed: the operation is complete from creation. Main thread.
class KSSynchronizeCloudCriticalDataOperation final : public Object {
public:
    // Logs "Needs to synchronize cloud critical data? NO" (info, common category).
    KSSynchronizeCloudCriticalDataOperation();

    bool needsSync() const { return _needsSync; }
    // Starts the work when a sync is needed; else nothing.
    void startSynchronize();
    bool isComplete() const;
    // YES at once when complete; else waits at most `timeout` seconds and
    // answers whether the work completed in time.
    bool waitForSynchronizeToCompleteWithTimeout(TimeInterval timeout);

private:
    const bool _needsSync = false;
};
