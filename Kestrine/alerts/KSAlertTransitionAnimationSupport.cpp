/*
 * Supplies the pieces that alert transition animations have in common: finding the alerts in a
 * request, timing and running fades, dismissing overlays, hosting the applications' window and
 * carrying a fake status bar. The free functions keep no state; each call reads its arguments or
 * looks up the shell's services afresh, and a missing controller or window generally means no
 * effect, nullptr or a default. Only the status-bar hiding spans calls, holding one assertion from
 * its begin to its end.
 */
#include "alerts/KSAlertTransitionAnimationSupport.h"

#include "alerts/KSAlert.h"
#include "alerts/KSAlertItemsController.h"
#include "alerts/KSMainAlertManager.h"
#include "animations/KSDismissableOverlay.h"
#include "animations/KSUIAnimationController.h"
#include "applications/KSDeactivationSettings.h"
#include "base/KSDeviceClass.h"
#include "base/KSShellServices.h"
#include "homescreen/KSHomeScreenWindow.h"
#include "homescreen/KSUIController.h"
#include "scenes/KSLayoutElementIdentifiers.h"
#include "scenes/KSLayoutRole.h"
#include "scenes/KSSceneLayoutWhitePointAdaptationController.h"
#include "scenes/KSSceneLayoutWindow.h"
#include "scenes/KSSceneManagerCoordinator.h"
#include "scenes/KSWindowSelfHostWrapper.h"
#include "statusbar/KSAppStatusBarManager.h"
#include "statusbar/KSAppStatusBarSettingsAssertion.h"
#include "statusbar/KSFakeStatusBarView.h"
#include "workspace/KSMainWorkspace.h"
#include "workspace/KSShellStateHost.h"
#include "workspace/KSViewControllerTransitionContext.h"
#include "workspace/KSWorkspaceAlert.h"
#include "workspace/KSWorkspaceAlertTransitionContext.h"
#include "workspace/KSWorkspaceApplicationTransitionContext.h"
#include "workspace/KSWorkspaceEntity.h"
#include "workspace/KSWorkspaceTransitionRequest.h"

#include "toolkit/TKStatusBarAnimationParameters.h"
#include "toolkit/TKView.h"
#include "toolkit/TKViewAnimation.h"

namespace {

constexpr TimeInterval kTabletDuration = 0.5;
constexpr TimeInterval kPhoneDuration = 0.4;
constexpr TKViewAnimationOptions kStandardFadeOptions =
    TKViewAnimationOptionLayoutSubviews | TKViewAnimationOptionBeginFromCurrentState;

// Adapts a completion without arguments to the toolkit's callback, which passes a finished flag.
// The check lets callers pass an empty function, since calling an empty std::function throws.
TKView::AnimationCompletion ignoringFinished(std::function<void()> completion) {
    return [completion = std::move(completion)](bool) {
        if (completion) completion();
    };
}

} // namespace

std::shared_ptr<KSWorkspaceAlert> KSAlertAnimationWorkspaceAlertToActivate(const KSWorkspaceTransitionRequest& request) {
    const auto& context = request.alertContext();
    return context ? context->alertToActivate() : nullptr;
}

std::shared_ptr<KSWorkspaceAlert> KSAlertAnimationWorkspaceAlertToDeactivate(const KSWorkspaceTransitionRequest& request) {
    const auto& context = request.alertContext();
    return context ? context->alertToDeactivate() : nullptr;
}

// Goes from the request's workspace entity to the alert it holds. A missing alert context or a
// missing alert to activate gives nullptr before the entity is touched.
std::shared_ptr<KSAlert> KSAlertAnimationAlertToActivate(const KSWorkspaceTransitionRequest& request) {
    const auto entity = KSAlertAnimationWorkspaceAlertToActivate(request);
    return entity ? KSAlert::fromWorkspace(entity->alert()) : nullptr;
}

std::shared_ptr<KSAlert> KSAlertAnimationAlertToDeactivate(const KSWorkspaceTransitionRequest& request) {
    const auto entity = KSAlertAnimationWorkspaceAlertToDeactivate(request);
    return entity ? KSAlert::fromWorkspace(entity->alert()) : nullptr;
}

namespace {

// An entity may carry no identifier, so that is tested before the comparison dereferences it.
bool isPrimarySwitcher(const std::shared_ptr<KSWorkspaceEntity>& entity) {
    return entity && entity->identifier() && *entity->identifier() == KSPrimarySwitcherLayoutIdentifier;
}

} // namespace

// Looks at the entity that held the primary role before the transition, while the function below
// looks at the one the request puts there. Without an application context both answer false.
bool KSAlertRequestIsFromMainSwitcher(const KSWorkspaceTransitionRequest& request) {
    const auto& context = request.applicationContext();
    return context && isPrimarySwitcher(context->previousEntityForLayoutRole(KSLayoutRole::Primary));
}

