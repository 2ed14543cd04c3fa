/*
 * Shows the items as a scrolling deck of overlapping cards, runs the transitions into and out of
 * it, and animates cards being added, removed or swapped. Most changes are written to members and
 * followed by a layout request; the layout pass then builds a KSDeckSwitcherLayout from those
 * members, creates or drops card containers, and places and styles them. The scroll offset is
 * turned into a progress value that the layout maths uses. Index 0 is the front card. The view
 * must be loaded before cards are made, since the page provider is created then.
 */
#include "switcher/KSDeckSwitcherViewController.h"

#include "base/KSLog.h"
#include "base/KSShellServices.h"
#include "base/KSWindowHost.h"
#include "scenes/KSDisplayItem.h"
#include "scenes/KSLayoutState.h"
#include "scenes/KSMainDisplayLayoutState.h"
#include "scenes/KSMainDisplaySceneLayoutViewController.h"
#include "scenes/KSOrientationTransformWrapperView.h"
#include "settings/KSAppSwitcherSettings.h"
#include "settings/KSPrototypeController.h"
#include "settings/KSRootSettings.h"
#include "switcher/KSAppSwitcherScrollView.h"
#include "switcher/KSDeckSwitcherPageView.h"
#include "wallpaper/KSWallpaperController.h"
#include "wallpaper/KSWallpaperEffectView.h"
#include "workspace/KSWorkspaceApplicationTransitionContext.h"
#include "workspace/KSWorkspaceTransitionRequest.h"

#include "foundation/InternalInconsistencyException.h"
#include "graphics/InterfaceOrientation.h"
#include "sillwork/SWUIAnimationFactory.h"
#include "sillwork/SWFloat.h"
#include "sillwork/SWSpringAnimationSettings.h"
#include "toolkit/TKLayer.h"
#include "toolkit/TKMotionEffects.h"
#include "graphics/TKColor.h"
#include "dispatch/DispatchQueue.h"
#include "toolkit/TKDynamicValueAnimation.h"
#include "toolkit/TKScreen.h"
#include "toolkit/TKScrollView.h"
#include "toolkit/TKSpringSolver.h"
#include "toolkit/TKWindow.h"
#include "toolkit/TKView.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

namespace {

using Item = KSMainAppSwitcherContentViewControlling::Item;

// Dereferences the item unchecked, so callers that accept a null item, such as
// itemContainerForDisplayItem, test it before asking for its key.
const std::string& keyOf(const Item& item) {
    return item->uniqueStringRepresentation();
}

// The cast gives null when the main display's layout controller is missing or of another class,
// which is why both side application methods test the result.
std::shared_ptr<KSMainDisplaySceneLayoutViewController> mainDisplayLayout() {
    return std::dynamic_pointer_cast<KSMainDisplaySceneLayoutViewController>(
        KSSceneLayoutViewController::mainDisplayLayoutViewController());
}

} // namespace

// The suggestion controller is made here rather than in viewDidLoad, so a suggestion can be set or
// read before the view exists.
KSDeckSwitcherViewController::KSDeckSwitcherViewController()
    : _appSuggestionViewController(std::make_shared<KSSwitcherAppSuggestionViewController>()),
      _settings(KSShellServices::current().settings().prototypeController()->rootSettings()->appSwitcherSettings()) {}

// The scroll view is shared and may outlive this controller, so its delegate is cleared first. It
// is null when the view was not loaded.
KSDeckSwitcherViewController::~KSDeckSwitcherViewController() {
    if (_scrollView)
        _scrollView->setDelegate(nullptr);
}

// Builds the view tree and everything that needs a shared pointer to this controller, which a
// constructor cannot hand out. Methods that make cards depend on the page provider created here.
void KSDeckSwitcherViewController::viewDidLoad() {
    TKViewController::viewDidLoad();
    view()->setBackgroundColor(TKColor::clearColor());
    _scrollView = std::make_shared<KSAppSwitcherScrollView>(view()->bounds());
    // A tap on a card while the deck still glides reaches the card, which
    // decides by the deck's speed whether it counts.
    _scrollView->setTracksImmediatelyWhileDecelerating(false);
    _scrollView->setShowsHorizontalScrollIndicator(false);
    _scrollView->setShowsVerticalScrollIndicator(false);
    // Lets the deck be pulled and spring back even when few cards make the content no wider than
    // the view.
    _scrollView->setAlwaysBounceHorizontal(true);
    _scrollView->setClipsToBounds(false);
    _scrollView->setDecelerationRate(0.996);
    _scrollView->setDelegate(
        std::static_pointer_cast<TKScrollViewDelegate>(sharedFromThis<KSDeckSwitcherViewController>()));
    _scrollView->setDragDelegate(
        std::static_pointer_cast<KSAppSwitcherScrollViewDragDelegate>(sharedFromThis<KSDeckSwitcherViewController>()));
    view()->addSubview(_scrollView);
    // Created before any layout pass can run: _updateVisibleItems and _itemContainerForDisplayItem
    // use the provider without a null test.
    _pageViewProvider = std::make_shared<KSDeckSwitcherPageViewProvider>(
        std::static_pointer_cast<KSDeckSwitcherPageViewProviderDelegate>(
            sharedFromThis<KSDeckSwitcherViewController>()));
    // The home-screen wallpaper, blurred, turned with the interface.
    _wallpaperEffectView = KSWallpaperEffectView::withWallpaperVariant(KSWallpaperVariantHomeScreen);
    _wallpaperEffectView->setForcesOpaque(true);
    _wallpaperEffectView->setClipsToBounds(true);
    _wallpaperEffectView->setStyle(_settings->deckSwitcherBackgroundWallpaperStyle());
    _wallpaperWrapperView = std::make_shared<KSOrientationTransformWrapperView>(view()->bounds());
    _wallpaperWrapperView->setContainerOrientation(orientationForPageViewFromProvider());
    _wallpaperWrapperView->setAutoresizingMask(TKViewAutoresizingFlexibleWidth | TKViewAutoresizingFlexibleHeight);
    _wallpaperWrapperView->addContentView(_wallpaperEffectView);
    view()->addSubview(_wallpaperWrapperView);
    // Sent behind the scroll view, which was added earlier, so the cards draw over the wallpaper.
    view()->sendSubviewToBack(_wallpaperWrapperView);
    _darkeningView = std::make_shared<TKView>(view()->bounds());
    _darkeningView->setAutoresizingMask(TKViewAutoresizingFlexibleWidth | TKViewAutoresizingFlexibleHeight);
    // The view covers the whole deck area but is there just for its colour, so it takes no
    // touches.
    _darkeningView->setUserInteractionEnabled(false);
    _darkeningView->setBackgroundColor(TKColor::clearColor());
    view()->addSubview(_darkeningView);
    // Being sent to the back after the wallpaper wrapper, this view ends up beneath it. From back
    // to front the order is darkening, wallpaper, cards, suggestion banner.
    view()->sendSubviewToBack(_darkeningView);
    _settings->addKeyObserverIfPrototyping(
        std::static_pointer_cast<TKSettingsKeyObserver>(sharedFromThis<KSDeckSwitcherViewController>()));
    // The suggestion banner over the cards.
    _appSuggestionViewController->setDelegate(std::static_pointer_cast<KSSwitcherAppSuggestionViewControllerDelegate>(
        sharedFromThis<KSDeckSwitcherViewController>()));
    // Containment goes in this order: add the child, add its view, then report the move. The steps
    // in invalidate undo it in reverse.
    addChildViewController(_appSuggestionViewController);
    view()->addSubview(_appSuggestionViewController->view());
    _appSuggestionViewController->didMoveToParentViewController(sharedFromThis<TKViewController>());
}

bool KSDeckSwitcherViewController::hasInteractiveContentAtBottomOfScreen() const {
    return _appSuggestionViewController->bestAppSuggestion() != nullptr;
}

std::shared_ptr<const KSBestAppSuggestion> KSDeckSwitcherViewController::bestAppSuggestion() const {
    return _appSuggestionViewController->bestAppSuggestion();
}

void KSDeckSwitcherViewController::setBestAppSuggestion(std::shared_ptr<const KSBestAppSuggestion> suggestion) {
    _appSuggestionViewController->setBestAppSuggestion(std::move(suggestion));
}

void KSDeckSwitcherViewController::suggestionViewControllerActivatedSuggestion(
    KSSwitcherAppSuggestionViewController&, const std::shared_ptr<const KSBestAppSuggestion>& suggestion) {
    // The delegate is held weakly, so an activation that arrives after it has gone is dropped.
    if (const auto delegate = _delegate.lock()) delegate->switcherContentControllerActivatedBestAppSuggestion(*this, suggestion);
}

void KSDeckSwitcherViewController::viewWillAppear(bool animated) {
    TKViewController::viewWillAppear(animated);
    // Appearing in the middle of a dismissal must not set the deck up again, so nothing is reset
    // or suspended then.
    if (_transitionInProgress && !_transitionPresenting) return;
    // While this flag is set, styling can hide every card but the returning one, so it has to be
    // cleared before the deck shows again.
    _transitionDidFinishDismissing = false;
    // Undoes animateDismissalToDisplayItem, which switches scrolling off so that the deck stays
    // put while it closes.
    if (_scrollView) _scrollView->setScrollEnabled(true);
    // The deck keeps still: no view shifts with the device's tilt behind it.
    _suspendedMotionEffects = TKMotionEffects::sharedInstance();
    // The object is kept in a member so that viewWillDisappear ends the suspension on the same
    // one, and ends it just when one was begun.
    _suspendedMotionEffects->suspendForReason(kParallaxDisablingReason);
    KSShellServices::current().wallpaper().wallpaperController()->suspendWallpaperAnimationForReason(
        kWallpaperAnimationDisablingReason);
}

void KSDeckSwitcherViewController::viewWillDisappear(bool animated) {
    TKViewController::viewWillDisappear(animated);
    // Here the wallpaper controller may be absent, so the result is tested, unlike in
    // viewWillAppear.
    if (const auto wallpaper = KSShellServices::current().wallpaper().wallpaperControllerIfExists()) {
        wallpaper->resumeWallpaperAnimationForReason(kWallpaperAnimationDisablingReason);
    }
    // Emptying the member first means a second disappearance finds nothing and does not end the
    // suspension twice. It is also empty when viewWillAppear returned early.
    if (const auto effects = std::exchange(_suspendedMotionEffects, nullptr)) {
        effects->endSuspensionForReason(kParallaxDisablingReason);
    }
}

// Which key changed does not matter: all layout constants are worked out again from the settings
// and the view's size, then the existing cards are restyled and laid out.
void KSDeckSwitcherViewController::settingsChangedValueForKey(const std::shared_ptr<TKSettings>&,
                                                              const std::string&) {
    if (!isViewLoaded()) return;
    // Comes before the restyling, because the layout objects built while styling read these
    // constants.
    KSDeckSwitcherLayout::applyPrototypeSettingsToConstants(*_settings, view()->bounds().size);
    for (const auto& [key, container] : _visibleItemContainers) {
        _applyStyleToItemContainerForceRealBlur(*container, false);
    }
    view()->setNeedsLayout();
}

void KSDeckSwitcherViewController::viewDidAppear(bool animated) {
    TKViewController::viewDidAppear(animated);
    // Covers a deck that appears without a presentation transition. startInteractiveTransition
    // sets the same flag, so the position it chose is not replaced by the front card here.
    if (!_configuredScrollViewForThisPresentation) {
        _updateScrollViewFrameAndContentSize();
        _centerIndex(0, false, nullptr);
        _configuredScrollViewForThisPresentation = true;
    }
}

// Takes the deck apart once; later calls return at the flag. The order matters, because clearing
// the presentation flag is what makes the later item update drop the cards.
void KSDeckSwitcherViewController::invalidate() {
    if (_invalidated)
        return;
    _invalidated = true;
    // Scroll completions still waiting are discarded, not run, so an animation that was to follow
    // a scroll does not start on a closed deck.
    _blocksToPerformWhenScrollingEnds.clear();
    _configuredScrollViewForThisPresentation = false;
    _cleanupWallpaper();
    _unhostSideApp();
    // With the presentation flag cleared, no item is recorded as listed, so every container counts
    // as gone and is removed, and the provider is told that nothing is visible.
    _updateVisibleItems();
    if (isViewLoaded()) {
        // The child is told before its view leaves the tree and is detached last, the reverse of
        // the steps in viewDidLoad.
        _appSuggestionViewController->willMoveToParentViewController(nullptr);
        _appSuggestionViewController->view()->removeFromSuperview();
        _appSuggestionViewController->removeFromParentViewController();
    }
}

