#include "alerts/KSAlertToAlertWorkspaceTransaction.h"

#include "alerts/KSAlert.h"
#include "alerts/KSAlertManager.h"
#include "alerts/KSAlertTransitionAnimationSupport.h"
#include "alerts/KSRemoteAlertAdapter.h"
#include "alerts/KSUIAnimationFadeAlertToAlert.h"
#include "alerts/KSUIAnimationFadeAlertToLockscreen.h"
#include "alerts/KSUIAnimationForAlertAnimationProvider.h"
#include "alerts/KSUIAnimationRemoteAlertCrossFades.h"
#include "alerts/KSUIAnimationSwitcherDismissToRemoteAlert.h"
#include "alerts/KSUIFullscreenAlertAdapter.h"
#include "alerts/KSWorkspaceAlertAnimationProviding.h"
#include "animations/KSUIAnimationController.h"
#include "applications/KSActivationSettings.h"
#include "applications/KSDeactivationSettings.h"
#include "base/KSShellServices.h"
#include "scenes/KSSceneLayoutWhitePointAdaptationController.h"
#include "scenes/KSSceneLayoutWorkspaceTransaction.h"
#include "statusbar/KSAppStatusBarManager.h"
#include "alerts/KSAlertChangeTransaction.h"
#include "workspace/KSMainWorkspaceTransitionRequest.h"
#include "workspace/KSWorkspaceAlert.h"
#include "workspace/KSWorkspaceAlertTransitionContext.h"

#include "foundation/InternalInconsistencyException.h"
#include "foundation/NotificationCenter.h"
#include "sillwork/SWSettingFlag.h"
#include "welkin/WKDisplayLayoutTransition.h"
#include "welkin/WKSDisplay.h"

#include <algorithm>

namespace {

const std::shared_ptr<KSMainWorkspaceTransitionRequest>&
checkedRequest(const std::shared_ptr<KSMainWorkspaceTransitionRequest>& request) {
    KS_PARAMETER_ASSERT(request && request->alertContext() != nullptr);
    return request;
}

bool providesItsOwnAnimation(const std::shared_ptr<KSAlert>& alert) {
    return std::dynamic_pointer_cast<KSWorkspaceAlertAnimationProviding>(alert) != nullptr;
}

} // namespace

KSAlertToAlertWorkspaceTransaction::KSAlertToAlertWorkspaceTransaction(
    std::shared_ptr<KSMainWorkspaceTransitionRequest> request)
    : KSMainWorkspaceTransaction(checkedRequest(request)) {
    const auto& alertContext = transitionRequest()->alertContext();
    _activation = alertContext->transitionIsAlertActivation();
    _activatingAlert = alertContext->alertToActivate();
    _deactivatingAlert = alertContext->alertToDeactivate();
    _layoutTransition = std::make_shared<WKDisplayLayoutTransition>(
        display() ? display()->type() : WKSDisplayType::Main, className());
}

KSAlertToAlertWorkspaceTransaction::~KSAlertToAlertWorkspaceTransaction() {
    _cleanUpAnimation();
    _stopObservingAlertAnimation();
}

std::shared_ptr<KSAlert> KSAlertToAlertWorkspaceTransaction::_toAlert() const {
    return _activatingAlert ? KSAlert::fromWorkspace(_activatingAlert->alert()) : nullptr;
}

std::shared_ptr<KSAlert> KSAlertToAlertWorkspaceTransaction::_fromAlert() const {
    return _deactivatingAlert ? KSAlert::fromWorkspace(_deactivatingAlert->alert()) : nullptr;
}

bool KSAlertToAlertWorkspaceTransaction::_isFromMainSwitcher() const {
    return KSAlertRequestIsFromMainSwitcher(*transitionRequest());
}

Value::Dictionary KSAlertToAlertWorkspaceTransaction::_customizedDescriptionProperties() const {
    Value::Dictionary properties = KSMainWorkspaceTransaction::_customizedDescriptionProperties();
    properties["fromAlert"] = Value(_deactivatingAlert ? _deactivatingAlert->succinctDescription() : "(null)");
    properties["toAlert"] = Value(_activatingAlert ? _activatingAlert->succinctDescription() : "(null)");
    properties["type"] = Value(_activation ? "activation" : "deactivation");
    return properties;
}

void KSAlertToAlertWorkspaceTransaction::_willBegin() {
    _layoutTransition->beginTransition();
    KSMainWorkspaceTransaction::_willBegin();
}

