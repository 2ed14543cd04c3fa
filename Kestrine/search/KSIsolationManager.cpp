/*
 * Keeps view controllers in isolation tanks under string identifiers and tracks who is using them.
 * A view controller is registered first; requesters then sign up under its identifier and get the
 * tank, and when the last one signs off the tank is invalidated and dropped. Separately, it
 * records the reasons for which a source defers HID events, and runs the caller's removal action
 * when the last reason goes. Both kinds of bookkeeping map an identifier to a set of names.
 */
#include "search/KSIsolationManager.h"

#include "base/KSShellServices.h"
#include "search/KSIsolationTankController.h"
#include "search/KSIsolationTankWindow.h"

#include "foundation/InternalInconsistencyException.h"
#include "foundation/SingletonRegistry.h"
#include "sillwork/SWDescriptionBuilder.h"

std::shared_ptr<KSIsolationManager> KSIsolationManager::create() {
    return std::make_shared<KSIsolationManager>();
}

std::shared_ptr<KSIsolationManager> KSSearchServices::isolationManager() {
    // The manager is made by the create function and kept in the services' own slot.
    return _made(_isolationManager, &KSIsolationManager::create);
}

KSIsolationManager::~KSIsolationManager() {
    // Detaches the root view controller from the windows of tanks still registered, since these
    // have not been through invalidate; a tank may have no window.
    for (const auto& [identifier, tank] : _identifiersToViewControllers) {
        if (const std::shared_ptr<KSIsolationTankWindow>& window = tank->isolationWindow()) {
            window->setRootViewController(nullptr);
        }
    }
}

bool KSIsolationManager::hasRegisteredViewControllerForIdentifier(const std::string& isolationIdentifier) const {
    return _identifiersToViewControllers.contains(isolationIdentifier);
}

std::shared_ptr<KSIsolationTankController>
KSIsolationManager::tankForIsolationIdentifier(const std::string& isolationIdentifier) const {
    // An unknown identifier gives null here, whereas registering a requester for one is asserted
    // against.
    const auto found = _identifiersToViewControllers.find(isolationIdentifier);
    return found == _identifiersToViewControllers.end() ? nullptr : found->second;
}

void KSIsolationManager::registerViewControllerForIsolationIdentifier(
    const std::shared_ptr<TKViewController>& viewController, const std::string& isolationIdentifier) {
    KS_PARAMETER_ASSERT(!isolationIdentifier.empty());
    KS_PARAMETER_ASSERT(viewController != nullptr);
    // Without this check the assignment at the end would silently replace a tank that requesters
    // may still be using.
    KS_ASSERT(!hasRegisteredViewControllerForIdentifier(isolationIdentifier),
              "Attempting to register isolation identifier '" + isolationIdentifier +
                  "', which is already registered.");
    // A view controller may sit in one tank at a time, so the tanks are searched for it under
    // other identifiers too.
    for (const auto& [identifier, tank] : _identifiersToViewControllers) {
        KS_ASSERT(tank->isolatedViewController() != viewController,
                  "Attempting to register view controller '" +
                      SWDescriptionBuilder::succinctDescriptionForObject(viewController) +
                      "', which is already registered.");
    }
    _identifiersToViewControllers[isolationIdentifier] =
        KSIsolationTankController::withIsolatedViewController(viewController);
}

void KSIsolationManager::unregisterViewControllerForIsolationIdentifier(const std::string& isolationIdentifier) {
    const auto found = _identifiersToViewControllers.find(isolationIdentifier);
    if (found == _identifiersToViewControllers.end()) {
        return;
    }
    // This copy keeps the tank alive until the end of the function, even though erasing drops the
    // map's reference.
    const std::shared_ptr<KSIsolationTankController> tank = found->second;
    tank->invalidate();
    // Erases by key and not by the iterator, which would no longer be valid if invalidating the
    // tank had already changed the map.
    _identifiersToViewControllers.erase(isolationIdentifier);
}

