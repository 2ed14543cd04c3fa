#include "switcher/KSDeckSwitcherViewController.h"

#include "backlight/KSOrientationTransformWrapperView.h"
#include "base/KSLog.h"
#include "core/Kestrine.h"
#include "scenes/KSDisplayItem.h"
#include "scenes/KSMainDisplayLayoutState.h"
#include "settings/KSAppSwitcherSettings.h"
#include "settings/KSPrototypeController.h"
#include "settings/KSRootSettings.h"
#include "switcher/KSAppSwitcherScrollView.h"
#include "switcher/KSDeckSwitcherPageView.h"
#include "wallpaper/KSWallpaperController.h"
#include "wallpaper/KSWallpaperEffectView.h"

#include "foundation/InternalInconsistencyException.h"
#include "graphics/InterfaceOrientation.h"
#include "sillwork/SWFloat.h"
#include "toolkit/TKLayer.h"
#include "graphics/TKColor.h"
#include "toolkit/TKScrollView.h"
#include "toolkit/TKView.h"

#include <algorithm>
#include <cmath>

namespace {

using Item = KSMainAppSwitcherContentViewControlling::Item;

const std::string& keyOf(const Item& item) {
    return item->uniqueStringRepresentation();
}

} // namespace

KSDeckSwitcherViewController::KSDeckSwitcherViewController()
    : _appSuggestionViewController(std::make_shared<KSSwitcherAppSuggestionViewController>()),
      _settings(KSPrototypeController::sharedInstance()->rootSettings()->appSwitcherSettings()) {}

KSDeckSwitcherViewController::~KSDeckSwitcherViewController() {
    if (_scrollView)
        _scrollView->setDelegate(nullptr);
}

void KSDeckSwitcherViewController::viewDidLoad() {
    TKViewController::viewDidLoad();
    view()->setBackgroundColor(TKColor::clearColor());
    _scrollView = std::make_shared<KSAppSwitcherScrollView>(view()->bounds());
    _scrollView->setAlwaysBounceHorizontal(true);
    _scrollView->setClipsToBounds(false);
    _scrollView->setDecelerationRate(0.996);
    _scrollView->setDelegate(
        std::static_pointer_cast<TKScrollViewDelegate>(sharedFromThis<KSDeckSwitcherViewController>()));
    view()->addSubview(_scrollView);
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
    view()->sendSubviewToBack(_wallpaperWrapperView);
    _settings->addKeyObserverIfPrototyping(
        std::static_pointer_cast<TKSettingsKeyObserver>(sharedFromThis<KSDeckSwitcherViewController>()));
    // The suggestion banner over the cards.
    _appSuggestionViewController->setDelegate(std::static_pointer_cast<KSSwitcherAppSuggestionViewControllerDelegate>(
        sharedFromThis<KSDeckSwitcherViewController>()));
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
    if (const auto delegate = _delegate.lock()) delegate->switcherContentControllerActivatedBestAppSuggestion(*this, suggestion);
}

void KSDeckSwitcherViewController::viewWillAppear(bool animated) {
    TKViewController::viewWillAppear(animated);
    if (_transitionInProgress && !_transitionPresenting) return;
    _transitionDidFinishDismissing = false;
    if (_scrollView) _scrollView->setScrollEnabled(true);
    KSWallpaperController::sharedInstance()->suspendWallpaperAnimationForReason(kWallpaperAnimationDisablingReason);
}

void KSDeckSwitcherViewController::viewWillDisappear(bool animated) {
    TKViewController::viewWillDisappear(animated);
    if (const auto wallpaper = KSWallpaperController::sharedInstanceIfExists()) {
        wallpaper->resumeWallpaperAnimationForReason(kWallpaperAnimationDisablingReason);
    }
}

void KSDeckSwitcherViewController::settingsChangedValueForKey(const std::shared_ptr<TKSettings>&,
                                                              const std::string&) {
    if (!isViewLoaded()) return;
    KSDeckSwitcherLayout::applyPrototypeSettingsToConstants(*_settings, view()->bounds().size);
    for (const auto& [key, container] : _visibleItemContainers) {
        _applyStyleToItemContainerForceRealBlur(*container, false);
    }
    view()->setNeedsLayout();
}