void KSAlertToAlertWorkspaceTransaction::_chooseActivationAnimation() {
    const auto toAlert = _toAlert();
    const auto request = transitionRequest();
    if (providesItsOwnAnimation(toAlert)) {
        _animation = std::make_shared<KSUIAnimationForAlertAnimationProvider>(request, toAlert, true);
    } else if (std::dynamic_pointer_cast<KSRemoteAlertAdapter>(toAlert)) {
        _animation = std::make_shared<KSUIAnimationFadeAlertToRemoteAlert>(request);
    } else if (toAlert && toAlert->fadesInOverAlerts()) {
        _animation = std::make_shared<KSUIAnimationFadeAlertToAlert>(request);
    }
    // Any other alert (a plug-in adapter among them) keeps what a subclass set.
}

void KSAlertToAlertWorkspaceTransaction::_chooseDeactivationAnimation() {
    const auto toAlert = _toAlert();
    const auto fromAlert = _fromAlert();
    const auto request = transitionRequest();
    if (providesItsOwnAnimation(fromAlert)) {
        _deactivatingAlert->setFlagForDeactivationSetting(SWSettingFlagYes,
                                                          kKSDeactivationSettingAlertAnimateOthersResumption);
        _animation = std::make_shared<KSUIAnimationForAlertAnimationProvider>(request, fromAlert, false);
    } else {
        const auto remoteTo = std::dynamic_pointer_cast<KSRemoteAlertAdapter>(toAlert);
        const auto remoteFrom = std::dynamic_pointer_cast<KSRemoteAlertAdapter>(fromAlert);
        if (_deactivatingAlert &&
            (remoteTo || remoteFrom || std::dynamic_pointer_cast<KSUIFullscreenAlertAdapter>(fromAlert))) {
            _deactivatingAlert->setFlagForDeactivationSetting(SWSettingFlagYes,
                                                              kKSDeactivationSettingAlertAnimateOthersResumption);
            if (remoteFrom) {
                _deactivatingAlert->setObjectForDeactivationSetting(
                    Value(0), kKSDeactivationSettingAlertAnimationDelayForOthersActivation);
            }
            if (remoteTo) {
                // A remote alert coming back from beneath another one that
                // did not show the wallpaper appears without a fade.
                const auto stacked = alertManager() ? alertManager()->stackedAlertsIncludingActiveAlert(false)
                                                    : std::vector<std::shared_ptr<KSAlert>>{};
                if (std::ranges::find(stacked, toAlert) != stacked.end() && remoteFrom &&
                    !remoteFrom->wantsWallpaperTunnel()) {
                    // The entity holds a copy of the alert's records; the cross-fade reads the alert's.
                    _activatingAlert->setFlagForActivationSetting(SWSettingFlagNo,
                                                                  kKSAppActivationSettingAnimateOthersSuspension);
                    toAlert->setFlagForActivationSetting(SWSettingFlagNo, kKSAppActivationSettingAnimateOthersSuspension);
                }
                _animation = std::make_shared<KSUIAnimationFadeAlertToRemoteAlert>(request);
            }
            if (fromAlert && !_animationOutEndedObservation) {
                std::weak_ptr<KSAlertToAlertWorkspaceTransaction> weakSelf =
                    sharedFromThis<KSAlertToAlertWorkspaceTransaction>();
                _animationOutEndedObservation = NotificationCenter::defaultCenter()->addObserverForName(
                    KSUIFullscreenAlertAdapter::kAnimationOutEndedNotification, fromAlert, nullptr,
                    [weakSelf](const auto&) {
                        if (const auto self = weakSelf.lock())
                            self->_alertAnimationComplete();
                    });
            }
        }
    }
    _animatingAlertDeactivation = _animation != nullptr;
    if (!_animatingAlertDeactivation)
        _doAlertTransition();
}