// --- Geometry

std::unique_ptr<KSDeckSwitcherLayout> KSDeckSwitcherViewController::_newLayout() const {
    return std::make_unique<KSDeckSwitcherLayout>();
}

// Copies the controller's present state into a new layout object on each call. The result does not
// follow later changes, so fetch a new one after changing items, parameters or offset, and keep
// one across a loop in which these stay fixed.
std::unique_ptr<KSDeckSwitcherLayout> KSDeckSwitcherViewController::_layout() const {
    auto layout = _newLayout();
    const auto view = viewIfLoaded();
    // Avoids asking an unloaded controller for its view; the bounds are an empty rectangle until
    // there is one.
    layout->bounds = view ? view->bounds() : Rect{};
    layout->displayItems = _displayItems;
    layout->transitionParameters = _transitionParameters;
    layout->returnToDisplayItem = _returnToDisplayItem;
    layout->initialDisplayItem = _initialDisplayItem;
    layout->transitionInProgress = _transitionInProgress;
    layout->transitionPresenting = _transitionPresenting;
    layout->transitionFinishingAfterBeingInteractive = _transitionFinishingAfterBeingInteractive;
    layout->shouldHideTitlesAndIconsForInteraction = _shouldHideTitlesAndIconsForInteraction;
    // Statuses are stored by item, because indexes shift as cards come and go, and are turned into
    // current indexes here. A status whose item is not in the list, such as one about to be
    // inserted, is left out.
    for (const auto& [key, entry] : _insertionRemovalStatuses) {
        if (const auto index = layout->indexOfDisplayItem(entry.first))
            layout->insertionRemovalStatus.push_back({*index, entry.second.style, entry.second.progress});
    }
    layout->topmostItemMinimumFrameXOrigin = _topmostItemMinimumFrameXOrigin;
    layout->topmostItemMinimumScale = _topmostItemMinimumScale;
    layout->shouldShowIconAndTitleInItemContainers = _shouldShowIconAndTitleInItemContainers();
    layout->contentOffsetX = _scrollView ? _scrollView->contentOffset().x : 0;
    return layout;
}

// Gives the scroll position as the progress the layout works with, or 0 before the scroll view
// exists. The conversions further down show its sense: left to right, progress grows as the
// content offset falls.
double KSDeckSwitcherViewController::_normalizedScrollProgress() const {
    if (!_scrollView)
        return 0;
    return _layout()->normalizedScrollProgressForContentOffset(_scrollView->contentOffset().x,
                                                              _scrollView->bounds().width());
}

std::optional<std::size_t> KSDeckSwitcherViewController::_indexOfDisplayItem(const Item& item) const {
    return _layout()->indexOfDisplayItem(item);
}

// Has to run after the number of items changes and before an offset is worked out, because the
// scrolling range is the content width less the scroll view's width.
void KSDeckSwitcherViewController::_updateScrollViewFrameAndContentSize() {
    if (!_scrollView)
        return;
    _scrollView->setFrame(view()->bounds());
    _scrollView->setContentSize(_layout()->scrollViewContentSizeForDisplayItemCount(_displayItems.size()));
}

// Scrolls so that the card at the index takes its resting place, then calls the completion, which
// for an animated move happens once scrolling ends.
void KSDeckSwitcherViewController::_centerIndex(std::size_t index, bool animated, std::function<void(bool)> completion) {
    if (!_scrollView) {
        // Reports success without a scroll view, so a caller waiting for the scroll can still go
        // on.
        if (completion)
            completion(true);
        return;
    }
    const auto layout = _layout();
    const double margin = KSDeckSwitcherItemContainer::preferredRestingVisibleMarginForBounds(layout->bounds);
    // An index past the end is cut down to the item count. With 4 items, 9 becomes 4, one place
    // beyond the last card, and 2 stays 2.
    const double progress = layout->scrollProgressToCenterIndex(std::min(index, _displayItems.size()), margin);
    _setContentOffsetAnimatedCompletion(
        Point{layout->contentOffsetXForNormalizedScrollProgress(progress, _scrollView->bounds().width()), 0}, animated,
        std::move(completion));
}

// --- Cards

std::shared_ptr<KSDeckSwitcherItemContainer>
KSDeckSwitcherViewController::itemContainerForDisplayItem(const Item& item) const {
    // A null item is treated as not found, so its key is never asked for. That lets callers pass
    // optional items such as nextDisplayItem directly.
    const auto found = item ? _visibleItemContainers.find(keyOf(item)) : _visibleItemContainers.end();
    return found == _visibleItemContainers.end() ? nullptr : found->second;
}

std::shared_ptr<KSDeckSwitcherItemContainer>
KSDeckSwitcherViewController::_itemContainerForDisplayItem(const Item& item) {
    // Returns the card's existing container or makes a new one. A new one is not yet in
    // _visibleItemContainers nor in the scroll view: both callers do that themselves, and without
    // it the next lookup would build a second container for the same item.
    if (auto existing = itemContainerForDisplayItem(item))
        return existing;
    auto container =
        KSDeckSwitcherItemContainer::withFrame(view()->bounds(), item,
                                               std::static_pointer_cast<KSDeckSwitcherItemContainerDelegate>(
                                                   sharedFromThis<KSDeckSwitcherViewController>()));
    // Read at once while presenting, so that every card shows something when the deck appears.
    container->setPageView(
        _pageViewProvider->pageViewForDisplayItem(item, _transitionInProgress && _transitionPresenting));
    // Asks for real blur on the first styling, so a faint new card is not rasterized merely
    // because its opacity is below 0.5.
    _applyStyleToItemContainerForceRealBlur(*container, true);
    return container;
}

// Decides which items have a container even when out of sight. _updateVisibleItems does not remove
// such a card and also creates it if it is missing, so a true result costs a live container for as
// long as the item is listed.
bool KSDeckSwitcherViewController::_displayItemWantsToBeKeptInViewHierarchy(const Item& item) const {
    const auto& type = item->type();
    if (type == KSDisplayItemTypeSwitcherService || type == KSDisplayItemTypeRemoteAlert ||
        type == KSDisplayItemTypeHomeScreen) {
        return true;
    }
    // The application being returned to must have its card ready, because the dismissal grows that
    // card to full screen.
    if ((type == KSDisplayItemTypeApp || type == KSDisplayItemTypeWebApp) &&
        ObjectsEqual(item, _returnToDisplayItem)) {
        return true;
    }
    // Asked last: an item whose live content the provider hosts keeps its card, so the content is
    // not pulled out of the view tree by scrolling.
    return _pageViewProvider->isHostingDisplayItem(item);
}

// Does nothing for an unknown key, so removal can be asked for again after a layout pass has
// already dropped the card.
void KSDeckSwitcherViewController::_removeVisibleItemContainerForDisplayItem(const std::string& key) {
    const auto found = _visibleItemContainers.find(key);
    if (found == _visibleItemContainers.end())
        return;
    // This copy keeps the container alive after the map entry is erased, for the three calls that
    // follow.
    const auto container = found->second;
    // Erased before the container is told, so anything that runs in response no longer finds it
    // among the visible cards.
    _visibleItemContainers.erase(found);
    container->respondToBecomingInvisibleIfNecessary();
    container->removeFromSuperview();
    _didRemoveVisibleItemContainerForDisplayItem(container->displayItem());
}

// Brings the set of containers in line with the list and the scroll position: first it walks the
// items, adding and removing cards, then it drops cards whose items have left the list, and last
// it lets the provider trim its cache.
void KSDeckSwitcherViewController::_updateVisibleItems() {
    std::set<std::string> listed;
    KSDeckSwitcherItemRange visible;
    // Until the scroll view is set up for this presentation the offset means nothing, so no item
    // is listed or visible, and the code below clears what is there.
    if (_configuredScrollViewForThisPresentation) {
        const auto layout = _layout();
        const double progress = _normalizedScrollProgress();
        const double offset = _scrollView->contentOffset().x;
        std::optional<std::size_t> first;
        std::size_t last = 0;
        std::size_t visibleCount = 0;
        for (std::size_t index = 0; index < _displayItems.size(); ++index) {
            const auto& item = _displayItems[index];
            // Recorded for each item, visible or not, so that the second pass removes just those
            // containers whose items are no longer in the deck.
            listed.insert(keyOf(item));
            const bool isVisible = layout->isIndexVisible(index, progress, offset);
            if (isVisible) {
                if (!first)
                    first = index;
                last = index;
                ++visibleCount;
            }
            // An item that is out of sight but wants to be kept passes this test and gets a
            // container below like a visible one.
            if (!isVisible && !_displayItemWantsToBeKeptInViewHierarchy(item)) {
                _removeVisibleItemContainerForDisplayItem(keyOf(item));
                continue;
            }
            if (itemContainerForDisplayItem(item))
                continue;
            const auto container = _itemContainerForDisplayItem(item);
            _scrollView->addSubview(container);
            // Entered in the map before the card is told to get ready, so that lookups made during
            // that call find it.
            _visibleItemContainers[keyOf(item)] = container;
            container->prepareToBecomeVisibleIfNecessary();
            _didAddVisibleItemContainer(container, item);
        }
        // The range runs from the first to the last visible index, both included: with cards 2 to
        // 5 visible it is location 2, length 4.
        if (first)
            visible = KSDeckSwitcherItemRange{*first, last - *first + 1};
        // A gap shows as a length above the count: visible cards 2, 3 and 5 give length 4 against
        // 3. That is logged, and the wider range is still used.
        if (visible.length != visibleCount) {
            KSLogCommon().debug("The range of visible items in the switcher should never be discontinuous");
        }
    }
    // The keys are gathered first because removing a container erases from the map being walked,
    // which would invalidate the loop's iterator.
    std::vector<std::string> gone;
    for (const auto& [key, container] : _visibleItemContainers) {
        if (!listed.contains(key))
            gone.push_back(key);
    }
    for (const auto& key : gone) {
        _removeVisibleItemContainerForDisplayItem(key);
    }
    // Runs after the containers are updated, so the provider trims its contents against the cards
    // that remain.
    _pageViewProvider->updateCachedPageViewsWithVisibleItemRangeAllItems(visible, _displayItems);
}

// Places and scales the existing containers, then styles them. Items without a container are
// skipped but still count in the geometry, because frames depend on the full item count.
void KSDeckSwitcherViewController::_layoutCards() {
    const auto layout = _layout();
    const double progress = _normalizedScrollProgress();
    const std::size_t count = _displayItems.size();
    // Tests before it decrements, so 3 items give 2, 1, 0, and an empty list gives no pass instead
    // of wrapping the unsigned index.
    for (std::size_t index = count; index-- > 0;) {
        const auto container = itemContainerForDisplayItem(_displayItems[index]);
        if (!container)
            continue;
        // The previous scale is removed before the frame is set, as the layout gives frames for
        // the unscaled card. Setting a frame on a card that is still scaled would give it the
        // wrong bounds.
        container->setTransform(AffineTransform::identity());
        container->setFrame(
            layout->frameForIndex(index, count, _transitionParameters, progress, false, false));
        const double scale =
            layout->scaleForTransformForIndex(index, _transitionParameters.progress, progress);
        container->setTransform(AffineTransform::makeScale(scale, scale));
        // Going from the last item to the first leaves the top card in front.
        _scrollView->bringSubviewToFront(container);
    }
    for (const auto& [key, container] : _visibleItemContainers) {
        _applyStyleToItemContainerForceRealBlur(*container, false);
        // Finishes each card's own layout within this pass, so that inside _animateParametersTo
        // its inner views move in the same animation as its frame.
        container->layoutIfNeeded();
    }
    _updateCardPictures();
}

