#pragma once

#include "foundation/Object.h"

#include <memory>
#include <string>

class SUAutoInstallOperation;

// Keeps the install-tonight operation an install alert offers: unless the
// user chose install tonight (`used`), the operation is cancelled when the
// handler is cancelled or let go. Main thread only.
class KSSoftwareUpdateInstallOperationLifeCycleHandler final : public Object {
public:
    explicit KSSoftwareUpdateInstallOperationLifeCycleHandler(std::shared_ptr<SUAutoInstallOperation> operation);
    ~KSSoftwareUpdateInstallOperationLifeCycleHandler() override;

    // None once cancelled.
    const std::shared_ptr<SUAutoInstallOperation>& tryTonightOperation() const { return _tryTonightOperation; }
    bool used() const { return _used; }
    void setUsed(bool used) { _used = used; }
    void cancel();

private:
    void _clearTryTonightOperationCancellingForReason(bool cancelling, const std::string& reason);

    std::shared_ptr<SUAutoInstallOperation> _tryTonightOperation;
    bool _used = false;
};
