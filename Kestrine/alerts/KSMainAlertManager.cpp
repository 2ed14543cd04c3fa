#include "alerts/KSMainAlertManager.h"

#include "statusbar/KSAppStatusBarManager.h"

#include "toolkit/TKViewAnimation.h"

bool KSMainAlertManager::deactivate(const std::shared_ptr<KSAlert>& alert) {
    const bool deactivated = KSAlertManager::deactivate(alert);
    if (deactivated && !activeAlert()) {
        _setAlertLayoutLayerActiveAnimated(false, false);
    }
    return deactivated;
}

void KSMainAlertManager::_noteWillDisplayAlert(const std::shared_ptr<KSAlert>& alert) {
    KSAlertManager::_noteWillDisplayAlert(alert);
    _setAlertLayoutLayerActiveAnimated(true, true);
}

void KSMainAlertManager::_noteAlertWillDismiss(const std::shared_ptr<KSAlert>& alert) {
    const auto alerts = allAlerts();
    if (alerts.size() == 1 && alerts.front() == alert) {
        _setAlertLayoutLayerActiveAnimated(false, true);
    }
}

void KSMainAlertManager::_setAlertLayoutLayerActiveAnimated(bool active, bool animated) {
    const auto change = [active] {
        const auto statusBar = KSAppStatusBarManager::sharedInstance();
        if (active) {
            statusBar->addActiveLayoutLayer(kAlertStatusBarLayoutLayer);
        } else {
            statusBar->removeActiveLayoutLayer(kAlertStatusBarLayoutLayer);
        }
    };
    if (!animated) {
        change();
        return;
    }
    TKViewAnimation::animateWithPrototypeDelayOptionsAnimationsCompletion(
        TKViewAnimation::basicPrototype(kStatusBarLayerAnimationDuration, 0), 0, 0, change, nullptr);
}