void KSDeckSwitcherViewController::_updateCardPictures() {
    // A card of a scrolling deck changes its scale in every frame: drawn
    // from its full-size snapshot, each frame would filter every pixel of
    // it. A copy at the size the front card has at rest is filtered at about
    // its own size; at rest a card shows its snapshot itself. The deck's
    // opening and closing draw the snapshots themselves.
    std::optional<double> pixelsPerPoint;
    const auto window = view()->window();
    // The value is pixels per point of the resting card. With a resting scale of 0.6 and a screen
    // scale of 2 it would be 1.2. It stays empty when the deck is at rest or the view is not on a
    // screen.
    if (window && window->screen() && _scrollViewThinksItsScrolling())
        pixelsPerPoint = KSDeckSwitcherLayout::scaleForPresentedProgress(1) * window->screen()->scale();
    for (const auto& [key, container] : _visibleItemContainers) {
        if (const auto& page = container->pageView(); page && page->view())
            page->view()->setDrawsCopiesAtPixelsPerPoint(pixelsPerPoint);
    }
}

// Works out opacity, blur, title and margin for one card from its index, the scroll progress and
// the transition. Run it again whenever one of these changes, because the container keeps the last
// values it was given.
void KSDeckSwitcherViewController::_applyStyleToItemContainerForceRealBlur(KSDeckSwitcherItemContainer& container,
                                                                          bool forceRealBlur) {
    const auto found = _indexOfDisplayItem(container.displayItem());
    // A card whose item has left the list keeps its last look until it is removed, since there is
    // no index to style it by.
    if (!found || !_scrollView) return;
    const std::size_t index = *found;
    const auto layout = _layout();
    const double scrollProgress = _normalizedScrollProgress();
    const bool dismissing = layout->isDismissing();
    // The card of the item being returned to is treated apart: it stays opaque, is not rasterized,
    // and loses its blur as it grows.
    const bool returning = dismissing && ObjectsEqual(container.displayItem(), _returnToDisplayItem);
    double alpha = layout->opacityForIndex(index, scrollProgress);
    const double blur = layout->blurForIndex(index, scrollProgress);
    // Chooses a cached picture of the card over live drawing. During a dismissal any blurred card
    // but the returning one qualifies. Otherwise the card must be under half opaque, without
    // forced blur and outside an interactive transition: opacity 0.3 qualifies, 0.5 does not.
    const bool rasterize = container.blurEnabled() && !returning &&
                           ((dismissing && blur > 0) || (alpha < 0.5 && !forceRealBlur && !_transitionInteractive));

    // The cards in front of the one coming from full screen fade in with the
    // presentation; those that end out of sight do not show on the way.
    if (_isAboveTransitioningItemDuringPresentation(index, true) ||
        _isAboveTransitioningItemDuringDismissalAfterInteractivePresentation(index, true)) {
        // The order of these branches matters. A card in front of the starting one and out of
        // sight must be caught here, before the next branch fades it in. With the starting item at
        // index 2, cards 0 and 1 are candidates.
        alpha = 0;
    } else if (_isAboveTransitioningItemDuringPresentation(index, false)) {
        // A visible card in front of the starting one is as opaque as the presentation is far
        // along: 0.25 a quarter of the way, 1 at the end.
        alpha = _transitionParameters.progress;
    } else if (returning) {
        alpha = 1;
    } else if (_transitionDidFinishDismissing &&
               std::abs(_transitionParameters.initialItemTranslation - 1) <= 1.1920928955078125e-7) {
        // After the dismissal the cards are compared by display identifier rather than whole item,
        // so a card with the same identifier as the return item also stays visible.
        const bool isReturnItem = _returnToDisplayItem && container.displayItem()->displayIdentifier() ==
                                                              _returnToDisplayItem->displayIdentifier();
        if (!isReturnItem) alpha = 0;
    }

    const double titleOpacity = layout->titleOpacityForIndex(index, scrollProgress);
    const double titleAndIconOpacity = layout->titleAndIconOpacity();
    if (rasterize) {
        // A card already rasterized at this fixed blur is left untouched, because each change to
        // its content would force the cached picture to be drawn again.
        if (!container.layer()->shouldRasterize() || container.contentBlurRadiusProgress() != 0.5) {
            container.setContentBlurRadiusProgress(0.5);
            container.setTitleOpacity(titleOpacity);
            container.setTitleAndIconOpacity(titleAndIconOpacity);
            container.layer()->setShouldRasterize(true);
        }
    } else {
        // Caching is switched off before the live values are applied, so that they are not drawn
        // through an old picture.
        container.layer()->setShouldRasterize(false);
        container.setContentCornerRadiusProgress(_transitionParameters.cornerRadiusProgress);
        container.setTitleOpacity(titleOpacity);
        container.setTitleAndIconOpacity(titleAndIconOpacity);
        // The returning card's blur shrinks with the progress: a blur of 0.4 gives 0.2 at progress
        // 0.5 and none at 0, when the card fills the screen.
        container.setContentBlurRadiusProgress(returning ? blur * _transitionParameters.progress : blur);
    }
    _applyVisibleMarginToItemContainer(container);
    container.setAlpha(alpha);
    // The page scale is left as it is for cards rasterized during a dismissal; changing it in each
    // frame would undo the gain of the cached picture.
    if (!(dismissing && rasterize)) {
        container.setContentPageViewScale(KSDeckSwitcherLayout::scaleForPresentedProgress(_transitionParameters.progress));
    }
    // Just a finger's drag and the glide after it count here. A scroll started by the code,
    // tracked in _scrollAnimating, leaves the usual kill gesture threshold in place.
    const bool scrolling = _scrollView->isDragging() || _scrollView->isDecelerating();
    container.setKillGestureHysteresis(scrolling ? kKillGestureHysteresisWhileScrolling : kKillGestureHysteresis);
}

// Tells whether a card lies in front of the item the transition started from. Lower indexes are in
// front, so with that item at index 2 this holds for 0 and 1. It is false when that item is not in
// the deck.
bool KSDeckSwitcherViewController::_isAboveTransitioningItem(std::size_t index, bool offscreen) const {
    const auto initial = _indexOfDisplayItem(_initialDisplayItem);
    if (!initial || index >= *initial)
        return false;
    // When the offscreen form is asked for, the card must also be out of sight. Without a scroll
    // view every card in front passes.
    return !offscreen || !_scrollView ||
           !_layout()->isIndexVisible(index, _normalizedScrollProgress(), _scrollView->contentOffset().x);
}

bool KSDeckSwitcherViewController::_isAboveTransitioningItemDuringPresentation(std::size_t index,
                                                                                bool offscreen) const {
    // Holds for cards in front while a presentation runs, and also once a dismissal has finished,
    // so that they keep the same treatment until the deck appears again.
    return (_transitionInProgress || _transitionDidFinishDismissing) &&
           (_transitionPresenting || _transitionDidFinishDismissing) && _isAboveTransitioningItem(index, offscreen);
}

bool KSDeckSwitcherViewController::_isAboveTransitioningItemDuringDismissalAfterInteractivePresentation(
    std::size_t index, bool offscreen) const {
    // Covers the way back after a presentation gesture was given up: the transition still runs, is
    // no longer interactive, and its direction has been turned to dismissing. Like the test above,
    // it also holds after a finished dismissal.
    return ((_transitionInProgress && _transitionFinishingAfterBeingInteractive) || _transitionDidFinishDismissing) &&
           (!_transitionPresenting || _transitionDidFinishDismissing) && _isAboveTransitioningItem(index, offscreen);
}

// Tells whether the card k places in front completely hides what is behind it, as
// _applyVisibleMarginToItemContainer needs to know.
bool KSDeckSwitcherViewController::_priorIndexFullyObscuresCardAtIndex(std::size_t index, std::size_t k) const {
    // Guards the subtraction below, whose unsigned result would wrap: index 1 with k 2 has no card
    // in front and gives false.
    if (index < k || k >= _displayItems.size()) return false;
    const std::size_t prior = index - k;
    // A card being swiped away has left its place and uncovers those behind it, so it does not
    // count as covering, however opaque it is.
    if (const auto card = itemContainerForDisplayItem(_displayItems[prior]); card && !SWFloatIsZero(card->killingProgress())) {
        return false;
    }
    return _layout()->opacityForIndex(prior, _normalizedScrollProgress()) >= 1;
}

// Tells the container how wide a strip of it shows beside the cards in front. Cards with blur
// turned off are skipped.
void KSDeckSwitcherViewController::_applyVisibleMarginToItemContainer(KSDeckSwitcherItemContainer& container) {
    if (!container.blurEnabled()) return;
    const auto found = _indexOfDisplayItem(container.displayItem());
    if (!found) return;
    const std::size_t index = *found;
    const auto layout = _layout();
    const std::size_t count = _displayItems.size();
    const double progress = _normalizedScrollProgress();
    const Rect frame = layout->frameForIndex(index, count, _transitionParameters, progress, false, false);
    // The starting value says that the whole width is uncovered. It stands for the front card, for
    // a card being killed, and when none of the three cards in front is opaque.
    double margin = frame.width();
    if (index > 0 && SWFloatIsZero(container.killingProgress())) {
        // Looks from the nearest card outward and stops at the first opaque one. If the card
        // directly in front is faint but the second one is solid, the second sets the margin.
        for (std::size_t k = 1; k <= 3; ++k) {
            if (!_priorIndexFullyObscuresCardAtIndex(index, k)) continue;
            // The covering card is measured as in a fully opened deck, not at the current
            // transition progress, while this card's own frame is the current one.
            const Rect prior = layout->frameForIndex(index - k, count, KSSwitcherTransitionParameters{1, 1, 0, 0},
                                                    progress, false, false);
            const double scale = layout->scaleForTransformForIndex(index, _transitionParameters.progress, progress);
            // The gap is measured on screen but the container uses it in its own unscaled
            // coordinates, hence the division. Edges at 180 and 100 with a scale of 0.8 give 80 /
            // 0.8 = 100.
            margin = (prior.minX() - frame.minX()) / scale;
            break;
        }
    }
    // The sign tells the container the side: negative margins are for right-to-left decks.
    if (layout->rightToLeft) margin = -margin;
    container.setUnobscuredMargin(margin);
}

// Where scrolling, transitions, list changes and kill gestures all end up: they request a layout,
// and this pass rebuilds the set of cards and then places them.
void KSDeckSwitcherViewController::viewWillLayoutSubviews() {
    TKViewController::viewWillLayoutSubviews();
    _appSuggestionViewController->view()->setFrame(view()->bounds());
    // The constants depend on the view's size and are read by the layouts built below, so they are
    // set before any card is placed.
    KSDeckSwitcherLayout::applyPrototypeSettingsToConstants(*_settings, view()->bounds().size);
    // Without a configured scroll view the offset would place the cards at random, so none are
    // made before the presentation has set it.
    if (!_configuredScrollViewForThisPresentation)
        return;
    _updateVisibleItems();
    _layoutCards();
}

// Replaces the list at once, with no animation and without holding a card in place;
// insertDisplayItem and its companions do that. An equal list returns early. Containers are
// brought in line by the next layout pass.
void KSDeckSwitcherViewController::setDisplayItems(std::vector<Item> items) {
    if (displayItemListsEqual(items, _displayItems))
        return;
    _displayItems = std::move(items);
    // Before loading it is enough to store the list: the scroll view gets its size from it when
    // the deck is presented or appears.
    if (!isViewLoaded())
        return;
    _updateScrollViewFrameAndContentSize();
    view()->setNeedsLayout();
}

// Returns the page shown for an item, and makes its card on demand even if the card is out of
// sight. Call it with the view loaded, because making a card needs the provider and the scroll
// view.
std::shared_ptr<KSAppSwitcherPageView> KSDeckSwitcherViewController::pageForDisplayItem(const Item& item) {
    if (item && item->type() == KSDisplayItemTypePellisApp) {
        // This item type has its page in the suggestion banner and not in a card, so the deck is
        // not searched for it.
        return _appSuggestionViewController->dismissingSuggestionPageView();
    }
    if (!item || !_indexOfDisplayItem(item))
        return nullptr;
    auto container = itemContainerForDisplayItem(item);
    if (!container) {
        container = _itemContainerForDisplayItem(item);
        _scrollView->addSubview(container);
        // Registered at once, so that _updateVisibleItems finds this card and does not build
        // another. The same pass may drop it again if it is out of sight and has no reason to be
        // kept.
        _visibleItemContainers[keyOf(item)] = container;
    }
    return container->pageView();
}

// --- Transitions

