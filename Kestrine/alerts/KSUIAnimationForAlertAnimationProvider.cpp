#include "alerts/KSUIAnimationForAlertAnimationProvider.h"

#include "alerts/KSAlert.h"
#include "alerts/KSAlertTransitionAnimationSupport.h"
#include "alerts/KSAlertWorkspaceHosts.h"
#include "alerts/KSWorkspaceAlertAnimationProviding.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/InternalInconsistencyException.h"
#include "sillwork/SWAnimationSettings.h"
#include "toolkit/TKLegibilitySettings.h"
#include "toolkit/TKStatusBar.h"
#include "toolkit/TKStatusBarAnimationParameters.h"

namespace {

const std::shared_ptr<KSAlert>& checkedAlert(const std::shared_ptr<KSAlert>& alert) {
    KS_ASSERT(std::dynamic_pointer_cast<KSWorkspaceAlertAnimationProviding>(alert) != nullptr,
              "Invalid parameter not satisfying: alert adopts KSWorkspaceAlertAnimationProviding");
    return alert;
}

} // namespace

KSUIAnimationForAlertAnimationProvider::KSUIAnimationForAlertAnimationProvider(
    std::shared_ptr<KSWorkspaceTransitionRequest> request, std::shared_ptr<KSAlert> alert, bool visible)
    : KSUIMainScreenAnimationController(std::move(request)), _alert(checkedAlert(alert)), _visible(visible) {}

std::shared_ptr<const SWAnimationSettings> KSUIAnimationForAlertAnimationProvider::animationSettings() const {
    return SWAnimationSettings::settingsWithDuration(kDuration);
}

void KSUIAnimationForAlertAnimationProvider::startAnimation() {
    std::dynamic_pointer_cast<KSWorkspaceAlertAnimationProviding>(_alert)->setVisibleAnimatedCompletion(
        _visible, true, [completion = _completionNotingAnimationEnd()](bool finished) {
            // The alert may answer from any thread; the animation ends on the main queue.
            DispatchQueue::main()->async([completion, finished] { completion(finished); });
        });
    _animateStatusBar();
}

void KSUIAnimationForAlertAnimationProvider::_animateStatusBar() {
    // The status bar takes the colours of the alert coming in, or the
    // default ones when the alert goes away.
    const auto incoming = KSAlertAnimationAlertToActivate(*transitionRequest());
    auto legibility = incoming ? incoming->legibilitySettings() : nullptr;
    if (!legibility) {
        legibility = std::make_shared<TKLegibilitySettings>(0, nullptr);
    }
    const auto parameters = TKStatusBarAnimationParameters::defaultParameters();
    TKStatusBar::applicationStatusBar().setForegroundColor(legibility->primaryColor(), parameters.duration > 0);
    if (incoming) {
        if (const auto& statusBar = KSAlertStatusBarUpdating()) {
            statusBar->crossfadeTimeEnabled(incoming->wantsTimeInStatusBar(), parameters.duration);
        }
    }
}
