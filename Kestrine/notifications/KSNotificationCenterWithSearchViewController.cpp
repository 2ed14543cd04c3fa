/*
 * Fits the shared search screen into the notification centre: it supplies the notification list,
 * style and insets as hosting starts, remembers which page was last shown and decides when the
 * line under the header is visible. The shared parts are reached through
 * forwardableIsolatedController, and the accessors give null when there is none, so callers test
 * before use. Mode changes and scroll callbacks all lead to one routine that works out the line
 * from the pages in view. The presentation delegate provides the bottom inset and the partial
 * pull-down state, and is told about modal presentations.
 */
#include "notifications/KSNotificationCenterWithSearchViewController.h"

#include "base/KSShellServices.h"
#include "notifications/KSNCNotificationDispatcher.h"
#include "notifications/KSNotificationCenterDestination.h"

#include "base/KSPagedScrollView.h"
#include "search/KSSearchEtceteraIsolatedViewController.h"
#include "search/KSSearchEtceteraLayoutView.h"
#include "search/KSSearchEtceteraMetrics.h"
#include "search/KSSearchEtceteraNavigationController.h"
#include "search/KSSearchEtceteraPartialPulldownTransitionAnimator.h"
#include "workspace/KSPresentationHost.h"

#include "sillwork/SWFloat.h"
#include "toolkit/TKLegibilitySettings.h"
#include "toolkit/TKScrollView.h"
#include "usernotifications/NCNotificationListViewController.h"
#include "widgets/WGWidgetGroupViewController.h"

namespace {

// Where the today list sits: in the notification centre.
constexpr std::int64_t kTodayLocationNotificationCenter = 2;
constexpr KSSearchDismissalReason kDismissalReasonCancelButton = 1;

// True only when every bit of mode is set in modes. If two modes were bits 1 and 2, asking for
// both (3) when just 1 is set gives 1, which differs from 3, so the answer is no.
bool includes(KSSearchEtceteraViewControllerModes modes, KSSearchEtceteraViewControllerModes mode) {
    return (modes & mode) == mode;
}

} // namespace

KSNotificationCenterWithSearchViewController::KSNotificationCenterWithSearchViewController()
    : KSSearchEtceteraMultiplexingViewController(KSSearchEtceteraStyleNotificationCenter) {}

// --- The shared controller's parts

std::shared_ptr<KSSearchEtceteraNavigationController>
KSNotificationCenterWithSearchViewController::navigationController() const {
    const auto controller = forwardableIsolatedController();
    return controller ? controller->navigationController() : nullptr;
}

std::shared_ptr<NCNotificationListViewController>
KSNotificationCenterWithSearchViewController::notificationListViewController() const {
    // The container is held under a more general type, so the cast also yields null when a
    // different kind of controller is in its place.
    const auto controller = forwardableIsolatedController();
    const auto container = controller ? std::dynamic_pointer_cast<NCNotificationListContainerViewController>(
                                            controller->_notificationListContainerViewController())
                                      : nullptr;
    return container ? container->notificationListViewController() : nullptr;
}

std::shared_ptr<TKView> KSNotificationCenterWithSearchViewController::notificationAndTodayContainerView() const {
    const auto layout = contentContainerView();
    return layout ? std::shared_ptr<TKView>(layout->_scrollView()) : nullptr;
}

std::shared_ptr<KSSearchEtceteraLayoutView> KSNotificationCenterWithSearchViewController::contentContainerView() const {
    const auto controller = forwardableIsolatedController();
    return controller ? controller->contentView() : nullptr;
}

// Both pages must be supported; with a single page there is nothing to switch between.
bool KSNotificationCenterWithSearchViewController::showPageControl() const {
    return includes(supportedModes(), KSSearchEtceteraViewControllerModeToday |
                                          KSSearchEtceteraViewControllerModeNotifications);
}

// The remembered page counts only while both pages are supported. Otherwise the answer is
// notifications, even if today was the last page shown.
KSSearchEtceteraViewControllerModes KSNotificationCenterWithSearchViewController::presentationMode() const {
    return showPageControl() ? _lastValidPresentationMode : KSSearchEtceteraViewControllerModeNotifications;
}

// --- Search

