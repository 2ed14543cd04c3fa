/*
 * Keeps a ledger of which client connection holds which status-bar bands, and turns it into server
 * overrides, per-application suppression and texts. Client calls arrive through a weak forwarder
 * and are replayed on a serial internal queue, which guards the ledger by connection and by style
 * bit. Applications' records, scenes and the status-bar server are handled from the main queue, so
 * an update hops from main to internal and back. Activating or removing a band schedules such an
 * update as an event that holds a lock until its completion.
 */
#include "statusbar/KSStatusBarStyleOverridesAssertionManager.h"

#include "applications/KSApplication.h"
#include "applications/KSApplicationController.h"
#include "base/KSShellServices.h"
#include "base/KSTracePointSink.h"
#include "icons/KSIconStrings.h"
#include "workspace/KSWorkspaceFunctions.h"

#include "kestrineservices/KSLoggingSubsystem.h"
#include "kestrineservices/KSSStatusBarStyleOverridesAssertion.h"

#include "connections/ServiceConnection.h"
#include "dispatch/DispatchQueue.h"
#include "foundation/SingletonRegistry.h"
#include "sillwork/SWEventQueue.h"
#include "sillwork/SWEventQueueEvent.h"
#include "sillwork/SWEventQueueLock.h"
#include "sillwork/SWTransaction.h"
#include "toolkit/TKStatusBar.h"
#include "toolkit/TKStatusBarServer.h"
#include "welkin/WKProcessManager.h"
#include "welkin/WKScene.h"
#include "welkin/WKSMutableSceneSettings.h"
#include "welkin/WKUpdateSceneTransaction.h"

#include <algorithm>
#include <iterator>

namespace {

constexpr std::uint32_t kTracePointWillBeMade = 730083448;
constexpr std::uint32_t kTracePointMade = 730083452;
// Style key of the background-location text, which is filed under this value directly instead of
// through the toolkit's lookup from bits.
constexpr long kBackgroundLocationStyle = 208;

// Calls `body` with each override bit the toolkit knows that `bits` carries.
std::shared_ptr<KSApplication> applicationWithPID(std::int32_t pid) {
    // Null also stands for a missing controller, so callers test the result before use.
    const auto controller = KSShellServices::current().applications().applicationControllerIfExists();
    return controller ? controller->applicationWithPid(pid) : nullptr;
}

// Asks, on the main queue, the application of the assertion's process to take or release it.
void takeOnMainQueue(const std::shared_ptr<KSSStatusBarStyleOverridesAssertion>& assertion) {
    // The block keeps the assertion alive until it runs and looks the process up only then; if no
    // application is found, the take is dropped. Blocks queued from the internal queue reach the
    // main queue in order, so a take lands before the release of the same assertion.
    DispatchQueue::main()->async([assertion] {
        if (const auto application = applicationWithPID(assertion->pid())) {
            application->statusBar().takeStatusBarStyleOverridesAssertion(assertion);
        }
    });
}

void releaseOnMainQueue(const std::shared_ptr<KSSStatusBarStyleOverridesAssertion>& assertion) {
    DispatchQueue::main()->async([assertion] {
        if (const auto application = applicationWithPID(assertion->pid())) {
            application->statusBar().releaseStatusBarStyleOverridesAssertion(assertion);
        }
    });
}

// What a client's connection reaches: it answers for the manager without keeping it.
class ServerForwarder final : public Object, public KSStatusBarStyleOverridesAssertionServer {
public:
    explicit ServerForwarder(std::weak_ptr<KSStatusBarStyleOverridesAssertionManager> manager)
        : _manager(std::move(manager)) {}

