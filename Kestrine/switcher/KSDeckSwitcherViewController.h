#pragma once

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
class KSDeckSwitcherPageView;
class KSMainDisplayLayoutState;
class KSAppSwitcherScrollView;
class KSOrientationTransformWrapperView;
class KSWallpaperEffectView;
class TKScrollView;

// The card deck of the main switcher: one card per display item in a
// horizontally scrolling view, laid out by the deck geometry. It presents by
// bringing every card from full screen down into the deck and dismisses by
// bringing the chosen card back up to full screen; a tap on a card chooses
// it, a card flicked away is reported as deleted. Main thread only.
class KSDeckSwitcherViewController final : public TKViewController,
                                           public KSMainAppSwitcherContentViewControlling,
                                           public KSDeckSwitcherItemContainerDelegate,
                                           public KSDeckSwitcherPageViewProviderDelegate,
                                           public TKScrollViewDelegate,
                                           public TKSettingsKeyObserver,
                                           public KSSwitcherAppSuggestionViewControllerDelegate {
public:
    using Item = KSMainAppSwitcherContentViewControlling::Item;
    // How long a non-interactive presentation or dismissal takes: the toolkit's own animation time.
    static constexpr double kTransitionDuration = TKAnimation::kDefaultDuration;
    // A tap while the deck scrolls faster than this (points per millisecond) does not select.
    static constexpr double kMaximumSelectionVelocity = 0.3;
    // How far past its own height a card is flicked before it is killed.
    static constexpr double kMinimumKillTranslation = 30;
    // How far a card must be pushed before its kill gesture starts.
    static constexpr double kKillGestureHysteresisWhileScrolling = 100;
    static constexpr double kKillGestureHysteresis = 30;
    static constexpr const char* kParallaxDisablingReason = "KSAppSwitcherParallaxDisablingReason";
    static constexpr const char* kWallpaperAnimationDisablingReason = "KSAppSwitcherWallpaperAnimationDisablingReason";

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
    void _applyStyleToItemContainerForceRealBlur(KSDeckSwitcherItemContainer& container, bool forceRealBlur);
    // The width of the card not covered by the cards in front of it.
    void _applyVisibleMarginToItemContainer(KSDeckSwitcherItemContainer& container);
    // The settings changed: every card is restyled.
    void settingsChangedValueForKey(const std::shared_ptr<TKSettings>& settings, const std::string& key) override;

    const std::shared_ptr<KSAppSwitcherScrollView>& scrollView() const { return _scrollView; }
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
    // The other cards stay where they are while one is flicked up.
    void scrollViewKillingProgressUpdatedOfContainer(double, KSDeckSwitcherItemContainer&) override {}
    void killDisplayItemOfContainerWithVelocity(KSDeckSwitcherItemContainer& container,
                                                double velocity) override;
    bool canSelectDisplayItemOfContainerNumberOfTaps(const KSDeckSwitcherItemContainer& container,
                                                     unsigned long taps) override;
    void selectedDisplayItemOfContainer(KSDeckSwitcherItemContainer& container) override;
    Rect frameForPageViewOfContainerFullyPresented(const KSDeckSwitcherItemContainer& container,
                                                   bool fullyPresented) override;
    double minimumVerticalTranslationForKillingOfContainer(const KSDeckSwitcherItemContainer&) override {
        return kMinimumKillTranslation;
    }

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
    void scrollViewDidScroll(const std::shared_ptr<TKScrollView>& scrollView) override;

private:
    KSDeckSwitcherLayout _layout() const;
    double _normalizedScrollProgress() const;
    std::optional<std::size_t> _indexOfDisplayItem(const Item& item) const;
    bool _displayItemWantsToBeKeptInViewHierarchy(const Item& item) const;
    std::shared_ptr<KSDeckSwitcherItemContainer> _itemContainerForDisplayItem(const Item& item);
    void _removeVisibleItemContainerForDisplayItem(const std::string& key);
    void _updateScrollViewFrameAndContentSize();
    void _centerIndex(std::size_t index);
    void _updateVisibleItems();
    void _layoutCards();
    void _sendTransitionToCards(bool presenting);
    void _animateParametersTo(const KSSwitcherTransitionParameters& parameters,
                              std::function<void()> completion);
    void _cleanupDisappearedItemContainers();
    void _applyBackground();
    bool _priorIndexFullyObscuresCardAtIndex(std::size_t index, std::size_t k) const;

    std::weak_ptr<KSMainAppSwitcherContentViewControllerDelegate> _delegate;
    std::vector<Item> _displayItems;
    Item _returnToDisplayItem;
    Item _returnToSideDisplayItem;
    Item _initialDisplayItem;
    std::shared_ptr<KSMainDisplayLayoutState> _initialLayoutState;
    std::shared_ptr<KSWallpaperEffectView> _wallpaperEffectView;
    std::shared_ptr<KSOrientationTransformWrapperView> _wallpaperWrapperView;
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
    std::shared_ptr<KSWorkspaceTransitionRequest> _transitionRequest;
    std::multiset<std::string> _suppressBackgroundReasons;
    bool _configuredScrollViewForThisPresentation = false;
    const std::shared_ptr<KSAppSwitcherSettings> _settings;
    bool _invalidated = false;
};
