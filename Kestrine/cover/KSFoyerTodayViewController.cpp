#include "cover/KSFoyerTodayViewController.h"

#include "cover/KSFoyerAppearance.h"
#include "cover/KSFoyerComponent.h"
#include "cover/KSFoyerPageViewController.h"
#include "workspace/KSFoyerEvent.h"

#include "base/KSLog.h"
#include "search/KSSearchEtceteraIsolatedViewController.h"
#include "search/KSSearchEtceteraLayoutView.h"
#include "search/KSSearchEtceteraMetrics.h"
#include "search/KSSearchEtceteraNavigationController.h"
#include "search/KSSearchEtceteraTodayLayoutContentView.h"
#include "wallpaper/KSWallpaperController.h"

#include "graphics/TKFont.h"
#include "kestrinefoundation/KSFFoyerViewMetrics.h"
#include "searchui/QSUISearchNavigationBar.h"
#include "toolkit/TKScreen.h"
#include "toolkit/TKScrollView.h"
#include "toolkit/TKViewControllerTransitioning.h"
#include "widgets/WGWidgetGroupViewController.h"

#include <algorithm>
#include <limits>

namespace {

// The search library's values as the cover uses them.
constexpr KSSearchDismissalReason kCancelButtonReason = 1;
constexpr KSSearchDismissalReason kSwipeBackReason = 5;
constexpr KSSearchDismissalReason kHomeButtonReason = 6;
constexpr KSSearchDismissalReason kLockButtonReason = 7;
constexpr KSSearchDismissalReason kDeviceSleptReason = 8;
// The list is shown on the lock screen.
constexpr std::int64_t kLockScreenWidgetLocation = 1;

std::string describe(const KSFoyerTodayViewController::ContentViews& views) {
    std::string text = "{(";
    for (const auto& view : views) {
        text += (text.size() > 2 ? ", " : "") + view->description();
    }
    return text + ")}";
}

} // namespace

KSFoyerTodayViewController::KSFoyerTodayViewController()
    : KSSearchEtceteraMultiplexingViewController(KSSearchEtceteraStyleLockScreenToday),
      _dateViewComponent(KSFoyerComponent::dateView()->identifier(appearanceIdentifier())) {}

KSFoyerTodayViewController::~KSFoyerTodayViewController() = default;

// --- The host's answers

KSSearchPresentationSource KSFoyerTodayViewController::defaultSearchViewPresentationSource() const {
    return KSSearchPresentationSource::TodayView;
}

KSSearchDismissalReason KSFoyerTodayViewController::defaultSearchViewDismissalReason() const {
    return kSwipeBackReason;
}

KSSearchEtceteraViewControllerModes KSFoyerTodayViewController::initialPresentationMode() const {
    return KSSearchEtceteraViewControllerModeToday;
}

std::optional<std::int64_t> KSFoyerTodayViewController::requestedWallpaperVariantForWidgetBackgroundViews() {
    return KSWallpaperVariantLockScreen;
}

std::shared_ptr<const TKLegibilitySettings> KSFoyerTodayViewController::requestedLegibilitySettings() {
    const auto page = pageController();
    const auto appearance = page ? page->activeAppearance() : nullptr;
    return appearance ? appearance->legibilitySettings() : nullptr;
}

void KSFoyerTodayViewController::willActivateHosting() {
    KSSearchEtceteraMultiplexingViewController::willActivateHosting();
    if (const auto widgets = _widgetGroupController()) {
        widgets->setLocation(kLockScreenWidgetLocation);
    }
}

std::shared_ptr<WGWidgetGroupViewController> KSFoyerTodayViewController::_widgetGroupController() const {
    const auto controller = forwardableIsolatedController();
    return controller ? controller->_todayViewController() : nullptr;
}

bool KSFoyerTodayViewController::isWidgetVisible(const std::string& bundleIdentifier) const {
    const auto widgets = _widgetGroupController();
    return widgets && widgets->isWidgetExtensionVisible(bundleIdentifier);
}

// --- Appearance and behaviour

KSFoyerBackgroundStyle KSFoyerTodayViewController::backgroundStyle() const {
    return isShowingQuesa() ? KSFoyerBackgroundStyle::LightWithTint
                            : KSFoyerBackgroundStyle::DarkenSourceOver;
}

KSFoyerIdleTimerDuration KSFoyerTodayViewController::idleTimerDuration() const {
    return isShowingQuesa() ? KSFoyerIdleTimerDuration::PasscodeEntry
                            : KSFoyerIdleTimerDuration::SystemInterrupt;
}

