/*
 * Each override lets the base class act first and then adds what this layer needs: an offset for
 * the slideable content, limits on behaviour, and dismissal on the home button.
 */
#include "cover/KSFoyerSlidingPresentationViewController.h"

#include "cover/KSFoyerAppearance.h"
#include "cover/KSFoyerComponent.h"
#include "workspace/KSFoyerBehavior.h"
#include "workspace/KSFoyerEvent.h"

void KSFoyerSlidingPresentationViewController::aggregateAppearance(KSFoyerAppearance& appearance) {
    KSFoyerPresentationViewController::aggregateAppearance(appearance);
    if (isPresentingContent()) {
        appearance.addComponent(KSFoyerComponent::slideableContent()->priority(1)->offset(Point{0, -202020}));
    }
}

void KSFoyerSlidingPresentationViewController::aggregateBehavior(KSFoyerBehavior& behavior) {
    KSFoyerPresentationViewController::aggregateBehavior(behavior);
    behavior.setNotificationBehavior(KSFoyerNotificationBehavior::Temporary);
    behavior.addRestrictedCapabilities(KSFoyerCapabilityTapmark);
}

bool KSFoyerSlidingPresentationViewController::handleEvent(const std::shared_ptr<const KSFoyerEvent>& event) {
    // The base's answer counts only for a consumable event. A home button event that the base
    // handled but that is not consumable still reaches the check below.
    if (KSFoyerPresentationViewController::handleEvent(event) && event->isConsumable()) {
        return event->isConsumable();
    }
    if (event->type() == KSFoyerEventType::HomeButton && isPresentingContent()) {
        dismissPresentationAnimated(true);
        // For an event that is not consumable this answers false although the dismissal has begun.
        return event->isConsumable();
    }
    return false;
}

bool KSFoyerSlidingPresentationViewController::wouldHandleButtonEvent(
    const std::shared_ptr<const KSFoyerEvent>& event) const {
    return event && event->type() == KSFoyerEventType::HomeButton;
}