void KSDeckSwitcherViewController::viewDidAppear(bool animated) {
    TKViewController::viewDidAppear(animated);
    if (!_configuredScrollViewForThisPresentation) {
        _updateScrollViewFrameAndContentSize();
        _centerIndex(0);
        _configuredScrollViewForThisPresentation = true;
    }
}

void KSDeckSwitcherViewController::invalidate() {
    if (_invalidated)
        return;
    _invalidated = true;
    _configuredScrollViewForThisPresentation = false;
    _updateVisibleItems();
    if (isViewLoaded()) {
        _appSuggestionViewController->willMoveToParentViewController(nullptr);
        _appSuggestionViewController->view()->removeFromSuperview();
        _appSuggestionViewController->removeFromParentViewController();
    }
}

// --- Geometry

KSDeckSwitcherLayout KSDeckSwitcherViewController::_layout() const {
    KSDeckSwitcherLayout layout;
    const auto view = viewIfLoaded();
    layout.bounds = view ? view->bounds() : Rect{};
    layout.displayItems = _displayItems;
    layout.transitionParameters = _transitionParameters;
    layout.returnToDisplayItem = _returnToDisplayItem;
    layout.initialDisplayItem = _initialDisplayItem;
    layout.transitionInProgress = _transitionInProgress;
    layout.transitionPresenting = _transitionPresenting;
    layout.transitionFinishingAfterBeingInteractive = _transitionFinishingAfterBeingInteractive;
    return layout;
}

double KSDeckSwitcherViewController::_normalizedScrollProgress() const {
    if (!_scrollView)
        return 0;
    return _layout().normalizedScrollProgressForContentOffset(_scrollView->contentOffset().x,
                                                              _scrollView->bounds().width());
}

std::optional<std::size_t> KSDeckSwitcherViewController::_indexOfDisplayItem(const Item& item) const {
    return _layout().indexOfDisplayItem(item);
}

void KSDeckSwitcherViewController::_updateScrollViewFrameAndContentSize() {
    if (!_scrollView)
        return;
    _scrollView->setFrame(view()->bounds());
    _scrollView->setContentSize(_layout().scrollViewContentSizeForDisplayItemCount(_displayItems.size()));
}

void KSDeckSwitcherViewController::_centerIndex(std::size_t index) {
    if (!_scrollView)
        return;
    const auto layout = _layout();
    const double margin = KSDeckSwitcherItemContainer::preferredRestingVisibleMarginForBounds(layout.bounds);
    const double progress = layout.scrollProgressToCenterIndex(std::min(index, _displayItems.size()), margin);
    _scrollView->setContentOffset(
        Point{layout.contentOffsetXForNormalizedScrollProgress(progress, _scrollView->bounds().width()), 0});
}

// --- Cards

std::shared_ptr<KSDeckSwitcherItemContainer>
KSDeckSwitcherViewController::itemContainerForDisplayItem(const Item& item) const {
    const auto found = item ? _visibleItemContainers.find(keyOf(item)) : _visibleItemContainers.end();
    return found == _visibleItemContainers.end() ? nullptr : found->second;
}

std::shared_ptr<KSDeckSwitcherItemContainer>
KSDeckSwitcherViewController::_itemContainerForDisplayItem(const Item& item) {
    if (auto existing = itemContainerForDisplayItem(item))
        return existing;
    auto container =
        KSDeckSwitcherItemContainer::withFrame(view()->bounds(), item,
                                               std::static_pointer_cast<KSDeckSwitcherItemContainerDelegate>(
                                                   sharedFromThis<KSDeckSwitcherViewController>()));
    // Read at once while presenting, so that every card shows something when the deck appears.
    container->setPageView(
        _pageViewProvider->pageViewForDisplayItem(item, _transitionInProgress && _transitionPresenting));
    _applyStyleToItemContainerForceRealBlur(*container, true);
    return container;
}

bool KSDeckSwitcherViewController::_displayItemWantsToBeKeptInViewHierarchy(const Item& item) const {
    const auto& type = item->type();
    if (type == KSDisplayItemTypeSwitcherService || type == KSDisplayItemTypeRemoteAlert ||
        type == KSDisplayItemTypeHomeScreen) {
        return true;
    }
    if ((type == KSDisplayItemTypeApp || type == KSDisplayItemTypeWebApp) &&
        ObjectsEqual(item, _returnToDisplayItem)) {
        return true;
    }
    return _pageViewProvider->isHostingDisplayItem(item);
}