KSFoyerScrollingStrategy KSFoyerTodayViewController::scrollingStrategy() const {
    return _scrollingDisabledReasons.empty() ? KSFoyerScrollingStrategy::Default
                                             : KSFoyerScrollingStrategy::Disabled;
}

void KSFoyerTodayViewController::_updateBehavior() {
    if (const auto page = pageController()) {
        page->rebuildBehavior();
    }
}

void KSFoyerTodayViewController::_updateAppearance() {
    if (const auto page = pageController()) {
        page->rebuildAppearance();
    }
}

void KSFoyerTodayViewController::_setFoyerScrollingDisabledForReason(bool disabled,
                                                                     const std::string& reason) {
    const bool wasDisabled = !_scrollingDisabledReasons.empty();
    if (disabled) {
        _scrollingDisabledReasons.insert(reason);
    } else {
        _scrollingDisabledReasons.erase(reason);
    }
    if (wasDisabled != !_scrollingDisabledReasons.empty()) {
        _updateBehavior();
    }
}

// --- The widget lists and the date view

std::shared_ptr<TKScrollView> KSFoyerTodayViewController::_dateMovingScrollView() const {
    const auto widgets = _widgetGroupController();
    if (!widgets) {
        return nullptr;
    }
    return KSSearchEtceteraMetrics::isShowingTwoWidgetColumns() ? widgets->minorScrollView()
                                                                : widgets->majorScrollView();
}

void KSFoyerTodayViewController::_evaluateContentViews() {
    ContentViews views;
    if (const auto widgets = _widgetGroupController()) {
        if (widgets->majorScrollView()) {
            views.push_back(widgets->majorScrollView());
        }
        if (KSSearchEtceteraMetrics::isShowingTwoWidgetColumns() && widgets->minorScrollView()) {
            views.push_back(widgets->minorScrollView());
        }
    }
    if (views == _contentViews) {
        return;
    }
    KSLogFoyer().debug("Today view content views did change! %{public}@", describe(views));
    _contentViews = views;
    if (const auto delegate = todayViewControllerDelegate()) {
        delegate->foyerTodayViewControllerContentViewsDidChange(*this, _contentViews);
    }
}

Point KSFoyerTodayViewController::_dateViewOffsetForScrollView(const TKScrollView& scrollView) const {
    const auto controller = forwardableIsolatedController();
    const auto navigation = controller ? controller->navigationController() : nullptr;
    const auto bar = navigation ? navigation->searchNavigationBar() : nullptr;
    const auto hostView = viewIfLoaded();
    double y =
        scrollView.contentOffset().y + KSFFoyerViewMetrics::suggestedContentInsetsForListForPagePageBounds(
                                           0, hostView ? hostView->bounds() : Rect{})
                                           .top;
    if (KSSearchEtceteraMetrics::shouldAddNavBarInsetForStyle(style())) {
        y += KSSearchEtceteraMetrics::topContentInsetForSearchNavigationBar(bar);
    }
    return RoundToScale(Point{0, std::max(y, 0.0)}, TKScreen::mainScreen()->scale());
}

void KSFoyerTodayViewController::_updateAppearanceForScrollViewAnimated(
    const std::shared_ptr<TKScrollView>& scrollView, bool animated) {
    if (!scrollView) {
        return;
    }
    if (scrollView == _dateMovingScrollView()) {
        const auto controller = forwardableIsolatedController();
        const auto navigation = controller ? controller->navigationController() : nullptr;
        const double resting = -(KSSearchEtceteraMetrics::verticalSpacingBetweenWidgets() +
                                 KSSearchEtceteraMetrics::topContentInsetForSearchNavigationBar(
                                     navigation ? navigation->searchNavigationBar() : nullptr));
        const double alpha = std::max(resting - scrollView->contentOffset().y, 0.0) /
                             KSFFoyerViewMetrics::dateBaselineToListY();
        const auto widgets = _widgetGroupController();
        const bool forced = (widgets && widgets->numberOfWidgets() > 0) || isShowingQuesa();
        bool hidden = forced || alpha <= 0;
        if (scrollView->isDragging() || scrollView->isDecelerating()) {
            // A date view that is shown stays shown until the list comes to rest.
            hidden = hidden && (forced || _dateViewComponent->isHidden());
        }
        _dateViewComponent->setHidden(hidden);
        _dateViewComponent->setOffset(hidden ? Point{} : _dateViewOffsetForScrollView(*scrollView));
    }
    _updateAppearance();
    setBlurProgressAnimated(std::clamp(_maxClippingOffset() / _totalDistanceForBlurTransition(), 0.0, 1.0),
                            animated);
}

