/*
 * Opens the context's launch URL and shapes the workspace request that results. One block adjusts
 * the application context (orientation, activation flag, primary role); a second one supplies the
 * transaction and picks the fade by whether the last run left an overlay. The completion block
 * goes to that transaction when the URL opens, otherwise to the home-screen request, and is called
 * directly when that is refused too.
 */
#include "core/KSStartupTransitionToApp.h"

#include "animations/KSUIStartupFromBlackAnimationController.h"
#include "animations/KSUIStartupFromOverlayAnimationController.h"
#include "applications/KSActivationSettings.h"
#include "applications/KSApplication.h"
#include "applications/KSApplicationController.h"
#include "base/KSLog.h"
#include "base/KSShellServices.h"
#include "core/KSStartupTransitionContext.h"
#include "core/KSStartupTransitionToHome.h"
#include "core/Kestrine.h"
#include "foundation/InternalInconsistencyException.h"
#include "sillwork/SWAnimationSettings.h"
#include "workspace/KSMainWorkspace.h"
#include "workspace/KSMainWorkspaceTransaction.h"
#include "workspace/KSMainWorkspaceTransitionRequest.h"
#include "workspace/KSWorkspaceApplication.h"
#include "workspace/KSWorkspaceApplicationTransitionContext.h"
#include "workspace/KSWorkspaceFunctions.h"

#include "rearward/RWSDisplayRenderOverlay.h"
#include "welkin/WKDisplayManager.h"
#include "welkin/WKWorkspaceLog.h"

KSStartupTransitionToApp::KSStartupTransitionToApp(std::shared_ptr<const KSStartupTransitionContext> context)
    : KSBaseStartupTransition(KSStartupTransitionDestination::Application, std::move(context)) {}

// Leaves the context and the entity untouched unless the overlay, the application and the shell
// agree on one orientation. With an overlay in landscape and an application that answers portrait
// for that value, the comparison fails and the launch keeps its default orientation.
void KSStartupTransitionToApp::_launchInOverlayOrientationIfItFits(
    KSWorkspaceApplicationTransitionContext& applicationContext, KSWorkspaceApplication& entity,
    const std::shared_ptr<RWSDisplayRenderOverlay>& overlay) {
    // Having no overlay counts as Unknown, which the test below turns into an early return.
    const TKInterfaceOrientation orientation = overlay ? overlay->interfaceOrientation() : TKInterfaceOrientation::Unknown;
    const auto registry = KSShellServices::current().applications().applicationControllerIfExists();
    // An entity may carry only a bundle identifier, so the application is then looked up in the
    // registry. With neither registry nor identifier the result is null, and the test below gives
    // up.
    const auto application = entity.application() ? entity.application()
                             : registry && entity.bundleIdentifier()
                                 ? registry->applicationWithBundleIdentifier(*entity.bundleIdentifier())
                                 : nullptr;
    const auto shell = KSApp();
    const auto value = static_cast<std::int64_t>(orientation);
    // The picture left over from the last run is only kept when the application comes up as it shows.
    if (orientation == TKInterfaceOrientation::Unknown || !application || !shell ||
        application->scenes().activationInterfaceOrientationForOrientation(value) != value ||
        shell->orientation().activeInterfaceOrientation() != orientation) {
        return;
    }
    // The orientation goes to both the transition context and the entity's preference for the main
    // display, so that the two cannot disagree.
    applicationContext.setInterfaceOrientation(orientation);
    entity.setPreferredInterfaceOrientationOnDisplay(orientation, WKDisplayManager::sharedInstance()->mainDisplay());
    WKLogWorkspace().info("Setting interface orientation for app at launch to %d for %@", static_cast<int>(value),
                          entity.description());
}

void KSStartupTransitionToApp::performTransitionWithCompletionBlock(std::function<void()> completionBlock) {
    KS_PARAMETER_ASSERT(completionBlock && "completionBlock");
    const auto& url = context()->applicationLaunchURL();
    // The URL is dereferenced below, so this destination is valid only for a context that carries
    // one.
    KS_PARAMETER_ASSERT(url.has_value() && "applicationLaunchURL");
    // The workspace keeps the request, and with it these blocks, through the transaction; a strong
    // capture would make the two hold each other. The blocks do not capture this transition
    // either, so they can run after it is gone.
    const std::weak_ptr<KSMainWorkspace> weakWorkspace = mainWorkspace();
    const auto overlay = context()->overlay();
    const bool opened = KSWorkspaceOpenURL(*url, KSLaunchSource::Restart, false, [weakWorkspace, overlay, completionBlock](
                                                            const KSMainWorkspace::Request& request) {
        request->modifyApplicationContext([overlay](KSWorkspaceApplicationTransitionContext& applicationContext) {
            // The request's activating application, which the layout places in the primary role.
            if (const auto application = applicationContext.activatingApplication()) {
                _launchInOverlayOrientationIfItFits(applicationContext, *application, overlay);
                application->setFlagForActivationSetting(SWSettingFlagYes, kKSAppActivationSettingAnimateWithoutPNG);
                applicationContext.setEntityForLayoutRole(application, KSLayoutRole::Primary);
            }
        });
        request->setTransactionProvider([weakWorkspace, overlay, completionBlock](const KSMainWorkspace::Request& request) {
            std::shared_ptr<KSUIStartupApplicationAnimationController> animation;
            if (overlay) {
                animation = std::make_shared<KSUIStartupFromOverlayAnimationController>(request, overlay);
            } else {
                animation = std::make_shared<KSUIStartupFromBlackAnimationController>(request);
            }
            // Both fades wait for the application to activate and share the 0.5 duration; only the
            // starting picture differs.
            animation->setWaitsForAppActivation(true);
            animation->setAnimationSettings(SWAnimationSettings::settingsWithDuration(kFadeDuration));
            // If the workspace has gone, a null transaction is passed on together with the
            // animation and the completion block.
            const auto workspace = weakWorkspace.lock();
            return _transactionWithAnimationCompletion(
                workspace ? workspace->transactionForTransitionRequestDeactivatingAlerts(request) : nullptr, animation,
                completionBlock);
        });
    });
    // The completion block now belongs to the transaction, so calling it here as well would report
    // the end of the start-up too early.
    if (opened) {
        return;
    }
    KSLogCommon().error("No application opens the launch URL at boot; going to the home screen instead");
    // The block is passed as a copy, which leaves this one usable when the home screen is refused
    // as well.
    if (!KSStartupTransitionToHome::requestHomeScreen(mainWorkspace(), context(), completionBlock)) {
        completionBlock();
    }
}