    void activateStatusBarStyleOverridesAssertionsReply(KSSStatusBarStyleOverridesAssertions assertions,
                                                        ActivationReply reply) override {
        if (const auto manager = _manager.lock()) {
            manager->activateStatusBarStyleOverridesAssertionsReply(std::move(assertions), std::move(reply));
        }
    }
    void deactivateStatusBarStyleOverridesAssertionsWithIdentifiers(
        KSSStatusBarStyleOverridesAssertionIdentifiers identifiers) override {
        if (const auto manager = _manager.lock()) {
            manager->deactivateStatusBarStyleOverridesAssertionsWithIdentifiers(std::move(identifiers));
        }
    }
    void setStatusStringForAssertionWithIdentifier(std::optional<std::string> statusString,
                                                   std::string identifier) override {
        if (const auto manager = _manager.lock()) {
            manager->setStatusStringForAssertionWithIdentifier(std::move(statusString), std::move(identifier));
        }
    }

private:
    // Weak because the manager's client table owns the connection and the connection is given this
    // object; a strong pointer here could close an ownership loop. Once the manager is gone, calls
    // are dropped.
    std::weak_ptr<KSStatusBarStyleOverridesAssertionManager> _manager;
};

} // namespace

std::shared_ptr<KSStatusBarStyleOverridesAssertionManager>
KSStatusBarStyleOverridesAssertionManager::create() {
    KS_ASSERT_MAIN_THREAD();
    KSTracePoint(kTracePointWillBeMade);
    auto manager = std::make_shared<KSStatusBarStyleOverridesAssertionManager>();
    // A second step after construction because it needs sharedFromThis, which works only once
    // make_shared has given the object an owner.
    manager->_startListening();
    KSTracePoint(kTracePointMade);
    return manager;
}

std::shared_ptr<KSStatusBarStyleOverridesAssertionManager>
KSStatusBarServices::statusBarStyleOverridesAssertionManager() {
    return _made(_statusBarStyleOverridesAssertionManager,
                 &KSStatusBarStyleOverridesAssertionManager::create);
}

KSStatusBarStyleOverridesAssertionManager::KSStatusBarStyleOverridesAssertionManager()
    : _serviceListener(ServiceListener::listenerWithServiceName(std::string(KSSStatusBarStyleOverridesServiceName))),
      _internalQueue(DispatchQueue::serial(kInternalQueueLabel)),
      _eventQueue(std::make_shared<SWEventQueue>(kEventQueueName)) {}

void KSStatusBarStyleOverridesAssertionManager::_startListening() {
    // The delegate is set before the listener resumes, so that no connection arrives with nobody
    // to judge it.
    _serviceListener->setDelegate(sharedFromThis<KSStatusBarStyleOverridesAssertionManager>());
    _serviceListener->resume();
}

// --- Clients

bool KSStatusBarStyleOverridesAssertionManager::listenerShouldAcceptNewConnection(
    const std::shared_ptr<ServiceListener>& listener, const std::shared_ptr<ServiceConnection>& connection) {
    if (listener != _serviceListener) {
        return false;
    }
    // A missing entitlement, or one that is not a boolean, counts as false; only an explicit true
    // goes on.
    if (!connection->valueForEntitlement(KSSStatusBarStyleOverridesEntitlement).asBool().value_or(false)) {
        KSLogCommon().error("Rejecting connection for status bar style overrides because caller isn't entitled");
        return false;
    }
    const std::weak_ptr<KSStatusBarStyleOverridesAssertionManager> weakSelf =
        sharedFromThis<KSStatusBarStyleOverridesAssertionManager>();
    // Acceptance is answered at once while the setup waits on the internal queue. The connection
    // is resumed only at the end of that setup, when its table entry and handlers exist. The weak
    // pointer keeps a queued setup from prolonging the manager's life.
    _internalQueue->async([weakSelf, connection] {
        if (const auto self = weakSelf.lock()) {
            self->_internalQueue_acceptConnection(connection);
        }
    });
    return true;
}

