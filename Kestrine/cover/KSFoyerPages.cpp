/*
 * Keeps two lists of pages, the fixed one it was built with and the allowed subset, and drives the
 * root view from the second. A reload works out the eligible pages, adds and removes children to
 * match, then rebuilds the scroll view and settles on a page. Page indexes here are positions in
 * the allowed list, so they shift when it changes; kNoPage stands for a missing page. Paging to a
 * page runs as a chain: passcode hidden, application dismissed, scroll, completion. The last
 * settled index is shared state: the camera dismissal, the today check and the appearance calls
 * all read it.
 */
#include "cover/KSFoyerPages.h"

#include "cover/KSFoyerViewController.h"

#include "applications/KSApplicationHosting.h"
#include "base/KSPagedScrollView.h"
#include "cover/KSFoyerCameraPageViewController.h"
#include "cover/KSFoyerMainPageViewController.h"
#include "cover/KSFoyerPageControl.h"
#include "cover/KSFoyerPageViewController.h"
#include "cover/KSFoyerPresentationViewController.h"
#include "cover/KSFoyerTodayPageViewController.h"
#include "cover/KSFoyerView.h"

#include "assistant/KSPolicyAggregator.h"
#include "base/KSLog.h"
#include "search/KSSearchEtceteraIsolatedViewController.h"
#include "search/KSSearchEtceteraModes.h"
#include "search/KSSearchEtceteraNavigationController.h"

#include "foundation/InternalInconsistencyException.h"
#include "kestrinefoundation/KSFLoggingMethodProem.h"
#include "sillwork/SWChildViewControllers.h"
#include "toolkit/TKPanGestureRecognizer.h"

#include <algorithm>

namespace {

constexpr std::uint64_t kNoPage = static_cast<std::uint64_t>(KSFoyerNoPage);
// Search leaves as its cancel button dismisses it.
constexpr KSSearchDismissalReason kDismissSearchReason = 1;

std::uint64_t indexOf(const KSFoyerPages::PageViewControllers& pages,
                      const std::shared_ptr<KSFoyerPageViewController>& page) {
    const auto found = std::find(pages.begin(), pages.end(), page);
    // A null page gives kNoPage, so callers can pass the result of a failed lookup straight in.
    return page && found != pages.end() ? static_cast<std::uint64_t>(found - pages.begin()) : kNoPage;
}

// A scroll's completion that runs `completion` however the scroll ended.
std::function<void(bool)> finishing(std::function<void()> completion) {
    return [completion = std::move(completion)](bool) {
        if (completion) {
            completion();
        }
    };
}

} // namespace

KSFoyerPages::KSFoyerPages(KSFoyerViewController& foyer, PageViewControllers pages,
                           std::shared_ptr<KSFoyerMainPageViewController> mainPage)
    : _foyer(foyer), _pageViewControllers(std::move(pages)), _mainPageViewController(std::move(mainPage)) {
    // The check reads the members because both parameters have been moved from by now. The allowed
    // list is still empty here and fills on the first reload with the view loaded.
    const bool containsMain =
        _mainPageViewController &&
        indexOf(_pageViewControllers,
                std::static_pointer_cast<KSFoyerPageViewController>(_mainPageViewController)) != kNoPage;
    KS_ASSERT(containsMain, "The centerViewController must be part of viewControllers.");
}

std::shared_ptr<KSFoyerPageViewController>
KSFoyerPages::pageViewControllerAtIndex(std::uint64_t index) const {
    return index < _allowedPageViewControllers.size() ? _allowedPageViewControllers[index] : nullptr;
}

std::shared_ptr<KSFoyerPageViewController> KSFoyerPages::visiblePageViewController() const {
    const auto view = _foyer.foyerView();
    if (!view) {
        return nullptr;
    }
    const auto range = view->scrollView()->visiblePageRange();
    // In the middle of a scroll the range covers more than one page, and none of them counts as
    // the visible one. For example, location 1 with length 1 gives the page at index 1, but length
    // 2 gives nullptr.
    return range.length == 1 ? pageViewControllerAtIndex(range.location) : nullptr;
}

std::uint64_t KSFoyerPages::indexOfMainPage() const {
    return indexOf(_allowedPageViewControllers,
                   std::static_pointer_cast<KSFoyerPageViewController>(_mainPageViewController));
}

std::uint64_t KSFoyerPages::indexOfCameraPage() const {
    return indexOfPageViewControllerClass<KSFoyerCameraPageViewController>();
}

