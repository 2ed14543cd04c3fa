/*
 * Serves card sets sent by other processes and turns each set into single steps for the lock
 * screen. A message arrives through the Listening object, its sender is identified and checked
 * against the identifier's owner, and the set is compared with the one held before. New and
 * changed cards wait for a thumbnail and are then forwarded from the main queue; cards that are
 * gone are forwarded at once. Asynchronous work holds Listening weakly and asks it for the
 * controller, so late callbacks cannot reach a destroyed one.
 */
#include "legacylock/KSCardItemsController.h"

#include "base/KSShellServices.h"
#include "legacylock/KSLockScreenViewController.h"
#include "lock/KSLockScreenManager.h"
#include "notifications/KSCardfoldNotificationSource.h"

#include "cardfold/CDPassSnapshotMaker.h"
#include "connections/ServiceConnection.h"
#include "dispatch/DispatchQueue.h"
#include "foundation/Logger.h"
#include "foundation/NotificationCenter.h"
#include "graphics/TKImage.h"
#include "kestrinefoundation/KSLockScreenDefaults.h"
#include "kestrineservices/KSLoggingSubsystem.h"
#include "praxwarden/PWProfileConnection.h"
#include "sillwork/SWAuditToken.h"
#include "sillwork/SWProcessTable.h"

#include <algorithm>

namespace {

Logger& cardfoldLog() {
    static Logger& logger = Logger::forSubsystemCategory(KSLoggingSubsystem, "Cardfold");
    return logger;
}

// Text longer than the opening bracket means an item was already written, so a comma is due: an
// item described as "a" followed by a null one gives "(a, (null))".
std::string describe(const std::vector<std::shared_ptr<KSSCardItem>>& items) {
    std::string text = "(";
    for (const auto& item : items)
        text += (text.size() > 1 ? ", " : "") + (item ? item->description() : std::string("(null)"));
    return text + ")";
}

} // namespace

// The controller's side of the listener, of its connections (the object
// they export: the connections the controller holds do not hold it) and of
// the restriction's notifications, held by the controller; it outlives no
// controller.
class KSCardItemsController::Listening final : public Object,
                                               public ServiceListenerDelegate,
                                               public KSCardItemsControllerRemoteInterface {
public:
    explicit Listening(KSCardItemsController& controller) : _controller(&controller) {}
    void controllerWentAway() { _controller = nullptr; }
    KSCardItemsController* controller() const { return _controller; }

    bool listenerShouldAcceptNewConnection(const std::shared_ptr<ServiceListener>& listener,
                                           const std::shared_ptr<ServiceConnection>& connection) override {
        // Once the controller is gone, every new connection is refused.
        return _controller && _controller->listenerShouldAcceptNewConnection(listener, connection);
    }
    void setCardItemsForControllerWithIdentifier(const std::vector<std::shared_ptr<KSSCardItem>>& items,
                                                 const std::string& identifier) override {
        if (_controller)
            _controller->setCardItemsForControllerWithIdentifier(items, identifier);
    }
    void getCardItemsForControllerWithIdentifierWithHandler(const std::string& identifier,
                                                            ItemsHandler handler) override {
        if (_controller)
            _controller->getCardItemsForControllerWithIdentifierWithHandler(identifier, std::move(handler));
    }

private:
    // Not owned. The controller's destructor clears it through controllerWentAway, so each use has
    // to test it for null first.
    KSCardItemsController* _controller;
};

KSCardItemsController::KSCardItemsController() : _listening(std::make_shared<Listening>(*this)) {
    _listener = ServiceListener::listenerWithServiceName(kServiceName);
    // The delegate has to be in place before the listener resumes, or an early connection would
    // find nobody to accept it.
    _listener->setDelegate(_listening);
    _listener->resume();
    _updateRestrictions();
    const std::weak_ptr<Listening> weakListening = _listening;
    NotificationCenter::defaultCenter()->addObserver(
        _listening, std::string(PWEffectiveSettingsChangedNotification), PWProfileConnection::sharedConnection(),
        [weakListening](const Notification&) {
            const auto listening = weakListening.lock();
            if (listening && listening->controller())
                listening->controller()->_updateRestrictions();
        });
    // Read once, so _forward keeps to the same route for the controller's whole life.
    _modernLockScreenEnabled = KSLockScreenDefaults().useFoyer();
}

// Blocks already waiting on the main queue may still run after this. They find either no Listening
// or one whose controller is null, and so leave the controller alone.
KSCardItemsController::~KSCardItemsController() {
    for (const auto& connection : _connections)
        connection->invalidate();
    _listener->invalidate();
    NotificationCenter::defaultCenter()->removeObserver(_listening.get());
    _listening->controllerWentAway();
}

