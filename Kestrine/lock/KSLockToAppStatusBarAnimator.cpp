#include "lock/KSLockToAppStatusBarAnimator.h"

#include "base/KSShellServices.h"
#include "homescreen/KSUIController.h"
#include "lock/KSDisableAppStatusBarAlphaChangesAssertion.h"
#include "lock/KSLockScreenManager.h"
#include "settings/KSPrototypeController.h"
#include "settings/KSRootAnimationSettings.h"
#include "settings/KSRootSettings.h"
#include "statusbar/KSAppStatusBarManager.h"
#include "statusbar/KSAppStatusBarSettingsAssertion.h"

#include "sillwork/SWUIAnimationFactory.h"
#include "toolkit/TKAccessibilitySettings.h"
#include "toolkit/TKView.h"

namespace {

// The level at which the shell's bar is hidden while it fades out.
constexpr unsigned kHidingLevel = 5;

} // namespace

void KSLockToAppStatusBarAnimator::_updateStatusBarForHome() {
    if (const auto controller = KSShellServices::current().homeScreen().uiControllerIfExists())
        controller->updateStatusBarLegibility();
    if (const auto lockManager = KSShellServices::current().lock().lockScreenManagerIfExists())
        lockManager->updateKestrineStatusBarForLockScreenTeardown();
}

void KSLockToAppStatusBarAnimator::animateStatusBarFromLockToHome() {
    std::weak_ptr<KSLockToAppStatusBarAnimator> weakSelf = sharedFromThis<KSLockToAppStatusBarAnimator>();
    const auto dropAlphaAssertion = [weakSelf] {
        if (const auto self = weakSelf.lock(); self && self->_disableStatusBarAlphaChangeAssertion) {
            self->_disableStatusBarAlphaChangeAssertion->invalidate();
            self->_disableStatusBarAlphaChangeAssertion.reset();
        }
    };
    if (TKAccessibilitySettings::sharedInstance()->isReduceMotionEnabled()) {
        // No fade of the shell's bar: it takes the home screen's state at once.
        _updateStatusBarForHome();
        const auto statusBar = KSShellServices::current().statusBar().appStatusBarManagerIfExists();
        if (!statusBar || !statusBar->isStatusBarHidden())
            return;
        // The reduced-motion fade of the tunable settings.
        const auto prototypes = KSShellServices::current().settings().prototypeController();
        const auto settings = prototypes ? prototypes->rootSettings()->rootAnimationSettings() : nullptr;
        SWUIAnimationFactory::animateWithSettingsActionsCompletion(
            settings ? settings->reducedMotionSettings()->centralAnimationSettings()->SWAnimationSettings() : nullptr,
            [weakSelf] {
                if (const auto self = weakSelf.lock())
                    self->_disableStatusBarAlphaChangeAssertion =
                        std::make_shared<KSDisableAppStatusBarAlphaChangesAssertion>(kAlphaChangesReason);
            },
            [dropAlphaAssertion](bool) { dropAlphaAssertion(); });
        return;
    }
    TKView::animateWithDurationAnimationsCompletion(
        kFadeDuration,
        [weakSelf] {
            const auto self = weakSelf.lock();
            if (!self)
                return;
            self->_hidingAssertion = std::make_shared<KSAppStatusBarSettingsAssertion>(
                true, kHidingLevel, "KSLockToAppStatusBarAnimator animateStatusBarFromLockToHome");
            self->_disableStatusBarAlphaChangeAssertion =
                std::make_shared<KSDisableAppStatusBarAlphaChangesAssertion>(kAlphaChangesReason);
        },
        [weakSelf, dropAlphaAssertion](bool) {
            _updateStatusBarForHome();
            dropAlphaAssertion();
            // The shell's bar fades back in, now in the home screen's state.
            TKView::animateWithDurationAnimationsCompletion(
                kFadeDuration,
                [weakSelf] {
                    if (const auto self = weakSelf.lock(); self && self->_hidingAssertion) {
                        self->_hidingAssertion->invalidate();
                        self->_hidingAssertion.reset();
                    }
                },
                nullptr);
        });
}