void KSStatusBarStyleOverridesAssertionManager::_internalQueue_acceptConnection(
    const std::shared_ptr<ServiceConnection>& connection) {
    // The bare subscript creates an empty entry, which is what makes the connection known:
    // activation, deactivation and text changes look it up with find and take nothing from a
    // connection without one.
    _assertionsByIdentifierByClientConnection[connection];
    connection->setExportedObject(
        std::make_shared<ServerForwarder>(sharedFromThis<KSStatusBarStyleOverridesAssertionManager>()));
    const std::weak_ptr<ServiceConnection> weakConnection = connection;
    // An interrupted client is treated as lost: invalidating it leads to the handler below, which
    // gives back all it held. Both handlers hold the connection weakly, since they are stored on
    // it and could otherwise keep it alive.
    connection->setInterruptionHandler([weakConnection] {
        if (const auto interrupted = weakConnection.lock()) {
            interrupted->invalidate();
        }
    });
    const std::weak_ptr<KSStatusBarStyleOverridesAssertionManager> weakSelf =
        sharedFromThis<KSStatusBarStyleOverridesAssertionManager>();
    connection->setInvalidationHandler([weakSelf, weakConnection] {
        const auto self = weakSelf.lock();
        const auto connection = weakConnection.lock();
        if (!self || !connection) {
            return;
        }
        // Hops to the internal queue because the table belongs to it. The strong capture keeps the
        // connection alive until the cleanup has run.
        self->_internalQueue->async([self, connection] {
            const auto entry = self->_assertionsByIdentifierByClientConnection.find(connection);
            if (entry == self->_assertionsByIdentifierByClientConnection.end()) {
                return;
            }
            // Identifiers are copied out first because deactivation erases from the same map. The
            // client's entry goes last: deactivation returns early for a connection it cannot
            // find, and the bands would then stay filed by bit.
            KSSStatusBarStyleOverridesAssertionIdentifiers identifiers;
            for (const auto& [identifier, assertion] : entry->second) {
                identifiers.insert(identifier);
            }
            self->_internalQueue_deactivateAssertions(connection, identifiers);
            self->_assertionsByIdentifierByClientConnection.erase(connection);
        });
    });
    connection->resume();
}

void KSStatusBarStyleOverridesAssertionManager::_invalidateAssertionsForClient(
    const std::shared_ptr<ServiceConnection>& connection, KSSStatusBarStyleOverridesAssertionIdentifiers identifiers) {
    const std::weak_ptr<ServiceConnection> weakConnection = connection;
    // A client that could not be told would go on counting on bands it has lost, so a failed send
    // invalidates the connection, and the invalidation handler then releases whatever else it
    // holds.
    connection->sendMessage<KSStatusBarStyleOverridesAssertionClient>(
        [identifiers = std::move(identifiers)](KSStatusBarStyleOverridesAssertionClient& client) {
            client.invalidateStatusBarStyleOverridesAssertionsWithIdentifiers(identifiers);
        },
        [weakConnection](const std::string& error) {
            KSLogCommon().error("Error communicating with client: %{public}@", error);
            if (const auto failed = weakConnection.lock()) {
                failed->invalidate();
            }
        });
}

// --- Filing by bit

std::uint32_t KSStatusBarStyleOverridesAssertionManager::_internalQueue_addAssertionByStyleOverrides(
    const std::shared_ptr<KSSStatusBarStyleOverridesAssertion>& assertion) {
    KS_ASSERT(_internalQueue->isCurrent(), "only on the internal queue");
    // The result is treated as the bits that had no holder until now. The sets by bit and the
    // exclusive mask change only in this method and the removal below, which keeps the two in step
    // with each other.
    const std::uint32_t newlyHeld = KSStatusBarStyleOverridesAddAssertion(assertion, _assertionsByStyleOverride);
    if (assertion->isExclusive()) {
        _exclusiveStatusBarStyleOverrides |= newlyHeld;
    }
    return newlyHeld;
}

std::uint32_t KSStatusBarStyleOverridesAssertionManager::_internalQueue_removeAssertionByStyleOverrides(
    const std::shared_ptr<KSSStatusBarStyleOverridesAssertion>& assertion) {
    KS_ASSERT(_internalQueue->isCurrent(), "only on the internal queue");
    // The result is treated as the bits whose last holder has just left; an exclusive assertion
    // takes only those out of the mask.
    const std::uint32_t emptied = KSStatusBarStyleOverridesRemoveAssertion(assertion, _assertionsByStyleOverride);
    if (assertion->isExclusive()) {
        _exclusiveStatusBarStyleOverrides &= ~emptied;
    }
    return emptied;
}