std::uint64_t KSFoyerPages::indexOfTodayPage() const {
    return indexOfPageViewControllerClass<KSFoyerTodayPageViewController>();
}

KSFoyerCapability KSFoyerPages::pageCapabilities() const {
    KSFoyerCapability capabilities = 0;
    // Goes over the full list rather than the allowed one, so the result does not change as pages
    // become restricted.
    for (const auto& page : _pageViewControllers) {
        capabilities |= page->requiredCapabilities();
    }
    return capabilities;
}

KSFoyerPages::PageViewControllers KSFoyerPages::_eligiblePageViewControllers() const {
    // Without an active behaviour nothing is restricted, and only the configuration check can
    // leave a page out. One shared bit is enough to exclude a page: required 0b110 against
    // restricted 0b010 leaves 0b010, which is not zero. The copy keeps the order of the full list.
    const KSFoyerCapability restricted = _foyer.behaviors().activeBehavior()
                                             ? _foyer.behaviors().activeBehavior()->restrictedCapabilities()
                                             : 0;
    PageViewControllers eligible;
    std::copy_if(_pageViewControllers.begin(), _pageViewControllers.end(), std::back_inserter(eligible),
                 [restricted](const auto& page) {
                     return page->isAvailableForConfiguration() &&
                            (page->requiredCapabilities() & restricted) == 0;
                 });
    return eligible;
}

void KSFoyerPages::loadViewsForRestrictedPagesIfPossible() {
    if (!_foyer.foyerView()) {
        return;
    }
    // Held as a page and not as an index, and read before the list changes, since adding or
    // removing a page to its left would make an old index point at another page.
    const auto visible = visiblePageViewController();
    const PageViewControllers eligible = _eligiblePageViewControllers();
    for (const auto& page : eligible) {
        if (indexOf(_allowedPageViewControllers, page) == kNoPage) {
            _addVisiblePageViewController(page);
        }
    }
    // Loops over a copy because _removeAllowedPageViewController assigns a new list to the member,
    // which would invalidate the iterators of a loop running over it.
    const PageViewControllers allowed = _allowedPageViewControllers;
    for (const auto& page : allowed) {
        if (indexOf(eligible, page) == kNoPage) {
            _removeAllowedPageViewController(page);
        }
    }
    _updateVisibilityForPageViewControllers(visible);
    KS_ASSERT(indexOfMainPage() != kNoPage, "The main page should always be visible");
}

void KSFoyerPages::_addVisiblePageViewController(const std::shared_ptr<KSFoyerPageViewController>& page) {
    const auto position = std::find(_pageViewControllers.begin(), _pageViewControllers.end(), page);
    // Counts the allowed pages that come before this one in the full list, which is the place that
    // keeps both lists in the same order. With pages A, B, C and A, C allowed, adding B counts one
    // and inserts at index 1, giving A, B, C. The page must not be allowed already, or it would be
    // listed twice; the caller checks that.
    const auto before = std::count_if(_pageViewControllers.begin(), position, [this](const auto& other) {
        return indexOf(_allowedPageViewControllers, other) != kNoPage;
    });
    PageViewControllers allowed = _allowedPageViewControllers;
    allowed.insert(allowed.begin() + before, page);
    _allowedPageViewControllers = allowed;
    const auto self = _foyer.sharedFromThis<KSFoyerViewController>();
    // Containment goes in steps: the child is registered, its view joins the root's view, and only
    // then is the page told that it has moved to its parent.
    _foyer.addChildViewController(page);
    _foyer.view()->addSubview(page->view());
    page->didMoveToParentViewController(self);
    page->setFoyerViewController(self);
    if (std::shared_ptr<KSApplicationHosting> hoster = page) {
        _foyer._applicationHosters.addHoster(hoster);
    }
}

void KSFoyerPages::_removeAllowedPageViewController(const std::shared_ptr<KSFoyerPageViewController>& page) {
    const std::uint64_t index = indexOf(_allowedPageViewControllers, page);
    // A page that is not allowed has no child relation to undo, so the call does nothing.
    if (index == kNoPage) {
        return;
    }
    PageViewControllers allowed = _allowedPageViewControllers;
    allowed.erase(allowed.begin() + static_cast<std::ptrdiff_t>(index));
    _allowedPageViewControllers = allowed;
    sw_removeChildViewControllerAnimatedTransitionBlock(_foyer.sharedFromThis<KSFoyerViewController>(), page,
                                                        false, {});
    // Undoes what adding set up, the link to the root and the entry among the application hosters.
    // The page itself stays alive in the full list and can be added again by a later reload.
    page->setFoyerViewController(nullptr);
    _foyer._applicationHosters.forgetHoster(page.get());
}