std::shared_ptr<KSIsolationTankController>
KSIsolationManager::registerRequesterForIsolationIdentifier(const std::string& requester,
                                                           const std::string& isolationIdentifier) {
    KS_PARAMETER_ASSERT(!requester.empty());
    KS_PARAMETER_ASSERT(!isolationIdentifier.empty());
    // The view controller has to be registered first, so the tank returned below is not null.
    KS_ASSERT(hasRegisteredViewControllerForIdentifier(isolationIdentifier),
              "Attempting to register requester '" + requester + "' for unknown isolation identifier '" +
                  isolationIdentifier + "'");
    _identifiersToRequesters[isolationIdentifier].insert(requester);
    return tankForIsolationIdentifier(isolationIdentifier);
}

void KSIsolationManager::unregisterRequesterForIsolationIdentifier(const std::string& requester,
                                                                   const std::string& isolationIdentifier) {
    const auto found = _identifiersToRequesters.find(isolationIdentifier);
    // A requester that is not signed up changes nothing, so a repeated sign-off cannot reach the
    // teardown below.
    if (found == _identifiersToRequesters.end() || found->second.erase(requester) == 0) {
        return;
    }
    // With requesters A and B, signing off A leaves the tank in place and signing off B takes it
    // down.
    if (found->second.empty()) {
        unregisterViewControllerForIsolationIdentifier(isolationIdentifier);
    }
}

void KSIsolationManager::addHIDEventDeferralWithSourceIdentifierForReasonAddition(
    const std::string& sourceIdentifier, const std::string& reason, const Action& addition) {
    KS_PARAMETER_ASSERT(!sourceIdentifier.empty());
    KS_PARAMETER_ASSERT(!reason.empty());
    KS_PARAMETER_ASSERT(addition != nullptr);
    // The reason is on record before the action runs, so code called from the action already finds
    // it; the action runs for each call, not just for the first reason.
    _deferralContextIdsToReasons[sourceIdentifier].insert(reason);
    addition();
}

void KSIsolationManager::removeHIDEventDeferralWithSourceIdentifierForReasonRemoval(
    const std::string& sourceIdentifier, const std::string& reason, const Action& removal) {
    KS_PARAMETER_ASSERT(!sourceIdentifier.empty());
    KS_PARAMETER_ASSERT(!reason.empty());
    KS_PARAMETER_ASSERT(removal != nullptr);
    const auto found = _deferralContextIdsToReasons.find(sourceIdentifier);
    // An unknown source or reason ends here, so the removal action does not run for a deferral
    // that was never recorded or is already gone.
    if (found == _deferralContextIdsToReasons.end() || found->second.erase(reason) == 0) {
        return;
    }
    // With reasons A and B recorded, removing A runs nothing; removing B empties the set and runs
    // the action passed with that call.
    if (found->second.empty()) {
        removal();
    }
}

SWDescriptionBuilder KSIsolationManager::succinctDescriptionBuilder() const { return SWDescriptionBuilder(this); }

SWDescriptionBuilder KSIsolationManager::descriptionBuilderWithMultilinePrefix(std::string_view multilinePrefix) const {
    SWDescriptionBuilder builder = succinctDescriptionBuilder();
    builder.appendBodySectionWithNameMultilinePrefixBlock({}, multilinePrefix, [&] {
        Value::Dictionary tanks;
        for (const auto& [identifier, tank] : _identifiersToViewControllers) {
            // Tanks go in as objects under their identifiers, so the builder can describe them
            // itself.
            tanks[identifier] = Value(std::static_pointer_cast<Object>(tank));
        }
        builder.appendDictionarySectionWithNameSkipIfEmpty(tanks, "identifiersToViewControllers", true);
        Value::Dictionary requesters;
        for (const auto& [identifier, members] : _identifiersToRequesters) {
            std::string joined;
            for (const auto& requester : members) {
                // Requesters are joined into one line, with the separator left out before the
                // first: A and B become "A; B".
                joined += (joined.empty() ? "" : "; ") + requester;
            }
            requesters[identifier] = Value(joined);
        }
        builder.appendDictionarySectionWithNameSkipIfEmpty(requesters, "identifiersToRequesters", true);
    });
    return builder;
}