void KSDeckSwitcherViewController::_removeVisibleItemContainerForDisplayItem(const std::string& key) {
    const auto found = _visibleItemContainers.find(key);
    if (found == _visibleItemContainers.end())
        return;
    const auto container = found->second;
    _visibleItemContainers.erase(found);
    container->respondToBecomingInvisibleIfNecessary();
    container->removeFromSuperview();
}

void KSDeckSwitcherViewController::_updateVisibleItems() {
    std::set<std::string> listed;
    KSDeckSwitcherItemRange visible;
    if (_configuredScrollViewForThisPresentation) {
        const auto layout = _layout();
        const double progress = _normalizedScrollProgress();
        const double offset = _scrollView->contentOffset().x;
        std::optional<std::size_t> first;
        std::size_t last = 0;
        std::size_t visibleCount = 0;
        for (std::size_t index = 0; index < _displayItems.size(); ++index) {
            const auto& item = _displayItems[index];
            listed.insert(keyOf(item));
            const bool isVisible = layout.isIndexVisible(index, progress, offset);
            if (isVisible) {
                if (!first)
                    first = index;
                last = index;
                ++visibleCount;
            }
            if (!isVisible && !_displayItemWantsToBeKeptInViewHierarchy(item)) {
                _removeVisibleItemContainerForDisplayItem(keyOf(item));
                continue;
            }
            if (itemContainerForDisplayItem(item))
                continue;
            const auto container = _itemContainerForDisplayItem(item);
            _scrollView->addSubview(container);
            _visibleItemContainers[keyOf(item)] = container;
            container->prepareToBecomeVisibleIfNecessary();
        }
        if (first)
            visible = KSDeckSwitcherItemRange{*first, last - *first + 1};
        if (visible.length != visibleCount) {
            KSLogCommon().debug("The range of visible items in the switcher should never be discontinuous");
        }
    }
    std::vector<std::string> gone;
    for (const auto& [key, container] : _visibleItemContainers) {
        if (!listed.contains(key))
            gone.push_back(key);
    }
    for (const auto& key : gone) {
        _removeVisibleItemContainerForDisplayItem(key);
    }
    _pageViewProvider->updateCachedPageViewsWithVisibleItemRangeAllItems(visible, _displayItems);
}

void KSDeckSwitcherViewController::_layoutCards() {
    const auto layout = _layout();
    const double progress = _normalizedScrollProgress();
    const std::size_t count = _displayItems.size();
    for (std::size_t index = count; index-- > 0;) {
        const auto container = itemContainerForDisplayItem(_displayItems[index]);
        if (!container)
            continue;
        container->setTransform(AffineTransform::identity());
        container->setFrame(
            layout.frameForIndex(index, count, _transitionParameters, progress, false, false));
        const double scale =
            layout.scaleForTransformForIndex(index, _transitionParameters.progress, progress);
        container->setTransform(AffineTransform::makeScale(scale, scale));
        // Going from the last item to the first leaves the top card in front.
        _scrollView->bringSubviewToFront(container);
    }
    for (const auto& [key, container] : _visibleItemContainers) {
        _applyStyleToItemContainerForceRealBlur(*container, false);
        container->layoutIfNeeded();
    }
}

