/*
 * Puts the current user's monogram on a cover page and states how the cover looks and behaves
 * meanwhile. The user's name is read once, at construction, and handed to the view when it loads.
 * Later, appearance events carry new legibility settings to the view, which redraws itself.
 */
#include "cover/KSFoyerUserPictureViewController.h"

#include "base/KSShellServices.h"
#include "cover/KSFoyerAppearance.h"
#include "cover/KSFoyerUserPictureView.h"
#include "update/KSUserSessionController.h"
#include "workspace/KSFoyerBehavior.h"
#include "workspace/KSFoyerEvent.h"

bool KSFoyerUserPictureViewController::isUserPictureSupported() {
    return KSShellServices::current().update().userSessionController()->isMultiUserSupported();
}

KSFoyerUserPictureViewController::KSFoyerUserPictureViewController() {
    // The names are copied into _user, so a later change in the session controller does not reach
    // this object.
    const auto sessions = KSShellServices::current().update().userSessionController();
    _user = CNContact{sessions->currentUserGivenName(), sessions->currentUserFamilyName()};
}

std::shared_ptr<KSFoyerUserPictureView> KSFoyerUserPictureViewController::userPictureView() {
    // The unchecked cast relies on viewClass below, which makes the view a KSFoyerUserPictureView.
    // Change the two together.
    return std::static_pointer_cast<KSFoyerUserPictureView>(view());
}

KSFoyerViewControllerBase::ViewClass KSFoyerUserPictureViewController::viewClass() const {
    return [](const Rect& frame) { return std::make_shared<KSFoyerUserPictureView>(frame); };
}

void KSFoyerUserPictureViewController::viewDidLoad() {
    userPictureView()->setContact(_user);
    registerViewForRole(view(), KSFoyerRegionRole::Content);
    KSFoyerViewControllerBase::viewDidLoad();
}

void KSFoyerUserPictureViewController::viewWillTransitionToSizeWithTransitionCoordinator(
    const Size& size, const std::shared_ptr<TKViewControllerTransitionCoordinator>& coordinator) {
    userPictureView()->setFrame(Rect::make(0, 0, size.width, size.height));
    KSFoyerViewControllerBase::viewWillTransitionToSizeWithTransitionCoordinator(size, coordinator);
}

void KSFoyerUserPictureViewController::aggregateAppearance(KSFoyerAppearance& appearance) {
    // The base class goes first, so that the plain background set next overrides whatever style it
    // has put in.
    KSFoyerViewControllerBase::aggregateAppearance(appearance);
    appearance.setBackgroundStyle(KSFoyerBackgroundStyle::Default);
}

void KSFoyerUserPictureViewController::aggregateBehavior(KSFoyerBehavior& behavior) {
    // The same order as for the appearance: Disabled has to be written last to stand.
    KSFoyerViewControllerBase::aggregateBehavior(behavior);
    behavior.setNotificationBehavior(KSFoyerNotificationBehavior::Disabled);
}

bool KSFoyerUserPictureViewController::handleEvent(const std::shared_ptr<const KSFoyerEvent>& event) {
    // This ends the handling just for an event that the base class handled and that is consumable.
    // One that is handled but not consumable goes on to the check below, and the result is then
    // false.
    if (KSFoyerViewControllerBase::handleEvent(event) && event->isConsumable()) return event->isConsumable();
    if (event->type() == KSFoyerEventType::AppearanceChanged) {
        // With no active appearance the view keeps the settings it has.
        if (const auto active = activeAppearance()) userPictureView()->setLegibilitySettings(active->legibilitySettings());
    }
    return false;
}
