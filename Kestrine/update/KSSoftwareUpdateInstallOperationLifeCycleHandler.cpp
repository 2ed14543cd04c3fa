#include "update/KSSoftwareUpdateInstallOperationLifeCycleHandler.h"

#include "base/KSLog.h"

#include "softwareupdate/SUAutoInstallOperation.h"

#include <utility>

KSSoftwareUpdateInstallOperationLifeCycleHandler::KSSoftwareUpdateInstallOperationLifeCycleHandler(
    std::shared_ptr<SUAutoInstallOperation> operation)
    : _tryTonightOperation(std::move(operation)) {}

KSSoftwareUpdateInstallOperationLifeCycleHandler::~KSSoftwareUpdateInstallOperationLifeCycleHandler() {
    _clearTryTonightOperationCancellingForReason(!_used, "dealloc initiated cancel");
}

void KSSoftwareUpdateInstallOperationLifeCycleHandler::cancel() {
    _clearTryTonightOperationCancellingForReason(true, "User initiated cancel");
}

void KSSoftwareUpdateInstallOperationLifeCycleHandler::_clearTryTonightOperationCancellingForReason(
    bool cancelling, const std::string& reason) {
    if (!cancelling || !_tryTonightOperation || _used) {
        return;
    }
    KSLogSoftwareUpdate().info("Cancelling auto install operation (%p) for reason: %@", _tryTonightOperation.get(),
                               reason);
    std::exchange(_tryTonightOperation, nullptr)->cancel();
}