// MARK: - Connections

bool KSCardItemsController::listenerShouldAcceptNewConnection(const std::shared_ptr<ServiceListener>& listener,
                                                              const std::shared_ptr<ServiceConnection>& connection) {
    if (listener != _listener || !connection)
        return false;
    // The entitlement is checked on the audit token, before anything is exported to the peer. The
    // process identifier serves the log message only.
    const auto token = connection->auditToken();
    if (!token || !token->hasEntitlement(kEntitlement)) {
        KSLogCommon().error("KSCardItemsController refused a connection from pid %d: it lacks the %@ entitlement.",
                            static_cast<int>(connection->processIdentifier()), std::string(kEntitlement));
        return false;
    }
    connection->setExportedObject(_listening);
    const std::weak_ptr<Listening> weakListening = _listening;
    const std::weak_ptr<ServiceConnection> weakConnection = connection;
    // Builds a handler for one message. The connection is captured weakly because it holds the
    // handler itself; a strong reference would form a cycle and keep it alive.
    const auto drop = [weakListening, weakConnection](const char* message) {
        return [weakListening, weakConnection, message] {
            KSLogCommon().error("%@", message);
            const auto listening = weakListening.lock();
            const auto gone = weakConnection.lock();
            if (listening && listening->controller() && gone)
                listening->controller()->_dropConnection(gone.get());
        };
    };
    connection->setInterruptionHandler(drop("KSCardItemsController connection interrupted."));
    connection->setInvalidationHandler(drop("KSCardItemsController connection invalidated."));
    // Messages and handlers are delivered on the main queue, which keeps the maps and the
    // connection list to one thread. The queue, the handlers and the exported object are all set
    // before resume, after which messages can arrive.
    connection->setQueue(DispatchQueue::main());
    connection->resume();
    _connections.push_back(connection);
    return true;
}

// Matches by address; a connection that was already dropped leaves the list unchanged.
void KSCardItemsController::_dropConnection(const ServiceConnection* connection) {
    std::erase_if(_connections, [connection](const auto& held) { return held.get() == connection; });
}

// MARK: - Clients

std::optional<std::string> KSCardItemsController::_callerIdentity() {
    // The two empty-looking results differ: "" means the call came from inside this process, while
    // nullopt means an outside process that could not be named and must be refused.
    const auto connection = ServiceConnection::currentConnection();
    if (!connection)
        return std::string();
    const auto token = connection->auditToken();
    const auto process = token ? SWProcessTable::sharedInstance()->processForAuditToken(token->auditToken())
                               : std::nullopt;
    if (!process)
        return std::nullopt;
    // An empty bundle identifier is passed over, as is an empty path below. Otherwise an outside
    // process could end up with "", the identity of the shell.
    if (process->bundleIdentifier && !process->bundleIdentifier->empty())
        return *process->bundleIdentifier;
    // With no path either, the name is built from the pid and its version, such as "pid 412.7", so
    // a later process reusing pid 412 does not match.
    if (!process->executablePath.empty())
        return process->executablePath;
    // An admitted process of the machine is known by its admission only.
    return "pid " + std::to_string(token->pid()) + "." + std::to_string(token->pidVersion());
}

bool KSCardItemsController::_callerOwnsIdentifier(const std::string& caller, const std::string& identifier,
                                                  const char* operation) const {
    // An identifier without an owner is open to any named caller; that is how a first set can
    // claim it.
    const auto owner = _owners.find(identifier);
    if (owner == _owners.end() || owner->second == caller)
        return true;
    KSLogCommon().error("KSCardItemsController refused to %@ the card items of %@ for %@: another client's.",
                        std::string(operation), identifier, caller.empty() ? std::string("the shell") : caller);
    return false;
}

std::size_t KSCardItemsController::_cardCountOfClientExcept(const std::string& caller,
                                                           const std::string& identifier) const {
    std::size_t count = 0;
    for (const auto& [held, owner] : _owners) {
        // The identifier being set is left out because its old cards are about to be replaced and
        // must not count against the new ones.
        if (owner != caller || held == identifier)
            continue;
        if (const auto found = _cardItems.find(held); found != _cardItems.end())
            count += found->second.size();
    }
    return count;
}

// MARK: - Card sets

