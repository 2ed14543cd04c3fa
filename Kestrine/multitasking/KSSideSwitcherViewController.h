#pragma once

#include "multitasking/KSSideSwitcherPageView.h"
#include "multitasking/KSSideSwitcherScrollingItemViewController.h"
#include "multitasking/KSSideSwitcherTransitionState.h"
#include "scenes/KSAppView.h"
#include "scenes/KSLayoutElementViewController.h"

#include "icons/KSIconViewDelegate.h"
#include "icons/KSIconViewMapDelegate.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

class KSIconViewMap;
class KSSideSwitcherContainerView;
class TKColor;
class TKApplicationSceneDeactivationAssertion;

// The picker of the side application on side-by-side devices: a layout
// element of the main display in the side role, in place of the side
// application (which stays in role 5 meanwhile), showing a scrolling list of
// application cards. A tap on a card asks the workspace to make that
// application the side application.
//
// Presentations and dismissals, interactive or animated, run through its
// transition: start it with the item whose card moves, drive the progress
// (0: that application fills the side area at full size; 1: the list at
// rest with the application shrunk into its card; up to 1.5 overshoots),
// then end it. There is one controller for the process (sharedInstance),
// which the layout gets by class name. Main thread only.
class KSSideSwitcherViewController final : public KSLayoutElementViewController,
                                           public KSSideSwitcherScrollingItemViewDelegate,
                                           public KSSideSwitcherPageViewDelegate,
                                           public KSIconViewMapDelegate,
                                           public KSIconViewDelegate,
                                           public KSAppViewHostRequester {
public:
    using Item = std::shared_ptr<const KSDisplayItem>;

    static constexpr std::string_view kClassName = "KSSideSwitcherViewController";
    static constexpr const char* kRequesterIdentifier = "KSSideSwitcherRequester";
    static constexpr std::int64_t kRequesterPriority = 1;
    // A card's sides, as a fraction of the main screen's portrait sides.
    static constexpr double kItemSizeFraction = 0.2083333333;
    static constexpr double kDistanceBetweenItems = 25;
    // In points per millisecond: a single tap on a faster list does not pick.
    static constexpr double kMaximumSingleTapScrollSpeed = 0.2;
    // The home-screen wallpaper darkens beside a pinned side switcher at this priority.
    static constexpr std::int64_t kWallpaperPriority = 8;
    static constexpr double kWallpaperAnimationDuration = 0.25;
    static constexpr std::int64_t kMaximumRecycledIconViews = 5;

    static std::shared_ptr<KSSideSwitcherViewController> create();

    // Opaque white: 0.52 for grabber state 1 (0.7 pressed), else 0.4 (0.8 pressed).
    static std::shared_ptr<const TKColor> grabberColorForGrabberStatePressed(std::int64_t state, bool pressed);
    // 3 for grabber state 1, else 1.
    static std::int64_t overlayBlendModeForGrabberStatePressed(std::int64_t state, bool pressed);

    // Use sharedInstance.
    explicit KSSideSwitcherViewController(std::shared_ptr<WKSDisplay> display);
    ~KSSideSwitcherViewController() override;

    std::string className() const override { return std::string(kClassName); }
    bool supportsReuse() const override { return false; }
    std::shared_ptr<KSSideSwitcherContainerView> sideSwitcherContainerView();
    const std::shared_ptr<KSSideSwitcherScrollingItemViewController>& itemViewController() const {
        return _itemViewController;
    }
    const std::vector<Item>& displayItems() const { return _displayItems; }
    const std::shared_ptr<KSIconViewMap>& iconViewMap() const { return _iconViewMap; }
    bool viewCurrentlyAppeared() const { return _viewCurrentlyAppeared; }
    void setViewCurrentlyAppeared(bool appeared) { _viewCurrentlyAppeared = appeared; }
    bool hasActivatedItemWhileVisible() const { return _hasActivatedItemWhileVisible; }
    // The card size; computed on first use.
    Size itemSize();
    // The whole side area.
    Size nativeItemSize();

    // --- Transitions
    KSSideSwitcherTransitionState transitionState() const { return _transitionState; }
    void setTransitionState(KSSideSwitcherTransitionState state);
    double transitionProgress() const { return _transitionProgress; }
    void startTransitionWithDisplayItemPresentingFromDisplayMode(const Item& item, bool presenting,
                                                                 KSAppViewDisplayMode mode);
    void setTransitionProgress(double progress);
    void prepareToEndTransitionAnimated(bool animated);
    void endTransitionWithSuccess(bool success);
    double heightFromTopForFinalItemSize();
    // Automatic when idle or when the moving card shows no application.
    KSAppViewDisplayMode displayModeForTransitioningDisplayItem();

    // --- View controller
    void viewDidLoad() override;
    void viewWillLayoutSubviews() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void willBeginTransitionToVisible(bool visible) override;

    // --- The list
    std::shared_ptr<KSSideSwitcherPageView>
    sideSwitcherScrollerViewForDisplayItem(KSSideSwitcherScrollingItemViewController& scroller,
                                           const Item& item) override;
    void sideSwitcherScrollerPurgeView(KSSideSwitcherScrollingItemViewController& scroller,
                                       const std::shared_ptr<KSSideSwitcherPageView>& pageView) override;
    Size sideSwitcherScrollerItemSize(KSSideSwitcherScrollingItemViewController&) override { return itemSize(); }
    double sideSwitcherScrollerDistanceBetweenItems(KSSideSwitcherScrollingItemViewController&) override {
        return kDistanceBetweenItems;
    }
    bool sideSwitcherScrollerDisplayItemWantsToBeKeptInViewHierarchy(KSSideSwitcherScrollingItemViewController& scroller,
                                                                     const Item& item) override;
    bool sideSwitcherScrollerSideAppIsPinned(KSSideSwitcherScrollingItemViewController&) override {
        return _isSideAppPinned();
    }

    // --- The cards
    std::int64_t resizingPolicyForPageView(const KSAppSwitcherPageView&) override {
        return static_cast<std::int64_t>(KSAppSwitcherPageResizingPolicy::DelegateSize);
    }
    Size contentViewSizeForPageView(const KSAppSwitcherPageView&) override { return nativeItemSize(); }
    AffineTransform contentViewTransformForPageView(const KSAppSwitcherPageView& pageView) override;
    AffineTransform overlayViewTransformForPageView(const KSSideSwitcherPageView& pageView) override;
    std::shared_ptr<KSIconViewMap> iconViewMapForSwitcherPageView(const KSSideSwitcherPageView&) override {
        return _iconViewMap;
    }
    bool canSelectPageViewNumberOfTaps(const KSSideSwitcherPageView& pageView, unsigned long numberOfTaps) override;
    void selectedPageView(const std::shared_ptr<KSSideSwitcherPageView>& pageView) override;

    // --- Icons
    KSViewClass iconViewClassForIconLocation(const KSIcon& icon, KSIconLocation location) override;
    KSIconLocation viewMapLocationForIcon(KSIconViewMap&, const KSIcon&) override { return KSIconLocation::HomeScreen; }
    std::size_t viewMapMaxRecycledViewsOfClass(KSReusableViewMap&, std::type_index) override {
        return kMaximumRecycledIconViews;
    }
    std::shared_ptr<KSWindow> windowForRecycledViewsInViewMap(KSReusableViewMap& map) override;
    bool iconShouldAllowTap(KSIconView&) override { return false; }

    // --- Live hosting
    std::string appViewRequesterIdentifier(const KSAppView&) const override { return kRequesterIdentifier; }
    std::int64_t appViewRequesterPriority(const KSAppView&) const override { return kRequesterPriority; }

protected:
    std::shared_ptr<KSLayoutElementContainerView> _newContainerView() const override;

private:
    void _createIconViewMap();
    bool _isSideAppPinned() const;
    void _configureBackgroundView();
    std::shared_ptr<KSAppView> _appViewOfPageView(const KSAppSwitcherPageView& pageView) const;
    std::shared_ptr<KSSideSwitcherPageView> _pageViewForDisplayItem(const Item& item);
    void _startWallpaperUpdate();
    void _updateWallpaper();
    void _endWallpaperUpdateWithSuccess(bool success);

    std::shared_ptr<TKApplicationSceneDeactivationAssertion> _resignActiveAssertion;
    std::shared_ptr<KSSideSwitcherScrollingItemViewController> _itemViewController;
    KSWallpaperStyleTransitionState _wallpaperBlurTransitionState;
    std::unordered_map<std::string, std::shared_ptr<KSSideSwitcherPageView>> _switcherPageViews;
    std::vector<Item> _displayItems;
    std::unordered_set<std::string> _hostedApplicationDisplayItems;
    std::shared_ptr<KSIconViewMap> _iconViewMap;
    Item _transitioningDisplayItem;
    double _transitionProgress = 0;
    bool _transitionPresenting = false;
    KSSideSwitcherTransitionState _transitionState = KSSideSwitcherTransitionState::Idle;
    bool _hasActivatedItemWhileVisible = false;
    bool _viewCurrentlyAppeared = false;
    Size _itemSize;

    friend class KSSideSwitcherViewControllerTestApi;

    // false where the shell draws at reduced graphics quality; asked once.
    static bool _supportsHighQualityBlurInOverlayMode();
    // The items the list opens with: the three latest side applications, the
    // main switcher's recents, then every other application by name; only
    // applications that may go beside the primary one, each once.
    std::vector<Item> _initialDisplayItemsList() const;
    // 2 (none) without a scene of the application or while it hides its
    // status bar, else 1 for a status bar of style 1, 0 otherwise.
    std::int64_t _sideSwitcherGrabberStyleForDisplayItem(const Item& item) const;
};
