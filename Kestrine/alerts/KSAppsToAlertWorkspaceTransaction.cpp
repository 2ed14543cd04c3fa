/*
 * Brings an alert up over applications or the home screen. The constructor takes the alert and the
 * covered applications from the request; _begin picks an animation, activates the alert and adds
 * the work as child transactions. Normally the alert is activated at once, but a remote alert
 * coming from the main switcher may wait for the animation's end. The scene layout follows the
 * animation, or goes ahead at once without one. Milestones mark the work still pending, and
 * _didComplete closes the display layout transition that _willBegin opened.
 */
#include "alerts/KSAppsToAlertWorkspaceTransaction.h"

#include "alerts/KSAlertManager.h"
#include "alerts/KSAlertTransitionAnimationSupport.h"
#include "alerts/KSRemoteAlertAdapter.h"
#include "alerts/KSUIAnimationFadeHomeToPluginAlert.h"
#include "alerts/KSUIAnimationForAlertAnimationProvider.h"
#include "alerts/KSUIAnimationRemoteAlertFades.h"
#include "alerts/KSUIAnimationSwitcherDismissToRemoteAlert.h"
#include "alerts/KSUIAnimationZoomAppsAlert.h"
#include "alerts/KSUIFullscreenAlertAdapter.h"
#include "alerts/KSWorkspaceAlertAnimationProviding.h"
#include "animations/KSUIAnimationController.h"
#include "applications/KSActivationSettings.h"
#include "applications/KSApplication.h"
#include "applications/KSDeactivationSettings.h"
#include "backlight/KSBacklightFactor.h"
#include "base/KSShellServices.h"
#include "scenes/KSSceneLayoutWhitePointAdaptationController.h"
#include "scenes/KSSceneLayoutWorkspaceTransaction.h"
#include "statusbar/KSAppStatusBarManager.h"
#include "alerts/KSAlertChangeTransaction.h"
#include "workspace/KSMainWorkspaceTransitionRequest.h"
#include "workspace/KSWorkspaceAlert.h"
#include "workspace/KSWorkspaceAlertTransitionContext.h"
#include "workspace/KSWorkspaceApplication.h"
#include "workspace/KSWorkspaceApplicationTransitionContext.h"

#include "foundation/InternalInconsistencyException.h"
#include "foundation/NotificationCenter.h"
#include "toolkit/TKWindow.h"
#include "welkin/WKDisplayLayoutTransition.h"
#include "welkin/WKSDisplay.h"

#include <string>

KSAppsToAlertWorkspaceTransaction::KSAppsToAlertWorkspaceTransaction(
    std::shared_ptr<KSMainWorkspaceTransitionRequest> request)
    : KSMainWorkspaceTransaction(std::move(request)) {
    const auto& alertContext = transitionRequest()->alertContext();
    KS_PARAMETER_ASSERT(alertContext != nullptr);
    _activatingAlert = alertContext->alertToActivate();
    KS_ASSERT(_activatingAlert != nullptr, "No alert to activate");
    // Compared only when both a manager and an underlying alert exist; raising the alert that is
    // already active is a programming error.
    KS_ASSERT(!alertManager() || !_activatingAlert->alert() ||
                  alertManager()->activeAlert() != _activatingAlert->alert(),
              "Don't activate already active alert");
    // Without an application context the list stays empty, which the rest of the class takes as
    // coming from the home screen.
    if (const auto& applicationContext = transitionRequest()->applicationContext()) {
        _topApplications = applicationContext->applications();
    }
    _layoutTransition = std::make_shared<WKDisplayLayoutTransition>(
        display() ? display()->type() : WKSDisplayType::Main, className());
}

KSAppsToAlertWorkspaceTransaction::~KSAppsToAlertWorkspaceTransaction() {
    // Covers a transaction destroyed before _didComplete; after _didComplete the animation is null
    // and this does nothing.
    _stopObservingAnimation();
}

Value::Dictionary KSAppsToAlertWorkspaceTransaction::_customizedDescriptionProperties() const {
    Value::Dictionary properties = KSMainWorkspaceTransaction::_customizedDescriptionProperties();
    if (_topApplications.empty()) {
        properties["fromApps"] = Value("Kestrine");
    } else {
        Value::Array covered;
        for (const auto& application : _topApplications) {
            covered.emplace_back(application->succinctDescription());
        }
        properties["fromApps"] = Value(std::move(covered));
    }
    properties["toAlert"] = Value(_activatingAlert->succinctDescription());
    return properties;
}