void KSFoyerPages::_updateVisibilityForPageViewControllers(
    const std::shared_ptr<KSFoyerPageViewController>& visiblePage) {
    KS_CONDITION_ASSERT(!_foyer.isTransitioning());
    std::uint64_t newPageIndex = indexOf(_allowedPageViewControllers, visiblePage);
    // The page shown before may just have been removed, or there was no single visible one; the
    // main page takes its place.
    if (newPageIndex == kNoPage) {
        newPageIndex = indexOfMainPage();
    }
    KS_CONDITION_ASSERT(newPageIndex != kNoPage);
    // Set before the view is touched, so that code reading the settled index during the calls
    // below finds the new position.
    _lastSettledPageIndex = newPageIndex;
    KSLogFoyer().debug("%@ Updating page visibility...", KSFLoggingMethodProem(&_foyer));
    std::vector<std::shared_ptr<TKView>> views;
    for (const auto& page : _allowedPageViewControllers) {
        KSLogFoyer().debug("%@ Allowed view controller: %@", KSFLoggingMethodProem(&_foyer),
                           page->className());
        views.push_back(page->view());
    }
    const auto view = _foyer.foyerView();
    // The views go in first, in the order of the allowed list, so that newPageIndex means the same
    // page to the scroll view. The view is not null here because the reload returns early without
    // one.
    view->setPageViews(views);
    view->setMainPageView(_mainPageViewController->view());
    view->scrollToPageAtIndexAnimatedWithCompletion(newPageIndex, false, nullptr);
    view->pageControl()->setCameraPageEnabled(
        !_foyer.behaviors().restricts(KSFoyerCapabilityCamera));
    if (!_foyer.isTransitioning()) {
        const double index = static_cast<double>(newPageIndex);
        // Reports the new position as a complete transition that goes nowhere, with a begin, one
        // update and an end, so that whatever follows transitions catches up without an animation.
        // For page 2 the interval starts and ends at 2.0 and the last argument is 2.0 too.
        const KSFoyerTransitionContext settled =
            KSFoyerTransitionContextMake(SWInterval{index, true, index, true}, 1, index);
        _foyer._transitions.transitionSourceWillBeginWithType(_foyer, KSFoyerTransitionTypePaging);
        _foyer._transitions.transitionSourceDidUpdateTransitionWithContext(_foyer, settled);
        _foyer._transitions.transitionSourceDidEndWithContext(_foyer, settled);
    }
}

void KSFoyerPages::activatePageAnimatedWithCompletion(std::uint64_t index, bool animated,
                                                      std::function<void()> completion) {
    if (index == kNoPage) {
        if (completion) {
            completion();
        }
        return;
    }
    // The steps may run after an animation, so they hold the root controller weakly and look it up
    // again instead of keeping it alive or using the captured reference.
    const std::weak_ptr<KSFoyerViewController> weakSelf = _foyer.sharedFromThis<KSFoyerViewController>();
    auto step = [weakSelf, index, animated, completion = std::move(completion)] {
        const auto self = weakSelf.lock();
        if (!self) {
            return;
        }
        // From the camera page, and with no application presented below, this step scrolls to the
        // main page before the requested one. With today, main and camera at 0, 1 and 2, going
        // from 2 to 0 scrolls to 1 and then to 0.
        self->pages().dismissApplicationWithCompletion([weakSelf, index, animated, completion] {
            const auto self = weakSelf.lock();
            const auto view = self ? self->foyerView() : nullptr;
            // The view is fetched only now, since it may have been unloaded during the dismissal;
            // in that case there is nothing to scroll and the completion runs directly.
            if (view) {
                view->scrollToPageAtIndexAnimatedWithCompletion(index, animated, finishing(completion));
            } else if (completion) {
                completion();
            }
        });
    };
    // With the passcode showing, the whole chain waits as the completion of hiding it; otherwise
    // it starts at once.
    if (_foyer.isPasscodeLockVisible()) {
        _foyer.setPasscodeLockVisibleAnimatedCompletion(false, animated, std::move(step));
    } else {
        step();
    }
}

void KSFoyerPages::activateMainPageWithCompletion(std::function<void()> completion) {
    activatePageAnimatedWithCompletion(indexOfMainPage(), true, std::move(completion));
}

