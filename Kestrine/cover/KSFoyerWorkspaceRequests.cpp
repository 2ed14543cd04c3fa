/*
 * Decides whether a workspace request can be served on the locked cover, and serves it there. A
 * request first passes a chain of checks; only then is it finalized, the running cover transition
 * cancelled and the application sent to the camera page or below the cover. Each refusal comes
 * before finalize(), so a caller that gets false can still run the request itself. The camera's
 * scroll may run later, once the passcode has gone, so it holds the cover and the camera page
 * weakly.
 */
#include "cover/KSFoyerWorkspaceRequests.h"

#include "applications/KSActivationSettings.h"
#include "applications/KSApplication.h"
#include "applications/KSApplicationController.h"
#include "base/KSLog.h"
#include "cover/KSFoyerCameraPageViewController.h"
#include "cover/KSFoyerView.h"
#include "cover/KSFoyerViewController.h"
#include "welkin/WKSDisplay.h"
#include "workspace/KSActivationSource.h"
#include "workspace/KSMainWorkspaceTransitionRequest.h"
#include "workspace/KSWorkspaceApplication.h"
#include "workspace/KSWorkspaceApplicationTransitionContext.h"
#include "workspace/KSWorkspaceLockOut.h"

#include <string>

KSFoyerWorkspaceRequests::KSFoyerWorkspaceRequests(KSFoyerViewController& foyer) : _foyer(foyer) {}

void KSFoyerWorkspaceRequests::activateCameraAnimatedWithActions(bool animated,
                                                                 KSAppViewController::Actions actions) {
    // Over an application that was just dismissed the scroll does not animate.
    animated = !_foyer.layers().dismissAppBelowFoyerCompletion(animated, nullptr) && animated;
    const std::uint64_t index = _foyer.pages().indexOfCameraPage();
    // The dismissal above has already happened by now, so a cover without a camera page still
    // loses the application below it.
    if (index == static_cast<std::uint64_t>(KSFoyerNoPage)) {
        return;
    }
    const auto camera = std::dynamic_pointer_cast<KSFoyerCameraPageViewController>(
        _foyer.pages().pageViewControllerAtIndex(index));
    // The actions are handed over before the scroll starts, so the page has them when it comes
    // into view. If the page at this index is of another type the cast gives null: the scroll
    // still runs, but the actions are dropped.
    if (camera) {
        camera->setActionsToDeliver(std::move(actions));
    }
    const std::weak_ptr<KSFoyerCameraPageViewController> weakCamera = camera;
    // The closure can wait for the passcode's completion, and the cover may be gone by then. A
    // strong pointer here would keep the cover alive through its own pending callback.
    const std::weak_ptr<KSFoyerViewController> weakFoyer = _foyer.sharedFromThis<KSFoyerViewController>();
    auto scroll = [weakFoyer, weakCamera, index, animated] {
        const auto foyer = weakFoyer.lock();
        const auto view = foyer ? foyer->foyerView() : nullptr;
        if (!view) {
            return;
        }
        view->scrollToPageAtIndexAnimatedWithCompletion(index, animated, [weakCamera](bool) {
            // Runs however the scroll ended, since the flag is ignored. Clearing the actions keeps
            // a later, unrelated visit to the camera page from delivering them again.
            if (const auto camera = weakCamera.lock()) {
                camera->setActionsToDeliver({});
            }
        });
    };
    if (_foyer.isPasscodeLockVisible()) {
        _foyer.setPasscodeLockVisibleAnimatedCompletion(false, true, std::move(scroll));
    } else {
        scroll();
    }
}

bool KSFoyerWorkspaceRequests::_canHandleTransitionRequest(
    const std::shared_ptr<KSWorkspaceTransitionRequest>& request) const {
    const auto main = std::dynamic_pointer_cast<KSMainWorkspaceTransitionRequest>(request);
    // handleTransitionRequest relies on this cast: having passed here, the request can be cast
    // statically there.
    if (!main || !main->display() || !main->display()->isMainDisplay()) {
        return false;
    }
    switch (main->source()) {
    case KSActivationSource::Quesa:
    case KSActivationSource::NotificationCenter:
    case KSActivationSource::ControlCenter:
    case KSActivationSource::Veska:
    case KSActivationSource::WKSystemService:
    case KSActivationSource::Accessibility:
    case KSActivationSource::Widget:
        break;
    default:
        return false;
    }
    const auto context = main->applicationContext();
    // An empty entity list passes; two or more are refused, because the cover opens one
    // application at a time.
    if (!context || context->isBackground() || context->entities().size() > 1) {
        return false;
    }
    const auto application = context->activatingApplication();
    if (!application || !application->application() ||
        !KSWorkspaceIsApplicationAllowedDuringLockOut(*application->application())) {
        return false;
    }
    const auto settings = application->activationSettings();
    // Missing settings count as not coming from a service, so such a request passes.
    const bool fromService =
        settings && settings->boolForActivationSetting(kKSAppActivationSettingFromSystemServiceRequest);
    const bool trusted = settings && settings->boolForActivationSetting(
                                         kKSAppActivationSettingFromTrustedSystemServiceRequest);
    // One combination is refused: the service flag set while the second flag is not. Neither flag,
    // both, or the second alone pass.
    return !fromService || trusted;
}

bool KSFoyerWorkspaceRequests::handleTransitionRequest(
    const std::shared_ptr<KSWorkspaceTransitionRequest>& request) {
    // Once this passes, the context and its activating application are known to exist, which is
    // why they are used below without null checks.
    if (!_canHandleTransitionRequest(request)) {
        return false;
    }
    const auto context = request->applicationContext();
    const auto application = context->activatingApplication();
    const bool camera =
        application->bundleIdentifier() == KSApplicationController::kCameraApplicationBundleIdentifier;
    // The camera shows on its page; without one the cover leaves it to the workspace.
    if (camera && _foyer.pages().indexOfCameraPage() == static_cast<std::uint64_t>(KSFoyerNoPage)) {
        return false;
    }
    // From here on the cover owns the request and must end by returning true. Cancelling the
    // running transition comes before the activation, so that the two do not overlap.
    request->finalize();
    _foyer.transitions().cancelRunningTransition();
    const auto main = std::static_pointer_cast<KSMainWorkspaceTransitionRequest>(request);
    KSLogFoyer().log(
        "Handling transition request for %@ from %@...", application->bundleIdentifier().value_or(""),
        std::string(KSActivationSourceName(static_cast<std::int64_t>(main->source())).value_or("")));
    if (camera) {
        activateCameraAnimatedWithActions(true, application->actions());
    } else {
        _foyer.layers().activateAppBelowFoyerWithActions(application, application->actions());
    }
    // Sent as soon as the activation call returns. It does not wait for the camera scroll, which
    // may still be behind the passcode's dismissal.
    context->sendActivationResultErrorCodeReason(0, std::string());
    return true;
}
