#pragma once

#include "alerts/KSRemoteAlertControllerDelegate.h"

#include "kestrineservices/KSSRemoteAlertOptions.h"
#include "sillwork/SWMachPortReceiveRight.h"
#include "welkin/WKSystemServiceFacility.h"

#include <map>
#include <memory>
#include <set>
#include <string_view>

class KSRemoteAlertController;
class KSSRemoteAlertConfiguration;

// The facility through which other processes create remote alerts (alerts
// whose content a view service draws and the shell hosts), look them up,
// activate them and end them. For each alert it keeps its controller, the
// receive right of the handle token that names the alert on the wire, and
// the clients that hear when it becomes active or inactive and when it ends.
//
// Holding a send right to an alert's token is what lets a client activate or
// end it; creating or looking one up needs the configuration check of
// KSRemoteAlertController. Every message, disconnection and controller
// notice runs on the facility's serial queue. Made once, at start-up, and
// never destroyed.
class KSRemoteAlertServer final : public WKSystemServiceFacility, public KSRemoteAlertControllerDelegate {
public:
    static constexpr std::string_view kIdentifier = KSSRemoteAlertServiceIdentifier;
    static constexpr std::string_view kQueueLabel = "com.orvane.kestrine.remote-alert-server";
    // How long a client's send rights to an ended alert stay usable after it heard of the end.
    static constexpr double kTokenInvalidationDelay = 10.0;

    static std::shared_ptr<KSRemoteAlertServer> create();

    // Use sharedInstance.
    KSRemoteAlertServer();

    // --- KSRemoteAlertControllerDelegate
    void queue_remoteAlertControllerDidChangeActivationState(
        const std::shared_ptr<KSRemoteAlertController>& controller) override;
    void queue_remoteAlertControllerDidInvalidateWithReasonUnderlyingError(
        const std::shared_ptr<KSRemoteAlertController>& controller, std::int64_t reason,
        const std::shared_ptr<const TKViewServiceError>& underlyingError) override;

protected:
    void
    noteDidReceiveMessageWithTypeFromClient(const std::shared_ptr<WKSystemServiceMessage>& message,
                                            std::int64_t type,
                                            const std::shared_ptr<WKSystemServiceClient>& client) override;
    void noteClientDidDisconnect(const std::shared_ptr<WKSystemServiceClient>& client) override;

private:
    using Clients = std::set<std::shared_ptr<WKSystemServiceClient>>;

    void _queue_handleTokenMessage(const std::shared_ptr<WKSystemServiceMessage>& message, std::int64_t type);
    void _queue_handleLookup(const std::shared_ptr<WKSystemServiceMessage>& message,
                             const std::shared_ptr<const KSSRemoteAlertConfiguration>& configuration,
                             bool allowed, const std::shared_ptr<WKSystemServiceClient>& client);
    void _queue_handleCreate(const std::shared_ptr<WKSystemServiceMessage>& message,
                             const std::shared_ptr<const KSSRemoteAlertConfiguration>& configuration,
                             bool allowed, const std::shared_ptr<WKSystemServiceClient>& client);
    std::shared_ptr<KSRemoteAlertController> _queue_addControllerWithConfigurationTokenForClient(
        std::shared_ptr<const KSSRemoteAlertConfiguration> configuration,
        std::shared_ptr<SWMachPortReceiveRight> token, const std::shared_ptr<WKSystemServiceClient>& client);
    // Takes the alert out of all three maps.
    void _queue_forget(SWMachPortName port);
    // Ends, without a notice, an alert that is off screen and that no connected client holds
    // any longer, and kills its token; otherwise such alerts would pile up for good.
    void _queue_expireIfUnheld(SWMachPortName port);
    void _queue_notifyClientsRemoteAlertForTokenDidInvalidateWithReasonUnderlyingError(
        const Clients& clients, const std::shared_ptr<SWMachPortReceiveRight>& token, std::int64_t reason,
        const std::shared_ptr<const TKViewServiceError>& underlyingError);

    // The three always hold the same ports: an alert enters all three when
    // it is made and leaves all three when it ends.
    std::map<SWMachPortName, std::shared_ptr<SWMachPortReceiveRight>> _tokenPortToToken;
    std::map<SWMachPortName, std::shared_ptr<KSRemoteAlertController>> _tokenPortToControllerMap;
    std::map<SWMachPortName, Clients> _tokenPortToClientsMap;
};