// --- The service

void KSStatusBarStyleOverridesAssertionManager::activateStatusBarStyleOverridesAssertionsReply(
    KSSStatusBarStyleOverridesAssertions assertions, ActivationReply reply) {
    auto self = sharedFromThis<KSStatusBarStyleOverridesAssertionManager>();
    // The connection is read in the capture list, during the client's call; the block runs later,
    // when another call or none may be current. The two methods below do the same. The strong self
    // keeps the manager alive until the block has run.
    _internalQueue->async([self, connection = ServiceConnection::currentConnection(),
                           assertions = std::move(assertions), reply = std::move(reply)] {
        self->_internalQueue_activateAssertions(connection, assertions, reply);
    });
}

void KSStatusBarStyleOverridesAssertionManager::deactivateStatusBarStyleOverridesAssertionsWithIdentifiers(
    KSSStatusBarStyleOverridesAssertionIdentifiers identifiers) {
    auto self = sharedFromThis<KSStatusBarStyleOverridesAssertionManager>();
    _internalQueue->async([self, connection = ServiceConnection::currentConnection(),
                           identifiers = std::move(identifiers)] {
        self->_internalQueue_deactivateAssertions(connection, identifiers);
    });
}

void KSStatusBarStyleOverridesAssertionManager::setStatusStringForAssertionWithIdentifier(
    std::optional<std::string> statusString, std::string identifier) {
    auto self = sharedFromThis<KSStatusBarStyleOverridesAssertionManager>();
    _internalQueue->async([self, connection = ServiceConnection::currentConnection(),
                           statusString = std::move(statusString), identifier = std::move(identifier)] {
        self->_internalQueue_setStatusString(connection, statusString, identifier);
    });
}

void KSStatusBarStyleOverridesAssertionManager::_internalQueue_activateAssertions(
    const std::shared_ptr<ServiceConnection>& connection, const KSSStatusBarStyleOverridesAssertions& assertions,
    const ActivationReply& reply) {
    // Holds true for an identifier that was filed and false for one refused because of an
    // exclusive band. Identifiers the client already holds are left out, and a connection with no
    // entry, such as one cleaned up before this block ran, gets an empty map.
    std::map<std::string, bool> activated;
    const auto client = _assertionsByIdentifierByClientConnection.find(connection);
    if (client == _assertionsByIdentifierByClientConnection.end()) {
        if (reply) {
            reply(activated);
        }
        return;
    }
    AssertionsByIdentifier& held = client->second;
    std::uint32_t newlyHeld = 0;
    std::uint32_t emptied = 0;
    bool changed = false;
    const std::int32_t peer = connection->processIdentifier();
    for (const auto& sent : assertions) {
        const std::string& identifier = sent->uniqueIdentifier();
        if (held.contains(identifier)) {
            continue;
        }
        // A band belongs to the process that asked for it: a client cannot
        // charge it to another process, nor make another application's
        // record hold it, by naming that process's pid. Only the shell holds
        // bands on an application's behalf (a recording in the background).
        const bool credited = sent->pid() == peer || peer == WKProcessManager::kSystemApplicationPID;
        // For example, if peer 310 sends a band naming pid 42, a copy made for 310 is filed, and
        // the takes and location counts that follow go by the filed assertion.
        const auto assertion = credited ? sent : sent->copyForProcess(peer);
        std::vector<std::shared_ptr<KSSStatusBarStyleOverridesAssertion>> displaced;
        // An exclusive request displaces overlapping bands of this client only. A shared request
        // is refused on any overlap with the exclusive mask, whoever set it: with a mask of
        // 0b0110, a request for 0b0100 is refused and one for 0b1000 goes on.
        if (assertion->isExclusive()) {
            for (const auto& [heldIdentifier, earlier] : held) {
                if ((earlier->statusBarStyleOverrides() & assertion->statusBarStyleOverrides()) != 0) {
                    displaced.push_back(earlier);
                }
            }
        } else if ((assertion->statusBarStyleOverrides() & _exclusiveStatusBarStyleOverrides) != 0) {
            activated[identifier] = false;
            continue;
        }
        // Filed before the displaced ones go, so that the bits they share
        // are never free on the way.
        held[identifier] = assertion;
        newlyHeld |= _internalQueue_addAssertionByStyleOverrides(assertion);
        activated[identifier] = true;
        changed = true;
        takeOnMainQueue(assertion);
        // Say an earlier band holds 0b011 and the exclusive one takes 0b001. With the new one
        // already filed, removing the earlier one empties only 0b010, so only that bit is later
        // taken off the server.
        if (!displaced.empty()) {
            KSSStatusBarStyleOverridesAssertionIdentifiers displacedIdentifiers;
            for (const auto& earlier : displaced) {
                // The displaced vector shares ownership, so the assertion outlives its table entry
                // and can still be unfiled and released.
                held.erase(earlier->uniqueIdentifier());
                emptied |= _internalQueue_removeAssertionByStyleOverrides(earlier);
                releaseOnMainQueue(earlier);
                displacedIdentifiers.insert(earlier->uniqueIdentifier());
            }
            _invalidateAssertionsForClient(connection, std::move(displacedIdentifiers));
        }
    }
    if (reply) {
        // Sent once the ledger is settled; it does not wait for the status bar itself to change.
        reply(activated);
    }
    // A flag of its own, because the bit masks can both be 0 after a real change: a second process
    // joining a bit already held adds no new bit, yet the location text must go from one name to a
    // count of 2.
    if (changed) {
        _updateAppSceneSettingsForForegroundAppsAndPostAddedStyleOverridesRemovedStyleOverrides(newlyHeld, emptied);
    }
}