void KSDeckSwitcherViewController::startInteractiveTransition(
    bool interactive, bool presenting, const std::shared_ptr<KSWorkspaceTransitionRequest>& request) {
    // One transition at a time: both the flag and the request must have been cleared by
    // endTransitionWithSuccess before the next one begins.
    KS_PARAMETER_ASSERT(!_transitionInProgress);
    KS_PARAMETER_ASSERT(!_transitionRequest);
    KS_PARAMETER_ASSERT(request);
    _transitionInProgress = true;
    // Progress 0 is the application at full screen and 1 the open deck, so a presentation starts
    // from 0 and a dismissal from 1.
    _transitionParameters = KSSwitcherTransitionParameters{presenting ? 0.0 : 1.0, 1, 0, 0};
    _transitionInteractive = interactive;
    _transitionPresenting = presenting;
    _transitionRequest = request;
    _shouldHideTitlesAndIconsForInteraction = interactive;
    _transitionFinishingAfterBeingInteractive = false;
    // A presentation driven by a gesture leaves the banner alone, because the gesture may yet be
    // given up; endInteractionWithCommitment shows it on a commit. A dismissal hides it straight
    // away.
    if (!presenting || !interactive) _appSuggestionViewController->setShowSuggestions(presenting);
    if (presenting) {
        // Set before the layout below, which otherwise would stop at the unconfigured test and
        // build no cards. It also keeps viewDidAppear from moving the deck to the front card.
        _configuredScrollViewForThisPresentation = true;
        _updateScrollViewFrameAndContentSize();
        const auto initial = _indexOfDisplayItem(_initialDisplayItem);
        // The card after the one the user came from comes forward.
        const std::size_t index = initial ? std::min(*initial + 1, _displayItems.size() - 1) : 0;
        // With 5 items and the starting one at 0 this centres 1; starting from 4 it stays at 4;
        // with an unknown starting item it is 0. The subtraction cannot wrap, as finding the item
        // proves that the list is not empty.
        _centerIndex(index, false, nullptr);
        // Laid out now and not in the next pass, so that the containers exist when the cards are
        // told about the transition.
        view()->layoutIfNeeded();
        _hideSideAppForPresentation();
        _animateWallpaperPresentation();
        _applyBackground();
    }
    // Just interactive transitions tell the cards here. animatePresentationForTransitionRequest
    // and animateDismissalToDisplayItem do it themselves after this call, so each card hears of
    // the transition once.
    if (interactive) {
        if (presenting)
            view()->setUserInteractionEnabled(false);
        _sendTransitionToCards(presenting);
    }
}

void KSDeckSwitcherViewController::_sendTransitionToCards(bool presenting) {
    const auto& item = presenting ? _initialDisplayItem : _returnToDisplayItem;
    // Asking for the page is done for its side effect: it creates the item's container if there is
    // none, so that the loop below includes it.
    if (item && _indexOfDisplayItem(item)) {
        pageForDisplayItem(item);
    }
    for (const auto& [key, container] : _visibleItemContainers) {
        if (presenting) {
            // The current progress goes along, not a fixed start value, because
            // endInteractionWithCommitment calls this again halfway, after turning the direction
            // round.
            container->viewPresenting(item, _transitionInteractive, _transitionParameters.progress,
                                      _transitionRequest);
        } else {
            container->viewDismissing(item, _transitionInteractive, _transitionParameters.progress,
                                      _transitionRequest);
        }
    }
}

// Called for each step of a gesture. It stores the values, passes progress and dimming to the
// cards, and lays the deck out.
void KSDeckSwitcherViewController::setTransitionParameters(const KSSwitcherTransitionParameters& parameters) {
    KS_PARAMETER_ASSERT(_transitionInProgress);
    _transitionParameters = parameters;
    // The next card is the one coming forward and is left out of the dimming. When there is none
    // the pointer is null, no container matches it, and all are dimmed.
    const auto next = itemContainerForDisplayItem(nextDisplayItem());
    for (const auto& [key, container] : _visibleItemContainers) {
        container->updateTransitionProgress(parameters.progress);
        if (container != next)
            container->setDarkeningAlpha(parameters.dimming);
    }
    view()->setNeedsLayout();
    // Forces the layout now, so that the cards follow the finger in this frame; inside an
    // animation block it also makes the new frames part of the animation.
    view()->layoutIfNeeded();
}

// The finger has let go, but the transition is still in progress: the caller has yet to animate
// the rest and call endTransitionWithSuccess.
void KSDeckSwitcherViewController::endInteractionWithCommitment(bool commit) {
    _transitionInteractive = false;
    _transitionFinishingAfterBeingInteractive = true;
    _shouldHideTitlesAndIconsForInteraction = false;
    // Undoes the touch block that startInteractiveTransition sets for an interactive presentation.
    // It must be read before the direction is turned round below.
    if (_transitionPresenting)
        view()->setUserInteractionEnabled(true);
    if (_transitionPresenting && commit) _appSuggestionViewController->setShowSuggestions(true);
    for (const auto& [key, container] : _visibleItemContainers) {
        container->interactionDidEnd(commit);
        // On a cancel the cards are told that the old direction ended without success, while the
        // direction flag still has its old value. Then they are sent the opposite transition.
        if (!commit)
            container->transitionDidEnd(false, _transitionPresenting);
    }
    if (!commit) {
        // The gesture gave up: the transition runs back the other way.
        _transitionPresenting = !_transitionPresenting;
        _sendTransitionToCards(_transitionPresenting);
    }
}

// The card behind the one the user came from: with 3 items and that one at index 1 it is item 2.
// It is null when that item is last or not in the deck.
Item KSDeckSwitcherViewController::nextDisplayItem() const {
    const auto initial = _indexOfDisplayItem(_initialDisplayItem);
    if (!initial || *initial + 1 >= _displayItems.size())
        return nullptr;
    return _displayItems[*initial + 1];
}

void KSDeckSwitcherViewController::endTransitionWithSuccess(bool success,
                                                            std::function<void(bool)> completion) {
    KS_PARAMETER_ASSERT(_transitionInProgress);
    // The deck counts as dismissed after any dismissal and after a presentation that failed. A
    // presentation given up by gesture has its direction turned to dismissing, so it ends here as
    // true as well.
    _transitionDidFinishDismissing = _transitionPresenting ? !success : true;
    // Released here because startInteractiveTransition insists that no request is left over.
    _transitionRequest = nullptr;
    for (const auto& [key, container] : _visibleItemContainers) {
        container->transitionDidEnd(success, _transitionPresenting);
    }
    // Cleared before the completion is called, so that the completion may start another transition
    // at once.
    _transitionInProgress = false;
    if (completion)
        completion(success);
}

// Works because setting the parameters and forcing the layout both happen inside the animation
// block: each frame, scale and opacity the layout sets is then animated from its old value to the
// new one.
void KSDeckSwitcherViewController::_animateParametersTo(const KSSwitcherTransitionParameters& parameters,
                                                        std::function<void()> completion) {
    TKView::animateWithDurationDelayOptionsAnimationsCompletion(
        kTransitionDuration, 0, TKViewAnimationOptionAllowUserInteraction,
        [this, parameters] {
            _transitionParameters = parameters;
            view()->setNeedsLayout();
            view()->layoutIfNeeded();
        },
        [completion = std::move(completion)](bool) {
            // The finished flag is ignored, so the completion also runs when the animation was cut
            // short; callers therefore check whether the transition is still in progress.
            if (completion)
                completion();
        });
}

void KSDeckSwitcherViewController::animatePresentationForTransitionRequest(
    const std::shared_ptr<KSWorkspaceTransitionRequest>& request, std::function<void()> completion) {
    startInteractiveTransition(false, true, request);
    // The containers exist by now, since a presenting start forces a layout; this tells them,
    // because a non-interactive start does not.
    _sendTransitionToCards(true);
    std::weak_ptr<KSDeckSwitcherViewController> weakSelf = sharedFromThis<KSDeckSwitcherViewController>();
    _animateParametersTo(KSSwitcherTransitionParameters{1, 1, 0, 0},
                         [weakSelf, completion = std::move(completion)] {
                             // Something else may have ended the transition or released the
                             // controller meanwhile. The transition is then not ended a second
                             // time, but the caller's completion still runs.
                             if (const auto self = weakSelf.lock(); self && self->_transitionInProgress) {
                                 self->endTransitionWithSuccess(true, nullptr);
                             }
                             if (completion)
                                 completion();
                         });
}

void KSDeckSwitcherViewController::animateDismissalToDisplayItem(
    const Item& item, const std::shared_ptr<KSWorkspaceTransitionRequest>& request,
    std::function<void()> completion) {
    // Set before anything else, because the layout, the styling and the choice of cards to keep
    // all read it.
    _returnToDisplayItem = item;
    std::weak_ptr<KSDeckSwitcherViewController> weakSelf = sharedFromThis<KSDeckSwitcherViewController>();
    auto finish = [weakSelf, completion = std::move(completion)] {
        if (const auto self = weakSelf.lock(); self && self->_transitionInProgress) {
            // The order is needed: ending the transition sets the flag that
            // _cleanupDisappearedItemContainers asserts.
            self->endTransitionWithSuccess(true, nullptr);
            self->_darkeningView->setBackgroundColor(TKColor::clearColor());
            self->_cleanupDisappearedItemContainers();
            self->_cleanupWallpaper();
        }
        if (completion)
            completion();
    };
    if (item && item->type() == KSDisplayItemTypePellisApp) {
        // The suggested application's page belongs to the suggestion banner: no card moves.
        startInteractiveTransition(false, false, request);
        finish();
        return;
    }
    // Held back as a function because the deck may first have to scroll. The transition starts
    // when that scroll ends, so the deck is not marked as in transition while it still moves.
    auto animate = [weakSelf, request, finish = std::move(finish)](bool) mutable {
        const auto self = weakSelf.lock();
        if (!self)
            return;
        self->startInteractiveTransition(false, false, request);
        self->_sendTransitionToCards(false);
        self->_revealSideAppForDismissalWithTransitionRequest(request);
        // The finishing function is moved out here, so this function can be used once. Both ways
        // below call it a single time.
        self->_animateParametersTo(KSSwitcherTransitionParameters{0, 0, 0, 0}, std::move(finish));
        self->_animateWallpaperDismissal();
    };
    // Stops a running scroll before the new one is planned. This also runs waiting scroll
    // completions, which would otherwise fire together with the dismissal's own.
    _cancelScrolling();
    // The user cannot move the deck during the dismissal; viewWillAppear allows it again.
    if (_scrollView)
        _scrollView->setScrollEnabled(false);
    const auto index = _indexOfDisplayItem(item);
    const auto layout = _layout();
    // An item that is not in the deck counts as visible, since there is no place to scroll to, and
    // the dismissal starts at once.
    const bool visible = !index || !_scrollView ||
                         layout->isIndexVisible(*index, _normalizedScrollProgress(), _scrollView->contentOffset().x);
    if (visible || !_shouldScrollForDismissalToItem(item)) {
        animate(true);
        return;
    }
    _minimizeScrollDistanceForDismissalToItem(item);
    // The index is looked up again because the line above may have removed cards and shifted it.
    _centerIndex(_indexOfDisplayItem(item).value_or(0), true, std::move(animate));
}

// Shortens a long scroll towards the front by taking out the cards between the chosen one and the
// visible ones. A target at or behind the visible range leaves the list alone.
void KSDeckSwitcherViewController::_minimizeScrollDistanceForDismissalToItem(const Item& item) {
    const auto target = _indexOfDisplayItem(item);
    const KSDeckSwitcherItemRange visible = _visibleIndexRange();
    // With the target at 1 and the visible cards starting at 6, items 3, 4 and 5 are removed, and
    // the first visible card moves to index 3. With visible cards starting at 3 nothing lies
    // between and it returns.
    if (!target || visible.length == 0 || *target + 2 >= visible.location)
        return;
    // The dismissal scroll passes at most the one card right after the chosen one.
    std::vector<Item> skipped(_displayItems.begin() + static_cast<std::ptrdiff_t>(*target + 2),
                              _displayItems.begin() + static_cast<std::ptrdiff_t>(visible.location));
    // Walks a copy, because each removal changes _displayItems. This reason removes the card at
    // once, without a slide.
    for (const auto& skippedItem : skipped)
        removeDisplayItem(skippedItem, KSAppSwitcherRemovalReason::ShortenedDismissal, nullptr);
    // Places the remaining cards now, so that the scroll which follows starts from the shortened
    // deck.
    view()->layoutIfNeeded();
}

