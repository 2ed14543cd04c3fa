/*
 * Connects the slide-up controller to the cover it slides over. Questions about the grabber and
 * the target go to the main page's content, unlock requests go to the cover's delegate, and launch
 * flags go to the cover itself. It keeps no state besides the reference to the cover, which must
 * outlive it.
 */
#include "cover/KSFoyerSlideUpCoordinator.h"

#include "cover/KSFoyerMainPageContentViewController.h"
#include "cover/KSFoyerMainPageViewController.h"
#include "cover/KSFoyerViewController.h"

#include "applications/KSDeactivationSettings.h"
#include "legacylock/KSSlideUpAppGrabberView.h"
#include "workspace/KSLockScreenUnlockRequest.h"

#include "sillwork/SWSettingFlag.h"

KSFoyerSlideUpCoordinator::KSFoyerSlideUpCoordinator(KSFoyerViewController& foyer) : _foyer(foyer) {}

bool KSFoyerSlideUpCoordinator::slideControllerShouldBeginSliding(KSFoyerSlideUpToAppController&) {
    return !_foyer.isTransitioning();
}

void KSFoyerSlideUpCoordinator::slideControllerDidUpdateWithApplicationWithBundleIdentifier(
    KSFoyerSlideUpToAppController&, const std::optional<std::string>& bundleIdentifier) {
    const auto& mainPage = _foyer.pages().mainPageViewController();
    // With no main page or no content the update is dropped. A missing target reaches the content
    // as an empty string.
    if (const auto content = mainPage ? mainPage->contentViewController() : nullptr) {
        content->updateSlideUpAppGrabberViewForApplicationWithBundleIdentifier(bundleIdentifier.value_or(""));
    }
}

void KSFoyerSlideUpCoordinator::slideControllerRequestedUnlockWithActionBlock(KSFoyerSlideUpToAppController& controller,
                                                                              std::function<void(bool unlocked)> block) {
    auto request = std::make_shared<KSLockScreenUnlockRequest>();
    request->setName(controller.foyerIdentifier());
    request->setSource(KSUnlockSource::DeviceUnlockRequest);
    request->setIntent(KSLockScreenUnlockRequest::AuthenticateOnly);
    const auto owner = _foyer.delegate();
    // Nobody can unlock without a delegate, so the block is answered with false; a slide waiting
    // in the passcode state then goes back down.
    if (!owner) {
        if (block) {
            block(false);
        }
        return;
    }
    owner->foyerViewControllerUnlockWithRequestCompletion(_foyer, request, std::move(block));
}

void KSFoyerSlideUpCoordinator::slideControllerPrepareForSlideUpAppLaunchAnimated(KSFoyerSlideUpToAppController&,
                                                                                 bool animated) {
    // Only a launch without animation sets the flags below.
    if (animated) {
        return;
    }
    _foyer.setFlagForDeactivationSetting(SWSettingFlagYes, kKSDeactivationSettingAlertAfterNextLaunch);
    _foyer.setFlagForDeactivationSetting(SWSettingFlagYes, kKSDeactivationSettingAlertDisableAnimating);
}

std::shared_ptr<KSSlideUpAppGrabberView>
KSFoyerSlideUpCoordinator::slideControllerRequestedGrabberView(KSFoyerSlideUpToAppController& controller) {
    const auto& mainPage = _foyer.pages().mainPageViewController();
    // Another slide-up controller gets no grabber, and its pan then cannot begin, because
    // gestureRecognizerShouldBegin refuses without one.
    if (&controller != _foyer.slideUpToAppController().get() || !mainPage) {
        return nullptr;
    }
    const auto content = mainPage->contentViewController();
    return content ? content->slideUpAppGrabberView() : nullptr;
}
