#pragma once

#include <cstdint>
#include <memory>

class KSRemoteAlertController;
class TKViewServiceError;

// What a remote-alert controller tells the remote-alert server, on the
// server's queue.
class KSRemoteAlertControllerDelegate {
public:
    virtual ~KSRemoteAlertControllerDelegate() = default;

    // The alert became active or inactive (only on a real change).
    virtual void queue_remoteAlertControllerDidChangeActivationState(
        const std::shared_ptr<KSRemoteAlertController>& controller) = 0;
    // The alert ended for `reason` (a KSSRemoteAlertInvalidationReason), with
    // the error behind it if any.
    virtual void queue_remoteAlertControllerDidInvalidateWithReasonUnderlyingError(
        const std::shared_ptr<KSRemoteAlertController>& controller, std::int64_t reason,
        const std::shared_ptr<const TKViewServiceError>& underlyingError) = 0;
};