void KSStatusBarStyleOverridesAssertionManager::_internalQueue_deactivateAssertions(
    const std::shared_ptr<ServiceConnection>& connection,
    const KSSStatusBarStyleOverridesAssertionIdentifiers& identifiers) {
    const auto client = _assertionsByIdentifierByClientConnection.find(connection);
    if (client == _assertionsByIdentifierByClientConnection.end()) {
        return;
    }
    std::uint32_t emptied = 0;
    bool shrank = false;
    for (const auto& identifier : identifiers) {
        const auto entry = client->second.find(identifier);
        if (entry == client->second.end()) {
            continue;
        }
        // Copied before the erase, which drops the table's reference and could otherwise free the
        // assertion while it still has to be unfiled.
        const auto assertion = entry->second;
        client->second.erase(entry);
        emptied |= _internalQueue_removeAssertionByStyleOverrides(assertion);
        releaseOnMainQueue(assertion);
        shrank = true;
    }
    // One holder fewer can change a text or the suppression even when no bit was emptied, so the
    // update does not depend on that mask.
    if (shrank) {
        _updateAppSceneSettingsForForegroundAppsAndPostAddedStyleOverridesRemovedStyleOverrides(0, emptied);
    }
}

void KSStatusBarStyleOverridesAssertionManager::invalidateStatusBarStyleOverridesAssertions(
    const KSStatusBarStyleOverridesAssertionSet& assertions) {
    KS_ASSERT_MAIN_THREAD();
    if (assertions.empty()) {
        return;
    }
    auto self = sharedFromThis<KSStatusBarStyleOverridesAssertionManager>();
    _internalQueue->async([self, assertions] { self->_internalQueue_invalidateAssertions(assertions); });
}