void KSDeckSwitcherViewController::_applyStyleToItemContainerForceRealBlur(KSDeckSwitcherItemContainer& container,
                                                                          bool forceRealBlur) {
    const auto found = _indexOfDisplayItem(container.displayItem());
    if (!found || !_scrollView) return;
    const std::size_t index = *found;
    const auto layout = _layout();
    const double scrollProgress = _normalizedScrollProgress();
    const bool dismissing = layout.isDismissing();
    const bool returning = dismissing && ObjectsEqual(container.displayItem(), _returnToDisplayItem);
    double alpha = layout.opacityForIndex(index, scrollProgress);
    const double blur = layout.blurForIndex(index, scrollProgress);
    const bool rasterize = container.blurEnabled() && !returning &&
                           ((dismissing && blur > 0) || (alpha < 0.5 && !forceRealBlur && !_transitionInteractive));

    // The cards in front of the one coming from full screen fade in with the presentation.
    const auto transitioning = _indexOfDisplayItem(_initialDisplayItem);
    if (_transitionInProgress && _transitionPresenting && transitioning && index < *transitioning) {
        alpha = _transitionParameters.progress;
    } else if (returning) {
        alpha = 1;
    } else if (_transitionDidFinishDismissing &&
               std::abs(_transitionParameters.initialItemTranslation - 1) <= 1.1920928955078125e-7) {
        const bool isReturnItem = _returnToDisplayItem && container.displayItem()->displayIdentifier() ==
                                                              _returnToDisplayItem->displayIdentifier();
        if (!isReturnItem) alpha = 0;
    }

    const double titleOpacity = layout.titleOpacityForIndex(index, scrollProgress);
    const double titleAndIconOpacity = layout.titleAndIconOpacity();
    if (rasterize) {
        if (!container.layer()->shouldRasterize() || container.contentBlurRadiusProgress() != 0.5) {
            container.setContentBlurRadiusProgress(0.5);
            container.setTitleOpacity(titleOpacity);
            container.setTitleAndIconOpacity(titleAndIconOpacity);
            container.layer()->setShouldRasterize(true);
        }
    } else {
        container.layer()->setShouldRasterize(false);
        container.setContentCornerRadiusProgress(_transitionParameters.cornerRadiusProgress);
        container.setTitleOpacity(titleOpacity);
        container.setTitleAndIconOpacity(titleAndIconOpacity);
        container.setContentBlurRadiusProgress(returning ? blur * _transitionParameters.progress : blur);
    }
    _applyVisibleMarginToItemContainer(container);
    container.setAlpha(alpha);
    if (!(dismissing && rasterize)) {
        container.setContentPageViewScale(KSDeckSwitcherLayout::scaleForPresentedProgress(_transitionParameters.progress));
    }
    const bool scrolling = _scrollView->isDragging() || _scrollView->isDecelerating();
    container.setKillGestureHysteresis(scrolling ? kKillGestureHysteresisWhileScrolling : kKillGestureHysteresis);
}

bool KSDeckSwitcherViewController::_priorIndexFullyObscuresCardAtIndex(std::size_t index, std::size_t k) const {
    if (index < k || k >= _displayItems.size()) return false;
    const std::size_t prior = index - k;
    if (const auto card = itemContainerForDisplayItem(_displayItems[prior]); card && !SWFloatIsZero(card->killingProgress())) {
        return false;
    }
    return _layout().opacityForIndex(prior, _normalizedScrollProgress()) >= 1;
}

void KSDeckSwitcherViewController::_applyVisibleMarginToItemContainer(KSDeckSwitcherItemContainer& container) {
    if (!container.blurEnabled()) return;
    const auto found = _indexOfDisplayItem(container.displayItem());
    if (!found) return;
    const std::size_t index = *found;
    const auto layout = _layout();
    const std::size_t count = _displayItems.size();
    const double progress = _normalizedScrollProgress();
    const Rect frame = layout.frameForIndex(index, count, _transitionParameters, progress, false, false);
    double margin = frame.width();
    if (index > 0 && SWFloatIsZero(container.killingProgress())) {
        for (std::size_t k = 1; k <= 3; ++k) {
            if (!_priorIndexFullyObscuresCardAtIndex(index, k)) continue;
            const Rect prior = layout.frameForIndex(index - k, count, KSSwitcherTransitionParameters{1, 1, 0, 0},
                                                    progress, false, false);
            const double scale = layout.scaleForTransformForIndex(index, _transitionParameters.progress, progress);
            margin = (prior.minX() - frame.minX()) / scale;
            break;
        }
    }
    if (layout.rightToLeft) margin = -margin;
    container.setUnobscuredMargin(margin);
}

void KSDeckSwitcherViewController::viewWillLayoutSubviews() {
    TKViewController::viewWillLayoutSubviews();
    _appSuggestionViewController->view()->setFrame(view()->bounds());
    KSDeckSwitcherLayout::applyPrototypeSettingsToConstants(*_settings, view()->bounds().size);
    if (!_configuredScrollViewForThisPresentation)
        return;
    _updateVisibleItems();
    _layoutCards();
}

