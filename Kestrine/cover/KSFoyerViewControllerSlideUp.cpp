/*
 * Answers the slide-up-to-app controller for the foyer: whether a slide may start, which grabber
 * view it gets, how an unlock is asked for and what an unanimated launch needs. The grabber view
 * and the bundle identifier both go through the main page's content controller, so without one the
 * view is null and the identifier is dropped. Unlocking is passed to the foyer's delegate together
 * with the caller's block.
 */
#include "cover/KSFoyerViewController.h"

#include "cover/KSFoyerMainPageContentViewController.h"
#include "cover/KSFoyerMainPageViewController.h"

#include "legacylock/KSSlideUpAppGrabberView.h"
#include "lock/KSLockScreenUnlockRequest.h"
#include "applications/KSDeactivationSettings.h"

#include "sillwork/SWSettingFlag.h"

bool KSFoyerViewController::slideControllerShouldBeginSliding(KSFoyerSlideUpToAppController&) {
    // transitionSourceWillBeginWithType turns away a second source while one runs, so a slide is
    // refused here before it starts.
    return !isTransitioning();
}

void KSFoyerViewController::slideControllerDidUpdateWithApplicationWithBundleIdentifier(
    KSFoyerSlideUpToAppController&, const std::optional<std::string>& bundleIdentifier) {
    const auto content = _mainPageViewController ? _mainPageViewController->contentViewController() : nullptr;
    if (content) {
        // A missing identifier arrives as an empty string, so the content controller cannot tell
        // the two apart.
        content->updateSlideUpAppGrabberViewForApplicationWithBundleIdentifier(bundleIdentifier.value_or(""));
    }
}

void KSFoyerViewController::slideControllerRequestedUnlockWithActionBlock(KSFoyerSlideUpToAppController& controller,
                                                                          std::function<void(bool unlocked)> block) {
    auto request = std::make_shared<KSLockScreenUnlockRequest>();
    request->setName(controller.foyerIdentifier());
    request->setSource(KSUnlockSource::DeviceUnlockRequest);
    request->setIntent(KSLockScreenUnlockRequest::AuthenticateOnly);
    const auto owner = delegate();
    if (!owner) {
        // Without a delegate the caller still gets its answer, false. Calling an empty
        // std::function would throw, hence the check.
        if (block) {
            block(false);
        }
        return;
    }
    owner->foyerViewControllerUnlockWithRequestCompletion(*this, request, std::move(block));
}

void KSFoyerViewController::slideControllerPrepareForSlideUpAppLaunchAnimated(KSFoyerSlideUpToAppController&,
                                                                             bool animated) {
    if (animated) {
        return;
    }
    setFlagForDeactivationSetting(SWSettingFlagYes, kKSDeactivationSettingAlertAfterNextLaunch);
    setFlagForDeactivationSetting(SWSettingFlagYes, kKSDeactivationSettingAlertDisableAnimating);
}

std::shared_ptr<KSSlideUpAppGrabberView>
KSFoyerViewController::slideControllerRequestedGrabberView(KSFoyerSlideUpToAppController& controller) {
    // Compared by address: only the slide-up controller this foyer holds gets the view.
    if (&controller != _slideUpToAppController.get() || !_mainPageViewController) {
        return nullptr;
    }
    const auto content = _mainPageViewController->contentViewController();
    return content ? content->slideUpAppGrabberView() : nullptr;
}
