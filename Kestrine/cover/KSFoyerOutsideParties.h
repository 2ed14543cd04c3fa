#pragma once

#include "cover/KSFoyerExternalPresentationProviding.h"
#include "cover/KSFoyerPresentation.h"
#include "workspace/KSFoyerExternalBehaviorProviding.h"
#include "workspace/KSFoyerExternalEventHandling.h"

#include "workspace/KSFoyerOutsidePartyRegistry.h"

#include <memory>
#include <vector>

class KSFoyerBehavior;
class KSFoyerViewController;
class TKCoordinateSpace;

// The parties outside the cover that take part in it: the observers of its
// active behaviour, and the event handlers, behaviour providers and
// presentation providers other areas register (the control centre, the
// assistant, the banners, lift to wake, the backlight, setup). Each is held
// weakly; registering twice adds nothing and a party that has gone drops
// out. Made and owned by the cover's root controller, which is the registry
// the outside parties reach. Main thread only.
class KSFoyerOutsideParties final : public KSFoyerOutsidePartyRegistry {
public:
    explicit KSFoyerOutsideParties(KSFoyerViewController& foyer);
    KSFoyerOutsideParties(const KSFoyerOutsideParties&) = delete;
    KSFoyerOutsideParties& operator=(const KSFoyerOutsideParties&) = delete;

    void addObserver(const std::shared_ptr<KSFoyerViewControllerObserver>& observer) override;
    void removeObserver(const std::shared_ptr<KSFoyerViewControllerObserver>& observer) override;
    void registerExternalEventHandler(const std::shared_ptr<KSFoyerExternalEventHandling>& handler) override;
    void
    unregisterExternalEventHandler(const std::shared_ptr<KSFoyerExternalEventHandling>& handler) override;
    void registerExternalBehaviorProvider(
        const std::shared_ptr<KSFoyerExternalBehaviorProviding>& provider) override;
    void externalBehaviorProviderBehaviorChanged(
        const std::shared_ptr<KSFoyerExternalBehaviorProviding>& provider) override;
    void unregisterExternalBehaviorProvider(
        const std::shared_ptr<KSFoyerExternalBehaviorProviding>& provider) override;
    void registerExternalPresentationProvider(
        const std::shared_ptr<KSFoyerExternalPresentationProviding>& provider) override;
    void externalPresentationProviderPresentationChanged(
        const std::shared_ptr<KSFoyerExternalPresentationProviding>& provider) override;
    void unregisterExternalPresentationProvider(
        const std::shared_ptr<KSFoyerExternalPresentationProviding>& provider) override;

    std::shared_ptr<const KSFoyerBehavior> activeBehavior() const override;

    // The active presentation providers' regions, unioned in the space.
    std::shared_ptr<KSFoyerPresentation>
    presentationInCoordinateSpace(const std::shared_ptr<TKCoordinateSpace>& space) const;
    // The active behaviour providers' behaviours, unioned into `behavior`.
    void unionExternalBehaviors(KSFoyerBehavior& behavior) const;
    std::vector<std::shared_ptr<KSFoyerExternalEventHandling>> activeExternalEventHandlers() const;
    // Each observer hears of the cover's active behaviour.
    void notifyObserversOfActiveBehavior();

private:
    KSFoyerViewController& _foyer;
    std::vector<std::weak_ptr<KSFoyerViewControllerObserver>> _observers;
    std::vector<std::weak_ptr<KSFoyerExternalEventHandling>> _externalEventHandlers;
    std::vector<std::weak_ptr<KSFoyerExternalBehaviorProviding>> _externalBehaviorProviders;
    std::vector<std::weak_ptr<KSFoyerExternalPresentationProviding>> _externalPresentationProviders;
};