void KSCardItemsController::setCardItemsForControllerWithIdentifier(
    const std::vector<std::shared_ptr<KSSCardItem>>& sent, const std::string& identifier) {
    const auto caller = _callerIdentity();
    if (!caller) {
        KSLogCommon().error("KSCardItemsController refused card items for %@ from a process it cannot name.",
                            identifier);
        return;
    }
    if (!_callerOwnsIdentifier(*caller, identifier, "set"))
        return;
    // A client with 20 cards under other identifiers has room for 32 - 20 = 12, so of 15 sent the
    // first 12 are kept. The inner min stops the unsigned subtraction from wrapping below zero.
    const std::size_t heldElsewhere = _cardCountOfClientExcept(*caller, identifier);
    const std::size_t room = kMaximumCardItemsPerClient - std::min(heldElsewhere, kMaximumCardItemsPerClient);
    std::vector<std::shared_ptr<KSSCardItem>> items(sent.begin(),
                                                    sent.begin() + static_cast<std::ptrdiff_t>(std::min(room, sent.size())));
    if (items.size() < sent.size())
        KSLogCommon().error("KSCardItemsController kept %d of the %d card items sent for %@: a client holds at most %d.",
                            static_cast<int>(items.size()), static_cast<int>(sent.size()), identifier,
                            static_cast<int>(kMaximumCardItemsPerClient));
    // The contains test keeps operator[] from inserting an empty set for an unknown identifier.
    // Working on a copy leaves the old set intact for comparison while the new one is built.
    const CardMap previous = _cardItems.contains(identifier) ? _cardItems[identifier] : CardMap{};
    CardMap remaining = previous;
    CardMap next;
    const auto snapshots = std::make_shared<CDPassSnapshotMaker>();
    std::vector<std::shared_ptr<KSSCardItem>> previousItems;
    for (const auto& [key, item] : previous)
        previousItems.push_back(item);
    cardfoldLog().info("Received set card item: %@ from: %@", describe(items), describe(previousItems));
    // Sorts the sent cards against the old set. With A and B held and a changed B and a new C
    // sent, B is updated, C is activated, and A stays in remaining to be deactivated below. Null
    // entries are skipped, though they did take up room in the limit above.
    for (const auto& item : items) {
        if (!item)
            continue;
        const std::string& key = item->identifier();
        // The lookup goes to the old set, not to next, so when a key is sent twice the later entry
        // replaces the earlier one.
        const auto found = previous.find(key);
        if (found != previous.end()) {
            // An equal card that has its thumbnail keeps the old object, and nothing is forwarded.
            // An equal card still without one is replaced and fetched again, so a missing picture
            // gets another chance with the next set.
            if (found->second->isEqual(*item) && found->second->thumbnail()) {
                next[key] = found->second;
            } else {
                next[key] = item;
                _fetchThumbnailThen(item, snapshots, Step::Update);
            }
        } else {
            next[key] = item;
            _fetchThumbnailThen(item, snapshots, Step::Activate);
        }
        remaining.erase(key);
    }
    for (const auto& [key, item] : remaining) {
        // Needs no thumbnail, so it goes out immediately. The activations and updates of this set
        // pass through the main queue and therefore come after it.
        _forward(item, Step::Deactivate);
        if (const auto uniqueID = item->seededEntryForKey(KSSCardItem::kUniqueIDsKey))
            CDPassSnapshotMaker::purgeCachedSnapshotsForUniqueID(*uniqueID);
    }
    // Reached for an empty set and also for one holding nothing but null entries.
    if (next.empty()) {
        // An emptied identifier is free again.
        _cardItems.erase(identifier);
        _owners.erase(identifier);
        return;
    }
    // Cards and owner are written together here and erased together above, so both maps hold the
    // same identifiers. The ownership check and the per-client count depend on that.
    _cardItems[identifier] = std::move(next);
    _owners[identifier] = *caller;
}

void KSCardItemsController::getCardItemsForControllerWithIdentifierWithHandler(const std::string& identifier,
                                                                               ItemsHandler handler) {
    if (!handler)
        return;
    const auto caller = _callerIdentity();
    // A caller that cannot be named gets the same answer as one asking for another client's
    // identifier.
    if (!caller || !_callerOwnsIdentifier(*caller, identifier, "read")) {
        handler({}, std::string("The card items of this identifier belong to another client."));
        return;
    }
    std::vector<std::shared_ptr<KSSCardItem>> items;
    // An identifier with no set yields an empty list and no error. Cards come back in the order of
    // their keys, not in the order they were sent.
    if (const auto found = _cardItems.find(identifier); found != _cardItems.end()) {
        for (const auto& [key, item] : found->second)
            items.push_back(item);
    }
    handler(items, std::nullopt);
}

