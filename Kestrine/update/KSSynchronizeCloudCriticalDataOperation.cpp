#include "update/KSSynchronizeCloudCriticalDataOperation.h"

#include "kestrineservices/KSLoggingSubsystem.h"

KSSynchronizeCloudCriticalDataOperation::KSSynchronizeCloudCriticalDataOperation() {
    KSLogCommon().info("Needs to synchronize cloud critical data? %@", _needsSync ? "YES" : "NO");
}

void KSSynchronizeCloudCriticalDataOperation::startSynchronize() {}

bool KSSynchronizeCloudCriticalDataOperation::isComplete() const {
    return !_needsSync;
}

bool KSSynchronizeCloudCriticalDataOperation::waitForSynchronizeToCompleteWithTimeout(TimeInterval) {
    return isComplete();
}