void KSFoyerPages::activateTodayViewWithCompletion(std::function<void()> completion) {
    const auto policy = _foyer.behaviors().policyAggregator();
    // A missing policy aggregator counts as a refusal.
    if (!policy || !policy->allowsCapability(KSPolicyAggregatorCapability::LockScreenTodayView)) {
        if (completion)
            completion();
        return;
    }
    // Search is dismissed inside the completion, after the scroll, so it stays up until the today
    // page is reached. Without a today page the index is kNoPage, and this block runs straight
    // away.
    activatePageAnimatedWithCompletion(indexOfTodayPage(), true, [completion = std::move(completion)] {
        if (KSSearchEtceteraIsSearchVisible())
            KSSearchEtceteraDismissSearch(kDismissSearchReason);
        if (completion)
            completion();
    });
}

std::shared_ptr<KSFoyerTodayViewController> KSFoyerPages::todayViewController() const {
    const auto index = indexOfTodayPage();
    const auto page =
        index < _allowedPageViewControllers.size()
            ? std::dynamic_pointer_cast<KSFoyerTodayPageViewController>(_allowedPageViewControllers[index])
            : nullptr;
    return page ? page->todayViewController() : nullptr;
}

void KSFoyerPages::searchEtceteraViewControllerWillChangeToModeAnimated(
    KSSearchEtceteraMultiplexingViewController& controller, KSSearchEtceteraViewControllerModes mode, bool) {
    const auto today = todayViewController();
    const auto view = _foyer.foyerView();
    // Acts on a change to a mode other than search, and only for the today page's own host while
    // that page is the settled one. It takes back the requirement set by the did-change method
    // below, so paging no longer waits for the pop gesture.
    if (mode == KSSearchEtceteraViewControllerModeSearch || today.get() != &controller ||
        !isShowingTodayView() || !view || !view->scrollView()) {
        return;
    }
    if (const auto pop = today->forwardableInteractivePopGestureRecognizer()) {
        view->scrollView()->panGestureRecognizer()->removeFailureRequirement(pop);
    }
}

void KSFoyerPages::searchEtceteraViewControllerDidChangeToModeAnimated(
    KSSearchEtceteraMultiplexingViewController& controller, KSSearchEtceteraViewControllerModes mode, bool) {
    const auto today = todayViewController();
    const auto view = _foyer.foyerView();
    if (mode != KSSearchEtceteraViewControllerModeSearch || today.get() != &controller ||
        !isShowingTodayView() || !view || !view->scrollView()) {
        return;
    }
    if (const auto pop = today->forwardableInteractivePopGestureRecognizer()) {
        // Makes the paging pan wait until the pop gesture has failed, so a swipe back in search is
        // offered to the search stack first.
        view->scrollView()->panGestureRecognizer()->requireGestureRecognizerToFail(pop);
    }
}

void KSFoyerPages::dismissApplicationWithCompletion(std::function<void()> completion) {
    const auto view = _foyer.foyerView();
    // The application below the cover is tried first, and the camera page only when none is
    // presented there. The completion is handed to exactly one branch, so it is not run twice.
    if (_foyer.layers().bottomPresentationController() &&
        _foyer.layers().bottomPresentationController()->isPresentingContent()) {
        _foyer.layers().dismissAppBelowFoyerCompletion(true, std::move(completion));
    } else if (view && _lastSettledPageIndex == indexOfCameraPage()) {
        view->scrollToPageAtIndexAnimatedWithCompletion(indexOfMainPage(), true,
                                                        finishing(std::move(completion)));
    } else if (completion) {
        completion();
    }
}

void KSFoyerPages::beginAppearanceTransitionForPageViewControllersToVisible(bool visible, bool animated) {
    for (std::size_t index = 0; index < _allowedPageViewControllers.size(); ++index) {
        // Each allowed page gets the call, but at most one is told it becomes visible. With three
        // pages settled on 1, appearing passes false, true, false; disappearing passes false to
        // all three.
        _allowedPageViewControllers[index]->beginAppearanceTransitionAnimated(
            visible && index == _lastSettledPageIndex, animated);
    }
}

void KSFoyerPages::endAppearanceTransitionForPageViewControllersToVisible(bool visible) {
    for (std::size_t index = 0; index < _allowedPageViewControllers.size(); ++index) {
        const auto& page = _allowedPageViewControllers[index];
        // Closes the transition opened by the begin method, so the two calls must come in pairs
        // over the same pages. The settled index is read afresh here, and didTransitionToVisible
        // reports the page settled on at the end.
        page->endAppearanceTransition();
        page->didTransitionToVisible(visible && index == _lastSettledPageIndex);
    }
}