void KSDeckSwitcherViewController::setDisplayItems(std::vector<Item> items) {
    const bool same =
        items.size() == _displayItems.size() &&
        std::ranges::equal(items, _displayItems, [](const Item& a, const Item& b) { return a->isEqual(*b); });
    if (same)
        return;
    _displayItems = std::move(items);
    if (!isViewLoaded())
        return;
    _updateScrollViewFrameAndContentSize();
    view()->setNeedsLayout();
}

std::shared_ptr<KSAppSwitcherPageView> KSDeckSwitcherViewController::pageForDisplayItem(const Item& item) {
    if (item && item->type() == KSDisplayItemTypePellisApp) {
        return _appSuggestionViewController->dismissingSuggestionPageView();
    }
    if (!item || !_indexOfDisplayItem(item))
        return nullptr;
    auto container = itemContainerForDisplayItem(item);
    if (!container) {
        container = _itemContainerForDisplayItem(item);
        _scrollView->addSubview(container);
        _visibleItemContainers[keyOf(item)] = container;
    }
    return container->pageView();
}

// --- Transitions

void KSDeckSwitcherViewController::startInteractiveTransition(
    bool interactive, bool presenting, const std::shared_ptr<KSWorkspaceTransitionRequest>& request) {
    KS_PARAMETER_ASSERT(!_transitionInProgress);
    KS_PARAMETER_ASSERT(!_transitionRequest);
    KS_PARAMETER_ASSERT(request);
    _transitionInProgress = true;
    _transitionParameters = KSSwitcherTransitionParameters{presenting ? 0.0 : 1.0, 1, 0, 0};
    _transitionInteractive = interactive;
    _transitionPresenting = presenting;
    _transitionRequest = request;
    _transitionFinishingAfterBeingInteractive = false;
    if (!presenting || !interactive) _appSuggestionViewController->setShowSuggestions(presenting);
    if (presenting) {
        _configuredScrollViewForThisPresentation = true;
        _updateScrollViewFrameAndContentSize();
        const auto initial = _indexOfDisplayItem(_initialDisplayItem);
        // The card after the one the user came from comes forward.
        const std::size_t index = initial ? std::min(*initial + 1, _displayItems.size() - 1) : 0;
        _centerIndex(index);
        view()->layoutIfNeeded();
        _applyBackground();
    }
    if (interactive) {
        if (presenting)
            view()->setUserInteractionEnabled(false);
        _sendTransitionToCards(presenting);
    }
}

void KSDeckSwitcherViewController::_sendTransitionToCards(bool presenting) {
    const auto& item = presenting ? _initialDisplayItem : _returnToDisplayItem;
    if (item && _indexOfDisplayItem(item)) {
        pageForDisplayItem(item);
    }
    for (const auto& [key, container] : _visibleItemContainers) {
        if (presenting) {
            container->viewPresenting(item, _transitionInteractive, _transitionParameters.progress,
                                      _transitionRequest);
        } else {
            container->viewDismissing(item, _transitionInteractive, _transitionParameters.progress,
                                      _transitionRequest);
        }
    }
}

void KSDeckSwitcherViewController::setTransitionParameters(const KSSwitcherTransitionParameters& parameters) {
    KS_PARAMETER_ASSERT(_transitionInProgress);
    _transitionParameters = parameters;
    const auto next = itemContainerForDisplayItem(nextDisplayItem());
    for (const auto& [key, container] : _visibleItemContainers) {
        container->updateTransitionProgress(parameters.progress);
        if (container != next)
            container->setDarkeningAlpha(parameters.dimming);
    }
    view()->setNeedsLayout();
    view()->layoutIfNeeded();
}

void KSDeckSwitcherViewController::endInteractionWithCommitment(bool commit) {
    _transitionInteractive = false;
    _transitionFinishingAfterBeingInteractive = true;
    if (_transitionPresenting)
        view()->setUserInteractionEnabled(true);
    if (_transitionPresenting && commit) _appSuggestionViewController->setShowSuggestions(true);
    for (const auto& [key, container] : _visibleItemContainers) {
        container->interactionDidEnd(commit);
        if (!commit)
            container->transitionDidEnd(false, _transitionPresenting);
    }
    if (!commit) {
        // The gesture gave up: the transition runs back the other way.
        _transitionPresenting = !_transitionPresenting;
        _sendTransitionToCards(_transitionPresenting);
    }
}