bool KSAlertRequestGoesToMainSwitcher(const KSWorkspaceTransitionRequest& request) {
    const auto& context = request.applicationContext();
    return context && isPrimarySwitcher(context->entityForLayoutRole(KSLayoutRole::Primary));
}

TimeInterval KSAlertAnimationDeviceDuration() {
    return KSDeviceIsTablet() ? kTabletDuration : kPhoneDuration;
}

void KSAlertAnimationStandardFade(TimeInterval duration, TimeInterval delay, const std::function<void()>& changes,
                                  std::function<void()> completion) {
    TKView::animateWithDurationDelayOptionsAnimationsCompletion(duration, delay, kStandardFadeOptions, changes,
                                                                ignoringFinished(std::move(completion)));
}

void KSAlertTransactionUpdateWhitePoint() {
    if (const auto whitePoint = KSShellServices::current().scenes().sceneLayoutWhitePointAdaptationController())
        whitePoint->updateWhitePointAdaptationStrength();
}

void KSAlertAnimationPlainFade(TimeInterval duration, const std::function<void()>& changes,
                               std::function<void()> completion) {
    TKView::animateWithDurationAnimationsCompletion(duration, changes, ignoringFinished(std::move(completion)));
}

TimeInterval KSAlertAnimationSecondsForDeactivationSetting(const KSDeactivationSettingsProtocol& settings,
                                                          std::uint32_t setting, TimeInterval fallback) {
    const Value value = settings.objectForDeactivationSetting(setting);
    // A stored zero is a number and is returned as it is; the fallback serves only when the value
    // is not a number. With a setting of 0 and a fallback of 0.3 the result is 0, not 0.3.
    return value.isNumber() ? value.doubleValue() : fallback;
}

TimeInterval KSAlertAnimationFadeOutDuration(const KSDeactivationSettingsProtocol& settings) {
    return KSAlertAnimationSecondsForDeactivationSetting(
        settings, kKSDeactivationSettingAnimationDurationForOthersActivation, kKSAlertAnimationFadeDuration);
}

TimeInterval KSAlertAnimationFadeOutDelay(const KSDeactivationSettingsProtocol& settings) {
    return KSAlertAnimationSecondsForDeactivationSetting(
        settings, kKSDeactivationSettingAlertAnimationDelayForOthersActivation, kKSAlertAnimationDelayAfterAlert);
}

void KSAlertAnimationHandOffAlertItems() {
    const auto items = KSShellServices::current().alerts().alertItemsController();
    // The item on screen is dismissed first, and only then are active unlocked items moved to
    // pending; both steps ask for animation.
    items->deactivateAlertForMenuClickOrSystemGestureWithAnimation(true);
    items->moveActiveUnlockedAlertsToPendingWithAnimation(true);
}

KSAlertOverlayDismissal KSAlertOverlayDismissalFor(const KSAlert& comingAlert) {
    return comingAlert.activatedForVeska() ? KSAlertOverlayDismissal::KeepingTheAssistant : KSAlertOverlayDismissal::All;
}

// Calls `finished` before returning, even when there is no main workspace or no overlay was
// showing, so a caller can hang its next step on it in every case.
void KSAlertAnimationDismissOverlays(KSAlertOverlayDismissal dismissal, const std::function<void()>& finished) {
    const auto workspace = KSShellServices::current().workspace().mainWorkspaceIfExists();
    if (workspace) {
        const auto& overlays = workspace->providers().animations;
        // When the assistant is kept, its place in the list is a null pointer, which the check in
        // the loop skips just as it skips an absent overlay.
        for (const auto& overlay :
             {overlays.notificationCenter, overlays.controlCenter,
              dismissal == KSAlertOverlayDismissal::All ? overlays.assistant : nullptr}) {
            if (overlay && overlay->isShowing()) {
                overlay->dismissWithoutAnimation();
            }
        }
    }
    if (finished) finished();
}

void KSAlertAnimationSetHostedAccessoryViewsAlpha(const std::shared_ptr<KSAlertManager>& manager,
                                                  const std::shared_ptr<KSAlert>& alert, double alpha,
                                                  bool onlyThoseThatMayNotStay) {
    const auto mainManager = std::dynamic_pointer_cast<KSMainAlertManager>(manager);
    if (!mainManager || !alert)
        return;
    for (const auto& wrapper : mainManager->hostedAccessoryWrappersForAlert(alert)) {
        const auto& view = wrapper->windowHostWrapper()->contextHostView();
        // With the flag set, a wrapper that can appear under the alert keeps its alpha. Given
        // alpha 0 and two wrappers with host views, one of which can appear under the alert, only
        // the other view goes to 0; without the flag both do.
        if (view && !(onlyThoseThatMayNotStay && wrapper->canAppearUnderAlert()))
            view->setAlpha(alpha);
    }
}

