#pragma once

#include "cover/KSFoyerView.h"
#include "search/KSSearchEtceteraMultiplexingViewControllerAppearanceDelegate.h"
#include "workspace/KSFoyerBehavior.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class KSFoyerMainPageViewController;
class KSFoyerPageViewController;
class KSFoyerTodayViewController;
class KSFoyerViewController;

// The cover's pages: those it is built with, the allowed ones (each page
// available in the configuration and needing no capability the active
// behaviour restricts) as the root view's children, the page last settled
// on, paging to a page, and the appearance transitions of the pages as the
// cover comes and goes. While the today page shows, a swipe back inside
// search pops the search stack rather than paging the cover. Made and owned
// by the cover's root controller, which hands it to the today host as its
// appearance delegate. Main thread only.
class KSFoyerPages final : public KSSearchEtceteraMultiplexingViewControllerAppearanceDelegate {
public:
    using PageViewControllers = std::vector<std::shared_ptr<KSFoyerPageViewController>>;

    // The main page must be one of the pages (asserted).
    KSFoyerPages(KSFoyerViewController& foyer, PageViewControllers pages,
                 std::shared_ptr<KSFoyerMainPageViewController> mainPage);
    KSFoyerPages(const KSFoyerPages&) = delete;
    KSFoyerPages& operator=(const KSFoyerPages&) = delete;

    const PageViewControllers& pageViewControllers() const { return _pageViewControllers; }
    const PageViewControllers& allowedPageViewControllers() const { return _allowedPageViewControllers; }
    const std::shared_ptr<KSFoyerMainPageViewController>& mainPageViewController() const {
        return _mainPageViewController;
    }
    // The allowed page at the index, or nullptr (also for KSFoyerNoPage).
    std::shared_ptr<KSFoyerPageViewController> pageViewControllerAtIndex(std::uint64_t index) const;
    std::uint64_t lastSettledPageIndex() const { return _lastSettledPageIndex; }
    void setLastSettledPageIndex(std::uint64_t index) { _lastSettledPageIndex = index; }
    // The one page the root view shows; nullptr while it shows parts of two.
    std::shared_ptr<KSFoyerPageViewController> visiblePageViewController() const;
    // Leaves an application shown in the cover first (the one below the
    // cover, or the camera page by way of the main page) and hides the
    // passcode before that; KSFoyerNoPage only runs the completion.
    void activatePageAnimatedWithCompletion(std::uint64_t index, bool animated,
                                            std::function<void()> completion);
    void activateMainPageWithCompletion(std::function<void()> completion);
    // The today page, where the main display's policy allows the lock
    // screen's today view; search, if shown, goes once the page is there.
    // The completion runs either way.
    void activateTodayViewWithCompletion(std::function<void()> completion);
    // The application below the cover goes, or the camera page gives way to
    // the main page; the completion runs either way.
    void dismissApplicationWithCompletion(std::function<void()> completion);
    // The pages last settled on the today page.
    bool isShowingTodayView() const { return indexOfTodayPage() == _lastSettledPageIndex; }
    // The today page's host; nullptr without a today page.
    std::shared_ptr<KSFoyerTodayViewController> todayViewController() const;
    std::uint64_t indexOfMainPage() const;
    std::uint64_t indexOfCameraPage() const;
    std::uint64_t indexOfTodayPage() const;
    // The first allowed page of the class (or a subclass); KSFoyerNoPage when none.
    template <class PageClass> std::uint64_t indexOfPageViewControllerClass() const {
        for (std::size_t index = 0; index < _allowedPageViewControllers.size(); ++index) {
            if (dynamic_cast<const PageClass*>(_allowedPageViewControllers[index].get())) {
                return index;
            }
        }
        return static_cast<std::uint64_t>(KSFoyerNoPage);
    }
    // What every page needs.
    KSFoyerCapability pageCapabilities() const;
    // With the view loaded: the eligible pages become the allowed ones, in
    // their order, and the root view shows them, on the page it showed.
    void loadViewsForRestrictedPagesIfPossible();
    // Only the page last settled on goes visible.
    void beginAppearanceTransitionForPageViewControllersToVisible(bool visible, bool animated);
    void endAppearanceTransitionForPageViewControllersToVisible(bool visible);

    void searchEtceteraViewControllerWillChangeToModeAnimated(
        KSSearchEtceteraMultiplexingViewController& controller, KSSearchEtceteraViewControllerModes mode,
        bool animated) override;
    void searchEtceteraViewControllerDidChangeToModeAnimated(
        KSSearchEtceteraMultiplexingViewController& controller, KSSearchEtceteraViewControllerModes mode,
        bool animated) override;

private:
    PageViewControllers _eligiblePageViewControllers() const;
    void _addVisiblePageViewController(const std::shared_ptr<KSFoyerPageViewController>& page);
    void _removeAllowedPageViewController(const std::shared_ptr<KSFoyerPageViewController>& page);
    void
    _updateVisibilityForPageViewControllers(const std::shared_ptr<KSFoyerPageViewController>& visiblePage);

    KSFoyerViewController& _foyer;
    const PageViewControllers _pageViewControllers;
    PageViewControllers _allowedPageViewControllers;
    const std::shared_ptr<KSFoyerMainPageViewController> _mainPageViewController;
    std::uint64_t _lastSettledPageIndex = 0;
};