double KSFoyerTodayViewController::_maxClippingOffset() const {
    const auto controller = forwardableIsolatedController();
    if (!controller) {
        return 0;
    }
    const auto navigation = controller->navigationController();
    const auto bar = navigation ? navigation->searchNavigationBar() : nullptr;
    const double barHeight = bar ? bar->bounds().size.height : 0;
    const double edge =
        barHeight - (KSFFoyerViewMetrics::timeLabelBaselineY() - KSFFoyerViewMetrics::timeFont()->ascender());
    double weatherLimit = std::numeric_limits<double>::infinity();
    if (KSSearchEtceteraMetrics::shouldShowWeatherViewForStyle(style())) {
        const auto todayContent = controller->contentView()->todayContentView();
        const auto weather = todayContent ? todayContent->weatherView() : nullptr;
        weatherLimit = weather ? std::min(todayContent->convertPointFromView(Point{}, weather).y, 0.0) : 0.0;
    }
    double offset = 0;
    for (const auto& view : _contentViews) {
        offset = std::max(offset,
                          view->contentOffset().y + view->contentInset().top + std::min(edge, weatherLimit));
    }
    return RoundToScale(std::max(offset, 0.0), TKScreen::mainScreen()->scale());
}

void KSFoyerTodayViewController::_layOutContentViewsAnimated(bool animated) {
    for (const auto& view : ContentViews(_contentViews)) {
        _updateAppearanceForScrollViewAnimated(view, animated);
    }
}

// --- Modes, search and presentations

void KSFoyerTodayViewController::willChangeToModeAnimated(KSSearchEtceteraViewControllerModes mode,
                                                          bool animated) {
    if (mode == KSSearchEtceteraViewControllerModeToday) {
        _updateAppearanceForScrollViewAnimated(_dateMovingScrollView(), animated);
    }
    if (appearState() == TKViewControllerAppearState::Appeared) {
        _setFoyerScrollingDisabledForReason(true, kChangingModesReason);
    }
}

void KSFoyerTodayViewController::didChangeToModeAnimated(KSSearchEtceteraViewControllerModes mode, bool) {
    if (mode == KSSearchEtceteraViewControllerModeSearch) {
        _dateViewComponent->setHidden(true);
        _updateAppearance();
    }
    _setFoyerScrollingDisabledForReason(false, kChangingModesReason);
}

void KSFoyerTodayViewController::searchFieldDidFocus() {
    KSSearchEtceteraMultiplexingViewController::searchFieldDidFocus();
    _updateBehavior();
}

void KSFoyerTodayViewController::dismissSearchViewWithReason(std::int64_t reason) {
    KSSearchEtceteraMultiplexingViewController::dismissSearchViewWithReason(reason);
    _updateBehavior();
}

void KSFoyerTodayViewController::presentationControllerDidEndPresenting(
    const std::shared_ptr<TKViewController>&) {
    _setFoyerScrollingDisabledForReason(true, kPresentedSomethingReason);
}

void KSFoyerTodayViewController::presentationControllerDidEndDismissing(
    const std::shared_ptr<TKViewController>&) {
    _setFoyerScrollingDisabledForReason(false, kPresentedSomethingReason);
}

void KSFoyerTodayViewController::textSelectionInteractionWillBegin() {
    _setFoyerScrollingDisabledForReason(true, kTextSelectionInteractionReason);
}

void KSFoyerTodayViewController::textSelectionInteractionDidEnd() {
    _setFoyerScrollingDisabledForReason(false, kTextSelectionInteractionReason);
}

void KSFoyerTodayViewController::_changeQuesaVisibleCompletion(bool visible, TestCompletion completion) {
    _changeQuesaVisibleAnimationBeganCompletion(visible, nullptr, std::move(completion));
}

void KSFoyerTodayViewController::_changeQuesaVisibleAnimationBeganCompletion(bool visible,
                                                                             Animations animationBegan,
                                                                             TestCompletion completion) {
    const auto whenFinished = [completion](bool finished) {
        if (finished && completion) {
            completion();
        }
    };
    if (visible) {
        enterQuesaAnimatedAnimationBeganCompletion(true, std::move(animationBegan), whenFinished);
        return;
    }
    const std::weak_ptr<KSFoyerTodayViewController> weakSelf = sharedFromThis<KSFoyerTodayViewController>();
    exitQuesaForReasonAnimatedAnimationBeganCompletion(kCancelButtonReason, true, std::move(animationBegan),
                                                       [weakSelf, whenFinished](bool finished) {
                                                           if (const auto self = weakSelf.lock()) {
                                                               self->_updateBehavior();
                                                           }
                                                           whenFinished(finished);
                                                       });
}

