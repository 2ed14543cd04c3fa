/*
 * Passes the transition animations' requests on to the home UI controller and the icon controller,
 * which are looked up afresh on each call. Most calls use the lookups for controllers that already
 * exist and do nothing, or give an empty answer, when there is none. The two calls that restore
 * content use the lookup that makes the UI controller on demand, and rely on it returning one.
 */
#include "homescreen/KSHomeScreenTransitionSide.h"

#include "homescreen/KSHomeScreenWindow.h"
#include "homescreen/KSIconController.h"
#include "homescreen/KSUIController.h"

#include <utility>

KSHomeScreenTransitionSide::KSHomeScreenTransitionSide(Lookups lookups) : _lookups(std::move(lookups)) {}

std::shared_ptr<TKWindow> KSHomeScreenTransitionSide::window() const {
    const auto controller = _lookups.existingUIController();
    return controller ? controller->window() : nullptr;
}

void KSHomeScreenTransitionSide::clearHighlightedIcon() {
    if (const auto icons = _lookups.existingIconController()) {
        icons->launching().clearHighlightedIcon();
    }
}

bool KSHomeScreenTransitionSide::hasOpenFolder() const {
    const auto icons = _lookups.existingIconController();
    return icons && icons->hasOpenFolder();
}

void KSHomeScreenTransitionSide::restoreContent() {
    _lookups.uiController()->restoreContent();
}

void KSHomeScreenTransitionSide::unscatterIconsAfterDelayWithCompletion(double delay,
                                                                        std::function<void()> completion) {
    const auto icons = _lookups.existingIconController();
    if (!icons) {
        // With no icons to move, the completion runs at once, before this method returns and
        // without waiting for the delay, so a caller waiting on it still proceeds. It must not be
        // an empty function, since calling one throws.
        completion();
        return;
    }
    // The flag given to the callback is ignored, so the completion runs whatever its value.
    icons->unscatterAnimatedAfterDelayWithCompletion(
        true, delay, [completion = std::move(completion)](bool) { completion(); });
}

void KSHomeScreenTransitionSide::restoreContentAndUnscatterIconsAnimated(bool animated) {
    _lookups.uiController()->restoreContentAndUnscatterIconsAnimated(animated);
}

void KSHomeScreenTransitionSide::removeFakeStatusBar() {
    if (const auto controller = _lookups.existingUIController()) {
        controller->removeFakeKestrineStatusBar();
    }
}

void KSHomeScreenTransitionSide::showFakeStatusBarWithStyleRequest(
    const std::shared_ptr<const TKStatusBarStyleRequest>& request, bool visible) {
    if (const auto controller = _lookups.existingUIController()) {
        // The style is applied before the visibility changes, so a bar being shown already has the
        // requested look.
        controller->configureFakeKestrineStatusBarWithStyleRequest(request);
        controller->setFakeKestrineStatusBarVisible(visible);
    }
}

void KSHomeScreenTransitionSide::animateFakeStatusBarWithParametersTransition(
    const TKStatusBarAnimationParameters& parameters, const KSAppStatusBarTransitionInfo& transition) {
    if (const auto controller = _lookups.existingUIController()) {
        controller->animateFakeStatusBarWithParametersTransition(parameters, transition);
    }
}