void KSNotificationCenterWithSearchViewController::enterQuesaAnimatedFromPartialPulldownCompletion(
    bool animated, bool fromPartialPulldown, Completion completion) {
    _enterQuesaAnimatedPresentationSourceCompletion(
        animated,
        fromPartialPulldown ? KSSearchPresentationSource::PartialPullDown : KSSearchPresentationSource::Unset,
        std::move(completion));
}

// Leaving through this call is reported with the cancel button's reason, whoever the caller is.
void KSNotificationCenterWithSearchViewController::exitQuesaAnimatedCompletion(bool animated, Completion completion) {
    exitQuesaForReasonAnimatedCompletion(kDismissalReasonCancelButton, animated, std::move(completion));
}

std::shared_ptr<const TKLegibilitySettings> KSNotificationCenterWithSearchViewController::requestedLegibilitySettings() {
    return std::make_shared<const TKLegibilitySettings>(1, nullptr);
}

// The delegate is asked at the moment of each transition, and a new animator is made only while
// search is coming or going for a partial pull-down. In other cases, or without a delegate, the
// result is null.
std::shared_ptr<KSSearchEtceteraIsolatedViewControllerAnimatedTransitioning>
KSNotificationCenterWithSearchViewController::customAnimator() {
    const auto delegate = presentationDelegate();
    if (delegate && delegate->searchIsPresentingOrDismissingForPartialPulldown()) {
        return std::make_shared<KSSearchEtceteraPartialPulldownTransitionAnimator>();
    }
    return nullptr;
}

// --- Hosting and modes

void KSNotificationCenterWithSearchViewController::willActivateHosting() {
    const auto host = KSShellServices::current().search().searchEtceteraIsolatedViewController();
    // The list is handed over only if the host has none yet. Any link in this chain may be null
    // early on; the host then stays without a list and the next activation tries again.
    if (!host->_notificationListContainerViewController()) {
        const auto& shellHost = KSShellServices::current().workspace().presentationHost();
        const auto dispatcher = shellHost ? shellHost->notificationDispatcher() : nullptr;
        const auto destination = dispatcher ? dispatcher->notificationCenterDestination() : nullptr;
        if (destination) {
            host->_setNotificationViewController(destination->notificationsContainerViewController());
        }
    }
    // When the host is showing a different page from the one about to be presented, the blur goes
    // to 0 without animation, so no progress is carried over from the old page.
    if (host->currentMode() != presentationMode()) {
        setBlurProgressAnimated(0, false);
    }
    host->setCurrentStyle(style());
    if (const auto delegate = presentationDelegate()) {
        host->contentView()->setContentBottomInset(delegate->contentBottomInset());
    }
    if (const auto today = host->_todayViewController()) {
        today->setLocation(kTodayLocationNotificationCenter);
    }
    // The base class runs last, so the host already has its list, style, inset and today location
    // when hosting goes ahead.
    KSSearchEtceteraMultiplexingViewController::willActivateHosting();
}

void KSNotificationCenterWithSearchViewController::viewWillAppear(bool animated) {
    KSSearchEtceteraMultiplexingViewController::viewWillAppear(animated);
    // Scroll positions may have changed while the view was away, so the line is worked out again
    // on each appearance.
    _updateClippingLineVisibilityForVisibleModes(currentMode());
}

void KSNotificationCenterWithSearchViewController::willChangeToModeAnimated(KSSearchEtceteraViewControllerModes mode,
                                                                           bool) {
    // During the change both the old and the new page can be in view, so the line is kept if
    // either of them needs it. The call after the change narrows this to the new page alone.
    _updateClippingLineVisibilityForVisibleModes(mode | currentMode());
}

void KSNotificationCenterWithSearchViewController::didChangeToModeAnimated(KSSearchEtceteraViewControllerModes mode,
                                                                          bool) {
    _updateClippingLineVisibilityForVisibleModes(mode);
    // Compared for equality, not with includes, so a mask holding both pages is not remembered.
    // Any other mode leaves the last page as it was, ready for the next presentation.
    if (mode == KSSearchEtceteraViewControllerModeNotifications || mode == KSSearchEtceteraViewControllerModeToday) {
        _lastValidPresentationMode = mode;
    }
}

// --- The clipping line under the search header

void KSNotificationCenterWithSearchViewController::updateClippingLineVisibility() {
    _updateClippingLineVisibilityForVisibleModes(currentMode());
}