void KSDeckSwitcherViewController::_animateWallpaperPresentation() {
    const auto wallpaper = KSShellServices::current().wallpaper().wallpaperController();
    // The requirement, the orientation source and the colour sampling suspension are taken once
    // and given back together by _cleanupWallpaper; the flag keeps the two sides paired.
    if (!_wallpaperConfigured) {
        wallpaper->beginRequiringWithReason(kWallpaperRequirementReason);
        // The wallpaper turns with the layout the switcher was opened over.
        const auto& context = _transitionRequest ? _transitionRequest->applicationContext() : nullptr;
        const auto layoutState = context ? context->layoutState() : nullptr;
        // Portrait stands in when the request carries no application context or layout state.
        const auto orientation = layoutState ? layoutState->interfaceOrientation() : TKInterfaceOrientation::Portrait;
        wallpaper->setActiveOrientationSourceAndUpdateToOrientationUsingCrossfadeToBlack(
            KSWallpaperOrientationSource::Switcher, static_cast<std::int64_t>(orientation), false);
        wallpaper->suspendColorSamplingForReason(kColorSamplingSuspensionReason);
        _wallpaperConfigured = true;
    }
    if (_wallpaperEffectView && !isBackgroundSuppressed()) {
        // Starts from invisible so that there is something to fade in. While the background is
        // suppressed the fade is skipped and the opacity is left as it was.
        _wallpaperEffectView->setAlpha(0);
        SWUIAnimationFactory::animateWithFactoryActions(_animationFactoryForWallpaper(),
                                                        [effect = _wallpaperEffectView] { effect->setAlpha(1); });
    }
}

std::shared_ptr<SWUIAnimationFactory> KSDeckSwitcherViewController::_animationFactoryForWallpaper() const {
    return SWUIAnimationFactory::factoryWithDuration(kWallpaperFadeDuration);
}

// --- The side application

std::shared_ptr<const SWAnimationSettings>
KSDeckSwitcherViewController::_animationSettingsForHidingSideAppForPresentation() const {
    return std::make_shared<SWSpringAnimationSettings>(2, 1000, 500, 0.001);
}

std::shared_ptr<const SWAnimationSettings>
KSDeckSwitcherViewController::_animationSettingsForRevealingSideAppForDismissal() const {
    return std::make_shared<SWSpringAnimationSettings>(3, 1000, 500, 0.001);
}

// Moves the side application out of the way when the deck opens over a split layout, and then
// keeps its view hidden but hosted. It acts just during a layout transition that comes from a side
// element and still has a primary one.
void KSDeckSwitcherViewController::_hideSideAppForPresentation() {
    const auto layout = mainDisplayLayout();
    // Only the layout transition that brings the deck moves the side application's view.
    if (!_returnToSideDisplayItem || !layout || !layout->_isCurrentlyTransitioning() ||
        !layout->transitioningFromLayoutElementControllerForLayoutRole(KSLayoutRole::Side) ||
        !layout->primaryLayoutElementController())
        return;
    std::weak_ptr<KSDeckSwitcherViewController> weakSelf = sharedFromThis<KSDeckSwitcherViewController>();
    layout->popSideAppControllerWithAnimationSettingsCompletion(
        _animationSettingsForHidingSideAppForPresentation(), [weakSelf](bool) {
            const auto self = weakSelf.lock();
                    // By the time the pop has finished, the deck may be released or closed, and
                    // hosting the view then would leave it with nobody to let go of it.
                    if (!self || self->_invalidated || !self->_initialLayoutState)
                return;
            // Its scene stays hosted, out of sight, until the deck lets it come back.
            self->_unhostSideApp();
            self->_hideSideAppView = hiddenAppViewForDisplayItem(
                self->_returnToSideDisplayItem, KSLayoutRole::Side,
                static_cast<const KSLayoutState&>(*self->_initialLayoutState), self.get());
        });
}

// Safe to repeat: the member is emptied before the view is invalidated, so a second or nested call
// finds nothing to do.
void KSDeckSwitcherViewController::_unhostSideApp() {
    if (const auto appView = std::exchange(_hideSideAppView, nullptr))
        appView->invalidate();
}

void KSDeckSwitcherViewController::_revealSideAppForDismissalWithTransitionRequest(
    const std::shared_ptr<KSWorkspaceTransitionRequest>& request) {
    // The hidden hosting is ended even when the tests below stop the slide, because the deck no
    // longer needs it once it is closing.
    _unhostSideApp();
    const auto& context = request ? request->applicationContext() : nullptr;
    const auto state = context ? context->layoutState() : nullptr;
    const auto layout = mainDisplayLayout();
    const auto side = layout ? layout->sideLayoutElementController() : nullptr;
    // The side application slides back just when the layout being entered has a side role, its
    // controller is there, and a layout transition is running to carry it.
    if (!state || !state->layoutContainsRole(KSLayoutRole::Side) || !side || !layout->_isCurrentlyTransitioning())
        return;
    layout->pushSideAppControllerForSwitcherWithAnimationSettingsFadeInCompletion(
        side, _animationSettingsForRevealingSideAppForDismissal(), _shouldFadeInToRevealSideAppForDismissal(),
        nullptr);
}

// This fades the wallpaper and nothing more. Its requirement is given back later by
// _cleanupWallpaper, when the dismissal has ended, so that it can be drawn until then.
void KSDeckSwitcherViewController::_animateWallpaperDismissal() {
    if (_wallpaperEffectView)
        SWUIAnimationFactory::animateWithFactoryActions(_animationFactoryForWallpaper(),
                                                        [effect = _wallpaperEffectView] { effect->setAlpha(0); });
}

// Gives back what _animateWallpaperPresentation took. It is called at the end of a dismissal and
// again by invalidate, and the flag makes the second call harmless.
void KSDeckSwitcherViewController::_cleanupWallpaper() {
    if (!_wallpaperConfigured)
        return;
    _wallpaperConfigured = false;
    if (const auto wallpaper = KSShellServices::current().wallpaper().wallpaperControllerIfExists()) {
        wallpaper->endRequiringWithReason(kWallpaperRequirementReason);
        // The orientation returns to the default source with the interface's present orientation,
        // which may have changed since the deck was opened.
        wallpaper->setActiveOrientationSourceAndUpdateToOrientationUsingCrossfadeToBlack(
            KSWallpaperOrientationSource::Default,
            static_cast<std::int64_t>(orientationForPageViewFromProvider()), false);
        wallpaper->resumeColorSamplingForReason(kColorSamplingSuspensionReason);
    }
}

void KSDeckSwitcherViewController::_cleanupDisappearedItemContainers() {
    // Before the dismissal is over this would hide cards that are still moving, hence the check
    // that endTransitionWithSuccess has run.
    KS_PARAMETER_ASSERT(_transitionDidFinishDismissing);
    for (const auto& [key, container] : _visibleItemContainers) {
        // Leaves the card returned to as the one shown. The containers are hidden, not removed, so
        // their contents remain.
        container->setHidden(!ObjectsEqual(container->displayItem(), _returnToDisplayItem));
    }
}

// --- Changing the cards

KSDeckSwitcherItemRange KSDeckSwitcherViewController::_visibleIndexRange() const {
    // Gives the range of visible cards without creating or removing any, for callers about to
    // change the list. An empty range has location 0, so test the length before trusting the
    // location.
    if (!_configuredScrollViewForThisPresentation || !_scrollView)
        return {};
    const auto layout = _layout();
    const double progress = _normalizedScrollProgress();
    const double offset = _scrollView->contentOffset().x;
    std::optional<std::size_t> first;
    std::size_t last = 0;
    for (std::size_t index = 0; index < _displayItems.size(); ++index) {
        if (!layout->isIndexVisible(index, progress, offset))
            continue;
        if (!first)
            first = index;
        last = index;
    }
    return first ? KSDeckSwitcherItemRange{*first, last - *first + 1} : KSDeckSwitcherItemRange{};
}

void KSDeckSwitcherViewController::_requestLayout() {
    // Before loading there is nothing to mark: the first pass after loading reads the current
    // members anyway.
    if (isViewLoaded())
        view()->setNeedsLayout();
}

void KSDeckSwitcherViewController::_restyleCards() {
    for (const auto& [key, container] : _visibleItemContainers)
        _applyStyleToItemContainerForceRealBlur(*container, false);
}

void KSDeckSwitcherViewController::_beginInsertionOrRemovalOfDisplayItem(
    const Item& item, bool direction, KSDeckSwitcherInsertionRemovalStatus::Style style, double progress) {
    // Replaces any earlier status of the same item. For an insertion this is called before the
    // item joins the list, and the status takes effect once it is there.
    _insertionRemovalStatuses[keyOf(item)] = {item, InsertionRemovalStatus{direction, style, progress}};
    // Card 0 neither moves left of nor shrinks below where it rests at the start of the deck.
    const auto unpinned = _layout();
    // The front card's resting place is measured on a copy without running slides or earlier
    // limits, otherwise a second change started during the first would measure a card that is
    // already displaced.
    unpinned->insertionRemovalStatus.clear();
    unpinned->topmostItemMinimumFrameXOrigin = 0;
    unpinned->topmostItemMinimumScale = 0;
    // An empty deck has no front card to measure, so the limits keep their values.
    if (unpinned->count() > 0) {
        _topmostItemMinimumFrameXOrigin =
            unpinned->frameForIndex(0, unpinned->count(), KSSwitcherTransitionParameters{1, 1, 0, 0}, 0, true, true)
                .minX();
        _topmostItemMinimumScale = unpinned->scaleForTransformForIndex(0, 1, 0);
    }
}

void KSDeckSwitcherViewController::_updateProgressOfInsertingOrRemovingDisplayItem(const Item& item,
                                                                                   double progress) {
    // A value that arrives after the change has ended finds no status and is ignored.
    if (const auto found = _insertionRemovalStatuses.find(keyOf(item)); found != _insertionRemovalStatuses.end())
        found->second.second.progress = progress;
}

// Gives a default status when the item is not changing, so a caller that must tell the difference
// also asks _isItemTransitioning, as removeDisplayItem does.
KSDeckSwitcherViewController::InsertionRemovalStatus
KSDeckSwitcherViewController::_insertionRemovalStatusForDisplayItem(const Item& item) const {
    const auto found = item ? _insertionRemovalStatuses.find(keyOf(item)) : _insertionRemovalStatuses.end();
    return found == _insertionRemovalStatuses.end() ? InsertionRemovalStatus{} : found->second.second;
}

void KSDeckSwitcherViewController::_endInsertionOrRemovalOfDisplayItem(const Item& item) {
    _insertionRemovalStatuses.erase(keyOf(item));
    // Several changes can run together, as replaceDisplayItem starts two, so the front card's
    // limits are lifted when the last one ends.
    if (_insertionRemovalStatuses.empty()) {
        _topmostItemMinimumFrameXOrigin = 0;
        _topmostItemMinimumScale = 0;
    }
}

bool KSDeckSwitcherViewController::_isItemTransitioning(const Item& item) const {
    return item && _insertionRemovalStatuses.contains(keyOf(item));
}

void KSDeckSwitcherViewController::_updateContentSizePreservingScrollPositionOfPriorIndexSubsequentIndexAcrossMutation(
    std::size_t prior, std::size_t subsequent, const Mutation& mutation) {
    // Holds one card still while the list changes. It notes the left edge of the card at the prior
    // index, changes the list, then picks the offset that puts the card at the subsequent index on
    // that edge. For a card pushed from 3 to 4 by an insertion these are 3 and 4.
    std::optional<double> originX;
    if (_scrollView && isViewLoaded() && prior < _displayItems.size()) {
        originX = _layout()
                      ->frameForIndex(prior, _displayItems.size(), _transitionParameters, _normalizedScrollProgress(),
                                     true, true)
                      .minX();
    }
    if (mutation) {
        // The list is changed even when no view is loaded; what is skipped then is the scroll
        // correction.
        mutation(_displayItems);
        _requestLayout();
    }
    if (!_scrollView || !isViewLoaded())
        return;
    // The content width must match the new count before the range below is taken from it.
    _updateScrollViewFrameAndContentSize();
    if (!originX || _displayItems.empty())
        return;
    const auto layout = _layout();
    const std::size_t count = _displayItems.size();
    const double progress = layout->scrollProgressForIndex(std::min(subsequent, count - 1), count,
                                                          _transitionParameters.progress, *originX, true);
    const double range = _scrollView->contentSize().width - _scrollView->bounds().width();
    // Turns progress back into an offset. With a range of 800 and progress 0.25 the offset is 600
    // left to right and 200 right to left. Content that fits the view has no range and stays at 0.
    const double x = range <= 0 ? 0 : (layout->rightToLeft ? range * progress : range * (1 - progress));
    // A progress that is not a finite number would put the deck nowhere, so 0 is used instead.
    _scrollView->setContentOffset(Point{std::isfinite(x) ? x : 0, _scrollView->contentOffset().y});
}

