/*
 * Compares the device's state with what the cover now presents and adds or removes cards to match.
 * The three modal cards go through one template that works by class name and leaves a card already
 * up alone, so update() may be called repeatedly. The setup content takes another path: one
 * controller is kept, put on the main page, and let go when its dismissal completes. Nothing here
 * watches the state, so a change shows when one of the two public update methods is next called.
 */
#include "cover/KSFoyerDeviceStateCards.h"

#include "base/KSShellServices.h"
#include "cover/KSFoyerDeviceBlockViewController.h"
#include "cover/KSFoyerLayers.h"
#include "cover/KSFoyerMainPageViewController.h"
#include "cover/KSFoyerResetRestoreViewController.h"
#include "cover/KSFoyerSetupViewController.h"
#include "cover/KSFoyerTemperatureWarningViewController.h"
#include "cover/KSFoyerViewController.h"

#include "settings/KSLockScreenSettings.h"
#include "settings/KSPrototypeController.h"
#include "settings/KSRootSettings.h"
#include "statusbar/KSMediaController.h"
#include "update/KSSetupManager.h"
#include "update/KSSyncController.h"

#include "kestrinefoundation/KSFLockOutController.h"

#include <algorithm>
#include <typeinfo>

KSFoyerDeviceStateCards::KSFoyerDeviceStateCards(KSFoyerViewController& foyer) : _foyer(foyer) {}

void KSFoyerDeviceStateCards::update() {
    _addOrRemoveThermalTrapViewIfNecessaryAnimated(true);
    _addOrRemoveBlockedViewIfNecessaryAnimated(true);
    _addOrRemoveResetRestoreViewIfNecessaryAnimated(true);
    addOrRemoveSetupViewIfNecessaryAnimated(true);
}

// A card is made when none of its class is up. Removal is asked for without checking, so the
// layers also get a dismissal on updates where no such card is showing.
template <class Card> void KSFoyerDeviceStateCards::_addOrRemoveCardAnimated(bool shown, bool animated) {
    // The class's demangled name is the key for both the query and the dismissal, so a card must
    // be known to the layers under that same name to be found.
    const std::string identifier = Object::demangledName(typeid(Card));
    if (!shown) {
        _foyer.layers().dismissModalViewControllersWithIdentifierAnimatedCompletion(identifier, animated,
                                                                                    nullptr);
    } else if (!_foyer.layers().isPresentingModalViewControllerWithIdentifier(identifier)) {
        _foyer.layers().presentModalViewControllerAnimatedCompletion(std::make_shared<Card>(), animated,
                                                                     nullptr);
    }
}

void KSFoyerDeviceStateCards::_addOrRemoveThermalTrapViewIfNecessaryAnimated(bool animated) {
    const auto settings =
        KSShellServices::current().settings().prototypeController()->rootSettings()->lockScreenSettings();
    _addOrRemoveCardAnimated<KSFoyerTemperatureWarningViewController>(
        KSFLockOutController::sharedInstance()->isThermallyBlocked() || settings->showThermalTrap(),
        animated);
}

void KSFoyerDeviceStateCards::_addOrRemoveBlockedViewIfNecessaryAnimated(bool animated) {
    const auto settings =
        KSShellServices::current().settings().prototypeController()->rootSettings()->lockScreenSettings();
    const auto lockOut = KSFLockOutController::sharedInstance();
    // With isBlocked and isThermallyBlocked both true and the settings switches off, this is false
    // and the temperature card shows instead.
    const bool shown = (lockOut->isBlocked() && !lockOut->isThermallyBlocked()) || settings->showBlockedUI();
    // Must come before the card is presented, since afterwards this test would find it up. As it
    // is, playback stops once as the card comes, and later updates leave alone any media started
    // since.
    if (shown && !_foyer.layers().isPresentingModalViewControllerWithIdentifier(
                     Object::demangledName(typeid(KSFoyerDeviceBlockViewController)))) {
        if (const auto media = KSShellServices::current().statusBar().mediaControllerIfExists()) {
            media->setPlaying(false);
        }
    }
    _addOrRemoveCardAnimated<KSFoyerDeviceBlockViewController>(shown, animated);
}

void KSFoyerDeviceStateCards::_addOrRemoveResetRestoreViewIfNecessaryAnimated(bool animated) {
    const auto settings =
        KSShellServices::current().settings().prototypeController()->rootSettings()->lockScreenSettings();
    // There may be no sync controller; then the settings switch alone decides.
    const auto sync = KSShellServices::current().update().syncControllerIfExists();
    _addOrRemoveCardAnimated<KSFoyerResetRestoreViewController>(
        (sync && (sync->isRestoring() || sync->isResetting())) || settings->showResetRestore(), animated);
}

void KSFoyerDeviceStateCards::addOrRemoveSetupViewIfNecessaryAnimated(bool animated) {
    if (_foyer.behaviors().setupBehavior() &&
        !KSShellServices::current().update().setupManager()->fromOTASoftwareUpdate()) {
        if (!_setupController) {
            _setupController = KSFoyerSetupViewController::make();
        }
        const auto contents = _foyer.pages().mainPageViewController()->contentViewControllers();
        // The controller is kept between calls, so the page's contents are searched to keep from
        // presenting it twice.
        if (std::find(contents.begin(), contents.end(), _setupController) == contents.end()) {
            _foyer.pages().mainPageViewController()->presentContentViewControllerAnimatedCompletion(
                _setupController, animated, nullptr);
        }
    } else if (_setupController) {
        // Reached when a controller is still held and either setup mode is off or the boot
        // followed an over-the-air update. The cover owns this object and may be gone when the
        // completion runs, so the weak handle is tested before any member is touched.
        const std::weak_ptr<KSFoyerViewController> weakFoyer = _foyer.sharedFromThis<KSFoyerViewController>();
        _foyer.pages().mainPageViewController()->dismissContentViewControllersAnimatedCompletion(
            {_setupController}, animated, [this, weakFoyer] {
                if (weakFoyer.lock()) {
                    // Held until the dismissal finishes, so setupController() still returns the
                    // controller while it animates away; a later setup mode then makes a new one.
                    _setupController = nullptr;
                }
            });
    }
}