bool KSAppsToAlertWorkspaceTransaction::_isFromMainSwitcher() const {
    return KSAlertRequestIsFromMainSwitcher(*transitionRequest());
}

std::shared_ptr<KSUIAnimationController>
KSAppsToAlertWorkspaceTransaction::_chooseAnimation(bool& deferActivation) {
    // Cleared first, so that every return except the switcher's leaves activation immediate. That
    // includes a suggested controller, which wins over the choices below.
    deferActivation = false;
    if (const auto& suggested = suggestedAnimationController()) {
        return suggested;
    }
    const auto& alert = KSAlert::fromWorkspace(_activatingAlert->alert());
    const bool coversApplications = !_topApplications.empty();
    if (coversApplications) {
        // The covered applications leave on the alert's timing.
        for (const auto& application : _topApplications) {
            // Copied before any animation is made, so the timing is already on the applications
            // when an animation is built from the request.
            application->setObjectForDeactivationSetting(
                _activatingAlert->objectForActivationSetting(
                    kKSAppActivationSettingAnimationStartForOthersSuspension),
                kKSDeactivationSettingAppAnimationStart);
            application->setObjectForDeactivationSetting(
                _activatingAlert->objectForActivationSetting(
                    kKSAppActivationSettingAnimationDurationForOthersSuspension),
                kKSDeactivationSettingAppAnimationDuration);
        }
    }
    const auto request = transitionRequest();
    // An alert that provides its own animation comes before the class tests, so it is used even
    // for a remote or full-screen adapter.
    if (std::dynamic_pointer_cast<KSWorkspaceAlertAnimationProviding>(alert)) {
        return std::make_shared<KSUIAnimationForAlertAnimationProvider>(request, alert, true);
    }
    if (_activatingAlert->representsAlertOfClass<KSUIFullscreenAlertAdapter>()) {
        if (coversApplications)
            return std::make_shared<KSUIAnimationZoomDownAppsToAlert>(request);
        return std::make_shared<KSUIAnimationFadeHomeToPluginAlert>(request);
    }
    if (_activatingAlert->representsAlertOfClass<KSRemoteAlertAdapter>()) {
        if (_isFromMainSwitcher()) {
            // The switcher's dismissal plays first; the alert comes up after it.
            deferActivation = true;
            return std::make_shared<KSUIAnimationSwitcherDismissToRemoteAlert>(request);
        }
        return std::make_shared<KSUIAnimationFadeAppsToRemoteAlert>(request);
    }
    // Other kinds of alert come up without an animation, and _begin then updates the scene layout
    // directly.
    return nullptr;
}

void KSAppsToAlertWorkspaceTransaction::_willBegin() {
    _layoutTransition->beginTransition();
    KSMainWorkspaceTransaction::_willBegin();
}

void KSAppsToAlertWorkspaceTransaction::_begin() {
    bool deferActivation = false;
    if (_activatingAlert->boolForActivationSetting(kKSAppActivationSettingAnimateOthersSuspension)) {
        _animation = _chooseAnimation(deferActivation);
    }
    KSSceneLayoutWhitePointAdaptationFollowAnimation(_animation, transitionRequest());
    // Pending before anyone listens for it.
    if (_animation)
        addMilestone(kAnimationFinishedMilestone);
    if (deferActivation) {
        // A second milestone spans the gap after the animation's end: it is removed only after
        // _activateAlert has added its child transaction, so the transaction still has something
        // pending while the alert change is being added.
        addMilestone(kDeferringActivationMilestone);
        std::weak_ptr<KSAppsToAlertWorkspaceTransaction> weakSelf =
            sharedFromThis<KSAppsToAlertWorkspaceTransaction>();
        // The weak pointer keeps the stored block from holding the transaction that owns it.
        listenForSatisfiedMilestoneWithBlock(kAnimationFinishedMilestone, [weakSelf] {
            if (const auto self = weakSelf.lock()) {
                self->_activateAlert();
                self->removeMilestone(kDeferringActivationMilestone);
            }
        });
    } else {
        _activateAlert();
    }
    if (_animation) {
        // The observer is in place before the animation becomes a child, so a callback sent as
        // soon as the animation starts is not missed.
        _animation->addObserver(std::static_pointer_cast<KSUIAnimationControllerObserver>(
            sharedFromThis<KSAppsToAlertWorkspaceTransaction>()));
        addChildTransaction(_animation);
    } else {
        _updateSceneLayout();
    }
    const auto& alert = KSAlert::fromWorkspace(_activatingAlert->alert());
    // Lock alerts and in-call alerts that show the shell's status bar need it moved over from the
    // application's. The manager is fetched only if it exists, so none is made for this.
    if (alert && (alert->matchesAnyInCallService() || alert->_isLockAlert()) &&
        alert->showsKestrineStatusBar()) {
        if (const auto statusBar = KSShellServices::current().statusBar().appStatusBarManagerIfExists()) {
            statusBar->willTransitionToKestrine();
        }
    }
    // What the alert and the status bar changed reaches the screen with the scenes' changes.
    TKWindow::synchronizeDrawing();
    KSMainWorkspaceTransaction::_begin();
}

