/*
 * Ties the today page to its surroundings on the home screen. Scrolling, appearing, mode changes
 * and size changes all lead to one update that turns the scroll position of the today list into a
 * blur progress from 0 to 1. Appearance, mode, presentation and text selection callbacks also ask
 * the parent to stop or resume page scrolling or parallax, under a named reason for each cause. A
 * hold is released by passing false with the same reason. The today list is reached through the
 * shared isolated controller, which may be absent, so its users check for null.
 */
#include "search/KSHomeScreenSearchableTodayViewController.h"

#include "search/KSSearchEtceteraIsolatedViewController.h"
#include "search/KSSearchEtceteraMetrics.h"
#include "search/KSSearchEtceteraNavigationController.h"
#include "search/KSTodayPageParent.h"


#include "kestrineservices/KSSDisplayLayoutElement.h"
#include "sillwork/SWFloat.h"
#include "toolkit/TKLayer.h"
#include "toolkit/TKNavigationController.h"
#include "toolkit/TKScreen.h"
#include "toolkit/TKScrollView.h"
#include "toolkit/TKViewControllerTransitioning.h"
#include "widgets/WGWidgetGroupViewController.h"

#include <algorithm>

KSHomeScreenSearchableTodayViewController::KSHomeScreenSearchableTodayViewController()
    : KSSearchEtceteraMultiplexingViewController(KSSearchEtceteraStyleHomeScreenToday) {}

std::optional<std::string> KSHomeScreenSearchableTodayViewController::displayLayoutElementIdentifier() const {
    return std::string(KSSDisplayLayoutElementTodayViewIdentifier);
}

void KSHomeScreenSearchableTodayViewController::dismissSearchForHardwareKeyboard() {
    // "cancel button"
    exitQuesaForReasonAnimatedCompletion(1, true, nullptr);
}

void KSHomeScreenSearchableTodayViewController::willActivateHosting() {
    // The base class goes first, and the shared controller is looked up after it; without a today
    // list no location is set.
    KSSearchEtceteraMultiplexingViewController::willActivateHosting();
    const auto shared = forwardableIsolatedController();
    if (const auto today = shared ? shared->_todayViewController() : nullptr) {
        today->setLocation(kWidgetLocation);
    }
}

void KSHomeScreenSearchableTodayViewController::viewWillAppear(bool animated) {
    KSSearchEtceteraMultiplexingViewController::viewWillAppear(animated);
    const auto shared = forwardableIsolatedController();
    if (const auto navigation = shared ? shared->navigationController() : nullptr) {
        if (const auto bar = navigation->navigationBar()) {
            // Animations still on the shared bar are dropped, so that they do not play on as this
            // page comes into view.
            bar->layer()->removeAllAnimations();
        }
    }
    // Not animated, so the page appears with the blur that already fits its scroll position.
    _updateAppearanceForScrollViewsAnimated(false);
}

void KSHomeScreenSearchableTodayViewController::viewDidAppear(bool animated) {
    KSSearchEtceteraMultiplexingViewController::viewDidAppear(animated);
    if (const auto parent = _todayPageParent()) {
        parent->setPagesParallaxDisabledForReason(true, std::string(kPageAppearedReason));
    }
}

void KSHomeScreenSearchableTodayViewController::viewDidDisappear(bool animated) {
    KSSearchEtceteraMultiplexingViewController::viewDidDisappear(animated);
    // Releases both holds in case the page goes away in the middle of a mode change or a
    // presentation; otherwise the icon pages could stay locked with no later callback to free
    // them.
    _setRootFolderScrollingDisabledForReason(false, kPresentedSomethingReason);
    _setRootFolderScrollingDisabledForReason(false, kChangingModesReason);
    if (const auto parent = _todayPageParent()) {
        parent->setPagesParallaxDisabledForReason(false, std::string(kPageAppearedReason));
    }
}

void KSHomeScreenSearchableTodayViewController::viewWillTransitionToSizeWithTransitionCoordinator(
    const Size& size, const std::shared_ptr<TKViewControllerTransitionCoordinator>& coordinator) {
    if (coordinator) {
        // The coordinator may keep the closure beyond the life of this controller, so it holds a
        // weak reference and does nothing once the controller is gone.
        const std::weak_ptr<KSHomeScreenSearchableTodayViewController> weakSelf =
            std::static_pointer_cast<KSHomeScreenSearchableTodayViewController>(
                sharedFromThis<TKViewController>());
        const auto update = [weakSelf](const TKViewControllerTransitionCoordinator&) {
            if (const auto self = weakSelf.lock()) {
                self->_updateAppearanceForScrollViewsAnimated(true);
            }
        };
        // The update runs alongside the transition and again at its end, because the column count
        // and the scroll offsets may differ once the new size has settled.
        coordinator->animateAlongsideTransitionCompletion(update, update);
    }
    KSSearchEtceteraMultiplexingViewController::viewWillTransitionToSizeWithTransitionCoordinator(
        size, coordinator);
}

