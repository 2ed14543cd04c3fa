/*
 * Declares a view that holds three content views and decides, from a mode, a style and two insets,
 * what it shows. The owner changes the mode through setCurrentModeForce(); the user's paging comes
 * in through the scroll callbacks of KSPagedScrollViewDelegate, and the layout view's own delegate
 * is there to hear of it. A host sets style and mode first and then calls
 * updateViewForInitialPresentation().
 */
#pragma once

#include "search/KSSearchEtceteraLayoutViewDelegate.h"
#include "search/KSSearchEtceteraModes.h"

#include "base/KSPagedScrollViewDelegate.h"
#include "toolkit/TKView.h"

#include <memory>

// Forward declarations are enough because the header uses these types only through shared pointers
// and references; code that calls into them needs their own headers.
class KSPagedScrollView;
class KSSearchEtceteraLayoutContentView;
class KSSearchEtceteraNotificationsLayoutContentView;
class KSSearchEtceteraSearchLayoutContentView;
class KSSearchEtceteraTodayLayoutContentView;

// The view of the shared search and today controller: the today and
// notifications pages (in that order) side by side in a paged scroll view,
// and the search content view above them. The host style decides which pages
// show and whether the user may page; the mode decides which content shows.
// Main thread only.
class KSSearchEtceteraLayoutView final : public TKView, public KSPagedScrollViewDelegate {
public:
    // Page numbers inside the scroll view. They must agree with _modeForPageIndex(): 0 stands for
    // today and 1 for notifications.
    static constexpr std::uint64_t kTodayPageIndex = 0;
    static constexpr std::uint64_t kNotificationsPageIndex = 1;

    // A constructor cannot hand out a shared pointer to the object it is still building, so setup
    // that needs one has to run after construction, in here.
    static std::shared_ptr<KSSearchEtceteraLayoutView> withFrame(const Rect& frame);
    // Use withFrame: the views are put together once the object is whole.
    explicit KSSearchEtceteraLayoutView(const Rect& frame);

    // The reference is to the member itself, so it follows a later setTodayContentView(); copy the
    // pointer to keep hold of the old view.
    const std::shared_ptr<KSSearchEtceteraTodayLayoutContentView>& todayContentView() const { return _todayContentView; }
    void setTodayContentView(const std::shared_ptr<KSSearchEtceteraTodayLayoutContentView>& view);
    const std::shared_ptr<KSSearchEtceteraSearchLayoutContentView>& searchContentView() const {
        return _searchContentView;
    }
    void setSearchContentView(const std::shared_ptr<KSSearchEtceteraSearchLayoutContentView>& view);
    const std::shared_ptr<KSSearchEtceteraNotificationsLayoutContentView>& notificationsContentView() const {
        return _notificationsContentView;
    }
    void setNotificationsContentView(const std::shared_ptr<KSSearchEtceteraNotificationsLayoutContentView>& view);

    KSSearchEtceteraViewControllerModes currentMode() const { return _currentMode; }
    // Shares one path with the forced setter, so a change to mode handling belongs in
    // setCurrentModeForce().
    void setCurrentMode(KSSearchEtceteraViewControllerModes mode) { setCurrentModeForce(mode, false); }
    void setCurrentModeForce(KSSearchEtceteraViewControllerModes mode, bool force);
    KSSearchEtceteraStyle currentStyle() const { return _currentStyle; }
    void setCurrentStyle(KSSearchEtceteraStyle style);

    bool todayContentUnderlapsNavBar() const { return _todayContentUnderlapsNavBar; }
    void setTodayContentUnderlapsNavBar(bool underlaps);
    double navigationBarTopInset() const { return _navigationBarTopInset; }
    void setNavigationBarTopInset(double inset);
    double contentBottomInset() const { return _contentBottomInset; }
    void setContentBottomInset(double inset);

    // Null when no delegate was set or it has since been destroyed, so test the result. The
    // returned pointer keeps the delegate alive for the length of the call.
    std::shared_ptr<KSSearchEtceteraLayoutViewDelegate> delegate() const { return _delegate.lock(); }
    void setDelegate(std::weak_ptr<KSSearchEtceteraLayoutViewDelegate> delegate) { _delegate = std::move(delegate); }

    // The multiplexing controller reads currentMode() straight after this returns, so the mode has
    // to be settled by then.
    void updateViewForInitialPresentation();
    // The mode of the page the scroll view shows.
    KSSearchEtceteraViewControllerModes _nextLogicalModeIfResigningSearch() const { return _currentScrollViewMode(); }
    std::shared_ptr<KSSearchEtceteraLayoutContentView> _visibleView() const { return _visibleContentView; }
    std::shared_ptr<KSSearchEtceteraLayoutContentView> contentViewForControllerMode(
        KSSearchEtceteraViewControllerModes mode) const;
    const std::shared_ptr<KSPagedScrollView>& _scrollView() const { return _pagedScrollView; }
    const std::shared_ptr<TKView>& todayPageView() const { return _todayPageView; }
    const std::shared_ptr<TKView>& notificationsPageView() const { return _notificationsPageView; }

    void layoutSubviews() override;

    void scrollViewWillBeginScrolling(KSPagedScrollView& scrollView) override;
    void scrollViewDidScrollWithContext(KSPagedScrollView& scrollView, const KSPagedScrollContext& context) override;
    void scrollViewDidEndScrolling(KSPagedScrollView& scrollView) override;

private:
    // Can differ from _currentMode: search lies above the pages, so while search shows this still
    // names the page beneath it.
    KSSearchEtceteraViewControllerModes _currentScrollViewMode() const;
    static KSSearchEtceteraViewControllerModes _modeForPageIndex(std::uint64_t index);
    static bool _shouldAllowScrollingForStyle(KSSearchEtceteraStyle style);
    void _updateScrollViewVisibility();
    void updateScrollingEnabled();
    void _resetContentOffsetForSupportedModes();

    std::shared_ptr<KSPagedScrollView> _pagedScrollView;
    std::shared_ptr<TKView> _todayPageView;
    std::shared_ptr<TKView> _notificationsPageView;
    std::shared_ptr<KSSearchEtceteraTodayLayoutContentView> _todayContentView;
    std::shared_ptr<KSSearchEtceteraSearchLayoutContentView> _searchContentView;
    std::shared_ptr<KSSearchEtceteraNotificationsLayoutContentView> _notificationsContentView;
    std::shared_ptr<KSSearchEtceteraLayoutContentView> _visibleContentView;
    KSSearchEtceteraViewControllerModes _currentMode = KSSearchEtceteraViewControllerModeNone;
    KSSearchEtceteraStyle _currentStyle = KSSearchEtceteraStyleNone;
    bool _todayContentUnderlapsNavBar = false;
    double _navigationBarTopInset = 0;
    // Put back to 0 by a host that stops hosting, since the next host gets the same view.
    double _contentBottomInset = 0;
    std::weak_ptr<KSSearchEtceteraLayoutViewDelegate> _delegate;
};
