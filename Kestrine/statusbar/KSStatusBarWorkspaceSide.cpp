/*
 * Passes the workspace's status-bar requests on to the objects that do the work. Apart from the
 * hiding assertion and the snapshot bar, which are built here, each call looks up its target
 * through _services at the moment it is made, so no manager or controller is cached on this side.
 * Nothing is checked or converted on the way: levels, styles and percentages reach the target as
 * the workspace gave them.
 */
#include "statusbar/KSStatusBarWorkspaceSide.h"

#include "base/KSShellServices.h"
#include "statusbar/KSAmbrelController.h"
#include "statusbar/KSAppStatusBarManager.h"
#include "statusbar/KSAppStatusBarSettingsAssertion.h"
#include "statusbar/KSFakeStatusBarView.h"
#include "statusbar/KSStatusBarStyleOverridesAssertionManager.h"

#include "toolkit/TKLayer.h"

#include <utility>

// The new assertion goes straight to the caller and no reference is kept here, so its lifetime is
// the caller's to manage.
std::shared_ptr<KSShellStatusBarAssertion> KSStatusBarWorkspaceSide::assertStatusBarHidden(unsigned level,
                                                                                          std::string reason) {
    return std::make_shared<KSAppStatusBarSettingsAssertion>(true, level, std::move(reason));
}

void KSStatusBarWorkspaceSide::setDefaultWindowLevel(double level) {
    _services.statusBar().appStatusBarManager()->setDefaultWindowLevel(level);
}

// The bar is set up completely before it is returned and is not stored, so later changes to
// orientation, titles or style do not reach a bar already handed out.
std::shared_ptr<TKView>
KSStatusBarWorkspaceSide::makeSnapshotStatusBar(const Rect& bounds, TKInterfaceOrientation orientation,
                                                const std::string& title, const std::string& secondaryTitle,
                                                std::shared_ptr<const TKStatusBarStyleRequest> styleRequest) {
    // It shows what the application's own bar would: the live items.
    auto statusBar = std::make_shared<KSFakeStatusBarView>(bounds, true);
    statusBar->setPersistentAnimationsEnabled(false);
    statusBar->setOrientation(orientation);
    // A zero mask names no edge, so none of the layer's edges is antialiased.
    statusBar->layer()->setEdgeAntialiasingMask(0);
    statusBar->setOverrideBreadcrumbTitleSecondaryTitle(title, secondaryTitle);
    statusBar->setStyleRequest(std::move(styleRequest));
    return statusBar;
}

void KSStatusBarWorkspaceSide::updateStyleOverridesForForegroundApplications(
    std::vector<std::shared_ptr<KSApplication>> applications) {
    // kUpdateOptionAll has every bit set, so it covers both option 1 (post the texts) and option 2
    // (suppress the bands). With a null completion the workspace is not told when the scenes have
    // their bands.
    _services.statusBar().statusBarStyleOverridesAssertionManager()->updateForegroundApplicationsWithOptionsCompletion(
        std::move(applications), KSStatusBarStyleOverridesAssertionManager::kUpdateOptionAll, nullptr);
}

bool KSStatusBarWorkspaceSide::supportsWhitePointAdaptation() const {
    return _services.statusBar().ambrelController()->supportsWhitePointAdaptation();
}

void KSStatusBarWorkspaceSide::setWhitePointAdaptivityStyles(const std::vector<std::int64_t>& styles,
                                                             const std::shared_ptr<const SWAnimationSettings>& settings) {
    _services.statusBar().ambrelController()->setWhitePointAdaptivityStyleWithStylesAnimationSettings(styles, settings);
}

void KSStatusBarWorkspaceSide::transitionWhitePointAdaptivityStyles(
    const std::vector<std::int64_t>& fromStyles, const std::vector<std::int64_t>& toStyles, double fromPercentage,
    double toPercentage, const std::shared_ptr<const SWAnimationSettings>& settings) {
    _services.statusBar().ambrelController()
        ->transitionFromWhitePointAdaptivityStyleWithStylesToWhitePointAdaptivityStyleWithStylesFromPercentageToPercentageAnimationSettings(
            fromStyles, toStyles, fromPercentage, toPercentage, settings);
}