void KSCardItemsController::_fetchThumbnailThen(const std::shared_ptr<KSSCardItem>& item,
                                                const std::shared_ptr<CDPassSnapshotMaker>& snapshots, Step step) {
    const auto uniqueID = item->seededEntryForKey(KSSCardItem::kUniqueIDsKey);
    const auto manifestHash = item->seededEntryForKey(KSSCardItem::kManifestHashesKey);
    // A card that names no pass is kept but never shown.
    if (!uniqueID || !manifestHash)
        return;
    // The step is forwarded once the snapshot request has answered, whatever image it gave. The
    // block holds the card itself strongly, so the card lives until then even if its set is
    // replaced.
    const std::weak_ptr<Listening> weakListening = _listening;
    snapshots->snapshotForPassWithUniqueIDManifestHashSizeCompletion(
        *uniqueID, *manifestHash, {kThumbnailWidth, kThumbnailHeight},
        [weakListening, item, step](std::shared_ptr<TKImage> image) {
            // Moves to the main queue before touching the card or the controller, whichever thread
            // the snapshot finished on.
            DispatchQueue::main()->async([weakListening, item, step, image = std::move(image)] {
                item->setThumbnail(image);
                const auto listening = weakListening.lock();
                if (listening && listening->controller())
                    listening->controller()->_forward(item, step);
            });
        });
}

void KSCardItemsController::_forward(const std::shared_ptr<KSSCardItem>& item, Step step) {
    // Indexed by the numeric value of Step, so the texts must stay in the order of the
    // enumerators.
    static constexpr const char* kLogs[] = {"Activating card item: %{public}@", "Updating card item: %{public}@",
                                            "Deactivating card item: %{public}@"};
    cardfoldLog().info(kLogs[static_cast<int>(step)], item->identifier());
    // With the cover pages in use the step ends in this branch, and it is dropped if no source has
    // been set yet.
    if (_modernLockScreenEnabled) {
        // The cover pages take cards as notification requests of the pass-card source.
        if (!_cardfoldNotificationSource) {
            cardfoldLog().info("No pass-card notification source for card item: %{public}@", item->identifier());
            return;
        }
        switch (step) {
        case Step::Activate:
            _cardfoldNotificationSource->postNotificationRequestForCardItem(item);
            break;
        case Step::Update:
            _cardfoldNotificationSource->modifyNotificationRequestForCardItem(item);
            break;
        case Step::Deactivate:
            _cardfoldNotificationSource->withdrawNotificationRequestForCardItem(item);
            break;
        }
        return;
    }
    // Looked up for each step instead of being stored. A missing manager, or a lock screen of
    // another class, gives null and the step is dropped.
    const auto manager = KSShellServices::current().lock().lockScreenManagerIfExists();
    // Only the older lock screen lists cards; the other lock-screen controllers ignore them.
    const auto lockScreen =
        manager ? std::dynamic_pointer_cast<KSLockScreenViewController>(manager->lockScreenViewController()) : nullptr;
    if (!lockScreen)
        return;
    switch (step) {
    case Step::Activate:
        lockScreen->activateCardItemAnimated(item, false);
        break;
    case Step::Update:
        lockScreen->updateCardItem(item);
        break;
    case Step::Deactivate:
        lockScreen->deactivateCardItem(item);
        break;
    }
}

// MARK: - The cards-while-locked restriction

void KSCardItemsController::_updateRestrictions() {
    // The settings notification may arrive on another thread, so the work is queued on the main
    // one. The constructor's call is queued as well and runs after construction.
    const std::weak_ptr<Listening> weakListening = _listening;
    DispatchQueue::main()->async([weakListening] {
        const auto listening = weakListening.lock();
        if (listening && listening->controller())
            listening->controller()->_applyRestriction();
    });
}

void KSCardItemsController::_applyRestriction() {
    // Any answer other than an explicit Yes counts as not allowed.
    const bool allowed = PWProfileConnection::sharedConnection()->effectiveBoolValueForSetting(
                             PWFeatureCardsWhileLockedAllowed) == PWRestrictedBoolValue::Yes;
    // The stored flag starts out false, so the first run goes on only if cards are allowed.
    if (allowed == _cardWhileLockedAllowed)
        return;
    cardfoldLog().info("Card while locked restriction changed: %d", allowed ? 1 : 0);
    _cardWhileLockedAllowed = allowed;
    // The cards themselves have not changed; sending each as an update makes the lock screen
    // handle it again under the new setting.
    for (const auto& [client, cards] : _cardItems) {
        for (const auto& [key, item] : cards)
            _forward(item, Step::Update);
    }
}