// Finds by itself where the held card ends up. The mutation is tried on a copy and then run again
// on the real list, so it must give the same result twice and have no other effect.
void KSDeckSwitcherViewController::_updateContentSizePreservingScrollPositionOfDisplayItemAtOriginalIndexAcrossMutation(
    const Item& item, std::size_t originalIndex, const Mutation& mutation) {
    auto after = _displayItems;
    if (mutation)
        mutation(after);
    std::size_t subsequent = 0;
    const auto found = std::ranges::find_if(after, [&item](const Item& other) { return ObjectsEqual(other, item); });
    if (found != after.end()) {
        subsequent = static_cast<std::size_t>(found - after.begin());
    } else if (!after.empty()) {
        // When the held item is the one that disappears, the card now at its place is used, or the
        // last one: index 4 of 5 becomes 3 once 4 are left.
        subsequent = std::min(originalIndex, after.size() - 1);
    }
    _updateContentSizePreservingScrollPositionOfPriorIndexSubsequentIndexAcrossMutation(originalIndex, subsequent,
                                                                                        mutation);
}

// Calls the applier with values that go from 1 to 0, then the completion once. The first call is
// made before this returns, so the status it updates has to be registered beforehand.
void KSDeckSwitcherViewController::_runInsertionRemovalSlideAnimation(std::function<void(double)> applier,
                                                                      std::function<void()> completion) {
    // A spring released from 1 towards 0, stepped a frame at a time on the main queue.
    struct Run {
        TKSpringSolver spring;
        TimeInterval duration;
        int frame = 0;
        std::function<void(double)> applier;
        std::function<void()> completion;
    };
    TKSpringSolver spring(_settings->insertMass(), _settings->insertStiffness(),
                          static_cast<double>(static_cast<float>(_settings->insertDamping())), 0);
    auto run = std::make_shared<Run>(Run{spring, spring.settlingDuration(), 0, std::move(applier), std::move(completion)});
    // The step function refers to itself weakly, while each block waiting on the queue holds it
    // strongly. It therefore lives as long as a frame is pending and frees itself at the end; a
    // strong reference inside would keep it for ever.
    auto step = std::make_shared<std::function<void()>>();
    *step = [run, weakStep = std::weak_ptr<std::function<void()>>(step)] {
        ++run->frame;
        // Time is counted in frames, not read from a clock, so frame 3 is three intervals in, even
        // if the queue ran late.
        const TimeInterval t = run->frame * TKDynamicValueAnimation::kFrameInterval;
        if (t >= run->duration) {
            // Ends on exactly 0, where the spring itself would stop close to it, so the cards come
            // to rest without a remainder.
            run->applier(0);
            run->completion();
            return;
        }
        run->applier(run->spring.displacementAtTime(t));
        if (const auto next = weakStep.lock())
            DispatchQueue::main()->after(TKDynamicValueAnimation::kFrameInterval, [next] { (*next)(); });
    };
    run->applier(1);
    DispatchQueue::main()->after(TKDynamicValueAnimation::kFrameInterval, [step] { (*step)(); });
}

// Adds an item to the deck. If it lands between visible cards it slides in, otherwise it is added
// at once while the visible cards hold still. A null item or one already listed changes nothing,
// yet is reported as success.
void KSDeckSwitcherViewController::insertDisplayItem(const Item& item, std::size_t index,
                                                     MutationCompletion completion) {
    if (!item || _indexOfDisplayItem(item)) {
        if (completion)
            completion(true, item, nullptr);
        return;
    }
    // An index beyond the end appends the item.
    const std::size_t j = std::min(index, _displayItems.size());
    const Mutation insert = [item, j](std::vector<Item>& items) {
        items.insert(items.begin() + static_cast<std::ptrdiff_t>(j), item);
    };
    const KSDeckSwitcherItemRange visible = _visibleIndexRange();
    // Works out where the visible cards will be after the insertion. With visible cards 2 to 4,
    // inserting at 2 moves them to 3 to 5, so the new card stays in front of them and is not
    // animated. Inserting at 3 leaves the start at 2, and 3 lies inside, so it slides in.
    const std::size_t shiftedFirst = visible.location >= j ? visible.location + 1 : visible.location;
    const bool animated = visible.length > 0 && shiftedFirst <= j && j < shiftedFirst + visible.length;

    std::size_t kept = visible.location;
    bool direction = true;
    std::size_t subsequent = 0;
    if (animated) {
        // A card under the finger is the one to hold still; otherwise it is the second visible
        // card.
        kept = _grabbedDraggingIndex.value_or(visible.location + 1);
        direction = kept >= j;
        // With card 3 held, an insertion at 3 moves it to 4, so it is followed there; an insertion
        // at 4 leaves it at 3.
        subsequent = kept >= j ? kept + 1 : kept;
        const auto initial = _indexOfDisplayItem(_initialDisplayItem);
        // While the deck opens from the home screen, its card is held in place of the others, with
        // the same index before and after.
        if (_transitionInProgress && _transitionPresenting && initial && _initialDisplayItem->isHomeScreenDisplayItem()) {
            kept = *initial;
            direction = false;
            subsequent = kept;
        }
    } else {
        subsequent = kept >= j ? kept + 1 : kept;
    }
    // The index has to follow the grabbed card: with 2 grabbed, an insertion at 2 makes it 3. It
    // is changed after the choice above, which needs the old index.
    if (_grabbedDraggingIndex && *_grabbedDraggingIndex >= j)
        ++*_grabbedDraggingIndex;

    if (!animated) {
        _updateContentSizePreservingScrollPositionOfPriorIndexSubsequentIndexAcrossMutation(kept, subsequent, insert);
        if (completion)
            completion(true, item, nullptr);
        _requestLayout();
        return;
    }
    // Registered at progress 1, fully slid out, before the item joins the list. The first layout
    // with the new card then starts it outside and not at its resting place.
    _beginInsertionOrRemovalOfDisplayItem(item, direction, KSDeckSwitcherInsertionRemovalStatus::Style::Slide, 1);
    _updateContentSizePreservingScrollPositionOfPriorIndexSubsequentIndexAcrossMutation(kept, subsequent, insert);
    std::weak_ptr<KSDeckSwitcherViewController> weakSelf = sharedFromThis<KSDeckSwitcherViewController>();
    _runInsertionRemovalSlideAnimation(
        [weakSelf, item](double value) {
            if (const auto self = weakSelf.lock()) {
                self->_updateProgressOfInsertingOrRemovingDisplayItem(item, value);
                self->_requestLayout();
            }
        },
        [weakSelf, item, completion = std::move(completion)] {
            const auto self = weakSelf.lock();
            // The caller hears of the end even if the controller has gone; only the work on the
            // deck needs it alive.
            if (completion)
                completion(true, item, nullptr);
            if (self) {
                self->_requestLayout();
                self->_endInsertionOrRemovalOfDisplayItem(item);
            }
        });
}

// The completion runs first, while the card and its cached page still exist. Then the container
// goes, and last the provider's content.
void KSDeckSwitcherViewController::_finishRemovalOfDisplayItem(const Item& item, const MutationCompletion& completion) {
    if (completion)
        completion(true, nullptr, item);
    _removeVisibleItemContainerForDisplayItem(keyOf(item));
    if (_pageViewProvider)
        _pageViewProvider->purgePageViewForDisplayItem(item);
}

// Removes an item in one of four ways: at once when shortening a dismissal, at once after a
// deletion, at once when its card is not on show, and otherwise with a slide. The item stays in
// the list until the slide is over.
void KSDeckSwitcherViewController::removeDisplayItem(const Item& item, KSAppSwitcherRemovalReason reason,
                                                     MutationCompletion completion) {
    const auto found = item ? _indexOfDisplayItem(item) : std::nullopt;
    if (!found) {
        // An item that is no longer listed may still have a container or a cached page, so these
        // are cleared all the same.
        if (item)
            _finishRemovalOfDisplayItem(item, completion);
        else if (completion)
            completion(true, nullptr, item);
        return;
    }
    const std::size_t index = *found;
    const std::size_t count = _displayItems.size();
    const Mutation remove = [item](std::vector<Item>& items) {
        std::erase_if(items, [&item](const Item& other) { return ObjectsEqual(other, item); });
    };
    const auto itemAt = [this](std::size_t at) { return _displayItems[at]; };
    if (reason == KSAppSwitcherRemovalReason::ShortenedDismissal) {
        // Holds the card behind the removed one, or the one in front if it was last: of 5 cards,
        // removing 1 holds 2 and removing 4 holds 3. A lone card has just itself.
        const std::size_t kept = index + 1 < count ? index + 1 : (index > 0 ? index - 1 : index);
        _updateContentSizePreservingScrollPositionOfDisplayItemAtOriginalIndexAcrossMutation(itemAt(kept), kept, remove);
        _finishRemovalOfDisplayItem(item, completion);
        return;
    }
    if (reason == KSAppSwitcherRemovalReason::Deleted) {
        // The kill gesture has already moved the cards.
        std::size_t kept = index;
        // The item must really be changing for the style to count, because the lookup returns a
        // default status for an item that is not.
        if (_insertionRemovalStatusForDisplayItem(item).style == KSDeckSwitcherInsertionRemovalStatus::Style::Kill &&
            _isItemTransitioning(item)) {
            kept = index + 1 < count ? index + 1 : index;
        } else {
            kept = index > 0 ? index - 1 : (index + 1 < count ? index + 1 : index);
        }
        _updateContentSizePreservingScrollPositionOfDisplayItemAtOriginalIndexAcrossMutation(itemAt(kept), kept, remove);
        _finishRemovalOfDisplayItem(item, completion);
        return;
    }
    // Keeps the index on the grabbed card as it moves up: with 3 grabbed, removing 1 makes it 2.
    // At 0 it stays, as the unsigned index would wrap.
    if (_grabbedDraggingIndex && *_grabbedDraggingIndex >= index && *_grabbedDraggingIndex > 0)
        --*_grabbedDraggingIndex;
    const KSDeckSwitcherItemRange visible = _visibleIndexRange();
    if (!itemContainerForDisplayItem(item) || visible.length == 0) {
        // The item was found, so the count is at least 1 and the subtraction cannot wrap. The
        // first visible card is the one held still.
        const std::size_t top = std::min(visible.location, count - 1);
        _updateContentSizePreservingScrollPositionOfDisplayItemAtOriginalIndexAcrossMutation(itemAt(top), top, remove);
        _finishRemovalOfDisplayItem(item, completion);
        _requestLayout();
        return;
    }
    // The card leaves by the trailing side while the cards after it move up by one place.
    std::size_t kept = 0;
    bool direction = false;
    // When the first visible card leaves, the card behind it is held and the direction is
    // reversed; otherwise the card in front of the gap is held.
    if (index == visible.location) {
        kept = index + 1 < count ? index + 1 : (index > 0 ? index - 1 : index);
        direction = true;
    } else {
        kept = index > 0 ? index - 1 : (index + 1 < count ? index + 1 : index);
    }
    // The item is remembered and not its index, because other changes may shift the list before
    // the slide ends. It is looked up again then.
    const Item keptItem = itemAt(kept);
    // A removal runs from progress 0, at rest, to 1, fully out. The spring goes from 1 to 0, hence
    // the 1 - value below.
    _beginInsertionOrRemovalOfDisplayItem(item, direction, KSDeckSwitcherInsertionRemovalStatus::Style::Slide, 0);
    std::weak_ptr<KSDeckSwitcherViewController> weakSelf = sharedFromThis<KSDeckSwitcherViewController>();
    _runInsertionRemovalSlideAnimation(
        [weakSelf, item](double value) {
            if (const auto self = weakSelf.lock()) {
                self->_updateProgressOfInsertingOrRemovingDisplayItem(item, 1 - value);
                self->_requestLayout();
            }
        },
        [weakSelf, item, keptItem, remove, completion = std::move(completion)] {
            const auto self = weakSelf.lock();
            if (!self) {
                if (completion)
                    completion(true, nullptr, item);
                return;
            }
            const std::size_t keptIndex = self->_indexOfDisplayItem(keptItem).value_or(0);
            // Now that the card has slid out, the item really leaves the list, and the offset is
            // corrected in the same step so that the closed gap causes no jump.
            self->_updateContentSizePreservingScrollPositionOfDisplayItemAtOriginalIndexAcrossMutation(keptItem, keptIndex,
                                                                                                      remove);
            self->_finishRemovalOfDisplayItem(item, completion);
            self->_requestLayout();
            self->_endInsertionOrRemovalOfDisplayItem(item);
        });
}