// --- Events

bool KSFoyerTodayViewController::handleEvent(const std::shared_ptr<const KSFoyerEvent>& event) {
    if (!event || !isShowingQuesa()) {
        return false;
    }
    switch (event->type()) {
    case KSFoyerEventType::HomeButton:
        exitQuesaForReasonAnimatedCompletion(kHomeButtonReason, true, nullptr);
        return event->isConsumable();
    case KSFoyerEventType::ScreenOff:
        exitQuesaForReason(kLockButtonReason);
        return event->isConsumable();
    case KSFoyerEventType::IdleTimerExpired:
        exitQuesaForReason(kDeviceSleptReason);
        return false;
    default:
        return false;
    }
}

bool KSFoyerTodayViewController::wouldHandleButtonEvent(
    const std::shared_ptr<const KSFoyerEvent>& event) const {
    return event && event->type() == KSFoyerEventType::HomeButton && isShowingQuesa();
}

// --- Scrolling

void KSFoyerTodayViewController::scrollViewDidScroll(const std::shared_ptr<TKScrollView>& scrollView) {
    _updateAppearanceForScrollView(scrollView);
}

void KSFoyerTodayViewController::scrollViewWillBeginDragging(
    const std::shared_ptr<TKScrollView>& scrollView) {
    _updateAppearanceForScrollView(scrollView);
    _updateBehavior();
}

void KSFoyerTodayViewController::scrollViewWillEndDraggingWithVelocityTargetContentOffset(
    const std::shared_ptr<TKScrollView>&, const Point&, Point*) {
    _updateBehavior();
}

void KSFoyerTodayViewController::scrollViewDidEndDraggingWillDecelerate(
    const std::shared_ptr<TKScrollView>& scrollView, bool decelerate) {
    if (!decelerate) {
        _updateAppearanceForScrollView(scrollView);
    }
}

void KSFoyerTodayViewController::scrollViewDidEndDecelerating(
    const std::shared_ptr<TKScrollView>& scrollView) {
    _updateAppearanceForScrollView(scrollView);
}

void KSFoyerTodayViewController::scrollViewDidEndScrollingAnimation(
    const std::shared_ptr<TKScrollView>& scrollView) {
    _updateAppearanceForScrollView(scrollView);
}

// --- Appearance of the host's view

void KSFoyerTodayViewController::viewDidLoad() {
    KSSearchEtceteraMultiplexingViewController::viewDidLoad();
    _evaluateContentViews();
}

void KSFoyerTodayViewController::viewWillAppear(bool animated) {
    KSSearchEtceteraMultiplexingViewController::viewWillAppear(animated);
    _evaluateContentViews();
    _layOutContentViewsAnimated(false);
}

void KSFoyerTodayViewController::viewDidAppear(bool animated) {
    KSSearchEtceteraMultiplexingViewController::viewDidAppear(animated);
    _evaluateContentViews();
}

void KSFoyerTodayViewController::viewDidDisappear(bool animated) {
    KSSearchEtceteraMultiplexingViewController::viewDidDisappear(animated);
    _setFoyerScrollingDisabledForReason(false, kPresentedSomethingReason);
}

void KSFoyerTodayViewController::viewWillTransitionToSizeWithTransitionCoordinator(
    const Size& size, const std::shared_ptr<TKViewControllerTransitionCoordinator>& coordinator) {
    KSSearchEtceteraMultiplexingViewController::viewWillTransitionToSizeWithTransitionCoordinator(
        size, coordinator);
    _evaluateContentViews();
    const std::weak_ptr<KSFoyerTodayViewController> weakSelf = sharedFromThis<KSFoyerTodayViewController>();
    const auto layOut = [weakSelf](const TKViewControllerTransitionCoordinator&) {
        if (const auto self = weakSelf.lock()) {
            self->_layOutContentViewsAnimated(true);
        }
    };
    if (!coordinator || !coordinator->animateAlongsideTransitionCompletion(layOut, nullptr)) {
        _layOutContentViewsAnimated(false);
    }
}