void KSAlertAnimationSetWallpaperTunnel(const std::shared_ptr<KSAlert>& alert, bool active) {
    if (alert && alert->isWallpaperTunnelActive() != active) {
        alert->setWallpaperTunnelActive(active);
    }
}

// The fake status bar functions below each look the controller up through this and test it for
// null, so none of them holds on to it between calls.
std::shared_ptr<KSUIController> KSAlertAnimationUIController() {
    return KSShellServices::current().homeScreen().uiControllerIfExists();
}

std::shared_ptr<KSWindowSelfHostWrapper> KSAlertAnimationHostApplications(const std::string& requester) {
    const auto controller = KSAlertAnimationUIController();
    return controller ? KSAlertAnimationHostApplicationsInWindow(controller->window(), requester) : nullptr;
}

std::shared_ptr<KSWindowSelfHostWrapper>
KSAlertAnimationHostApplicationsInWindow(const std::shared_ptr<KSWindow>& targetWindow, const std::string& requester) {
    const auto sceneManager = KSSceneManagerCoordinator::mainDisplaySceneManager();
    const auto applicationsWindow = sceneManager ? sceneManager->window() : nullptr;
    // The scene manager's window is the source and the window passed in is the destination; both
    // must exist before a host wrapper is asked for.
    if (!targetWindow || !applicationsWindow) {
        return nullptr;
    }
    return ks_hostWrapperForUseInWindowHostRequester(applicationsWindow, targetWindow, requester);
}

void KSAlertAnimationConfigureFakeStatusBar(const std::shared_ptr<const TKStatusBarStyleRequest>& request) {
    const auto controller = KSAlertAnimationUIController();
    if (controller && request) controller->configureFakeKestrineStatusBarWithStyleRequest(request);
}

void KSAlertAnimationConfigureFakeStatusBarForStyle(std::int64_t style) {
    if (const auto controller = KSAlertAnimationUIController()) {
        controller->configureFakeKestrineStatusBarWithDefaultStyleRequestForStyle(style);
    }
}

void KSAlertAnimationSetFakeStatusBarVisible(bool visible) {
    if (const auto controller = KSAlertAnimationUIController()) {
        controller->setFakeKestrineStatusBarVisible(visible);
    }
}

void KSAlertAnimationRestyleFakeStatusBar(const std::shared_ptr<const TKStatusBarStyleRequest>& request,
                                          TimeInterval duration) {
    const auto controller = KSAlertAnimationUIController();
    const auto& bar = controller ? controller->_fakeKestrineStatusBar() : nullptr;
    // A restyle does not create the bar, so it has no effect before the bar was first laid out. A
    // null request leaves the present style alone.
    if (!bar || !request) return;
    auto parameters = TKStatusBarAnimationParameters::defaultParameters();
    parameters.duration = duration;
    bar->setStyleRequestAnimationParameters(request, parameters);
}

void KSAlertAnimationRestyleFakeStatusBarForStyle(std::int64_t style, TimeInterval duration) {
    if (const auto controller = KSAlertAnimationUIController()) {
        // The controller turns the style number into a request, and the function above applies it,
        // with its own checks for a missing bar or request.
        KSAlertAnimationRestyleFakeStatusBar(controller->fakeStatusBarStyleRequestForStyle(style), duration);
    }
}

void KSAlertAnimationRemoveFakeStatusBar() {
    if (const auto controller = KSAlertAnimationUIController()) {
        controller->removeFakeKestrineStatusBar();
    }
}

std::shared_ptr<TKView> KSAlertAnimationFakeStatusBarView() {
    const auto controller = KSAlertAnimationUIController();
    return controller ? controller->_fakeKestrineStatusBar() : nullptr;
}

std::int64_t KSAlertAnimationHomeScreenStatusBarStyle() {
    const auto& host = KSShellServices::current().workspace().shellStateHost();
    return host ? host->currentHomescreenStatusBarStyle() : 0;
}

bool KSAlertAnimationIsKestrineStatusBarHidden() {
    const auto manager = KSShellServices::current().statusBar().appStatusBarManagerIfExists();
    // A missing status bar manager counts as not hidden.
    return manager && manager->isStatusBarHidden();
}

void KSAlertAnimationStatusBarHiding::begin(const std::string& animationIdentifier) {
    // While an assertion is held, a second begin leaves it in place and its identifier goes
    // unused. Begins therefore do not nest: one end releases the hiding however many begins came
    // before it.
    if (!_assertion) {
        _assertion = std::make_shared<KSAppStatusBarSettingsAssertion>(true, kLevel, animationIdentifier);
    }
}

void KSAlertAnimationStatusBarHiding::end() {
    if (_assertion) {
        // A copy obtained through assertion() can outlive this reference, so the assertion is
        // invalidated explicitly instead of waiting for its last owner to go. The reset then lets
        // a later begin make a new one and turns a repeated end, such as the destructor's, into a
        // no-op.
        _assertion->invalidate();
        _assertion.reset();
    }
}