// Puts one item in another's place. An item that is not listed or a null replacement leaves the
// deck unchanged, and the completion still reports true.
void KSDeckSwitcherViewController::replaceDisplayItem(const Item& item, const Item& replacement,
                                                      MutationCompletion completion) {
    const auto found = item ? _indexOfDisplayItem(item) : std::nullopt;
    if (!found || !replacement) {
        if (completion)
            completion(true, replacement, item);
        return;
    }
    const std::size_t j = *found;
    const Mutation insert = [replacement, j](std::vector<Item>& items) {
        items.insert(items.begin() + static_cast<std::ptrdiff_t>(j), replacement);
    };
    const Mutation remove = [item](std::vector<Item>& items) {
        std::erase_if(items, [&item](const Item& other) { return ObjectsEqual(other, item); });
    };
    // Holds a plain pointer to the controller, so it may run just within this call or after a weak
    // pointer has been locked, as the animation's end does.
    const auto finish = [this, item, replacement](const MutationCompletion& done) {
        if (done)
            done(true, replacement, item);
        _requestLayout();
        _removeVisibleItemContainerForDisplayItem(keyOf(item));
        if (_pageViewProvider)
            _pageViewProvider->purgePageViewForDisplayItem(item);
    };
    const std::size_t top = std::min(_visibleIndexRange().location, _displayItems.size() - 1);
    if (!itemContainerForDisplayItem(item)) {
        // Insertion and removal go through as a single mutation, so the count is the same before
        // and after and the first visible card keeps its index.
        _updateContentSizePreservingScrollPositionOfPriorIndexSubsequentIndexAcrossMutation(
            top, top, [insert, remove](std::vector<Item>& items) {
                insert(items);
                remove(items);
            });
        finish(completion);
        return;
    }
    // The new card slides in while the old one slides out at the same place.
    using Style = KSDeckSwitcherInsertionRemovalStatus::Style;
    // Both items are in the list during the slide, which makes the deck one card longer for a
    // while. The new one goes from 1 to 0 as the old one goes from 0 to 1.
    _beginInsertionOrRemovalOfDisplayItem(replacement, false, Style::Slide, 1);
    _beginInsertionOrRemovalOfDisplayItem(item, false, Style::Slide, 0);
    _updateContentSizePreservingScrollPositionOfPriorIndexSubsequentIndexAcrossMutation(top, top, insert);
    std::weak_ptr<KSDeckSwitcherViewController> weakSelf = sharedFromThis<KSDeckSwitcherViewController>();
    _runInsertionRemovalSlideAnimation(
        [weakSelf, item, replacement](double value) {
            if (const auto self = weakSelf.lock()) {
                self->_updateProgressOfInsertingOrRemovingDisplayItem(replacement, value);
                self->_updateProgressOfInsertingOrRemovingDisplayItem(item, 1 - value);
                self->_requestLayout();
            }
        },
        [weakSelf, item, replacement, top, remove, finish, completion = std::move(completion)] {
            const auto self = weakSelf.lock();
            if (!self) {
                if (completion)
                    completion(true, replacement, item);
                return;
            }
            // The old item leaves the list before the two statuses end, so it is not laid out
            // again at its resting place.
            self->_updateContentSizePreservingScrollPositionOfPriorIndexSubsequentIndexAcrossMutation(top, top, remove);
            self->_endInsertionOrRemovalOfDisplayItem(replacement);
            self->_endInsertionOrRemovalOfDisplayItem(item);
            finish(completion);
        });
}

// --- Background

void KSDeckSwitcherViewController::_applyBackground() {
    // Run when a presentation starts and when the last suppression ends; it sets both background
    // views from the current reasons.
    if (!isViewLoaded())
        return;
    const bool suppressed = isBackgroundSuppressed();
    if (_wallpaperEffectView) _wallpaperEffectView->setForcesOpaque(!suppressed);
    _darkeningView->setBackgroundColor(suppressed ? TKColor::clearColor()
                                                  : TKColor::blackColor()->colorWithAlphaComponent(
                                                        _settings->deckSwitcherBackgroundDarkeningFactor()));
}

// Reasons form a set, so the same reason given twice needs a single stop. The views change with
// the first reason alone, since they are already clear after that.
void KSDeckSwitcherViewController::suppressBackgroundForReason(const std::string& reason) {
    const bool first = _suppressBackgroundReasons.empty();
    _suppressBackgroundReasons.insert(reason);
    if (first && isViewLoaded()) {
        if (_wallpaperEffectView) _wallpaperEffectView->setForcesOpaque(false);
        _darkeningView->setBackgroundColor(TKColor::clearColor());
    }
}

void KSDeckSwitcherViewController::stopSuppressingBackgroundForReason(const std::string& reason) {
    const auto found = _suppressBackgroundReasons.find(reason);
    if (found == _suppressBackgroundReasons.end())
        return;
    _suppressBackgroundReasons.erase(found);
    // The background returns when the last reason is gone and the latest transition was a
    // presentation. After a dismissal it stays clear, as the deck is no longer meant to show.
    if (_suppressBackgroundReasons.empty() && _transitionPresenting) {
        _applyBackground();
    }
}

// --- Card delegate

bool KSDeckSwitcherViewController::isDisplayItemOfContainerRemovable(
    const KSDeckSwitcherItemContainer& container) {
    const auto delegate = _delegate.lock();
    // Without a delegate to ask, no card can be removed.
    return delegate && delegate->switcherContentControllerCanDeleteItem(*this, container.displayItem());
}

bool KSDeckSwitcherViewController::shouldShowIconAndLabelOfContainer(const KSDeckSwitcherItemContainer& container) {
    const std::string& type = container.displayItem()->type();
    return type != KSDisplayItemTypeHomeScreen && type != KSDisplayItemTypeRemoteAlert;
}

// Follows a card being swiped away. The first progress above zero registers a kill status, later
// ones update it, and zero ends it, so a card put back leaves no trace. Cards that may not be
// removed just cause a new layout.
void KSDeckSwitcherViewController::scrollViewKillingProgressUpdatedOfContainer(double progress,
                                                                                KSDeckSwitcherItemContainer& container) {
    const Item item = container.displayItem();
    if (isDisplayItemOfContainerRemovable(container)) {
        if (SWFloatIsZero(progress)) {
            _endInsertionOrRemovalOfDisplayItem(item);
        } else if (_isItemTransitioning(item)) {
            _updateProgressOfInsertingOrRemovingDisplayItem(item, progress);
        } else if (_scrollView) {
            const double w = _layout()->contentSizeDeltaForItemDeletion();
            const double offset = _scrollView->contentOffset().x;
            const Rect frame = container.frame();
            // Decides which side closes the gap. Left to right, with an offset of 100 and a deck
            // that will shrink by 150, 100 - 150 is below 0, so the deck cannot scroll back that
            // far. The same holds when the card reaches past the visible right edge.
            const bool direction =
                _layout()->rightToLeft
                    ? frame.minX() < offset || offset + w + view()->bounds().width() >= _scrollView->contentSize().width
                    : offset - w < 0 || frame.maxX() > offset + _scrollView->bounds().width();
            _beginInsertionOrRemovalOfDisplayItem(item, direction, KSDeckSwitcherInsertionRemovalStatus::Style::Kill,
                                                  std::clamp(progress, 0.0, 1.0));
        }
    }
    _requestLayout();
    // Cards behind the moving one become uncovered, so their visible margins are worked out again
    // at once.
    _restyleCards();
}

double KSDeckSwitcherViewController::minimumVerticalTranslationForKillingOfContainer(
    const KSDeckSwitcherItemContainer& container) {
    if (!isViewLoaded())
        return 0;
    // The card's top edge measured in the controller's view, which includes the card's scale and
    // the scroll offset.
    return container.convertRectToView(container.bounds(), view()).minY();
}

void KSDeckSwitcherViewController::killDisplayItemOfContainerWithVelocity(
    KSDeckSwitcherItemContainer& container, double) {
    // Copied first, because the delegate may remove the card in response, and the item is still
    // needed afterwards.
    const Item item = container.displayItem();
    if (const auto delegate = _delegate.lock()) {
        delegate->switcherContentControllerDeletedItem(*this, item);
    }
    // The kill status is ended after the delegate has been told. If it answers by removing the
    // item as deleted, removeDisplayItem still sees the kill style and holds the right card.
    _endInsertionOrRemovalOfDisplayItem(item);
}

bool KSDeckSwitcherViewController::canSelectDisplayItemOfContainerNumberOfTaps(
    const KSDeckSwitcherItemContainer&, unsigned long taps) {
    // A single tap counts when the deck is nearly still, so that a tap meant to stop it does not
    // open a card. Two or more taps count at any speed.
    return taps > 1 || !_scrollView ||
           std::abs(_scrollView->contentOffsetVelocity().x) <= kMaximumSelectionVelocity;
}

void KSDeckSwitcherViewController::selectedDisplayItemOfContainer(KSDeckSwitcherItemContainer& container) {
    // Sets the offset to its present value, as _cancelScrolling does, to hold the deck where it is
    // before the delegate acts.
    _scrollView->setContentOffset(_scrollView->contentOffset());
    if (const auto delegate = _delegate.lock()) {
        delegate->switcherContentControllerSelectedItem(*this, container.displayItem());
    }
}

Rect KSDeckSwitcherViewController::frameForPageViewOfContainerFullyPresented(
    const KSDeckSwitcherItemContainer& container, bool fullyPresented) {
    const auto layout = _layout();
    const double progress = fullyPresented ? 1.0 : _transitionParameters.progress;
    const Size size = layout->sizeForPageViewOfDisplayItem(*container.displayItem(), progress,
                                                          _settings->clipStatusBarArea(), 0);
    const Rect bounds = container.bounds();
    // The page sits at the bottom of the card, and any missing height is left at the top: a page
    // 780 high in a card of 800 starts at 20.
    return Rect{Point{0, bounds.height() - size.height}, size};
}

TKInterfaceOrientation KSDeckSwitcherViewController::orientationForPageViewFromProvider() {
    const auto& host = KSShellServices::current().base().windowHost();
    // Portrait is the fallback while there is no window host to ask.
    return host ? host->activeInterfaceOrientation() : TKInterfaceOrientation::Portrait;
}

Size KSDeckSwitcherViewController::sizeForDisplayItemFromProvider(const Item& item) {
    // The page's size follows the transition progress, so it changes while the deck opens or
    // closes; the content size below does not.
    return _layout()->sizeForPageViewOfDisplayItem(*item, _transitionParameters.progress,
                                                  _settings->clipStatusBarArea(), 0);
}

Size KSDeckSwitcherViewController::contentSizeForDisplayItemFromProvider(const Item&) {
    // The same for all items: content is laid out for the full view, whatever the size of its
    // page.
    return view()->bounds().size;
}

// --- Scrolling

void KSDeckSwitcherViewController::setScrolling(bool scrolling) {
    if (_isScrolling == scrolling)
        return;
    _isScrolling = scrolling;
    _updateCardPictures();
    if (!scrolling)
        _runBlocksToPerformWhenScrollingEnds();
}

