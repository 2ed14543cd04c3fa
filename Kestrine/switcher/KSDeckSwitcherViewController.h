#pragma once

#include "scenes/KSAppView.h"
#include "switcher/KSAppSwitcherScrollView.h"
#include "switcher/KSDeckSwitcherItemContainer.h"
#include "switcher/KSDeckSwitcherLayout.h"
#include "switcher/KSDeckSwitcherPageViewProvider.h"
#include "switcher/KSMainAppSwitcherContentViewControlling.h"
#include "switcher/KSSwitcherAppSuggestionViewController.h"

#include "toolkit/TKAnimation.h"
#include "toolkit/TKScrollViewDelegate.h"
#include "toolkit/TKSettingsKeyObserver.h"
#include "toolkit/TKViewController.h"

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

class KSAppSwitcherSettings;
class SWAnimationSettings;
class SWUIAnimationFactory;
class KSDeckSwitcherPageView;
class KSMainDisplayLayoutState;
class KSAppSwitcherScrollView;
class KSOrientationTransformWrapperView;
class KSWallpaperEffectView;
class TKMotionEffects;
class TKScrollView;

// The card deck of the main switcher: one card per display item in a
// horizontally scrolling view, laid out by the deck geometry. It presents by
// bringing every card from full screen down into the deck and dismisses by
// bringing the chosen card back up to full screen; a tap on a card chooses
// it, a card flicked away is reported as deleted. Main thread only.
class KSDeckSwitcherViewController : public TKViewController,
                                           public KSAppViewHostRequester,
                                           public KSMainAppSwitcherContentViewControlling,
                                           public KSDeckSwitcherItemContainerDelegate,
                                           public KSDeckSwitcherPageViewProviderDelegate,
                                           public TKScrollViewDelegate,
                                           public KSAppSwitcherScrollViewDragDelegate,
                                           public TKSettingsKeyObserver,
                                           public KSSwitcherAppSuggestionViewControllerDelegate {
public:
    using Item = KSMainAppSwitcherContentViewControlling::Item;
    // How long a non-interactive presentation or dismissal takes: the toolkit's own animation time.
    static constexpr double kTransitionDuration = TKAnimation::kDefaultDuration;
    // A tap while the deck scrolls faster than this (points per millisecond) does not select.
    static constexpr double kMaximumSelectionVelocity = 0.3;
    // How far a card must be pushed before its kill gesture starts.
    static constexpr double kKillGestureHysteresisWhileScrolling = 100;
    static constexpr double kKillGestureHysteresis = 30;
    static constexpr const char* kParallaxDisablingReason = "KSAppSwitcherParallaxDisablingReason";
    static constexpr const char* kWallpaperAnimationDisablingReason = "KSAppSwitcherWallpaperAnimationDisablingReason";
    static constexpr const char* kWallpaperRequirementReason = "App Switcher Visible";
    static constexpr const char* kColorSamplingSuspensionReason = "Switcher";
    static constexpr double kWallpaperFadeDuration = 0.3;
    static constexpr const char* kRequesterIdentifier = "DeckSwitcherRequester";
    static constexpr std::int64_t kRequesterPriority = 1;

    KSDeckSwitcherViewController();
    ~KSDeckSwitcherViewController() override;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewWillLayoutSubviews() override;

    // The home-screen wallpaper, blurred, behind the cards.
    const std::shared_ptr<KSWallpaperEffectView>& wallpaperEffectView() const { return _wallpaperEffectView; }
    // A card's look for its place in the deck: blur (real or rasterized),
    // corner radius, titles, uncovered strip, alpha and scale.
    virtual void _applyStyleToItemContainerForceRealBlur(KSDeckSwitcherItemContainer& container,
                                                         bool forceRealBlur);
    // The settings changed: every card is restyled.
    void settingsChangedValueForKey(const std::shared_ptr<TKSettings>& settings, const std::string& key) override;

    const std::shared_ptr<KSAppSwitcherScrollView>& scrollView() const { return _scrollView; }
    // KSAppViewHostRequester
    std::string appViewRequesterIdentifier(const KSAppView&) const override { return kRequesterIdentifier; }
    std::int64_t appViewRequesterPriority(const KSAppView&) const override { return kRequesterPriority; }
    // The side application's hidden view, which keeps its scene hosted while
    // the deck shows; none when no side application was put away.
    const std::shared_ptr<KSAppView>& hiddenSideAppView() const { return _hideSideAppView; }

    // The card of the item, when it has one.
    std::shared_ptr<KSDeckSwitcherItemContainer> itemContainerForDisplayItem(const Item& item) const;
    const KSSwitcherTransitionParameters& transitionParameters() const { return _transitionParameters; }
    bool isTransitionInProgress() const { return _transitionInProgress; }
    bool isBackgroundSuppressed() const { return !_suppressBackgroundReasons.empty(); }

    // KSMainAppSwitcherContentViewControlling
    std::shared_ptr<TKViewController> viewController() override { return sharedFromThis<TKViewController>(); }
    void invalidate() override;
    // While a suggestion is offered at the foot of the deck.
    bool hasInteractiveContentAtBottomOfScreen() const override;
    std::shared_ptr<const KSBestAppSuggestion> bestAppSuggestion() const override;
    void setBestAppSuggestion(std::shared_ptr<const KSBestAppSuggestion> suggestion) override;
    const std::shared_ptr<KSSwitcherAppSuggestionViewController>& appSuggestionViewController() const {
        return _appSuggestionViewController;
    }
    // KSSwitcherAppSuggestionViewControllerDelegate
    void suggestionViewControllerActivatedSuggestion(KSSwitcherAppSuggestionViewController& controller,
                                                     const std::shared_ptr<const KSBestAppSuggestion>& suggestion) override;
    TKInterfaceOrientation orientationForSuggestionViewController(KSSwitcherAppSuggestionViewController&) override {
        return orientationForPageViewFromProvider();
    }
    void startInteractiveTransition(bool interactive, bool presenting,
                                    const std::shared_ptr<KSWorkspaceTransitionRequest>& request) override;
    void endInteractionWithCommitment(bool commit) override;
    void setTransitionParameters(const KSSwitcherTransitionParameters& parameters) override;
    Item nextDisplayItem() const override;
    void endTransitionWithSuccess(bool success, std::function<void(bool)> completion) override;
    void animatePresentationForTransitionRequest(const std::shared_ptr<KSWorkspaceTransitionRequest>& request,
                                                 std::function<void()> completion) override;
    void animateDismissalToDisplayItem(const Item& item,
                                       const std::shared_ptr<KSWorkspaceTransitionRequest>& request,
                                       std::function<void()> completion) override;
    void insertDisplayItem(const Item& item, std::size_t index, MutationCompletion completion) override;
    void removeDisplayItem(const Item& item, KSAppSwitcherRemovalReason reason,
                           MutationCompletion completion) override;
    void replaceDisplayItem(const Item& item, const Item& replacement,
                            MutationCompletion completion) override;
    void suppressBackgroundForReason(const std::string& reason) override;
    void stopSuppressingBackgroundForReason(const std::string& reason) override;
    void setReturnToDisplayItem(Item item) override { _returnToDisplayItem = std::move(item); }
    void setReturnToSideDisplayItem(Item item) override { _returnToSideDisplayItem = std::move(item); }
    void setInitialDisplayItem(Item item) override { _initialDisplayItem = std::move(item); }
    void setInitialLayoutState(std::shared_ptr<KSMainDisplayLayoutState> state) override {
        _initialLayoutState = std::move(state);
    }
    const std::vector<Item>& displayItems() const override { return _displayItems; }
    void setDisplayItems(std::vector<Item> items) override;
    void
    setDelegate(const std::shared_ptr<KSMainAppSwitcherContentViewControllerDelegate>& delegate) override {
        _delegate = delegate;
    }
    std::shared_ptr<KSAppSwitcherPageView> pageForDisplayItem(const Item& item) override;

    // KSDeckSwitcherItemContainerDelegate
    bool isDisplayItemOfContainerRemovable(const KSDeckSwitcherItemContainer& container) override;
    // Not for the home screen or a remote alert.
    bool shouldShowIconAndLabelOfContainer(const KSDeckSwitcherItemContainer& container) override;
    // While a card is flicked up, the cards in front of it fall back into its place.
    void scrollViewKillingProgressUpdatedOfContainer(double progress, KSDeckSwitcherItemContainer& container) override;
    void killDisplayItemOfContainerWithVelocity(KSDeckSwitcherItemContainer& container,
                                                double velocity) override;
    bool canSelectDisplayItemOfContainerNumberOfTaps(const KSDeckSwitcherItemContainer& container,
                                                     unsigned long taps) override;
    void selectedDisplayItemOfContainer(KSDeckSwitcherItemContainer& container) override;
    Rect frameForPageViewOfContainerFullyPresented(const KSDeckSwitcherItemContainer& container,
                                                   bool fullyPresented) override;
    // From the top of the deck to the top of the scaled card.
    double minimumVerticalTranslationForKillingOfContainer(const KSDeckSwitcherItemContainer& container) override;

    // KSDeckSwitcherPageViewProviderDelegate
    TKInterfaceOrientation orientationForPageViewFromProvider() override;
    Item initialDisplayItemForPageViewFromProvider() override { return _initialDisplayItem; }
    Item nextDisplayItemForInteractiveTransitionForPageViewFromProvider() override {
        return _transitionInteractive ? nextDisplayItem() : nullptr;
    }
    std::shared_ptr<TKViewController> containerViewControllerForPageViewFromProvider() override {
        return sharedFromThis<TKViewController>();
    }
    std::shared_ptr<KSMainDisplayLayoutState> initialLayoutStateForPageViewFromProvider() override {
        return _initialLayoutState;
    }
    Size sizeForDisplayItemFromProvider(const Item& item) override;
    Size contentSizeForDisplayItemFromProvider(const Item&) override;
    const std::shared_ptr<KSDeckSwitcherPageViewProvider>& pageViewProvider() const {
        return _pageViewProvider;
    }

    // TKScrollViewDelegate
    void scrollViewWillBeginDragging(const std::shared_ptr<TKScrollView>& scrollView) override;
    // Remembers which way the deck went, and lays the cards out again.
    void scrollViewDidScroll(const std::shared_ptr<TKScrollView>& scrollView) override;
    void scrollViewDidEndScrollingAnimation(const std::shared_ptr<TKScrollView>& scrollView) override;
    // Moves the fling's target to the nearest resting position in its direction.
    void scrollViewWillEndDraggingWithVelocityTargetContentOffset(const std::shared_ptr<TKScrollView>& scrollView,
                                                                 const Point& velocity,
                                                                 Point* targetContentOffset) override;
    void scrollViewDidEndDraggingWillDecelerate(const std::shared_ptr<TKScrollView>& scrollView,
                                                bool decelerate) override;
    void scrollViewDidEndDecelerating(const std::shared_ptr<TKScrollView>& scrollView) override;
    // KSAppSwitcherScrollViewDragDelegate: keeps the card grabbed at the start of the drag under
    // the finger, though the cards move at different speeds; sliding onto a card in front grabs
    // that one instead.
    Point appSwitcherScrollViewAdjustedOffsetForOffsetTranslationStartPointLocationInView(
        KSAppSwitcherScrollView& scrollView, const Point& offset, const Point& translation, const Point& startPoint,
        const Point& locationInView) override;

    // --- Cards coming, going and being killed
    // One record per item that slides in or out, or is flicked up.
    struct InsertionRemovalStatus {
        bool direction = false;
        KSDeckSwitcherInsertionRemovalStatus::Style style = KSDeckSwitcherInsertionRemovalStatus::Style::Slide;
        double progress = 0;
    };
    // Changes the deck's list of items.
    using Mutation = std::function<void(std::vector<Item>&)>;
    // All zero when the item has none.
    InsertionRemovalStatus _insertionRemovalStatusForDisplayItem(const Item& item) const;
    double topmostItemMinimumFrameXOrigin() const { return _topmostItemMinimumFrameXOrigin; }
    double topmostItemMinimumScale() const { return _topmostItemMinimumScale; }
    // The cards on screen: the first index and how many.
    KSDeckSwitcherItemRange _visibleIndexRange() const;

    // --- Scrolling
    bool isScrolling() const { return _isScrolling; }
    // When scrolling stops, every completion queued until then runs, in order.
    void setScrolling(bool scrolling);
    bool _scrollViewThinksItsScrolling() const;
    // The last scroll went towards the older cards.
    bool scrollViewLastScrolledForward() const { return _scrollViewLastScrolledForward; }
    std::optional<std::size_t> grabbedDraggingIndex() const { return _grabbedDraggingIndex; }

protected:
    // The geometry of this deck, before the controller fills in its state.
    virtual std::unique_ptr<KSDeckSwitcherLayout> _newLayout() const;
    // The geometry filled in with the deck's state as it is now.
    std::unique_ptr<KSDeckSwitcherLayout> _layout() const;
    double _normalizedScrollProgress() const;
    // The scroll view is set up for this presentation: the cards can be laid out.
    bool _isReadyForScrollViewLayout() const { return _configuredScrollViewForThisPresentation; }
    virtual void _updateScrollViewFrameAndContentSize();
    // Whether each card shows its own icon and title.
    virtual bool _shouldShowIconAndTitleInItemContainers() const { return true; }
    // A card was put in the deck, or taken out of it.
    virtual void _didAddVisibleItemContainer(const std::shared_ptr<KSDeckSwitcherItemContainer>&, const Item&) {}
    virtual void _didRemoveVisibleItemContainerForDisplayItem(const Item&) {}
    // Whether a dismissal to a card out of sight first scrolls the deck to it.
    virtual bool _shouldScrollForDismissalToItem(const Item&) const { return true; }
    // The springs on which the side application leaves for a presentation and
    // comes back after a dismissal, and whether it fades in rather than slides.
    virtual std::shared_ptr<const SWAnimationSettings> _animationSettingsForHidingSideAppForPresentation() const;
    virtual std::shared_ptr<const SWAnimationSettings> _animationSettingsForRevealingSideAppForDismissal() const;
    virtual bool _shouldFadeInToRevealSideAppForDismissal() const { return false; }
    // How the deck's wallpaper fades in and out (none: at once).
    virtual std::shared_ptr<SWUIAnimationFactory> _animationFactoryForWallpaper() const;
    // Brings the cards to the parameters of the end of a presentation or dismissal.
    virtual void _animateParametersTo(const KSSwitcherTransitionParameters& parameters,
                                      std::function<void()> completion);

private:
    // The scroll progress at which card `index` rests as the top page.
    double _restingScrollProgressForIndex(std::size_t index) const;
    // The offset at which card `index`, grabbed at `originalLocationInView` when the deck was at
    // `start`, lies under the finger once it moved the proposed `offset`.
    Point _adjustedOffsetForIndex(std::size_t index, const Point& offset, const Point& start,
                                  const Point& originalLocationInView) const;
    void _runBlocksToPerformWhenScrollingEnds();
    // The spring of a card sliding in or out: `applier` hears its value run from 1 to 0.
    void _runInsertionRemovalSlideAnimation(std::function<void(double)> applier, std::function<void()> completion);
    void _requestLayout();
    void _restyleCards();
    // Says the item is gone: the completion, and its page view dropped.
    void _finishRemovalOfDisplayItem(const Item& item, const MutationCompletion& completion);

    std::optional<std::size_t> _indexOfDisplayItem(const Item& item) const;
    bool _displayItemWantsToBeKeptInViewHierarchy(const Item& item) const;
    std::shared_ptr<KSDeckSwitcherItemContainer> _itemContainerForDisplayItem(const Item& item);
    void _removeVisibleItemContainerForDisplayItem(const std::string& key);
    void _centerIndex(std::size_t index, bool animated, std::function<void(bool)> completion);
    // Takes the cards between the chosen one and the first visible one out of the deck, but one.
    void _minimizeScrollDistanceForDismissalToItem(const Item& item);
    // The wallpaper behind the deck: required and fading in with a presentation, fading out with
    // a dismissal, given back when it ends.
    void _animateWallpaperPresentation();
    // The side application the user came from slides away as the deck comes
    // and back as it goes when the chosen layout has it again.
    void _hideSideAppForPresentation();
    void _unhostSideApp();
    void _revealSideAppForDismissalWithTransitionRequest(const std::shared_ptr<KSWorkspaceTransitionRequest>& request);
    void _animateWallpaperDismissal();
    void _cleanupWallpaper();
    void _updateVisibleItems();
    void _layoutCards();
    // While the deck scrolls, its cards draw their pictures from copies at the size of the front card at rest.
    void _updateCardPictures();
    void _sendTransitionToCards(bool presenting);
    void _cleanupDisappearedItemContainers();
    void _applyBackground();
    bool _priorIndexFullyObscuresCardAtIndex(std::size_t index, std::size_t k) const;
    // Whether the card at `index` lies in front of the card the deck grows out
    // of, while a presentation runs (or once a dismissal has finished), or
    // while a dismissal after an interactive presentation runs; with
    // `offscreen`, also whether the card is out of sight.
    bool _isAboveTransitioningItemDuringPresentation(std::size_t index, bool offscreen) const;
    bool _isAboveTransitioningItemDuringDismissalAfterInteractivePresentation(std::size_t index, bool offscreen) const;
    bool _isAboveTransitioningItem(std::size_t index, bool offscreen) const;

    std::weak_ptr<KSMainAppSwitcherContentViewControllerDelegate> _delegate;
    std::vector<Item> _displayItems;
    Item _returnToDisplayItem;
    Item _returnToSideDisplayItem;
    Item _initialDisplayItem;
    std::shared_ptr<KSMainDisplayLayoutState> _initialLayoutState;
    std::shared_ptr<KSWallpaperEffectView> _wallpaperEffectView;
    std::shared_ptr<KSAppView> _hideSideAppView;
    std::shared_ptr<KSOrientationTransformWrapperView> _wallpaperWrapperView;
    // The deck's darkening, a view of its own right under the wallpaper rather
    // than the deck view's background, so that wherever the wallpaper paints
    // over it opaquely (at rest, all of it) it is not drawn.
    std::shared_ptr<TKView> _darkeningView;
    std::shared_ptr<KSAppSwitcherScrollView> _scrollView;
    std::shared_ptr<KSDeckSwitcherPageViewProvider> _pageViewProvider;
    const std::shared_ptr<KSSwitcherAppSuggestionViewController> _appSuggestionViewController;
    std::map<std::string, std::shared_ptr<KSDeckSwitcherItemContainer>> _visibleItemContainers;
    KSSwitcherTransitionParameters _transitionParameters;
    bool _transitionInProgress = false;
    bool _transitionPresenting = false;
    bool _transitionInteractive = false;
    bool _transitionFinishingAfterBeingInteractive = false;
    bool _transitionDidFinishDismissing = false;
    // While a finger drives the transition the cards show no titles or icons.
    bool _shouldHideTitlesAndIconsForInteraction = false;
    std::shared_ptr<KSWorkspaceTransitionRequest> _transitionRequest;
    std::multiset<std::string> _suppressBackgroundReasons;
    bool _configuredScrollViewForThisPresentation = false;
    const std::shared_ptr<KSAppSwitcherSettings> _settings;
    bool _invalidated = false;
    bool _wallpaperConfigured = false;
    // The motion effects the deck holds still while it shows, ended where they were held.
    std::shared_ptr<TKMotionEffects> _suspendedMotionEffects;

    bool _isScrolling = false;
    std::vector<std::function<void(bool)>> _blocksToPerformWhenScrollingEnds;
    Point _scrollViewLastContentOffset;
    bool _scrollViewLastScrolledForward = false;
    // The card the finger holds during a drag; none between drags.
    std::optional<std::size_t> _grabbedDraggingIndex;
    Point _start;
    Point _originalLocationInView;
    double _inputContentOffsetAdjustmentForIndexChange = 0;
    double _outputContentOffsetAdjustmentForIndexChange = 0;
    Point _releaseVelocity;
    // An animated change of the offset is under way.
    bool _scrollAnimating = false;

    std::map<std::string, std::pair<Item, InsertionRemovalStatus>> _insertionRemovalStatuses;
    double _topmostItemMinimumFrameXOrigin = 0;
    double _topmostItemMinimumScale = 0;

    friend class KSDeckSwitcherViewControllerTestApi;

    // The width of the card not covered by the cards in front of it.
    void _applyVisibleMarginToItemContainer(KSDeckSwitcherItemContainer& container);
    void _beginInsertionOrRemovalOfDisplayItem(const Item& item, bool direction,
                                               KSDeckSwitcherInsertionRemovalStatus::Style style,
                                               double progress);
    void _updateProgressOfInsertingOrRemovingDisplayItem(const Item& item, double progress);
    void _endInsertionOrRemovalOfDisplayItem(const Item& item);
    bool _isItemTransitioning(const Item& item) const;
    // Applies `mutation`, then scrolls so that the card at `prior` before it, at `subsequent` after
    // it, stays where it was on screen.
    void _updateContentSizePreservingScrollPositionOfPriorIndexSubsequentIndexAcrossMutation(
        std::size_t prior, std::size_t subsequent, const Mutation& mutation);
    void _updateContentSizePreservingScrollPositionOfDisplayItemAtOriginalIndexAcrossMutation(
        const Item& item, std::size_t originalIndex, const Mutation& mutation);
    // Stops the deck where it is, which runs the queued completions.
    void _cancelScrolling();
    // Animated, the completion waits for the scrolling to end; otherwise it runs at once.
    void _setContentOffsetAnimatedCompletion(const Point& offset, bool animated,
                                             std::function<void(bool)> completion);
    // The card in front under a point of the scroll view's content; -1 when there are no items.
    long _topIndexForLocationInScrollView(const Point& location) const;
};