Item KSDeckSwitcherViewController::nextDisplayItem() const {
    const auto initial = _indexOfDisplayItem(_initialDisplayItem);
    if (!initial || *initial + 1 >= _displayItems.size())
        return nullptr;
    return _displayItems[*initial + 1];
}

void KSDeckSwitcherViewController::endTransitionWithSuccess(bool success,
                                                            std::function<void(bool)> completion) {
    KS_PARAMETER_ASSERT(_transitionInProgress);
    _transitionDidFinishDismissing = _transitionPresenting ? !success : true;
    _transitionRequest = nullptr;
    for (const auto& [key, container] : _visibleItemContainers) {
        container->transitionDidEnd(success, _transitionPresenting);
    }
    _transitionInProgress = false;
    if (completion)
        completion(success);
}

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
            if (completion)
                completion();
        });
}

void KSDeckSwitcherViewController::animatePresentationForTransitionRequest(
    const std::shared_ptr<KSWorkspaceTransitionRequest>& request, std::function<void()> completion) {
    startInteractiveTransition(false, true, request);
    _sendTransitionToCards(true);
    std::weak_ptr<KSDeckSwitcherViewController> weakSelf = sharedFromThis<KSDeckSwitcherViewController>();
    _animateParametersTo(KSSwitcherTransitionParameters{1, 1, 0, 0},
                         [weakSelf, completion = std::move(completion)] {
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
    _returnToDisplayItem = item;
    std::weak_ptr<KSDeckSwitcherViewController> weakSelf = sharedFromThis<KSDeckSwitcherViewController>();
    auto finish = [weakSelf, completion = std::move(completion)] {
        if (const auto self = weakSelf.lock(); self && self->_transitionInProgress) {
            self->endTransitionWithSuccess(true, nullptr);
            self->view()->setBackgroundColor(TKColor::clearColor());
            self->_cleanupDisappearedItemContainers();
        }
        if (completion)
            completion();
    };
    if (_scrollView)
        _scrollView->setScrollEnabled(false);
    startInteractiveTransition(false, false, request);
    _sendTransitionToCards(false);
    _animateParametersTo(KSSwitcherTransitionParameters{0, 0, 0, 0}, std::move(finish));
}

void KSDeckSwitcherViewController::_cleanupDisappearedItemContainers() {
    KS_PARAMETER_ASSERT(_transitionDidFinishDismissing);
    for (const auto& [key, container] : _visibleItemContainers) {
        container->setHidden(!ObjectsEqual(container->displayItem(), _returnToDisplayItem));
    }
}

// --- Changing the cards

void KSDeckSwitcherViewController::insertDisplayItem(const Item& item, std::size_t index,
                                                     MutationCompletion completion) {
    if (!_indexOfDisplayItem(item)) {
        _displayItems.insert(
            _displayItems.begin() + static_cast<std::ptrdiff_t>(std::min(index, _displayItems.size())), item);
        _updateScrollViewFrameAndContentSize();
        if (isViewLoaded())
            view()->setNeedsLayout();
    }
    if (completion)
        completion(true, item, nullptr);
}

void KSDeckSwitcherViewController::removeDisplayItem(const Item& item, KSAppSwitcherRemovalReason,
                                                     MutationCompletion completion) {
    if (const auto index = _indexOfDisplayItem(item)) {
        _displayItems.erase(_displayItems.begin() + static_cast<std::ptrdiff_t>(*index));
        _removeVisibleItemContainerForDisplayItem(keyOf(item));
        _updateScrollViewFrameAndContentSize();
        if (isViewLoaded())
            view()->setNeedsLayout();
    }
    if (completion)
        completion(true, nullptr, item);
}

void KSDeckSwitcherViewController::replaceDisplayItem(const Item& item, const Item& replacement,
                                                      MutationCompletion completion) {
    if (const auto index = _indexOfDisplayItem(item)) {
        _removeVisibleItemContainerForDisplayItem(keyOf(item));
        _displayItems[*index] = replacement;
        if (isViewLoaded())
            view()->setNeedsLayout();
    }
    if (completion)
        completion(true, replacement, item);
}

// --- Background

void KSDeckSwitcherViewController::_applyBackground() {
    if (!isViewLoaded())
        return;
    const bool suppressed = isBackgroundSuppressed();
    if (_wallpaperEffectView) _wallpaperEffectView->setForcesOpaque(!suppressed);
    view()->setBackgroundColor(suppressed ? TKColor::clearColor()
                                          : TKColor::blackColor()->colorWithAlphaComponent(
                                                _settings->deckSwitcherBackgroundDarkeningFactor()));
}

void KSDeckSwitcherViewController::suppressBackgroundForReason(const std::string& reason) {
    const bool first = _suppressBackgroundReasons.empty();
    _suppressBackgroundReasons.insert(reason);
    if (first && isViewLoaded()) {
        if (_wallpaperEffectView) _wallpaperEffectView->setForcesOpaque(false);
        view()->setBackgroundColor(TKColor::clearColor());
    }
}

void KSDeckSwitcherViewController::stopSuppressingBackgroundForReason(const std::string& reason) {
    const auto found = _suppressBackgroundReasons.find(reason);
    if (found == _suppressBackgroundReasons.end())
        return;
    _suppressBackgroundReasons.erase(found);
    if (_suppressBackgroundReasons.empty() && _transitionPresenting) {
        _applyBackground();
    }
}

// --- Card delegate

bool KSDeckSwitcherViewController::isDisplayItemOfContainerRemovable(
    const KSDeckSwitcherItemContainer& container) {
    const auto delegate = _delegate.lock();
    return delegate && delegate->switcherContentControllerCanDeleteItem(*this, container.displayItem());
}

bool KSDeckSwitcherViewController::shouldShowIconAndLabelOfContainer(const KSDeckSwitcherItemContainer& container) {
    const std::string& type = container.displayItem()->type();
    return type != KSDisplayItemTypeHomeScreen && type != KSDisplayItemTypeRemoteAlert;
}

void KSDeckSwitcherViewController::killDisplayItemOfContainerWithVelocity(
    KSDeckSwitcherItemContainer& container, double) {
    if (const auto delegate = _delegate.lock()) {
        delegate->switcherContentControllerDeletedItem(*this, container.displayItem());
    }
}

bool KSDeckSwitcherViewController::canSelectDisplayItemOfContainerNumberOfTaps(
    const KSDeckSwitcherItemContainer&, unsigned long taps) {
    return taps > 1 || !_scrollView ||
           std::abs(_scrollView->contentOffsetVelocity().x) <= kMaximumSelectionVelocity;
}

void KSDeckSwitcherViewController::selectedDisplayItemOfContainer(KSDeckSwitcherItemContainer& container) {
    _scrollView->setContentOffset(_scrollView->contentOffset());
    if (const auto delegate = _delegate.lock()) {
        delegate->switcherContentControllerSelectedItem(*this, container.displayItem());
    }
}

Rect KSDeckSwitcherViewController::frameForPageViewOfContainerFullyPresented(
    const KSDeckSwitcherItemContainer& container, bool fullyPresented) {
    const auto layout = _layout();
    const double progress = fullyPresented ? 1.0 : _transitionParameters.progress;
    const Size size = layout.sizeForPageViewOfDisplayItem(*container.displayItem(), progress,
                                                          _settings->clipStatusBarArea(), 0);
    const Rect bounds = container.bounds();
    return Rect{Point{0, bounds.height() - size.height}, size};
}

TKInterfaceOrientation KSDeckSwitcherViewController::orientationForPageViewFromProvider() {
    const auto app = KSApp();
    return app ? app->activeInterfaceOrientation() : TKInterfaceOrientation::Portrait;
}

Size KSDeckSwitcherViewController::sizeForDisplayItemFromProvider(const Item& item) {
    return _layout().sizeForPageViewOfDisplayItem(*item, _transitionParameters.progress,
                                                  _settings->clipStatusBarArea(), 0);
}

Size KSDeckSwitcherViewController::contentSizeForDisplayItemFromProvider(const Item&) {
    return view()->bounds().size;
}

void KSDeckSwitcherViewController::scrollViewDidScroll(const std::shared_ptr<TKScrollView>&) {
    view()->setNeedsLayout();
}