void KSStatusBarStyleOverridesAssertionManager::_internalQueue_invalidateAssertions(
    KSStatusBarStyleOverridesAssertionSet remaining) {
    // Unlike deactivation by a client, this path posts no release to the application's record;
    // instead it tells the client that owned the bands.
    std::uint32_t emptied = 0;
    bool found = false;
    for (auto& [connection, held] : _assertionsByIdentifierByClientConnection) {
        if (remaining.empty()) {
            break;
        }
        const std::size_t wanted = remaining.size();
        // Matches are gathered first because the next loop erases them from the remaining set,
        // which must not change while it is being iterated. What has been erased is not sought in
        // later clients, and the outer loop stops once nothing remains.
        std::vector<std::shared_ptr<KSSStatusBarStyleOverridesAssertion>> mine;
        for (const auto& assertion : remaining) {
            if (mine.size() == wanted) {
                break;
            }
            if (held.contains(assertion->uniqueIdentifier())) {
                mine.push_back(assertion);
            }
        }
        if (mine.empty()) {
            continue;
        }
        KSSStatusBarStyleOverridesAssertionIdentifiers identifiers;
        for (const auto& assertion : mine) {
            const auto entry = held.find(assertion->uniqueIdentifier());
            // Unfiled through the table's own pointer, since the match was made by identifier and
            // the object passed in need not be the one filed.
            emptied |= _internalQueue_removeAssertionByStyleOverrides(entry->second);
            held.erase(entry);
            remaining.erase(assertion);
            identifiers.insert(assertion->uniqueIdentifier());
        }
        found = true;
        _invalidateAssertionsForClient(connection, std::move(identifiers));
    }
    if (found) {
        _updateAppSceneSettingsForForegroundAppsAndPostAddedStyleOverridesRemovedStyleOverrides(0, emptied);
    }
}

void KSStatusBarStyleOverridesAssertionManager::_internalQueue_setStatusString(
    const std::shared_ptr<ServiceConnection>& connection, std::optional<std::string> statusString,
    const std::string& identifier) {
    const auto client = _assertionsByIdentifierByClientConnection.find(connection);
    if (client == _assertionsByIdentifierByClientConnection.end()) {
        return;
    }
    const auto entry = client->second.find(identifier);
    // A text equal to the one already set ends here and saves a round of posting; an identifier
    // this client does not hold is ignored.
    if (entry == client->second.end() || (entry->second->statusString() && entry->second->statusString() == statusString)) {
        return;
    }
    entry->second->setStatusString(std::move(statusString));
    auto self = sharedFromThis<KSStatusBarStyleOverridesAssertionManager>();
    // Only texts are requested, so no scene is updated and no event lock is involved; the
    // completion may be null because it is tested before use.
    DispatchQueue::main()->async([self] {
        self->updateForegroundApplicationsWithOptionsCompletion(KSWorkspaceForegroundApplications(),
                                                                kUpdateOptionPostStatusStrings, nullptr);
    });
}

// --- Suppression and texts

void KSStatusBarStyleOverridesAssertionManager::_updateAppSceneSettingsForForegroundAppsAndPostAddedStyleOverridesRemovedStyleOverrides(
    std::uint32_t addedStyleOverrides, std::uint32_t removedStyleOverrides) {
    auto self = sharedFromThis<KSStatusBarStyleOverridesAssertionManager>();
    // The order matters: bits without a holder leave the server first, then suppression is brought
    // up to date, and new bits are added only in the completion. Added earlier, a band could show
    // over an application in front that is meant to hide it.
    DispatchQueue::main()->async([self, addedStyleOverrides, removedStyleOverrides] {
        const std::string name = self->className() + "-UpdateSuppressionSettings";
        self->_eventQueue->executeOrAppendEvent(SWEventQueueEvent::eventWithNameHandler(
            name, [self, name, addedStyleOverrides, removedStyleOverrides] {
                // The completion captures the lock, so it spans the asynchronous hops and ends
                // after the additions. The completion must therefore run on every path, or the
                // lock stays held.
                const auto lock = self->_eventQueue->acquireLockForReason(name);
                if (removedStyleOverrides != 0) {
                    TKStatusBarServer::removeStyleOverrides(removedStyleOverrides);
                }
                self->updateForegroundApplicationsWithOptionsCompletion(
                    KSWorkspaceForegroundApplications(), kUpdateOptionAll, [lock, addedStyleOverrides] {
                        if (addedStyleOverrides != 0) {
                            TKStatusBarServer::addStyleOverrides(addedStyleOverrides);
                        }
                        lock->relinquish();
                    });
            }));
    });
}