void KSAppsToAlertWorkspaceTransaction::_activateAlert() {
    // Either may be absent, and then no alert change is added, though the steps below still run.
    if (_activatingAlert->alert() && alertManager()) {
        addChildTransaction(KSAlertChangeTransaction::withAlertManagerToAlert(
            alertManager(), KSAlert::fromWorkspace(_activatingAlert->alert())));
    }
    KSSetMinimumBrightnessLevel(true, 0.0F);
    // The alert's window goes out in the frame it comes up in.
    TKWindow::synchronizeDrawing();
}

void KSAppsToAlertWorkspaceTransaction::_updateSceneLayout() {
    // The layout moves only for a request that names the applications' layout.
    if (_updatedSceneLayout || !transitionRequest()->applicationContext())
        return;
    // Set before the child is added, so the layout transaction is added at most once.
    _updatedSceneLayout = true;
    addChildTransaction(std::make_shared<KSSceneLayoutWorkspaceTransaction>(transitionRequest()));
}

void KSAppsToAlertWorkspaceTransaction::animationControllerWillBeginAnimation(
    const std::shared_ptr<KSUIAnimationController>&, bool willAnimate) {
    // With no animation, or no application to cover, the flag stays false and the finish callback
    // skips its matching half.
    if (!willAnimate || _topApplications.empty())
        return;
    _animatedAppDeactivation = true;
    for (const auto& application : _topApplications) {
        if (const auto& record = application->application())
            record->lifecycle().willAnimateDeactivation(true);
    }
}

void KSAppsToAlertWorkspaceTransaction::animationControllerDidFinishAnimation(
    const std::shared_ptr<KSUIAnimationController>&) {
    // Pairs each willAnimateDeactivation with one didAnimateDeactivation. Clearing the flag first
    // means a repeated finish callback does not send the second half again.
    if (_animatedAppDeactivation) {
        _animatedAppDeactivation = false;
        for (const auto& application : _topApplications) {
            if (const auto& record = application->application())
                record->lifecycle().didAnimateDeactivation();
        }
        if (alertManager())
            alertManager()->applicationFinishedAnimatingBeneathAlert();
    }
    // The layout goes in before the milestone is satisfied, since satisfying it may run the
    // deferred activation. A remote alert from the switcher thus sees this order: animation ends,
    // layout child, alert change child, deferring milestone removed.
    _updateSceneLayout();
    satisfyMilestone(kAnimationFinishedMilestone);
}

void KSAppsToAlertWorkspaceTransaction::_didComplete() {
    // Stops observing while _animation is still set; after the reset there would be nothing to
    // remove the observer from.
    _stopObservingAnimation();
    _animation.reset();
    NotificationCenter::defaultCenter()->post(std::string(KSAlertDidComeUpOverAppsNotification));
    // Balances beginTransition in _willBegin, before the base class completes the transaction.
    _layoutTransition->endTransition();
    KSAlertTransactionUpdateWhitePoint();
    KSMainWorkspaceTransaction::_didComplete();
}

void KSAppsToAlertWorkspaceTransaction::_stopObservingAnimation() {
    if (_animation)
        _animation->removeObserver(this);
}
