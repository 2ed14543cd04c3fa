#include "cover/KSFoyerViewController.h"

#include "applications/KSApplicationHosting.h"
#include "cover/KSFoyerCameraPageViewController.h"
#include "cover/KSFoyerMainPageViewController.h"
#include "cover/KSFoyerPageControl.h"
#include "cover/KSFoyerPageViewController.h"
#include "cover/KSFoyerPresentationViewController.h"
#include "cover/KSFoyerTodayPageViewController.h"
#include "cover/KSFoyerView.h"
#include "base/KSPagedScrollView.h"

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

std::uint64_t indexOf(const KSFoyerViewController::PageViewControllers& pages,
                      const std::shared_ptr<KSFoyerPageViewController>& page) {
    const auto found = std::find(pages.begin(), pages.end(), page);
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

std::shared_ptr<KSFoyerPageViewController> KSFoyerViewController::pageViewControllerAtIndex(std::uint64_t index) const {
    return index < _allowedPageViewControllers.size() ? _allowedPageViewControllers[index] : nullptr;
}

std::shared_ptr<KSFoyerPageViewController> KSFoyerViewController::visiblePageViewController() const {
    const auto view = foyerView();
    if (!view) {
        return nullptr;
    }
    const auto range = view->scrollView()->visiblePageRange();
    return range.length == 1 ? pageViewControllerAtIndex(range.location) : nullptr;
}

bool KSFoyerViewController::isLayoutRightToLeft() const {
    const auto view = foyerView();
    return view && view->scrollView()->isLayoutRightToLeft();
}

std::vector<std::shared_ptr<KSApplicationHosting>> KSFoyerViewController::applicationHosters() const {
    std::vector<std::shared_ptr<KSApplicationHosting>> hosters;
    for (const auto& weakHoster : _applicationHosters) {
        if (auto hoster = weakHoster.lock()) {
            hosters.push_back(std::move(hoster));
        }
    }
    return hosters;
}

std::uint64_t KSFoyerViewController::_indexOfMainPage() const {
    return indexOf(_allowedPageViewControllers, std::static_pointer_cast<KSFoyerPageViewController>(_mainPageViewController));
}

std::uint64_t KSFoyerViewController::_indexOfCameraPage() const {
    return _indexOfPageViewControllerClass<KSFoyerCameraPageViewController>();
}

std::uint64_t KSFoyerViewController::_indexOfTodayPage() const {
    return _indexOfPageViewControllerClass<KSFoyerTodayPageViewController>();
}

KSFoyerCapability KSFoyerViewController::_pageCapabilities() const {
    KSFoyerCapability capabilities = 0;
    for (const auto& page : _pageViewControllers) {
        capabilities |= page->requiredCapabilities();
    }
    return capabilities;
}

KSFoyerViewController::PageViewControllers KSFoyerViewController::_eligiblePageViewControllers() const {
    const KSFoyerCapability restricted = _activeBehavior ? _activeBehavior->restrictedCapabilities() : 0;
    PageViewControllers eligible;
    std::copy_if(_pageViewControllers.begin(), _pageViewControllers.end(), std::back_inserter(eligible),
                 [restricted](const auto& page) {
                     return page->isAvailableForConfiguration() && (page->requiredCapabilities() & restricted) == 0;
                 });
    return eligible;
}

void KSFoyerViewController::_loadViewsForRestrictedPagesIfPossible() {
    if (!foyerView()) {
        return;
    }
    const auto visible = visiblePageViewController();
    const PageViewControllers eligible = _eligiblePageViewControllers();
    for (const auto& page : eligible) {
        if (indexOf(_allowedPageViewControllers, page) == kNoPage) {
            _addVisiblePageViewController(page);
        }
    }
    const PageViewControllers allowed = _allowedPageViewControllers;
    for (const auto& page : allowed) {
        if (indexOf(eligible, page) == kNoPage) {
            _removeAllowedPageViewController(page);
        }
    }
    _updateVisibilityForPageViewControllers(visible);
    KS_ASSERT(_indexOfMainPage() != kNoPage, "The main page should always be visible");
}

void KSFoyerViewController::_addVisiblePageViewController(const std::shared_ptr<KSFoyerPageViewController>& page) {
    const auto position = std::find(_pageViewControllers.begin(), _pageViewControllers.end(), page);
    const auto before = std::count_if(_pageViewControllers.begin(), position, [this](const auto& other) {
        return indexOf(_allowedPageViewControllers, other) != kNoPage;
    });
    PageViewControllers allowed = _allowedPageViewControllers;
    allowed.insert(allowed.begin() + before, page);
    _allowedPageViewControllers = allowed;
    const auto self = _self();
    addChildViewController(page);
    view()->addSubview(page->view());
    page->didMoveToParentViewController(self);
    page->setFoyerViewController(self);
    if (std::shared_ptr<KSApplicationHosting> hoster = page) {
        _applicationHosters.push_back(hoster);
    }
}

void KSFoyerViewController::_removeAllowedPageViewController(const std::shared_ptr<KSFoyerPageViewController>& page) {
    const std::uint64_t index = indexOf(_allowedPageViewControllers, page);
    if (index == kNoPage) {
        return;
    }
    PageViewControllers allowed = _allowedPageViewControllers;
    allowed.erase(allowed.begin() + static_cast<std::ptrdiff_t>(index));
    _allowedPageViewControllers = allowed;
    sw_removeChildViewControllerAnimatedTransitionBlock(_self(), page, false, {});
    page->setFoyerViewController(nullptr);
    _forgetApplicationHoster(page.get());
}

void KSFoyerViewController::_forgetApplicationHoster(const KSFoyerViewControllerBase* controller) {
    const auto* hoster = dynamic_cast<const KSApplicationHosting*>(controller);
    std::erase_if(_applicationHosters,
                  [hoster](const auto& held) { return held.expired() || held.lock().get() == hoster; });
}

void KSFoyerViewController::_updateVisibilityForPageViewControllers(
    const std::shared_ptr<KSFoyerPageViewController>& visiblePage) {
    KS_CONDITION_ASSERT(!isTransitioning());
    std::uint64_t newPageIndex = indexOf(_allowedPageViewControllers, visiblePage);
    if (newPageIndex == kNoPage) {
        newPageIndex = _indexOfMainPage();
    }
    KS_CONDITION_ASSERT(newPageIndex != kNoPage);
    _lastSettledPageIndex = newPageIndex;
    KSLogFoyer().debug("%@ Updating page visibility...", KSFLoggingMethodProem(this));
    std::vector<std::shared_ptr<TKView>> views;
    for (const auto& page : _allowedPageViewControllers) {
        KSLogFoyer().debug("%@ Allowed view controller: %@", KSFLoggingMethodProem(this), page->className());
        views.push_back(page->view());
    }
    const auto view = foyerView();
    view->setPageViews(views);
    view->setMainPageView(_mainPageViewController->view());
    view->scrollToPageAtIndexAnimatedWithCompletion(newPageIndex, false, nullptr);
    view->pageControl()->setCameraPageEnabled(
        !(_activeBehavior && _activeBehavior->areRestrictedCapabilities(KSFoyerCapabilityCamera)));
    if (!isTransitioning()) {
        const double index = static_cast<double>(newPageIndex);
        const KSFoyerTransitionContext settled =
            KSFoyerTransitionContextMake(SWInterval{index, true, index, true}, 1, index);
        _transitions.transitionSourceWillBeginWithType(*this, KSFoyerTransitionTypePaging);
        _transitions.transitionSourceDidUpdateTransitionWithContext(*this, settled);
        _transitions.transitionSourceDidEndWithContext(*this, settled);
    }
}

void KSFoyerViewController::activatePageAnimatedWithCompletion(std::uint64_t index, bool animated,
                                                               std::function<void()> completion) {
    if (index == kNoPage) {
        if (completion) {
            completion();
        }
        return;
    }
    const std::weak_ptr<KSFoyerViewController> weakSelf = _self();
    auto step = [weakSelf, index, animated, completion = std::move(completion)] {
        const auto self = weakSelf.lock();
        if (!self) {
            return;
        }
        self->_dismissApplicationWithCompletion([weakSelf, index, animated, completion] {
            const auto self = weakSelf.lock();
            const auto view = self ? self->foyerView() : nullptr;
            if (view) {
                view->scrollToPageAtIndexAnimatedWithCompletion(index, animated, finishing(completion));
            } else if (completion) {
                completion();
            }
        });
    };
    if (isPasscodeLockVisible()) {
        setPasscodeLockVisibleAnimatedCompletion(false, animated, std::move(step));
    } else {
        step();
    }
}

void KSFoyerViewController::activateMainPageWithCompletion(std::function<void()> completion) {
    activatePageAnimatedWithCompletion(_indexOfMainPage(), true, std::move(completion));
}

void KSFoyerViewController::activateTodayViewWithCompletion(std::function<void()> completion) {
    const auto policy = policyAggregator();
    if (!policy || !policy->allowsCapability(KSPolicyAggregatorCapability::LockScreenTodayView)) {
        if (completion) completion();
        return;
    }
    activatePageAnimatedWithCompletion(_indexOfTodayPage(), true, [completion = std::move(completion)] {
        if (KSSearchEtceteraIsSearchVisible()) KSSearchEtceteraDismissSearch(kDismissSearchReason);
        if (completion) completion();
    });
}

std::shared_ptr<KSFoyerTodayViewController> KSFoyerViewController::_todayViewController() const {
    const auto index = _indexOfTodayPage();
    const auto page = index < _allowedPageViewControllers.size()
                          ? std::dynamic_pointer_cast<KSFoyerTodayPageViewController>(_allowedPageViewControllers[index])
                          : nullptr;
    return page ? page->todayViewController() : nullptr;
}

void KSFoyerViewController::searchEtceteraViewControllerWillChangeToModeAnimated(
    KSSearchEtceteraMultiplexingViewController& controller, KSSearchEtceteraViewControllerModes mode, bool) {
    const auto today = _todayViewController();
    const auto view = foyerView();
    if (mode == KSSearchEtceteraViewControllerModeSearch || today.get() != &controller || !isShowingTodayView() ||
        !view || !view->scrollView()) {
        return;
    }
    if (const auto pop = today->forwardableInteractivePopGestureRecognizer()) {
        view->scrollView()->panGestureRecognizer()->removeFailureRequirement(pop);
    }
}

void KSFoyerViewController::searchEtceteraViewControllerDidChangeToModeAnimated(
    KSSearchEtceteraMultiplexingViewController& controller, KSSearchEtceteraViewControllerModes mode, bool) {
    const auto today = _todayViewController();
    const auto view = foyerView();
    if (mode != KSSearchEtceteraViewControllerModeSearch || today.get() != &controller || !isShowingTodayView() ||
        !view || !view->scrollView()) {
        return;
    }
    if (const auto pop = today->forwardableInteractivePopGestureRecognizer()) {
        view->scrollView()->panGestureRecognizer()->requireGestureRecognizerToFail(pop);
    }
}

void KSFoyerViewController::_dismissApplicationWithCompletion(std::function<void()> completion) {
    const auto view = foyerView();
    if (_bottomPresentationController && _bottomPresentationController->isPresentingContent()) {
        _dismissAppBelowFoyerCompletion(true, std::move(completion));
    } else if (view && _lastSettledPageIndex == _indexOfCameraPage()) {
        view->scrollToPageAtIndexAnimatedWithCompletion(_indexOfMainPage(), true, finishing(std::move(completion)));
    } else if (completion) {
        completion();
    }
}

void KSFoyerViewController::_beginAppearanceTransitionForPageViewControllersToVisible(bool visible, bool animated) {
    for (std::size_t index = 0; index < _allowedPageViewControllers.size(); ++index) {
        _allowedPageViewControllers[index]->beginAppearanceTransitionAnimated(visible && index == _lastSettledPageIndex,
                                                                            animated);
    }
}

void KSFoyerViewController::_endAppearanceTransitionForPageViewControllersToVisible(bool visible) {
    for (std::size_t index = 0; index < _allowedPageViewControllers.size(); ++index) {
        const auto& page = _allowedPageViewControllers[index];
        page->endAppearanceTransition();
        page->didTransitionToVisible(visible && index == _lastSettledPageIndex);
    }
}