void KSStatusBarStyleOverridesAssertionManager::updateForegroundApplicationsWithOptionsCompletion(
    std::vector<std::shared_ptr<KSApplication>> applications, std::uint64_t options,
    const std::function<void()>& completion) {
    KS_ASSERT_MAIN_THREAD();
    // From here the work takes three hops: applications' records are read on the main queue, the
    // sets by bit on the internal queue, and the results are applied back on main. The list is
    // copied into the field here because it is moved away below.
    _foregroundApplications = applications;
    // What the applications in front hold without showing it over themselves.
    KSStatusBarStyleOverridesAssertionsByStyleOverride inactive;
    for (const auto& application : applications) {
        for (const auto& [bit, assertions] : application->statusBar().statusBarStyleOverridesAssertionsByStyleOverride()) {
            for (const auto& assertion : assertions) {
                if (!assertion->showsWhenForeground()) {
                    inactive[bit].insert(assertion);
                }
            }
        }
    }
    auto self = sharedFromThis<KSStatusBarStyleOverridesAssertionManager>();
    _internalQueue->async([self, inactive = std::move(inactive), applications = std::move(applications), options,
                           completion] {
        KSStatusBarStyleOverridesAssertionsByStyleOverride active;
        std::uint32_t styleOverridesToSuppress = 0;
        // Active means filed, minus what the applications in front hold unseen; a bit with nothing
        // left is suppressed. If only A, in front, holds 0b100 unseen, that bit joins the mask. If
        // B behind it holds 0b100 too, B remains, the bit stays visible and the text speaks for B.
        for (const auto& [bit, assertions] : self->_assertionsByStyleOverride) {
            KSStatusBarStyleOverridesAssertionSet remaining;
            const auto notShown = inactive.find(bit);
            std::ranges::copy_if(assertions, std::inserter(remaining, remaining.end()), [&](const auto& assertion) {
                return notShown == inactive.end() || !notShown->second.contains(assertion);
            });
            if (remaining.empty()) {
                styleOverridesToSuppress |= bit;
            } else {
                // Only non-empty sets are stored, and the text builder relies on that when it
                // counts processes.
                active[bit] = std::move(remaining);
            }
        }
        DispatchQueue::main()->async([self, active = std::move(active), inactive, applications, options, completion,
                                      styleOverridesToSuppress] {
            if ((options & kUpdateOptionPostStatusStrings) != 0) {
                self->_postStatusStringsByStyle(
                    self->_statusStringsByStyleForActiveAssertionsByStyleOverrideInactiveAssertionsByStyleOverride(
                        active, inactive));
            }
            // The completion is either handed on to the transaction or called right here, so a
            // caller that depends on it, such as the event holding the lock, is served with either
            // choice of options.
            if ((options & kUpdateOptionUpdateSuppression) != 0) {
                self->_suppressStyleOverridesForApplicationsCompletion(styleOverridesToSuppress, applications,
                                                                       completion);
            } else if (completion) {
                completion();
            }
        });
    });
}

void KSStatusBarStyleOverridesAssertionManager::_suppressStyleOverridesForApplicationsCompletion(
    std::uint32_t styleOverridesToSuppress, const std::vector<std::shared_ptr<KSApplication>>& applications,
    const std::function<void()>& completion) {
    auto transaction = std::make_shared<SWTransaction>();
    for (const auto& application : applications) {
        // Recorded on the application even when it has no main scene or settings; such an
        // application is skipped only for the scene update.
        application->statusBar().setStatusBarStyleOverridesToSuppress(static_cast<std::int32_t>(styleOverridesToSuppress));
        const auto scene = application->scenes().mainScene();
        if (!scene || !scene->settings()) {
            continue;
        }
        // Edited as a copy, so that the new mask reaches the scene through the transaction and not
        // by changing its current settings in place.
        auto settings = scene->settings()->mutableCopy();
        settings->setStatusBarStyleOverridesToSuppress(styleOverridesToSuppress);
        transaction->addChildTransaction(std::make_shared<WKUpdateSceneTransaction>(
            scene->identifier(), scene->clientProcess(), scene->display(), settings, nullptr, nullptr, nullptr));
    }
    // The list owns the transaction after this method returns. Both the listing and the completion
    // block come before begin, so that a transaction finishing inside begin still runs the block
    // and is taken off the list.
    _runningUpdateTransactions.push_back(transaction);
    const std::weak_ptr<KSStatusBarStyleOverridesAssertionManager> weakSelf =
        sharedFromThis<KSStatusBarStyleOverridesAssertionManager>();
    const std::weak_ptr<SWTransaction> weakTransaction = transaction;
    // The transaction is captured weakly because it stores this block. The completion runs before
    // the manager is checked, so the event lock is let go even if the manager no longer exists.
    transaction->setCompletionBlock([weakSelf, weakTransaction, completion](bool) {
        if (completion) {
            completion();
        }
        const auto self = weakSelf.lock();
        const auto done = weakTransaction.lock();
        if (self && done) {
            std::erase(self->_runningUpdateTransactions, done);
        }
    });
    transaction->begin();
}