void KSDeckSwitcherViewController::_runBlocksToPerformWhenScrollingEnds() {
    // The list is emptied before the blocks run, so a block that starts another scroll can queue a
    // new one for the end of that scroll without disturbing this loop.
    auto blocks = std::exchange(_blocksToPerformWhenScrollingEnds, {});
    for (auto& block : blocks)
        block(true);
}

bool KSDeckSwitcherViewController::_scrollViewThinksItsScrolling() const {
    // Combines the user's drag, the glide after it, and a scroll started by the code, which the
    // first two do not report.
    return _scrollView && (_scrollView->isDragging() || _scrollView->isDecelerating() || _scrollAnimating);
}

void KSDeckSwitcherViewController::_cancelScrolling() {
    if (!_scrollView)
        return;
    const Point offset = _scrollView->contentOffset();
    _scrollView->setContentOffset(offset);
    _scrollAnimating = false;
    // The target equals the present offset, so this takes the no-movement path and runs the
    // waiting completions; they are called early, not lost.
    _setContentOffsetAnimatedCompletion(offset, false, nullptr);
    setScrolling(false);
}

void KSDeckSwitcherViewController::_setContentOffsetAnimatedCompletion(const Point& offset, bool animated,
                                                                       std::function<void(bool)> completion) {
    // With nowhere to move, the scroll view would not report an end, so the completion and any
    // waiting blocks run straight away.
    if (!_scrollView || _scrollView->contentOffset() == offset) {
        if (completion)
            completion(true);
        _runBlocksToPerformWhenScrollingEnds();
        return;
    }
    // An animated scroll finishes later, so its completion waits for setScrolling(false). A jump
    // calls it at the end of this method.
    if (animated && completion)
        _blocksToPerformWhenScrollingEnds.push_back(std::move(completion));
    // Set before the offset changes, because scrollViewDidScroll asks
    // _scrollViewThinksItsScrolling and would take the deck to be at rest.
    _scrollAnimating = animated;
    _scrollView->setContentOffsetAnimated(offset, animated);
    if (animated) {
        setScrolling(true);
    } else if (completion) {
        completion(true);
    }
}

void KSDeckSwitcherViewController::scrollViewWillBeginDragging(const std::shared_ptr<TKScrollView>&) {
    // The finger takes over from a running scroll. Waiting completions stay queued until the deck
    // comes to rest.
    _scrollAnimating = false;
    setScrolling(true);
}

void KSDeckSwitcherViewController::scrollViewDidScroll(const std::shared_ptr<TKScrollView>&) {
    setScrolling(_scrollViewThinksItsScrolling());
    const Point offset = _scrollView->contentOffset();
    // Forward means that the offset fell: from 300 to 250 is true. The comparison needs the
    // previous offset, so that is stored afterwards.
    _scrollViewLastScrolledForward = _scrollViewLastContentOffset.x > offset.x;
    _scrollViewLastContentOffset = offset;
    view()->setNeedsLayout();
}

void KSDeckSwitcherViewController::scrollViewDidEndScrollingAnimation(const std::shared_ptr<TKScrollView>&) {
    // Cleared before the state changes, because setScrolling looks at this flag when it chooses
    // the cards' pictures.
    _scrollAnimating = false;
    setScrolling(false);
}

void KSDeckSwitcherViewController::scrollViewDidEndDecelerating(const std::shared_ptr<TKScrollView>&) {
    setScrolling(false);
}

void KSDeckSwitcherViewController::scrollViewDidEndDraggingWillDecelerate(const std::shared_ptr<TKScrollView>&,
                                                                          bool decelerate) {
    // If the deck glides on, scrollViewDidEndDecelerating reports the end instead.
    if (!decelerate)
        setScrolling(false);
    // The next drag has to choose its own card, and until then list changes no longer hold this
    // one.
    _grabbedDraggingIndex.reset();
}

// The scroll progress at which the card sits in its resting place in a fully opened deck; release
// targets are chosen from these.
double KSDeckSwitcherViewController::_restingScrollProgressForIndex(std::size_t index) const {
    const auto layout = _layout();
    const double margin = KSDeckSwitcherItemContainer::preferredRestingVisibleMarginForBounds(layout->bounds);
    return layout->scrollProgressForIndex(index, _displayItems.size(), 1,
                                         layout->desiredXOriginForQuantizedTopPage(margin), true);
}

// Changes where a released deck will stop, so that a card comes to rest in its proper place. Among
// the resting places in the direction of travel it takes the one nearest to the natural end.
void KSDeckSwitcherViewController::scrollViewWillEndDraggingWithVelocityTargetContentOffset(
    const std::shared_ptr<TKScrollView>& scrollView, const Point& velocity, Point* targetContentOffset) {
    // The deceleration follows the adjusted motion where it keeps the finger's direction.
    _releaseVelocity = velocity;
    if (_scrollView && scrollView == _scrollView) {
        const Point adjusted = _scrollView->contentOffsetVelocity();
        // A positive product means the same direction. Velocities 0.5 and 0.8 use 0.8; with 0.5
        // and -0.1 the finger's 0.5 stays.
        if (velocity.x * adjusted.x > 0)
            _releaseVelocity.x = adjusted.x;
    }
    const auto layout = _layout();
    const std::size_t count = _displayItems.size();
    const double range = scrollView->contentSize().width - scrollView->bounds().width();
    if (range <= 0 || count < 2)
        return;
    const double targetX = targetContentOffset->x;
    const double target = layout->rightToLeft ? targetX / range : 1 - targetX / range;
    // A target at or beyond either end is left alone, so the deck can run to its edge and bounce
    // there.
    if (target >= 1 || target <= 0)
        return;
    const double v = layout->rightToLeft ? -_releaseVelocity.x : _releaseVelocity.x;
    // The content offset falls as the progress grows: a positive offset velocity heads for the top card.
    const double towardsOlder = -v;
    std::optional<double> best;
    for (std::size_t index = 0; index < count; ++index) {
        const double resting = _restingScrollProgressForIndex(index);
        // Skips resting places behind the movement. With a target of 0.4 and the deck heading for
        // greater progress, 0.3 is skipped and 0.5 is allowed. At zero velocity nothing is skipped
        // and the nearest wins.
        if ((resting - target) * towardsOlder < 0)
            continue;
        if (std::abs(target - resting) >= 1)
            continue;
        if (!best || std::abs(target - resting) < std::abs(target - *best))
            best = resting;
    }
    // With no resting place ahead, the deck goes to progress 0.
    const double progress = best.value_or(0);
    targetContentOffset->x = layout->rightToLeft ? range * progress : range * (1 - progress);
}

// Finds the card under a point by going from front to back. Left to right, cards further in front
// begin further right, so the first whose left edge is not past the point is the topmost there.
// With edges at 300, 180 and 60, a point at 200 gives index 1.
long KSDeckSwitcherViewController::_topIndexForLocationInScrollView(const Point& location) const {
    const bool rightToLeft = _layout()->rightToLeft;
    const std::size_t count = _displayItems.size();
    long deepestWithCard = -1;
    for (std::size_t index = 0; index < count; ++index) {
        const auto container = itemContainerForDisplayItem(_displayItems[index]);
        if (!container)
            continue;
        deepestWithCard = static_cast<long>(index);
        const Rect frame = container->frame();
        if (rightToLeft ? location.x <= frame.maxX() : location.x >= frame.minX())
            return static_cast<long>(index);
    }
    // A point beside all the cards gives the last one that has a container, such as index 2 for a
    // point at 20 above, and 0 when there are none.
    return deepestWithCard < 0 ? 0 : deepestWithCard;
}

Point KSDeckSwitcherViewController::_adjustedOffsetForIndex(std::size_t index, const Point& offset,
                                                           const Point& start,
                                                           const Point& originalLocationInView) const {
    // Gives the offset that keeps the grabbed spot of a card under the finger. A card changes its
    // scale as it moves, so following the finger's distance alone would let it slip away.
    const auto layout = _layout();
    const std::size_t count = _displayItems.size();
    const double w = layout->bounds.width();
    const double range = _scrollView->contentSize().width - _scrollView->bounds().width();
    // If nothing can scroll or the index is out of range, the proposed offset is used as it is.
    if (range <= 0 || index >= count)
        return offset;
    const double startProgress = layout->rightToLeft ? start.x / range : 1 - start.x / range;
    const double currentProgress = _normalizedScrollProgress();
    const Rect untransformed = layout->frameForIndex(index, count, _transitionParameters, startProgress, false, false);
    const double m = layout->scaleTransformedFrameForIndex(index, untransformed, startProgress).minX();
    const double u = layout->scaleForTransformForIndex(index, _transitionParameters.progress, startProgress);
    const double v = layout->scaleForTransformForIndex(index, _transitionParameters.progress, currentProgress);
    // The finger's place now: where it began plus the distance moved, which is the start offset
    // less the proposed one. Start 100, finger 50 and offset 70 give 80.
    const double i = start.x + originalLocationInView.x - offset.x - _inputContentOffsetAdjustmentForIndexChange;
    // The distance from the card's edge to the grabbed spot, carried over from the old scale to
    // the new. With the edge at 110 and scales 0.8 and 0.9, (150 - 110) / 0.8 * 0.9 = 45.
    const double q = (start.x + originalLocationInView.x - m) / u * v;
    // Scaling about the centre moves the left edge, and the layout wants the unscaled one. A width
    // of 400 at scale 0.9 gives -20, so the example's left-to-right origin is 80 - 45 - 20 = 15.
    const double h = w / 2 * (v - 1);
    const double origin = layout->rightToLeft ? i + (w * v - q) - h : i - q + h;
    const double progress = layout->scrollProgressForIndex(index, count, 1, origin, true);
    return Point{layout->rightToLeft ? range * progress : range * (1 - progress), offset.y};
}

Point KSDeckSwitcherViewController::appSwitcherScrollViewAdjustedOffsetForOffsetTranslationStartPointLocationInView(
    KSAppSwitcherScrollView& scrollView, const Point& offset, const Point& translation, const Point& startPoint,
    const Point& locationInView) {
    // Another scroll view or an empty deck has no card to follow, so the offset passes through
    // unchanged.
    if (!_scrollView || &scrollView != _scrollView.get() || _displayItems.empty())
        return offset;
    const Point current = _scrollView->contentOffset();
    // The touch is given in content coordinates; taking off the offset gives its place in the
    // visible area.
    const Point finger{locationInView.x - current.x, locationInView.y - current.y};
    // The first call of a drag chooses the card and clears the corrections of the last one. Ending
    // the drag resets the index, which is what makes this run again.
    if (!_grabbedDraggingIndex) {
        _grabbedDraggingIndex = static_cast<std::size_t>(std::max(0L, _topIndexForLocationInScrollView(Point{startPoint.x + finger.x, startPoint.y + finger.y})));
        _inputContentOffsetAdjustmentForIndexChange = 0;
        _outputContentOffsetAdjustmentForIndexChange = 0;
        _start = startPoint;
        // The touch may have moved before this first call, so that movement is taken off: a finger
        // at 230 after moving 30 began at 200.
        _originalLocationInView = Point{finger.x - translation.x, finger.y - translation.y};
    }
    const long under = _topIndexForLocationInScrollView(locationInView);
    std::size_t grabbed = *_grabbedDraggingIndex;
    Point adjusted = _adjustedOffsetForIndex(grabbed, offset, _start, _originalLocationInView);
    // Control passes to cards further in front alone. A finger over a card further back keeps the
    // one it holds.
    if (under >= 0 && static_cast<std::size_t>(under) < grabbed) {
        // The finger slid onto a card in front: it takes over without a jump.
        grabbed = static_cast<std::size_t>(under);
        _grabbedDraggingIndex = grabbed;
        _start = current;
        _originalLocationInView = finger;
        // Makes the new card measure from this moment: the movement made so far cancels out, and
        // the finger's place works out as where it is now.
        _inputContentOffsetAdjustmentForIndexChange = _start.x - offset.x;
        const Point taken = _adjustedOffsetForIndex(grabbed, offset, _start, _originalLocationInView);
        // Adds up the jump between the old and the new card's answer. If the old gives 500 and the
        // new 520, then 20 is taken off from now on, and the deck stays at 500 at the moment of
        // the change.
        _outputContentOffsetAdjustmentForIndexChange += taken.x - adjusted.x;
        adjusted = taken;
    }
    return Point{adjusted.x - _outputContentOffsetAdjustmentForIndexChange, adjusted.y};
}
