#pragma once

#include "applications/KSStatusBarStyleOverridesAssertionTable.h"

#include "kestrineservices/KSSStatusBarStyleOverridesAssertionInterfaces.h"

#include "connections/ServiceListener.h"
#include "foundation/Object.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

class DispatchQueue;
class KSApplication;
class KSSStatusBarStyleOverridesAssertion;
class ServiceConnection;
class SWEventQueue;
class SWTransaction;

// The style-override service: other processes (and the shell itself) hold
// assertions that put a band on every status bar while something goes on in
// the background (a call, a recording, navigation, background location use).
// The manager keeps each client's assertions, turns them into the overrides
// in force on the status-bar server, tells the applications in front which
// bands to leave out of their own bars (the band that an application causes
// need not show over it), and posts each band's text.
//
// Clients connect to "com.orvane.kestrine.statusbarservices" and must hold
// the entitlement "com.orvane.kestrine.statusbarstyleoverrides". The
// bookkeeping runs on its own serial queue; applications, scenes and the
// status-bar server are touched on the main queue, and suppression updates
// never overlap. Made at start-up; a registry singleton.
class KSStatusBarStyleOverridesAssertionManager final : public Object,
                                                        public ServiceListenerDelegate,
                                                        public KSStatusBarStyleOverridesAssertionServer {
public:
    static constexpr const char* kInternalQueueLabel = "com.orvane.kestrine.statusbarservicesqueue";
    static constexpr const char* kEventQueueName = "com.orvane.kestrine.statusbareventqueue";
    // Options of updateForegroundApplicationsWithOptionsCompletion.
    static constexpr std::uint64_t kUpdateOptionPostStatusStrings = 1;
    static constexpr std::uint64_t kUpdateOptionUpdateSuppression = 2;
    static constexpr std::uint64_t kUpdateOptionAll = ~std::uint64_t{0};

    static std::shared_ptr<KSStatusBarStyleOverridesAssertionManager> create();

    KSStatusBarStyleOverridesAssertionManager();

    const std::shared_ptr<ServiceListener>& serviceListener() const { return _serviceListener; }
    // Read on the internal queue, or once its work has run.
    std::uint32_t exclusiveStatusBarStyleOverrides() const { return _exclusiveStatusBarStyleOverrides; }
    const KSStatusBarStyleOverridesAssertionsByStyleOverride& assertionsByStyleOverride() const {
        return _assertionsByStyleOverride;
    }
    const std::vector<std::shared_ptr<SWTransaction>>& runningUpdateTransactions() const {
        return _runningUpdateTransactions;
    }
    // The applications of the last update.
    const std::vector<std::shared_ptr<KSApplication>>& foregroundApplications() const {
        return _foregroundApplications;
    }

    bool listenerShouldAcceptNewConnection(const std::shared_ptr<ServiceListener>& listener,
                                           const std::shared_ptr<ServiceConnection>& connection) override;

    void activateStatusBarStyleOverridesAssertionsReply(KSSStatusBarStyleOverridesAssertions assertions,
                                                        ActivationReply reply) override;
    void deactivateStatusBarStyleOverridesAssertionsWithIdentifiers(
        KSSStatusBarStyleOverridesAssertionIdentifiers identifiers) override;
    void setStatusStringForAssertionWithIdentifier(std::optional<std::string> statusString,
                                                   std::string identifier) override;

    // An application's process exited with these assertions held for it.
    // Main thread.
    void invalidateStatusBarStyleOverridesAssertions(const KSStatusBarStyleOverridesAssertionSet& assertions);
    // Works out, for the applications in front, the bands to leave out of
    // their bars and each band's text: option 1 posts the texts, option 2
    // gives the applications and their main scenes the bands to suppress
    // (`completion` runs once the scenes have them). Main thread.
    void updateForegroundApplicationsWithOptionsCompletion(std::vector<std::shared_ptr<KSApplication>> applications,
                                                           std::uint64_t options,
                                                           const std::function<void()>& completion);

private:
    using AssertionsByIdentifier = std::map<std::string, std::shared_ptr<KSSStatusBarStyleOverridesAssertion>>;
    using StatusStringsByStyle = std::map<long, std::optional<std::string>>;

    void _startListening();
    void _internalQueue_acceptConnection(const std::shared_ptr<ServiceConnection>& connection);
    std::uint32_t
    _internalQueue_addAssertionByStyleOverrides(const std::shared_ptr<KSSStatusBarStyleOverridesAssertion>& assertion);
    std::uint32_t _internalQueue_removeAssertionByStyleOverrides(
        const std::shared_ptr<KSSStatusBarStyleOverridesAssertion>& assertion);
    void _internalQueue_activateAssertions(const std::shared_ptr<ServiceConnection>& connection,
                                           const KSSStatusBarStyleOverridesAssertions& assertions,
                                           const ActivationReply& reply);
    void _internalQueue_deactivateAssertions(const std::shared_ptr<ServiceConnection>& connection,
                                             const KSSStatusBarStyleOverridesAssertionIdentifiers& identifiers);
    void _internalQueue_invalidateAssertions(KSStatusBarStyleOverridesAssertionSet assertions);
    void _internalQueue_setStatusString(const std::shared_ptr<ServiceConnection>& connection,
                                        std::optional<std::string> statusString, const std::string& identifier);
    // Tells the client that these assertions of its no longer hold.
    void _invalidateAssertionsForClient(const std::shared_ptr<ServiceConnection>& connection,
                                        KSSStatusBarStyleOverridesAssertionIdentifiers identifiers);
    void _updateAppSceneSettingsForForegroundAppsAndPostAddedStyleOverridesRemovedStyleOverrides(
        std::uint32_t addedStyleOverrides, std::uint32_t removedStyleOverrides);
    StatusStringsByStyle _statusStringsByStyleForActiveAssertionsByStyleOverrideInactiveAssertionsByStyleOverride(
        const KSStatusBarStyleOverridesAssertionsByStyleOverride& active,
        const KSStatusBarStyleOverridesAssertionsByStyleOverride& inactive) const;
    void _postStatusStringsByStyle(const StatusStringsByStyle& statusStringsByStyle);
    void _suppressStyleOverridesForApplicationsCompletion(
        std::uint32_t styleOverridesToSuppress, const std::vector<std::shared_ptr<KSApplication>>& applications,
        const std::function<void()>& completion);

    std::shared_ptr<ServiceListener> _serviceListener;
    std::map<std::shared_ptr<ServiceConnection>, AssertionsByIdentifier> _assertionsByIdentifierByClientConnection;
    KSStatusBarStyleOverridesAssertionsByStyleOverride _assertionsByStyleOverride;
    std::uint32_t _exclusiveStatusBarStyleOverrides = 0;
    std::shared_ptr<DispatchQueue> _internalQueue;
    std::shared_ptr<SWEventQueue> _eventQueue;
    std::vector<std::shared_ptr<SWTransaction>> _runningUpdateTransactions;
    std::vector<std::shared_ptr<KSApplication>> _foregroundApplications;
};