KSStatusBarStyleOverridesAssertionManager::StatusStringsByStyle
KSStatusBarStyleOverridesAssertionManager::_statusStringsByStyleForActiveAssertionsByStyleOverrideInactiveAssertionsByStyleOverride(
    const KSStatusBarStyleOverridesAssertionsByStyleOverride& active,
    const KSStatusBarStyleOverridesAssertionsByStyleOverride& inactive) const {
    StatusStringsByStyle strings;
    for (const auto& [bit, assertions] : active) {
        if (bit == KSApplicationStatusBar::kBackgroundLocationStatusBarStyleOverride) {
            // A set of process ids counts processes, not assertions: two bands from one pid still
            // read as a single application. As no active set is empty, the else branch below means
            // two or more.
            std::set<std::int32_t> pids;
            for (const auto& assertion : assertions) {
                pids.insert(assertion->pid());
            }
            // Stays absent when the single process has no application to name, and is then posted
            // as an empty string.
            std::optional<std::string> text;
            if (pids.size() == 1) {
                if (const auto application = applicationWithPID(*pids.begin())) {
                    text = KSIconStringWithName(
                        KSIconLocalizedString("STATUS_BAR_BACKGROUND_LOCATION_SINGLE_APP_WITH_NAME_FORMAT"),
                        application->displayName());
                }
            } else {
                // If A in front holds this bit unseen while B and C hold it behind, the wording
                // for other applications is used with a count of 2. If nobody in front holds it
                // unseen, the plain wording is used with the same count.
                const bool othersInFront = inactive.contains(bit);
                text = KSIconStringWithName(
                    KSIconLocalizedString(othersInFront
                                              ? "STATUS_BAR_BACKGROUND_LOCATION_MULTIPLE_OTHER_APPS_WITH_COUNT_FORMAT"
                                              : "STATUS_BAR_BACKGROUND_LOCATION_MULTIPLE_APPS_WITH_COUNT_FORMAT"),
                    std::to_string(pids.size()));
            }
            strings[kBackgroundLocationStyle] = text;
            continue;
        }
        std::optional<std::string> text;
        // The first text in set order wins; texts of several holders are not combined.
        for (const auto& assertion : assertions) {
            if (assertion->statusString()) {
                text = assertion->statusString();
                break;
            }
        }
        // Filed even without a text, so that posting can clear a string left by an earlier holder.
        strings[TKStatusBar::defaultStyleForRequestedStyleStyleOverrides(0, bit)] = text;
    }
    return strings;
}

void KSStatusBarStyleOverridesAssertionManager::_postStatusStringsByStyle(const StatusStringsByStyle& statusStringsByStyle) {
    // Compares with what the server already has, so an unchanged text is not posted again. A style
    // without an entry in the map is left as it is.
    for (const auto& [style, statusString] : statusStringsByStyle) {
        const std::string text = statusString.value_or(std::string());
        if (TKStatusBarServer::getDoubleHeightStatusStringForStyle(style) != text) {
            TKStatusBarServer::postDoubleHeightStatusStringForStyle(text, style);
        }
    }
}
