#pragma once

#include <memory>

class KSFoyerBehavior;
class KSFoyerExternalBehaviorProviding;
class KSFoyerExternalEventHandling;
class KSFoyerExternalPresentationProviding;
class KSFoyerViewController;

// Told when the cover's active behaviour changes; `controller` is the cover's
// root controller (cover/), which an observer outside the cover need not know.
class KSFoyerViewControllerObserver {
public:
    virtual ~KSFoyerViewControllerObserver() = default;
    virtual void
    foyerControllerDidChangeActiveBehavior(KSFoyerViewController& controller,
                                           const std::shared_ptr<const KSFoyerBehavior>& behavior) = 0;
};

// What the cover offers the parties outside it (the backlight, setup, the
// assistant and voice control, the banners, the notification centre, the
// control centre, lift to wake, the logout alert): they register to hear its
// events or to add to its behaviour or presentation, and read or follow the
// behaviour it combined from every participant. Each party is held weakly; registering
// twice adds nothing. The cover's root controller owns the one registry and
// the lock-screen manager answers it while the cover is the lock screen.
// Main thread only.
class KSFoyerOutsidePartyRegistry {
public:
    virtual ~KSFoyerOutsidePartyRegistry() = default;

    virtual void addObserver(const std::shared_ptr<KSFoyerViewControllerObserver>& observer) = 0;
    virtual void removeObserver(const std::shared_ptr<KSFoyerViewControllerObserver>& observer) = 0;

    // Event handlers take part while they are active and rebuild nothing;
    // behaviour and presentation providers rebuild the behaviour or the
    // appearance (and the visible page's presentation) when they come, go
    // or change.
    virtual void
    registerExternalEventHandler(const std::shared_ptr<KSFoyerExternalEventHandling>& handler) = 0;
    virtual void
    unregisterExternalEventHandler(const std::shared_ptr<KSFoyerExternalEventHandling>& handler) = 0;
    virtual void
    registerExternalBehaviorProvider(const std::shared_ptr<KSFoyerExternalBehaviorProviding>& provider) = 0;
    virtual void externalBehaviorProviderBehaviorChanged(
        const std::shared_ptr<KSFoyerExternalBehaviorProviding>& provider) = 0;
    virtual void
    unregisterExternalBehaviorProvider(const std::shared_ptr<KSFoyerExternalBehaviorProviding>& provider) = 0;
    virtual void registerExternalPresentationProvider(
        const std::shared_ptr<KSFoyerExternalPresentationProviding>& provider) = 0;
    virtual void externalPresentationProviderPresentationChanged(
        const std::shared_ptr<KSFoyerExternalPresentationProviding>& provider) = 0;
    virtual void unregisterExternalPresentationProvider(
        const std::shared_ptr<KSFoyerExternalPresentationProviding>& provider) = 0;

    // What the cover's root combined from every participant.
    virtual std::shared_ptr<const KSFoyerBehavior> activeBehavior() const = 0;
};
