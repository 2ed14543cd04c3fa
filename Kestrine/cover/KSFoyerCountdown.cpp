/*
 * Puts the timer's view into the cover's local appearance under one requester name and takes it
 * out again. The timer controller's start and stop callbacks both end in one transition, which
 * compares the wanted state with the components now in the appearance, so no shown flag is kept
 * here. The transition then replaces the requester's components and sets or clears the cover as
 * the timer controller's presenter.
 */
#include "cover/KSFoyerCountdown.h"

#include "cover/KSFoyerChargingIndicator.h"
#include "cover/KSFoyerComponent.h"
#include "cover/KSFoyerViewController.h"

#include "legacylock/KSLockScreenTimerView.h"

#include <algorithm>

namespace {

constexpr const char* kTimerViewRequester = "TimerView";

} // namespace

KSFoyerCountdown::KSFoyerCountdown(KSFoyerViewController& foyer)
    : _foyer(foyer), _timerViewController(KSLockScreenTimerViewController::make()) {
    // The countdown lives as long as the cover: its handle shares the cover's.
    _timerViewController->setDelegate(std::shared_ptr<KSLockScreenTimerViewControllerDelegate>(
        _foyer.sharedFromThis<KSFoyerViewController>(), this));
    // Comes after the delegate is set, so a start reported while enabling has somewhere to go.
    _timerViewController->setEnabled(true);
}

void KSFoyerCountdown::timerControllerDidStartTimer(KSLockScreenTimerViewController&) {
    _transitionToVisibleAnimated(true, false);
}

void KSFoyerCountdown::timerControllerDidStopTimer(KSLockScreenTimerViewController& controller) {
    // A stop that comes while the controller is disabled takes the line away without animation.
    _transitionToVisibleAnimated(false, controller.isEnabled());
}

void KSFoyerCountdown::_transitionToVisibleAnimated(bool visible, bool animated) {
    const auto components = _foyer.compositor().localAppearance()->components();
    const bool shown = std::any_of(components.begin(), components.end(), [](const auto& component) {
        return component->type() == KSFoyerComponentType::DateView &&
               component->identifier() == kTimerViewRequester;
    });
    if (visible == shown) {
        return;
    }
    // A start whose end date is not valid publishes an empty list and sets no presenter; as
    // nothing is then shown, the next start is tried afresh.
    const bool valid = _timerViewController->isEndDateValid();
    const std::shared_ptr<TKView> timerView = visible && valid ? _timerViewController->timerView() : nullptr;
    _foyer.compositor().updateLocalAppearanceForRequester(
        kTimerViewRequester, KSFoyerDateSubtitleAnimationSettings(animated),
        [timerView] {
            std::vector<std::shared_ptr<KSFoyerComponent>> components;
            if (timerView) {
                components.push_back(KSFoyerComponent::dateView()->priority(0)->view(timerView));
            }
            return components;
        },
        nullptr);
    _timerViewController->setPresenter(visible && valid ? _foyer.sharedFromThis<KSFoyerViewController>() : nullptr);
}