// Each page in modes is tested by its own rule and one positive answer is enough; today is
// examined only if notifications did not already ask for the line. A missing list or scroll view
// counts as not scrolled, and modes with neither page hide the line.
void KSNotificationCenterWithSearchViewController::_updateClippingLineVisibilityForVisibleModes(
    KSSearchEtceteraViewControllerModes modes) {
    bool visible = false;
    if (includes(modes, KSSearchEtceteraViewControllerModeNotifications)) {
        const auto list = notificationListViewController();
        const auto scrollView = list ? list->collectionView() : nullptr;
        // The list is measured against a fixed offset from the metrics, unlike the today page,
        // which is measured against its own top inset.
        visible = scrollView && scrollView->contentOffset().y > KSSearchEtceteraMetrics::minYofClippableContent();
    }
    if (!visible && includes(modes, KSSearchEtceteraViewControllerModeToday)) {
        visible = _todayViewWantsClippingLine();
    }
    setSeparatorVisibleAnimated(visible, true);
}

bool KSNotificationCenterWithSearchViewController::_todayViewWantsClippingLine() const {
    const auto controller = forwardableIsolatedController();
    const auto today = controller ? controller->_todayViewController() : nullptr;
    // Today has two scroll views, and either one being scrolled is enough to show the line.
    return today && (_wantsSeparatorForScrollView(today->majorScrollView()) ||
                     _wantsSeparatorForScrollView(today->minorScrollView()));
}

bool KSNotificationCenterWithSearchViewController::_wantsSeparatorForScrollView(
    const std::shared_ptr<TKScrollView>& scrollView) {
    // At rest at the top, the offset equals minus the top inset. With an inset of 64 that is -64
    // and no line is wanted; scrolled up to -40, content has passed under the header and the line
    // is wanted. A null scroll view wants none.
    return scrollView && SWFloatGreaterThanFloat(scrollView->contentOffset().y, -scrollView->contentInset().top);
}

// The scroll view passed in is ignored: the line depends on all pages in the current mode, so the
// whole state is worked out again.
void KSNotificationCenterWithSearchViewController::scrollViewDidScroll(const std::shared_ptr<TKScrollView>&) {
    updateClippingLineVisibility();
}

void KSNotificationCenterWithSearchViewController::scrollViewDidEndDraggingWillDecelerate(
    const std::shared_ptr<TKScrollView>&, bool decelerate) {
    // If the scroll view goes on coasting, its position is not final yet, and the end of
    // deceleration makes the update instead.
    if (!decelerate) {
        updateClippingLineVisibility();
    }
}

void KSNotificationCenterWithSearchViewController::scrollViewDidEndDecelerating(const std::shared_ptr<TKScrollView>&) {
    updateClippingLineVisibility();
}

void KSNotificationCenterWithSearchViewController::scrollViewDidEndScrollingAnimation(
    const std::shared_ptr<TKScrollView>&) {
    updateClippingLineVisibility();
}

// --- Modal presentations of the shared content

void KSNotificationCenterWithSearchViewController::presentationControllerWillBeginPresenting(
    const std::shared_ptr<TKViewController>&) {
    // Beginning and end report through the same callback, so the delegate can hear twice for one
    // presentation or dismissal. The call does not say which stage it was, so the delegate has to
    // look at the state itself.
    _sendDidPresentOrDismissModalViewControllerCallback();
}

void KSNotificationCenterWithSearchViewController::presentationControllerDidEndPresenting(
    const std::shared_ptr<TKViewController>&) {
    _sendDidPresentOrDismissModalViewControllerCallback();
}

void KSNotificationCenterWithSearchViewController::presentationControllerWillBeginDismissing(
    const std::shared_ptr<TKViewController>&) {
    _sendDidPresentOrDismissModalViewControllerCallback();
}

void KSNotificationCenterWithSearchViewController::presentationControllerDidEndDismissing(
    const std::shared_ptr<TKViewController>&) {
    _sendDidPresentOrDismissModalViewControllerCallback();
}

// The toolkit's presentations carry no transition coordinator: the delegate hears at once.
void KSNotificationCenterWithSearchViewController::_sendDidPresentOrDismissModalViewControllerCallback() {
    if (const auto delegate = presentationDelegate()) {
        delegate->didPresentOrDismissModalViewController();
    }
}
