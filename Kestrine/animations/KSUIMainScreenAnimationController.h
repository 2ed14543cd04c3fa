#pragma once

#include "animations/KSUIWorkspaceAnimationController.h"

#include <cstdint>
#include <memory>

class SWUIAnimationFactory;

// The base of the animations that play on the main screen, in the home UI
// root's window. For as long as it runs it keeps the bulletin window busy
// and, when it animates, holds the wallpaper required with its colour
// sampling suspended; when it starts it dismisses a banner on screen. Its
// clean-up gives all of that back (subclasses that clean up call it). Every
// hold is taken under the controller's class name. Main queue only.
class KSUIMainScreenAnimationController : public KSUIWorkspaceAnimationController {
public:
    static constexpr double kWallpaperAnimationPriorityRemovalDuration = 0.35;

    // The request is required.
    explicit KSUIMainScreenAnimationController(std::shared_ptr<KSWorkspaceTransitionRequest> transitionRequest);

    const std::shared_ptr<KSWorkspaceTransitionRequest>& transitionRequest() const {
        return workspaceTransitionRequest();
    }

    // The application in the primary role, else any; none without applications.
    std::shared_ptr<KSWorkspaceApplication> activatingApp() const override;
    std::shared_ptr<KSWorkspaceApplication> deactivatingApp() const override;

protected:
    std::shared_ptr<TKWindow> _getTransitionWindow() const override;
    void _begin() override;
    void __startAnimation() override;
    void _cleanupAnimation() override;

    // Dismisses the banner on screen, busy or not, for reason 1 when the
    // activating application was opened from a banner and 3 otherwise.
    void _dismissBannerAnimated(bool animated);
    // Dismisses the banner controller's banner on screen, busy or not, for `reason`.
    static void _dismissBannerForReason(bool animated, std::int64_t reason);
    // Whether the banner on screen is a modal one, which a transition leaves in place.
    static bool _isShowingModalBanner();
    // For subclasses that raised the wallpaper's style for their animation.
    virtual void _removeWallpaperAnimationPriorityWithFactory(const std::shared_ptr<SWUIAnimationFactory>&) {}
};
