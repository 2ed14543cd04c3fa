#pragma once

#include "animations/KSUIWorkspaceAnimationController.h"

#include <cstdint>
#include <memory>

// What may float over the screen when an application comes on it: bits of
// the overlays to dismiss first.
inline constexpr std::uint64_t kKSOverlayDismissNotificationCenter = 1;
inline constexpr std::uint64_t kKSOverlayDismissControlCenter = 2;
inline constexpr std::uint64_t kKSOverlayDismissIconFirmpress = 4;
inline constexpr std::uint64_t kKSOverlayDismissAssistant = 8;
inline constexpr std::uint64_t kKSOverlayDismissCommandTab = 16;
inline constexpr std::uint64_t kKSOverlayDismissAll = ~std::uint64_t{0};

// An animation that is only the dismissal of one overlay: the first of the
// options' overlays that shows (notification centre, control centre, icon
// firm-press preview, voice assistant, command-tab switcher, in that order)
// goes, animated, and so does a shown banner; the animation ends when the
// overlay is gone. Transactions run their real animation behind it as a
// serial coordinating child. The overlay is chosen when the animation
// starts. The overlays are those the shell handed the main workspace
// (`KSAnimationProviders`); the icon preview is the platform's own. Main
// queue only.
class KSDismissOverlaysAnimationController final : public KSUIWorkspaceAnimationController {
public:
    // The kinds an option selects; Nothing when none of its overlays shows.
    enum class Overlay { NotificationCenter = 0, ControlCenter, IconFirmpress, Assistant, CommandTab, Nothing };

    KSDismissOverlaysAnimationController(std::shared_ptr<KSWorkspaceTransitionRequest> transitionRequest,
                                         std::uint64_t options);

    // Whether a controller for the options would dismiss anything: one of
    // its overlays, or a shown banner.
    static bool willDismissOverlaysForDismissOptions(std::uint64_t options);

    std::uint64_t dismissOptions() const { return _dismissOptions; }
    std::shared_ptr<const SWAnimationSettings> animationSettings() const override;
    void startAnimation() override;

private:
    const std::uint64_t _dismissOptions;

    friend class KSDismissOverlaysAnimationControllerTestApi;

    static Overlay _overlayToDismissForOptions(std::uint64_t options);
};
