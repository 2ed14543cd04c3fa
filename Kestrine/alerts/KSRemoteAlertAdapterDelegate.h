#pragma once

#include <memory>

class KSRemoteAlertAdapter;
class TKViewServiceError;

// What a remote alert tells the remote-alert controller that made it.
class KSRemoteAlertAdapterDelegate {
public:
    virtual ~KSRemoteAlertAdapterDelegate() = default;

    virtual void remoteAlertAdapterDidActivate(const std::shared_ptr<KSRemoteAlertAdapter>& /*adapter*/) {}
    virtual void remoteAlertAdapterDidDeactivate(const std::shared_ptr<KSRemoteAlertAdapter>& /*adapter*/) {}
    virtual void
    remoteAlertAdapterDidRequestDismissal(const std::shared_ptr<KSRemoteAlertAdapter>& /*adapter*/) {}
    virtual void
    remoteAlertAdapterDidTerminateWithError(const std::shared_ptr<KSRemoteAlertAdapter>& /*adapter*/,
                                            const std::shared_ptr<const TKViewServiceError>& /*error*/) {}
};
