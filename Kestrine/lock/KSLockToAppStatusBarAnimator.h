#pragma once

#include "foundation/Object.h"

#include <memory>

class KSAppStatusBarSettingsAssertion;
class KSDisableAppStatusBarAlphaChangesAssertion;

// Keeps the status bar steady while the lock screen's status bar hands over
// to the home screen's: the shell's bar fades out, the applications' bars
// keep their alpha meanwhile, the bar takes the home screen's state, and the
// shell's bar fades back in. Main thread only.
class KSLockToAppStatusBarAnimator final : public Object {
public:
    static constexpr double kFadeDuration = 0.25;
    static constexpr const char* kAlphaChangesReason = "KSLockToAppStatusBarAnimator";

    KSLockToAppStatusBarAnimator() = default;

    void animateStatusBarFromLockToHome();

    // Held while the hand-over runs.
    const std::shared_ptr<KSDisableAppStatusBarAlphaChangesAssertion>& disableStatusBarAlphaChangeAssertion() const {
        return _disableStatusBarAlphaChangeAssertion;
    }

private:
    // The bar takes the home screen's legibility and the lock screen's leaving.
    static void _updateStatusBarForHome();

    std::shared_ptr<KSDisableAppStatusBarAlphaChangesAssertion> _disableStatusBarAlphaChangeAssertion;
    std::shared_ptr<KSAppStatusBarSettingsAssertion> _hidingAssertion;
};
