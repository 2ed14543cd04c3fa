#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class KSCoordinatedPresenting;
class KSLockScreenView;

// What the older lock screen's view tells its controller, and asks it.
// Every method is optional; the answers here are those of no controller.
class KSLockScreenViewDelegate {
public:
    virtual ~KSLockScreenViewDelegate() = default;

    // The current page changed (99 passcode, 100 main).
    virtual void lockScreenViewDidScrollToPage(KSLockScreenView&, std::int64_t /*page*/) {}
    virtual void lockScreenViewDidBeginScrolling(KSLockScreenView&) {}
    // 0 on the main page, 1 on the passcode page.
    virtual void lockScreenViewDidScrollWithNewScrollPercentageTracking(double /*percentage*/, bool /*tracking*/) {}
    virtual void lockScreenViewWillEndDraggingWithPercentScrolledPercentScrolledVelocityTargetScrollPercentage(
        double /*percentScrolled*/, double /*velocity*/, double /*targetPercentage*/) {}
    virtual void lockScreenViewDidEndScrollingOnPage(KSLockScreenView&, std::int64_t /*page*/) {}
    virtual bool lockScreenViewPhonePluginIsActive() { return false; }
    // The text to show again after a shake; none for the default text.
    virtual std::optional<std::string> effectiveCustomSlideToUnlockText() { return std::nullopt; }
    virtual bool shouldShowSlideToUnlockTextImmediately() { return false; }
    virtual bool wantsToShowStatusBarTime() { return false; }
    virtual bool isAllowingWallpaperBlurUpdates() { return false; }
    virtual bool lockScreenViewIsCurrentlyBeingDisplayed() { return false; }
    virtual bool deviceInformationTextViewCanUseFullHeight() { return false; }
    // The view's gestures changed: whoever coordinates them takes them again.
    virtual void resetCoordinatedPresentingController(const std::shared_ptr<KSCoordinatedPresenting>&) {}
};
