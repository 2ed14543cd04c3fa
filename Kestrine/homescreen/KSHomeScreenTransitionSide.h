#pragma once

#include "animations/KSTransitionHomeScreen.h"

#include <functional>
#include <memory>

class KSIconController;
class KSUIController;

// The home screen's side of the transition animations. Its controllers are
// made during start-up, after the workspace, so this holds the ways to them.
class KSHomeScreenTransitionSide final : public KSTransitionHomeScreen {
public:
    struct Lookups {
        // The home UI controller that exists, and the one made when asked for.
        std::function<std::shared_ptr<KSUIController>()> existingUIController;
        std::function<std::shared_ptr<KSUIController>()> uiController;
        // The icon controller that exists.
        std::function<std::shared_ptr<KSIconController>()> existingIconController;
    };

    explicit KSHomeScreenTransitionSide(Lookups lookups);

    std::shared_ptr<TKWindow> window() const override;
    void clearHighlightedIcon() override;
    bool hasOpenFolder() const override;
    void restoreContent() override;
    void unscatterIconsAfterDelayWithCompletion(double delay, std::function<void()> completion) override;
    void restoreContentAndUnscatterIconsAnimated(bool animated) override;
    void removeFakeStatusBar() override;
    void showFakeStatusBarWithStyleRequest(const std::shared_ptr<const TKStatusBarStyleRequest>& request,
                                           bool visible) override;
    void
    animateFakeStatusBarWithParametersTransition(const TKStatusBarAnimationParameters& parameters,
                                                 const KSAppStatusBarTransitionInfo& transition) override;

private:
    const Lookups _lookups;
};