void KSHomeScreenSearchableTodayViewController::willChangeToModeAnimated(
    KSSearchEtceteraViewControllerModes mode, bool animated) {
    // Changes to other modes leave both the blur and the scrolling hold alone.
    if (mode != KSSearchEtceteraViewControllerModeToday) {
        return;
    }
    _updateAppearanceForScrollViewsAnimated(animated);
    // The hold is taken only on a page that has fully appeared; didChangeToModeAnimated releases
    // it, or viewDidDisappear if the page leaves first.
    if (appearState() == TKViewControllerAppearState::Appeared) {
        _setRootFolderScrollingDisabledForReason(true, kChangingModesReason);
    }
}

void KSHomeScreenSearchableTodayViewController::didChangeToModeAnimated(
    KSSearchEtceteraViewControllerModes mode, bool animated) {
    if (mode != KSSearchEtceteraViewControllerModeToday) {
        return;
    }
    _updateAppearanceForScrollViewsAnimated(animated);
    _setRootFolderScrollingDisabledForReason(false, kChangingModesReason);
}

void KSHomeScreenSearchableTodayViewController::presentationControllerDidEndPresenting(
    const std::shared_ptr<TKViewController>&) {
    // Held from the end of the presentation until the end of the dismissal, under a reason of its
    // own, so that finishing a mode change meanwhile does not release it.
    _setRootFolderScrollingDisabledForReason(true, kPresentedSomethingReason);
}

void KSHomeScreenSearchableTodayViewController::presentationControllerDidEndDismissing(
    const std::shared_ptr<TKViewController>&) {
    _setRootFolderScrollingDisabledForReason(false, kPresentedSomethingReason);
}

void KSHomeScreenSearchableTodayViewController::textSelectionInteractionWillBegin() {
    _setRootFolderScrollingDisabledForReason(true, kTextSelectionReason);
}

void KSHomeScreenSearchableTodayViewController::textSelectionInteractionDidEnd() {
    _setRootFolderScrollingDisabledForReason(false, kTextSelectionReason);
}

void KSHomeScreenSearchableTodayViewController::scrollViewDidScroll(
    const std::shared_ptr<TKScrollView>& scrollView) {
    const auto eligible = _eligibleScrollViews();
    // Scroll views other than the today list's columns must not drive the header blur.
    if (std::find(eligible.begin(), eligible.end(), scrollView) != eligible.end()) {
        _updateAppearanceForScrollViewsAnimated(true);
    }
}

std::vector<std::shared_ptr<TKScrollView>>
KSHomeScreenSearchableTodayViewController::_eligibleScrollViews() const {
    const auto shared = forwardableIsolatedController();
    const auto today = shared ? shared->_todayViewController() : nullptr;
    if (!today) {
        return {};
    }
    std::vector<std::shared_ptr<TKScrollView>> views;
    if (today->majorScrollView()) {
        views.push_back(today->majorScrollView());
    }
    // The minor column counts only while two columns show; otherwise its leftover offset could
    // blur the header for widgets nobody sees.
    if (KSSearchEtceteraMetrics::isShowingTwoWidgetColumns() && today->minorScrollView()) {
        views.push_back(today->minorScrollView());
    }
    return views;
}

void KSHomeScreenSearchableTodayViewController::_updateAppearanceForScrollViewsAnimated(bool animated) {
    const auto shared = forwardableIsolatedController();
    // With no today list the blur stays as it was, rather than being reset to 0.
    if (!shared || !shared->_todayViewController()) {
        return;
    }
    // Starting from 0 discards the negative offsets of a list pulled down past its top; of two
    // columns, the one scrolled further decides.
    double offset = 0;
    for (const auto& scrollView : _eligibleScrollViews()) {
        // Adding the top inset makes the resting position 0, and the spacing is a gap that may
        // scroll by before blurring starts. With y at -60, an inset of 100 and a spacing of 10,
        // the offset is 30, which is half blur over a distance of 60.
        offset = std::max(offset, scrollView->contentOffset().y + scrollView->contentInset().top -
                                      KSSearchEtceteraMetrics::verticalSpacingBetweenWidgets());
    }
    // Rounds to whole pixels, so movements smaller than a pixel do not change the blur: at scale
    // 2, 10.2 becomes 10.
    offset = SWFloatRoundForScale(offset, TKScreen::mainScreen()->scale());
    setBlurProgressAnimated(std::clamp(offset / _totalDistanceForBlurTransition(), 0.0, 1.0), animated);
}

std::shared_ptr<KSTodayPageParent> KSHomeScreenSearchableTodayViewController::_todayPageParent() const {
    // Null when there is no parent or it is of another kind; the callers then skip their request.
    return std::dynamic_pointer_cast<KSTodayPageParent>(parentViewController());
}

void KSHomeScreenSearchableTodayViewController::_setRootFolderScrollingDisabledForReason(
    bool disabled, std::string_view reason) {
    if (const auto parent = _todayPageParent()) {
        parent->setPagesScrollingDisabledForReason(disabled, std::string(reason));
    }
}
