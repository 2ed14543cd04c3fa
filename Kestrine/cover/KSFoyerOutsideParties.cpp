/*
 * Keeps four weak tables of registered parties and feeds their contributions into the cover.
 * Registering, unregistering or reporting a change of a behaviour or presentation provider makes
 * the cover recompute, with the provider's identifier as the reason. The cover in turn asks here
 * for the union of the active providers' presentations and behaviours, and for the active event
 * handlers. Reads go through a snapshot of strong pointers, and activity is tested at the time of
 * the read, so an inactive provider stays registered but contributes nothing.
 */
#include "cover/KSFoyerOutsideParties.h"

#include "cover/KSFoyerViewController.h"

#include "cover/KSFoyerPageViewController.h"
#include "cover/KSFoyerView.h"

namespace {

// The weak tables of outside parties: a party that has gone drops out, and
// one already there is not added again.
template <class Party>
void addParty(std::vector<std::weak_ptr<Party>>& table, const std::shared_ptr<Party>& party) {
    // The party is erased before it is pushed, so registering again moves it to the end: adding A
    // to [A, B] gives [B, A]. A null party only sweeps out expired entries.
    std::erase_if(table, [&](const auto& held) { return held.expired() || held.lock() == party; });
    if (party) {
        table.push_back(party);
    }
}

template <class Party>
void removeParty(std::vector<std::weak_ptr<Party>>& table, const std::shared_ptr<Party>& party) {
    // Expired entries go in the same pass, and removing a party that is not in the table is
    // harmless.
    std::erase_if(table, [&](const auto& held) { return held.expired() || held.lock() == party; });
}

// Returns strong copies in table order. A caller can loop over them while a callback registers or
// unregisters parties, since the table itself is not being iterated, and each party stays alive
// until the copy is dropped.
template <class Party>
std::vector<std::shared_ptr<Party>> liveParties(const std::vector<std::weak_ptr<Party>>& table) {
    std::vector<std::shared_ptr<Party>> parties;
    for (const auto& held : table) {
        if (auto party = held.lock()) {
            parties.push_back(std::move(party));
        }
    }
    return parties;
}

bool isActive(const KSFoyerParticipating& participant) {
    return participant.participantState() == KSFoyerParticipantState::Active;
}

} // namespace

// Only a reference is kept, so the cover controller must outlive this object.
KSFoyerOutsideParties::KSFoyerOutsideParties(KSFoyerViewController& foyer) : _foyer(foyer) {}

// MARK: - Outside parties

void KSFoyerOutsideParties::addObserver(const std::shared_ptr<KSFoyerViewControllerObserver>& observer) {
    addParty(_observers, observer);
}

void KSFoyerOutsideParties::removeObserver(const std::shared_ptr<KSFoyerViewControllerObserver>& observer) {
    removeParty(_observers, observer);
}

void KSFoyerOutsideParties::registerExternalEventHandler(
    const std::shared_ptr<KSFoyerExternalEventHandling>& handler) {
    addParty(_externalEventHandlers, handler);
}

void KSFoyerOutsideParties::unregisterExternalEventHandler(
    const std::shared_ptr<KSFoyerExternalEventHandling>& handler) {
    removeParty(_externalEventHandlers, handler);
}

void KSFoyerOutsideParties::registerExternalBehaviorProvider(
    const std::shared_ptr<KSFoyerExternalBehaviorProviding>& provider) {
    addParty(_externalBehaviorProviders, provider);
    // The update follows the insertion, so a recomputation that reads the table already finds the
    // new provider.
    externalBehaviorProviderBehaviorChanged(provider);
}

void KSFoyerOutsideParties::externalBehaviorProviderBehaviorChanged(
    const std::shared_ptr<KSFoyerExternalBehaviorProviding>& provider) {
    // The identifier is read from the provider, so null has to be turned away first.
    if (provider) {
        _foyer.behaviors().updateActiveBehaviorsForReason(provider->foyerIdentifier());
    }
}

void KSFoyerOutsideParties::unregisterExternalBehaviorProvider(
    const std::shared_ptr<KSFoyerExternalBehaviorProviding>& provider) {
    // Removal comes before the update; the other way round, the recomputation could still count
    // the departing provider. The caller's pointer keeps the provider alive for reading its
    // identifier.
    removeParty(_externalBehaviorProviders, provider);
    externalBehaviorProviderBehaviorChanged(provider);
}

void KSFoyerOutsideParties::registerExternalPresentationProvider(
    const std::shared_ptr<KSFoyerExternalPresentationProviding>& provider) {
    addParty(_externalPresentationProviders, provider);
    externalPresentationProviderPresentationChanged(provider);
}

void KSFoyerOutsideParties::externalPresentationProviderPresentationChanged(
    const std::shared_ptr<KSFoyerExternalPresentationProviding>& provider) {
    if (!provider) {
        return;
    }
    // There may be no visible page, in which case only the active appearance is refreshed. With a
    // page, its presentation is updated first and the appearance after it.
    if (const auto page = _foyer.pages().visiblePageViewController()) {
        page->updatePresentationAnimated(true);
    }
    _foyer.compositor().updateActiveAppearanceForReason(provider->foyerIdentifier());
}

void KSFoyerOutsideParties::unregisterExternalPresentationProvider(
    const std::shared_ptr<KSFoyerExternalPresentationProviding>& provider) {
    removeParty(_externalPresentationProviders, provider);
    externalPresentationProviderPresentationChanged(provider);
}

std::shared_ptr<KSFoyerPresentation>
KSFoyerOutsideParties::presentationInCoordinateSpace(const std::shared_ptr<TKCoordinateSpace>& space) const {
    // With no active provider the result is the fresh presentation for the space, never null for
    // lack of providers.
    auto presentation = KSFoyerPresentation::presentationWithCoordinateSpace(space);
    for (const auto& provider : liveParties(_externalPresentationProviders)) {
        if (isActive(*provider)) {
            presentation->unionPresentation(
                KSFoyerPresentation::presentationForProvider(provider.get()).get());
        }
    }
    return presentation;
}

// Adds to the behaviour passed in and does not reset it, so what the caller has gathered before is
// kept.
void KSFoyerOutsideParties::unionExternalBehaviors(KSFoyerBehavior& behavior) const {
    for (const auto& provider : liveParties(_externalBehaviorProviders)) {
        if (isActive(*provider)) {
            behavior.unionBehavior(provider.get());
        }
    }
}

std::vector<std::shared_ptr<KSFoyerExternalEventHandling>>
KSFoyerOutsideParties::activeExternalEventHandlers() const {
    std::vector<std::shared_ptr<KSFoyerExternalEventHandling>> handlers = liveParties(_externalEventHandlers);
    // The filter works on the snapshot, so inactive handlers are left out of this answer but
    // remain in the table.
    std::erase_if(handlers, [](const auto& handler) { return !isActive(*handler); });
    return handlers;
}

std::shared_ptr<const KSFoyerBehavior> KSFoyerOutsideParties::activeBehavior() const {
    return _foyer.activeBehavior();
}

void KSFoyerOutsideParties::notifyObserversOfActiveBehavior() {
    for (const auto& observer : liveParties(_observers)) {
        // The active behaviour is fetched again for each observer, so if one observer's reaction
        // changes it, those after it receive the newer one.
        observer->foyerControllerDidChangeActiveBehavior(_foyer, _foyer.activeBehavior());
    }
}
