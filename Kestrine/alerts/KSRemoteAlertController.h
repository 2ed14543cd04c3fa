#pragma once

#include "alerts/KSRemoteAlertAdapterDelegate.h"

#include "foundation/Object.h"
#include "sillwork/SWMachPortReceiveRight.h"

#include <functional>
#include <memory>
#include <vector>

class DispatchQueue;
class KSRemoteAlertControllerDelegate;
class KSSRemoteAlertActivationContext;
class KSSRemoteAlertConfiguration;
class SWAuditToken;

// The shell's record of one remote alert that another process made through
// the remote-alert server: it decides who may use a configuration, asks the
// configured view service for its remote view, holds activations that come
// before the view is there, reports whether the alert is on screen, and ends
// the alert when asked or when the service goes away.
//
// Its state lives on the server's queue (every queue_ operation runs there);
// the alert it owns (a KSRemoteAlertAdapter) lives on the main queue and is
// reached by asynchronous hops both ways. The one synchronous hop is the
// adapter's arrival, which runs on the queue while the main queue waits, so
// nothing on the queue may wait for the main queue.
class KSRemoteAlertController final : public Object, public KSRemoteAlertAdapterDelegate {
public:
    // May `auditToken`'s process create or look up `configuration`? The shell
    // itself always may; others need the remote-alert entitlement, or for
    // the car display the car one, and a car display must be connected.
    static bool isConfigurationAllowedForAuditToken(
        const std::shared_ptr<const KSSRemoteAlertConfiguration>& configuration,
        const std::shared_ptr<const SWAuditToken>& auditToken);

    // Starts the request for the service's remote view. Every argument is required.
    static std::shared_ptr<KSRemoteAlertController>
    withConfigurationTokenPortQueueDelegate(std::shared_ptr<const KSSRemoteAlertConfiguration> configuration,
                                            SWMachPortName tokenPort, std::shared_ptr<DispatchQueue> queue,
                                            const std::shared_ptr<KSRemoteAlertControllerDelegate>& delegate);
    // Use withConfigurationTokenPortQueueDelegate.
    KSRemoteAlertController(std::shared_ptr<const KSSRemoteAlertConfiguration> configuration,
                            SWMachPortName tokenPort, std::shared_ptr<DispatchQueue> queue,
                            const std::shared_ptr<KSRemoteAlertControllerDelegate>& delegate);
    ~KSRemoteAlertController() override;

    // Same service, class, impersonated car application and car-display flag.
    bool queue_matchesConfiguration(const KSSRemoteAlertConfiguration& configuration) const;
    SWMachPortName queue_tokenPort() const { return _tokenPort; }
    bool queue_isActive() const { return _active; }
    // Asks the workspace to show the alert, now or as soon as the remote view
    // is there; nothing once invalidated. Activations are not merged.
    void queue_activateWithContext(std::shared_ptr<const KSSRemoteAlertActivationContext> context);
    // Forgets the delegate and held activations and ends the remote view.
    // It does not tell the delegate; the caller does.
    void queue_invalidate();

    // --- KSRemoteAlertAdapterDelegate, on the main queue
    void remoteAlertAdapterDidActivate(const std::shared_ptr<KSRemoteAlertAdapter>& adapter) override;
    void remoteAlertAdapterDidDeactivate(const std::shared_ptr<KSRemoteAlertAdapter>& adapter) override;
    void remoteAlertAdapterDidRequestDismissal(const std::shared_ptr<KSRemoteAlertAdapter>& adapter) override;
    void
    remoteAlertAdapterDidTerminateWithError(const std::shared_ptr<KSRemoteAlertAdapter>& adapter,
                                            const std::shared_ptr<const TKViewServiceError>& error) override;

    std::string description() const override;

private:
    void _requestRemoteView();
    void _queue_adapterArrived(const std::shared_ptr<KSRemoteAlertAdapter>& adapter,
                               const std::shared_ptr<const TKViewServiceError>& error);
    void _queue_setActive(bool active);
    bool _queue_isInvalidated() const { return _delegate.expired(); }
    // Tells the delegate the alert ended, then invalidates.
    void _queue_invalidateWithReasonUnderlyingError(std::int64_t reason,
                                                    const std::shared_ptr<const TKViewServiceError>& error);
    // Runs `work` on the queue if `adapter` is still the alert by then.
    void _onQueueForAdapter(const std::shared_ptr<KSRemoteAlertAdapter>& adapter, std::function<void()> work);

    const std::shared_ptr<const KSSRemoteAlertConfiguration> _configuration;
    const SWMachPortName _tokenPort;
    const std::shared_ptr<DispatchQueue> _queue;
    std::weak_ptr<KSRemoteAlertControllerDelegate> _delegate;
    std::shared_ptr<KSRemoteAlertAdapter> _alert;
    std::vector<std::function<void()>> _pendedActivations;
    bool _active = false;
};
