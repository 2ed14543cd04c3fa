/*
 * Links the fingerprint behaviour to the cover and hands out the home-button recognizer. start()
 * makes the configuration and from it the behaviour in use; a configuration change swaps that
 * behaviour and gives the delegate to the new one. Feedback and unlock requests pass through to
 * the cover's delegate, with the cover given as the sender in place of the behaviour. start()
 * needs the cover's shared handle, so it cannot run from the cover's constructor.
 */
#include "cover/KSFoyerFingerprint.h"

#include "base/KSShellServices.h"
#include "cover/KSFoyerHomeButtonShowPasscodeRecognizer.h"
#include "cover/KSFoyerMainPageContentViewController.h"
#include "cover/KSFoyerMainPageViewController.h"
#include "cover/KSFoyerTesselUnlockBehavior.h"
#include "cover/KSFoyerViewController.h"

#include "base/KSLog.h"
#include "lock/KSAuthenticationFeedback.h"
#include "lock/KSUserAuthenticationController.h"
#include "settings/KSLockScreenSettings.h"
#include "settings/KSPrototypeController.h"
#include "settings/KSRootSettings.h"

#include "foundation/InternalInconsistencyException.h"
#include "kestrineuiservices/KSUIBiometricResource.h"

KSFoyerFingerprint::KSFoyerFingerprint(KSFoyerViewController& foyer) : _foyer(foyer) {}

void KSFoyerFingerprint::start() {
    const auto foyer = _foyer.sharedFromThis<KSFoyerViewController>();
    _tesselUnlockBehaviorConfiguration = KSFoyerTesselUnlockBehaviorConfiguration::
        withFoyerViewControllerLiftToWakeControllerLockScreenPrototypeSettings(
            foyer, KSShellServices::current().lock().liftToWakeController(),
            KSShellServices::current().settings().prototypeController()->rootSettings()->lockScreenSettings());
    _tesselUnlockBehaviorConfiguration->setDelegate(
        std::shared_ptr<KSFoyerTesselUnlockBehaviorConfigurationDelegate>(foyer, this));
    // The first behaviour is made by the same path as later ones, here by a direct call.
    tesselUnlockBehaviorConfigurationDidChange(*_tesselUnlockBehaviorConfiguration);
}

void KSFoyerFingerprint::tesselUnlockBehaviorConfigurationDidChange(
    KSFoyerTesselUnlockBehaviorConfiguration& configuration) {
    // The old behaviour may still be held by someone who got it from tesselUnlockBehavior();
    // without its delegate, its requests no longer reach the cover. On the first call there is
    // none to detach.
    if (_tesselUnlockBehavior) {
        _tesselUnlockBehavior->setTesselUnlockBehaviorDelegate(nullptr);
    }
    // The result is used at once without a null test, so the configuration must give a behaviour
    // in each of its states.
    _tesselUnlockBehavior = configuration.newBehaviorForCurrentConfiguration();
    // The fingerprint part lives as long as the controller: its handle shares the controller's.
    _tesselUnlockBehavior->setTesselUnlockBehaviorDelegate(std::shared_ptr<KSTesselUnlockBehaviorDelegate>(
        _foyer.sharedFromThis<KSFoyerViewController>(), this));
}

bool KSFoyerFingerprint::tesselUnlockBehaviorRequestsFeedback(
    KSTesselUnlockBehavior&, const std::shared_ptr<const KSAuthenticationFeedback>& feedback) {
    const auto delegate = _foyer.tesselUnlockBehaviorDelegate();
    const bool handled = delegate && delegate->tesselUnlockBehaviorRequestsFeedback(_foyer, feedback);
    // The main page changes its call to action when the delegate took the feedback and the
    // feedback carries a failure hint. A missing page or content skips that step and leaves the
    // answer as it was.
    if (handled && feedback && feedback->hintFailureText() && _foyer.pages().mainPageViewController()) {
        if (const auto content = _foyer.pages().mainPageViewController()->contentViewController()) {
            content->updateCallToActionForTesselMatchFailure();
        }
    }
    return handled;
}

bool KSFoyerFingerprint::tesselUnlockBehaviorRequestsUnlockWithFeedback(
    KSTesselUnlockBehavior&, const std::shared_ptr<const KSLockScreenUnlockRequest>& request,
    const std::shared_ptr<const KSAuthenticationFeedback>& feedback) {
    const auto delegate = _foyer.tesselUnlockBehaviorDelegate();
    // Without a delegate nothing can act on the unlock request, and it is answered with false.
    return delegate && delegate->tesselUnlockBehaviorRequestsUnlockWithFeedback(_foyer, request, feedback);
}

std::shared_ptr<KSHomeButtonShowPasscodeRecognizer>
KSFoyerFingerprint::createHomeButtonShowPasscodeRecognizer() {
    KS_ASSERT(!KSUserAuthenticationController::sharedInstance()->isAuthenticated(),
              "We shouldn't get asked for this if we're already authenticated.");
    const auto biometrics = KSUIBiometricResource::sharedInstance();
    // Dropped before the checks, so a refusal leaves homeButtonShowPasscodeRecognizer() null
    // instead of returning one from an earlier call.
    _homeButtonShowPasscodeRecognizer = nullptr;
    if (!biometrics->hasBiometricAuthenticationCapabilityEnabled()) {
        KSLogLockScreenTesselHomeButtonPasscodeRecognizer().info(
            "Not creating home button passcode recognizer because tessel unlock is disabled.");
    } else if (biometrics->biometricLockoutState() != 0) {
        // Any lockout state other than 0 refuses. The capability is checked first, so when both
        // stand in the way the log names the disabled capability.
        KSLogLockScreenTesselHomeButtonPasscodeRecognizer().info(
            "Not creating home button passcode recognizer because we're already in bio-lockout status.");
    } else {
        _homeButtonShowPasscodeRecognizer =
            KSFoyerHomeButtonShowPasscodeRecognizer::withFingerOn(biometrics->isFingerOn());
    }
    return _homeButtonShowPasscodeRecognizer;
}