void KSAlertToAlertWorkspaceTransaction::_begin() {
    if (_activatingAlert && KSWorkspaceEntitiesAreAnalogous(_activatingAlert, _deactivatingAlert)) {
        // The same alert stays on top; only the switcher's dismissal plays.
        const auto toAlert = _toAlert();
        if (_isFromMainSwitcher() && toAlert && toAlert->isRemote()) {
            _animation = std::make_shared<KSUIAnimationSwitcherDismissToRemoteAlert>(transitionRequest());
        }
    } else if (_activation) {
        _chooseActivationAnimation();
        _doAlertTransition();
    } else {
        _chooseDeactivationAnimation();
    }
    KSSceneLayoutWhitePointAdaptationFollowAnimation(_animation, transitionRequest());
    if (_animation) {
        addMilestone(kAnimationFinishedMilestone);
        _animation->addObserver(std::static_pointer_cast<KSUIAnimationControllerObserver>(
            sharedFromThis<KSAlertToAlertWorkspaceTransaction>()));
        addChildTransaction(_animation);
    } else {
        _updateSceneLayout();
    }
    if (const auto statusBar = KSShellServices::current().statusBar().appStatusBarManagerIfExists()) {
        const auto toAlert = _toAlert();
        if (toAlert && toAlert->showsKestrineStatusBar()) {
            statusBar->willTransitionToKestrine();
        } else {
            statusBar->didTransitionFromKestrine();
        }
    }
    KSMainWorkspaceTransaction::_begin();
}

void KSAlertToAlertWorkspaceTransaction::_doAlertTransition() {
    const auto manager = alertManager();
    if (_didAlertTransition || !manager)
        return;
    std::shared_ptr<KSAlertChangeTransaction> change;
    if (_activation) {
        if (const auto toAlert = _toAlert())
            change = KSAlertChangeTransaction::withAlertManagerToAlert(manager, toAlert, _fromAlert());
    } else if (const auto fromAlert = _fromAlert()) {
        change = KSAlertChangeTransaction::withAlertManagerFromAlertDeactivateAll(manager, fromAlert, false);
    }
    if (!change)
        return;
    _didAlertTransition = true;
    if (_animation && !_animation->isComplete()) {
        // The animation does not end before the stack has changed.
        _animation->addMilestone(kAnimationKeepAliveMilestone);
        std::weak_ptr<KSUIAnimationController> weakAnimation = _animation;
        change->setCompletionBlock([weakAnimation](bool) {
            if (const auto animation = weakAnimation.lock())
                animation->removeMilestone(kAnimationKeepAliveMilestone);
        });
    }
    addChildTransaction(change);
}

void KSAlertToAlertWorkspaceTransaction::_deactivateAlertIfNecessary() {
    if (_animatingAlertDeactivation)
        return;
    if (alertManager() && !alertManager()->allAlerts().empty())
        _doAlertTransition();
}

void KSAlertToAlertWorkspaceTransaction::_alertAnimationComplete() { _deactivateAlertIfNecessary(); }

void KSAlertToAlertWorkspaceTransaction::animationControllerDidFinishAnimation(
    const std::shared_ptr<KSUIAnimationController>& controller) {
    if (_animatingAlertDeactivation &&
        (controller->isKindOf<KSUIAnimationForAlertAnimationProvider>() ||
         controller->isKindOf<KSUIAnimationFadeAlertToLockscreen>() ||
         controller->isKindOf<KSUIAnimationFadeAlertToRemoteAlert>() ||
         controller->isKindOf<KSUIAnimationRemoteAlertToAlert>())) {
        _animatingAlertDeactivation = false;
        _deactivateAlertIfNecessary();
    }
    if (_isFromMainSwitcher())
        _updateSceneLayout();
    satisfyMilestone(kAnimationFinishedMilestone);
}

void KSAlertToAlertWorkspaceTransaction::_updateSceneLayout() {
    // The layout moves only for a request that names the applications' layout.
    if (_updatedSceneLayout || !transitionRequest()->applicationContext())
        return;
    _updatedSceneLayout = true;
    addChildTransaction(std::make_shared<KSSceneLayoutWorkspaceTransaction>(transitionRequest()));
}

void KSAlertToAlertWorkspaceTransaction::_cleanUpAnimation() {
    if (_animation) {
        _animation->removeObserver(this);
        _animation.reset();
    }
}

void KSAlertToAlertWorkspaceTransaction::_stopObservingAlertAnimation() {
    if (_animationOutEndedObservation) {
        NotificationCenter::defaultCenter()->removeObserver(_animationOutEndedObservation);
        _animationOutEndedObservation.reset();
    }
}

void KSAlertToAlertWorkspaceTransaction::_didComplete() {
    _cleanUpAnimation();
    _layoutTransition->endTransition();
    KSAlertTransactionUpdateWhitePoint();
    KSMainWorkspaceTransaction::_didComplete();
}
