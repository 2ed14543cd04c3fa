#pragma once

#include "connections/ServiceListener.h"
#include "foundation/Object.h"
#include "kestrineservices/KSSCardItem.h"

#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class CDPassSnapshotMaker;
class KSCardfoldNotificationSource;
class ServiceConnection;

// The service through which other processes put card items (passes that are
// relevant now) on the lock screen. Each client names itself and sends its
// whole current set; the controller works out which cards are new, changed
// or gone, makes a thumbnail of the pass for the new and changed ones, and
// hands each change to the lock screen: the older lock screen's notification
// list, or, while the cover pages are in use, the notification dispatcher's
// pass-card source. Nothing is kept across a restart: clients send their
// sets again.
// Only processes holding the service's entitlement are served. A controller
// identifier belongs to the client that first sent a set for it (the
// application or program at the other end of its connection, whichever
// connection it comes over), until that client empties it: nobody else can
// read, replace or wipe its cards. A client holds at most
// kMaximumCardItemsPerClient cards across its identifiers. Main thread.
class KSCardItemsController final : public Object, public KSCardItemsControllerRemoteInterface {
public:
    static constexpr double kThumbnailWidth = 53;
    static constexpr double kThumbnailHeight = 66;
    static constexpr std::size_t kMaximumCardItemsPerClient = 32;

    // Starts serving "com.orvane.kestrine.carditemscontroller".
    KSCardItemsController();
    ~KSCardItemsController() override;

    const std::shared_ptr<KSCardfoldNotificationSource>& cardfoldNotificationSource() const {
        return _cardfoldNotificationSource;
    }
    void setCardfoldNotificationSource(std::shared_ptr<KSCardfoldNotificationSource> source) {
        _cardfoldNotificationSource = std::move(source);
    }

    // KSCardItemsControllerRemoteInterface
    void setCardItemsForControllerWithIdentifier(const std::vector<std::shared_ptr<KSSCardItem>>& items,
                                                 const std::string& identifier) override;
    void getCardItemsForControllerWithIdentifierWithHandler(const std::string& identifier,
                                                            ItemsHandler handler) override;

    bool listenerShouldAcceptNewConnection(const std::shared_ptr<ServiceListener>& listener,
                                           const std::shared_ptr<ServiceConnection>& connection);
    const std::vector<std::shared_ptr<ServiceConnection>>& connections() const { return _connections; }
    bool cardWhileLockedAllowed() const { return _cardWhileLockedAllowed; }

private:
    class Listening;
    using CardMap = std::map<std::string, std::shared_ptr<KSSCardItem>>;
    enum class Step { Activate, Update, Deactivate };

    void _fetchThumbnailThen(const std::shared_ptr<KSSCardItem>& item,
                             const std::shared_ptr<CDPassSnapshotMaker>& snapshots, Step step);
    void _forward(const std::shared_ptr<KSSCardItem>& item, Step step);
    void _applyRestriction();
    void _dropConnection(const ServiceConnection* connection);
    // Who sends the message being handled: the client at the other end of
    // its connection, or the shell itself ("") for a call in process; none
    // for a process the system cannot name.
    static std::optional<std::string> _callerIdentity();
    // Whether `caller` may use `identifier`, logging a refusal.
    bool _callerOwnsIdentifier(const std::string& caller, const std::string& identifier,
                               const char* operation) const;
    std::size_t _cardCountOfClientExcept(const std::string& caller, const std::string& identifier) const;

    std::map<std::string, CardMap> _cardItems;
    // The client each controller identifier belongs to.
    std::map<std::string, std::string> _owners;
    std::vector<std::shared_ptr<ServiceConnection>> _connections;
    std::shared_ptr<Listening> _listening;
    std::shared_ptr<ServiceListener> _listener;
    bool _modernLockScreenEnabled = false;
    bool _cardWhileLockedAllowed = false;
    std::shared_ptr<KSCardfoldNotificationSource> _cardfoldNotificationSource;

    friend class KSCardItemsControllerTestApi;

    void _updateRestrictions();
};
