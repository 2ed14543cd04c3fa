/*
 * Lets several hosts, each with its own style, take turns with one shared search and today
 * controller that lives in an isolation tank. Calls that change the shared controller go through
 * forwardableIsolatedController(), which is null unless the tank forwards to this host. Taking
 * over writes this host's delegates, style and modes into the controller; from then on the
 * controller reports mode changes back, and these update _currentMode and pass on to the delegate.
 * Requests to enter or leave search run the other way. Snapshots are put together from a picture
 * of the screen.
 */
#include "search/KSSearchEtceteraMultiplexingViewController.h"

#include "base/KSShellServices.h"
#include "base/KSViewSnapshotting.h"
#include "search/KSIsolationManager.h"
#include "search/KSIsolationTankController.h"
#include "search/KSIsolationTankWindow.h"
#include "search/KSSearchEtceteraIsolatedViewController.h"
#include "search/KSSearchEtceteraLayoutView.h"
#include "search/KSSearchEtceteraNavigationController.h"
#include "search/KSSearchEtceteraTransitionUtilities.h"

#include "base/KSLog.h"
#include "wallpaper/KSWallpaperController.h"

#include "foundation/InternalInconsistencyException.h"
#include "kestrineservices/KSSDisplayLayoutElement.h"
#include "toolkit/TKLayer.h"
#include "toolkit/TKScreen.h"
#include "toolkit/TKScrollView.h"
#include "toolkit/TKStatusBarWindow.h"
#include "toolkit/TKTextEffectsWindow.h"
#include "toolkit/TKWindowList.h"
#include "welkin/WKDisplayLayoutElement.h"
#include "widgets/WGWidgetGroupViewController.h"

#include <algorithm>

#include <fmt/format.h>

namespace {

constexpr const char* kClassName = "KSSearchEtceteraMultiplexingViewController";
constexpr const char* kSubclassersMustOverride = "Subclassers must override to use";
constexpr std::int64_t kSearchLayoutRole = 6;

} // namespace

// The root is the one shared controller whichever host asks, so the navigation controllers made
// here must not be taken for separate copies of the content.
std::shared_ptr<KSSearchEtceteraNavigationController> KSSearchEtceteraMultiplexingViewController::_makeNavigationController() {
    return KSSearchEtceteraNavigationController::withRootViewController(_sharedIsolatedController());
}

// Runs while the base constructor's argument is worked out, so it may not touch any member of the
// object. The first host registers the controller; later hosts find the identifier taken and just
// get it back.
std::optional<std::string> KSSearchEtceteraMultiplexingViewController::_registeredIsolationIdentifier() {
    const auto manager = KSShellServices::current().search().isolationManager();
    if (!manager->hasRegisteredViewControllerForIdentifier(kIsolationIdentifier)) {
        manager->registerViewControllerForIsolationIdentifier(_makeNavigationController(), kIsolationIdentifier);
        // Never shown and never unregistered: the tank lives as long as the process.
        manager->registerRequesterForIsolationIdentifier(kIsolationIdentifier, kIsolationIdentifier);
    }
    return std::string(kIsolationIdentifier);
}

KSSearchEtceteraMultiplexingViewController::KSSearchEtceteraMultiplexingViewController(KSSearchEtceteraStyle style)
    : KSMultiplexingViewController(_registeredIsolationIdentifier()),
      _style(style),
      _supportedModes(KSSearchEtceteraSupportedModesForStyle(style)) {
    // Style 0 is the one that fails, as its set is empty; all other styles give a set from 1 to 7
    // with search in it.
    KS_ASSERT(KSSearchEtceteraModesIncludeSearch(_supportedModes),
              fmt::format("attemping to initialize {} with an invalid combination of modes", kClassName));
}

KSSearchEtceteraMultiplexingViewController::~KSSearchEtceteraMultiplexingViewController() = default;

KSSearchEtceteraViewControllerModes KSSearchEtceteraMultiplexingViewController::currentMode() const {
    // Until a mode has been stored, the subclass's initial mode stands in, so callers do not see
    // None for a host that has not been shown yet.
    return _currentMode != KSSearchEtceteraViewControllerModeNone ? _currentMode : initialPresentationMode();
}

// willActivateHosting() asks for this, the default dismissal reason and the initial mode on a
// takeover, so a subclass has to override all three. The return after the assertion only matters
// if KS_ASSERT lets control go on.
KSSearchPresentationSource KSSearchEtceteraMultiplexingViewController::defaultSearchViewPresentationSource() const {
    KS_ASSERT(false, kSubclassersMustOverride);
    return KSSearchPresentationSource::Unset;
}

KSSearchDismissalReason KSSearchEtceteraMultiplexingViewController::defaultSearchViewDismissalReason() const {
    KS_ASSERT(false, kSubclassersMustOverride);
    return KSSearchEtceteraUnset;
}

// Besides the takeover, currentMode() calls this while no mode is stored, so an override must not
// call currentMode() in turn or the two would recurse.
KSSearchEtceteraViewControllerModes KSSearchEtceteraMultiplexingViewController::initialPresentationMode() const {
    KS_ASSERT(false, kSubclassersMustOverride);
    return KSSearchEtceteraViewControllerModeNone;
}

std::shared_ptr<TKViewController> KSSearchEtceteraMultiplexingViewController::createViewControllerForIsolation() {
    return _makeNavigationController();
}

// The gate to the shared controller. A null result means that another host has it or that no tank
// exists, and callers then drop the request or complete it with false. Ask again for each use,
// since the answer changes as hosts take turns.
std::shared_ptr<KSSearchEtceteraIsolatedViewController>
KSSearchEtceteraMultiplexingViewController::forwardableIsolatedController() const {
    // With no hosting delegate the tank is looked up by identifier, so the forwarding test below
    // can still be made.
    auto tank = hostingDelegate();
    if (!tank) {
        tank =
            KSShellServices::current().search().isolationManager()->tankForIsolationIdentifier(isolationIdentifier());
    }
    if (!tank || !tank->canForwardEventsToRealViewControllerForRequester(contextHostRequester())) {
        return nullptr;
    }
    return _sharedIsolatedController();
}

std::shared_ptr<KSSearchEtceteraIsolatedViewController>
KSSearchEtceteraMultiplexingViewController::_sharedIsolatedController() {
    return KSShellServices::current().search().searchEtceteraIsolatedViewController();
}

// Null if this host is not the one forwarded to or if the controller has no navigation controller.
std::shared_ptr<TKGestureRecognizer>
KSSearchEtceteraMultiplexingViewController::forwardableInteractivePopGestureRecognizer() const {
    const auto isolated = forwardableIsolatedController();
    const auto navigation = isolated ? isolated->navigationController() : nullptr;
    return navigation ? navigation->interactivePopGestureRecognizer() : nullptr;
}

void KSSearchEtceteraMultiplexingViewController::viewDidLoad() {
    KSMultiplexingViewController::viewDidLoad();
    _updateReachabilityObservation();
}

// --- Appearance and the display-layout element

void KSSearchEtceteraMultiplexingViewController::viewDidAppear(bool animated) {
    KSMultiplexingViewController::viewDidAppear(animated);
    // Made on the first appearance that has an identifier and kept for later ones. A host without
    // an identifier gets no element, which is why both appearance methods test for it.
    if (!_displayLayoutElement) {
        if (const auto identifier = displayLayoutElementIdentifier()) {
            _displayLayoutElement = std::make_shared<WKDisplayLayoutElement>(
                WKSDisplayType::Main, *identifier, WKSDisplayLayoutElementClass::forClass<KSSDisplayLayoutElement>());
        }
    }
    if (_displayLayoutElement) {
        // The builder runs with each activation, so level, fill and role are set here and not
        // where the element is made.
        _displayLayoutElement->activateWithBuilder([](WKSDisplayLayoutElement& element) {
            element.setLevel(0);
            element.setFillsDisplayBounds(true);
            element.setLayoutRole(kSearchLayoutRole);
        });
    }
}

void KSSearchEtceteraMultiplexingViewController::viewWillDisappear(bool animated) {
    KSMultiplexingViewController::viewWillDisappear(animated);
    if (_displayLayoutElement) {
        _displayLayoutElement->deactivate();
    }
}

// --- Taking over and releasing the shared controller

void KSSearchEtceteraMultiplexingViewController::willActivateHosting() {
    // Fetched once and used on both sides of the base class call, so the setup before it and the
    // mode read after it concern the same controller.
    const auto controller = forwardableIsolatedController();
    if (controller) {
        // The three delegates go in before style and modes, so that whatever the later setters
        // report reaches this host and not the previous one.
        controller->setDelegate(sharedFromThis<KSSearchEtceteraMultiplexingViewController>());
        controller->setSearchDelegate(sharedFromThis<KSSearchEtceteraMultiplexingViewController>());
        controller->setWidgetGroupDelegate(sharedFromThis<KSSearchEtceteraMultiplexingViewController>());
        controller->setCurrentStyle(_style);
        // Stored values for the next transition are handed over together with the defaults, since
        // a previous host may have left its own in the controller.
        controller->setSearchViewPresentationSourceForNextTransition(_searchViewPresentationSourceForNextTransition);
        controller->setSearchViewDismissalReasonForNextTransition(_searchViewDismissalReasonForNextTransition);
        controller->setDefaultSearchViewDismissalReason(defaultSearchViewDismissalReason());
        controller->setDefaultSearchViewPresentationSource(defaultSearchViewPresentationSource());
        controller->setWidgetsBlurContent(_shouldWidgetsBlurContent());
        controller->setCurrentMode(presentationMode());
        controller->setDefaultMode(initialPresentationMode());
    }
    KSMultiplexingViewController::willActivateHosting();
    if (controller) {
        const auto contentView = controller->contentView();
        contentView->updateViewForInitialPresentation();
        // Read back from the view after its initial update, so _currentMode holds the mode the
        // view settled on and not merely the one asked for above.
        _currentMode = contentView->currentMode();
    }
}

// The shared controller is tidied before the base class ends hosting, as reaching it depends on
// the tank still forwarding to this host.
void KSSearchEtceteraMultiplexingViewController::willDeactivateHosting() {
    if (const auto controller = forwardableIsolatedController()) {
        // Another host may already have taken the controller over.
        if (_isThis<KSSearchEtceteraIsolatedViewControllerAppearanceDelegate>(controller->delegate())) {
            controller->setDelegate(nullptr);
        }
        // Each delegate is tested by itself, because one may have been replaced while the others
        // still point here.
        if (_isThis<QSUISearchViewControllerDelegate>(controller->searchDelegate())) {
            controller->setSearchDelegate(nullptr);
        }
        if (_isThis<WGWidgetGroupViewControllerDelegate>(controller->widgetGroupDelegate())) {
            controller->setWidgetGroupDelegate(nullptr);
        }
        // The content view outlives this host's turn, so its bottom inset would otherwise carry
        // over to the next host.
        controller->contentView()->setContentBottomInset(0);
        controller->_willDeactivateHosting();
    }
    KSMultiplexingViewController::willDeactivateHosting();
}

// --- Mode changes of the shared controller

void KSSearchEtceteraMultiplexingViewController::searchEtceteraIsolatedViewControllerWillChangeToModeAnimated(
    KSSearchEtceteraIsolatedViewController&, KSSearchEtceteraViewControllerModes mode, bool animated) {
    // Only logs; the change still goes ahead. A host of style 2 supports 1, so a change to today
    // gives 2 & 1 = 0 and lands here.
    if ((mode & _supportedModes) == 0) {
        KSLogFoyer().error("%{public}@ changing to unsupported mode '%{public}@', only supports '%{public}@'!",
                           kClassName, KSSearchEtceteraModesDescription(mode),
                           KSSearchEtceteraModesDescription(_supportedModes));
    }
    // Set from this point until the did-change report. Meanwhile isShowingQuesa() answers false,
    // and setBlurProgressAnimated() does not refuse on account of the stored mode. _currentMode
    // still holds the old mode here.
    _transitioningModes = true;
    if (const auto delegate = this->delegate()) {
        delegate->searchEtceteraViewControllerWillChangeToModeAnimated(*this, mode, animated);
    }
    willChangeToModeAnimated(mode, animated);
}

void KSSearchEtceteraMultiplexingViewController::searchEtceteraIsolatedViewControllerChangingToModeAnimated(
    KSSearchEtceteraIsolatedViewController&, KSSearchEtceteraViewControllerModes mode, bool animated) {
    // The stored mode switches in this middle step, so hooks that run in the will-change step
    // still read the old mode and hooks from here on read the new one.
    _currentMode = mode;
    _transitioningModes = true;
    if (const auto delegate = this->delegate()) {
        delegate->searchEtceteraViewControllerChangingToModeAnimated(*this, mode, animated);
    }
    // Passes currentMode() and not the argument: if the reported mode is None, the subclass's hook
    // gets the initial mode, while the delegate above got None.
    changeToModeAnimated(currentMode(), animated);
}

void KSSearchEtceteraMultiplexingViewController::searchEtceteraIsolatedViewControllerDidChangeToModeAnimated(
    KSSearchEtceteraIsolatedViewController&, KSSearchEtceteraViewControllerModes mode, bool animated) {
    // Cleared before anyone is told, so a hook or delegate that calls isShowingQuesa() gets the
    // settled answer. The own hook runs before the delegate here, the reverse of the two earlier
    // steps.
    _transitioningModes = false;
    didChangeToModeAnimated(mode, animated);
    if (const auto delegate = this->delegate()) {
        delegate->searchEtceteraViewControllerDidChangeToModeAnimated(*this, mode, animated);
    }
}

bool KSSearchEtceteraMultiplexingViewController::searchEtceteraIsolatedViewControllerShouldPresentSearchFromSource(
    KSSearchEtceteraIsolatedViewController&, KSSearchPresentationSource source) {
    const auto delegate = this->delegate();
    // Without a delegate search may be presented.
    return !delegate || delegate->searchEtceteraViewControllerShouldPresentSearchFromSource(*this, source);
}

bool KSSearchEtceteraMultiplexingViewController::searchEtceteraIsolatedViewControllerShouldDelaySearchWillDismissWithReason(
    KSSearchEtceteraIsolatedViewController&, KSSearchDismissalReason reason) {
    const auto delegate = this->delegate();
    // Without a delegate the dismissal is not delayed, the opposite default to the presentation
    // question.
    return delegate && delegate->searchEtceteraViewControllerShouldDelaySearchWillDismissWithReason(*this, reason);
}

std::optional<std::int64_t> KSSearchEtceteraMultiplexingViewController::requestedWallpaperVariantForWidgetBackgroundViews() {
    return KSWallpaperVariantHomeScreen;
}

// --- Search

void KSSearchEtceteraMultiplexingViewController::searchFieldDidFocus() { enterQuesaAnimatedCompletion(true, nullptr); }

void KSSearchEtceteraMultiplexingViewController::dismissSearchViewWithReason(std::int64_t reason) {
    // The delegate hears of the dismissal before the exit begins, while search is still up.
    if (const auto delegate = this->delegate()) {
        delegate->searchEtceteraViewControllerWillDismissSearchWithReason(*this, reason);
    }
    exitQuesaForReasonAnimatedCompletion(reason, true, nullptr);
}

// The enter methods all end in _enterQuesaAnimatedPresentationSourceAnimationBeganCompletion().
// Those without a source argument pass the stored one, which that method clears afterwards.
void KSSearchEtceteraMultiplexingViewController::enterQuesaAnimatedCompletion(bool animated, Completion completion) {
    _enterQuesaAnimatedPresentationSourceAnimationBeganCompletion(
        animated, _searchViewPresentationSourceForNextTransition, nullptr, std::move(completion));
}

void KSSearchEtceteraMultiplexingViewController::_enterQuesaAnimatedPresentationSourceCompletion(
    bool animated, KSSearchPresentationSource source, Completion completion) {
    _enterQuesaAnimatedPresentationSourceAnimationBeganCompletion(animated, source, nullptr, std::move(completion));
}

void KSSearchEtceteraMultiplexingViewController::enterQuesaAnimatedAnimationBeganCompletion(bool animated,
                                                                                             Animations animationBegan,
                                                                                             Completion completion) {
    _enterQuesaAnimatedPresentationSourceAnimationBeganCompletion(
        animated, _searchViewPresentationSourceForNextTransition, std::move(animationBegan), std::move(completion));
}

void KSSearchEtceteraMultiplexingViewController::_enterQuesaAnimatedPresentationSourceAnimationBeganCompletion(
    bool animated, KSSearchPresentationSource source, Animations animationBegan, Completion completion) {
    if (const auto controller = forwardableIsolatedController()) {
        // Unset means the caller has no source to give, so the one the controller already holds is
        // left in place.
        if (source != KSSearchPresentationSource::Unset) {
            controller->setSearchViewPresentationSourceForNextTransition(source);
        }
        controller->enterQuesaAnimatedAnimationBeganCompletion(animated, std::move(animationBegan),
                                                                std::move(completion));
    } else if (completion) {
        // Called at once, before this method returns, so a caller must not count on the completion
        // arriving later. The animation-began block is dropped without being called.
        completion(false);
    }
    // The stored source serves one entry only.
    _searchViewPresentationSourceForNextTransition = KSSearchPresentationSource::Unset;
}

// The short form: no animation and nobody told of the end, even when this host cannot reach the
// controller.
void KSSearchEtceteraMultiplexingViewController::exitQuesaForReason(KSSearchDismissalReason reason) {
    exitQuesaForReasonAnimatedAnimationBeganCompletion(reason, false, nullptr, nullptr);
}

void KSSearchEtceteraMultiplexingViewController::exitQuesaForReasonAnimatedCompletion(KSSearchDismissalReason reason,
                                                                                       bool animated,
                                                                                       Completion completion) {
    exitQuesaForReasonAnimatedAnimationBeganCompletion(reason, animated, nullptr, std::move(completion));
}

void KSSearchEtceteraMultiplexingViewController::exitQuesaForReasonAnimatedAnimationBeganCompletion(
    KSSearchDismissalReason reason, bool animated, Animations animationBegan, Completion completion) {
    if (const auto controller = forwardableIsolatedController()) {
        controller->exitQuesaForReasonAnimatedAnimationBeganCompletion(reason, animated, std::move(animationBegan),
                                                                        std::move(completion));
    } else if (completion) {
        // As on entering, false tells the caller that nothing was forwarded and no exit will
        // follow.
        completion(false);
    }
}

bool KSSearchEtceteraMultiplexingViewController::isShowingQuesa() const {
    const auto controller = forwardableIsolatedController();
    // False for the whole of a mode transition, even when the controller already reports search as
    // showing; use currentMode() to learn where a transition is heading once it is under way.
    return controller && controller->isShowingQuesa() && !_transitioningModes;
}

void KSSearchEtceteraMultiplexingViewController::_setCurrentMode(KSSearchEtceteraViewControllerModes mode) {
    // Writes _currentMode without telling the shared controller or the delegate, so it must not
    // run while the view is on screen, where the two would disagree.
    KS_ASSERT(appearState() == TKViewControllerAppearState::Disappeared,
              "This method is for testing and is unsafe if called when we are visible");
    // Refuses 0 and unions such as 3, since the rest of the class compares the current mode with
    // single values.
    KS_ASSERT(KSSearchEtceteraIsSingleMode(mode), "Only a single valid mode");
    _currentMode = mode;
}

void KSSearchEtceteraMultiplexingViewController::setSeparatorVisibleAnimated(bool visible, bool animated) {
    const auto controller = forwardableIsolatedController();
    // A request from a host without the controller is dropped, so it cannot alter the bar while
    // another host is using it.
    if (const auto navigation = controller ? controller->navigationController() : nullptr) {
        navigation->setSeparatorVisibleAnimated(visible, animated);
    }
}

void KSSearchEtceteraMultiplexingViewController::setBlurProgressAnimated(double progress, bool animated) {
    // Once search has settled, progress from outside is ignored so that it cannot undo search's
    // blur. The test reads the stored mode, without the fallback to the initial mode that
    // currentMode() has.
    if (_currentMode == KSSearchEtceteraViewControllerModeSearch && !_transitioningModes) {
        return;
    }
    const auto controller = forwardableIsolatedController();
    // Covers the time when the controller is already on its way to search, which the stored mode
    // and flag above need not show yet.
    if (!controller || controller->isTransitioningToQuesa()) {
        return;
    }
    if (const auto navigation = controller->navigationController()) {
        navigation->setBlurProgressAnimated(progress, animated);
    }
}

// --- Snapshots

bool KSSearchEtceteraMultiplexingViewController::_shouldExcludeWindowFromSnapshot(const TKWindow& window) {
    // The pointer form of dynamic_cast gives null on a mismatch instead of throwing, so this also
    // matches windows of derived classes.
    return dynamic_cast<const TKTextEffectsWindow*>(&window) || dynamic_cast<const TKStatusBarWindow*>(&window);
}

std::vector<std::shared_ptr<TKWindow>> KSSearchEtceteraMultiplexingViewController::_visibleWindows() {
    return TKWindowList::sharedInstance()->windowsOnScreen(nullptr);
}

std::shared_ptr<TKView> KSSearchEtceteraMultiplexingViewController::_screenSnapshotViewWithRect(const Rect& rect) {
    // Takes a new picture of the screen for one cut. To make several cuts, take the picture once
    // and use _cutOfScreenSnapshot(), as customSnapshotView() does.
    return _cutOfScreenSnapshot(*_screenSnapshotView(), rect);
}

std::shared_ptr<TKView> KSSearchEtceteraMultiplexingViewController::_screenSnapshotView() {
    const std::vector<std::shared_ptr<TKWindow>> visible = _visibleWindows();
    // True for a window that will itself be in the picture: on screen and not of an excluded kind.
    // It accepts null, so a tank without a host window can be tested directly.
    const auto isShownAndKept = [&](const std::shared_ptr<TKWindow>& window) {
        return window && std::find(visible.begin(), visible.end(), window) != visible.end() &&
               !_shouldExcludeWindowFromSnapshot(*window);
    };
    std::vector<std::shared_ptr<TKWindow>> excluded;
    for (const auto& window : visible) {
        if (_shouldExcludeWindowFromSnapshot(*window)) {
            excluded.push_back(window);
        } else if (const auto tankWindow = std::dynamic_pointer_cast<KSIsolationTankWindow>(window)) {
            const auto tank = tankWindow->isolationTankController();
            // The tank's window is left out only if its active requester's window is in the
            // picture. If that window is off screen or excluded, the tank's window stays in, as
            // nothing else would stand for it.
            if (tank && isShownAndKept(tank->hostWindowForActiveRequester())) {
                excluded.push_back(window);
            }
        }
    }
    return ks_mainScreenSnapshotView(excluded);
}

// Shows part of an existing picture by pointing a new layer at the same contents, so no further
// drawing is needed. The rectangle is in screen coordinates and also becomes the view's frame;
// callers that place the cut inside another view set the frame again.
std::shared_ptr<TKView> KSSearchEtceteraMultiplexingViewController::_cutOfScreenSnapshot(const TKView& screenSnapshot,
                                                                                         const Rect& rect) {
    auto cut = std::make_shared<TKView>(rect);
    const auto& source = *screenSnapshot.layer();
    const auto layer = cut->layer();
    layer->setContents(source.contents());
    layer->setContentsGravity(source.contentsGravity());
    layer->setContentsScale(source.contentsScale());
    const Rect screen = screenSnapshot.bounds();
    // Avoids dividing by zero; with an empty screen the layer's contents rectangle is left as it
    // was.
    if (screen.width() > 0 && screen.height() > 0) {
        // The contents rectangle is in fractions of the picture. On a 400 by 800 screen a cut at y
        // 200, 400 wide and 80 high, becomes x 0, y 0.25, width 1, height 0.1.
        layer->setContentsRect(Rect::make(rect.minX() / screen.width(), rect.minY() / screen.height(),
                                          rect.width() / screen.width(), rect.height() / screen.height()));
    }
    return cut;
}

std::shared_ptr<TKView> KSSearchEtceteraMultiplexingViewController::customSnapshotView() const {
    // For search the picture of the whole screen is the snapshot, so no parts need to be laid out.
    if (currentMode() == KSSearchEtceteraViewControllerModeSearch) {
        const auto screen = TKScreen::mainScreen();
        return _screenSnapshotViewWithRect(screen ? screen->bounds() : Rect());
    }
    // Asks without loading: a snapshot should not bring the view into being, and null tells the
    // caller there is nothing to picture.
    const auto view = viewIfLoaded();
    if (!view) {
        return nullptr;
    }
    auto snapshot = KSSearchEtceteraSnapshotViewOfView(view);
    // One picture of the screen serves every part laid on the view.
    const auto screenSnapshot = _screenSnapshotView();
    // Taken directly and not through forwardableIsolatedController(), since the snapshot only
    // reads positions and is not refused for want of forwarding.
    const auto controller = _sharedIsolatedController();
    const auto navigation = controller->navigationController();
    const auto bar = navigation ? navigation->navigationBar() : nullptr;
    // A null rectangle adds nothing to a union, so without a bar the status bar's area alone is
    // left, and with neither the part is skipped below.
    Rect chrome = bar ? KSSearchEtceteraScreenRectOfRectInView(bar->bounds(), *bar) : Rect::null();
    for (const auto& window : _visibleWindows()) {
        if (dynamic_cast<const TKStatusBarWindow*>(window.get())) {
            // Bar and status bar become a single part: areas from y 0 to 20 and from 20 to 64 join
            // into one from 0 to 64.
            chrome = chrome.unionWith(KSSearchEtceteraScreenRectOfRectInView(window->bounds(), *window));
        }
    }
    if (!chrome.isNull()) {
        auto part = _cutOfScreenSnapshot(*screenSnapshot, chrome);
        // The cut was made in screen coordinates, but a subview's frame is in its parent's, so the
        // rectangle is converted for its place in the snapshot.
        part->setFrame(KSSearchEtceteraRectInViewOfScreenRect(chrome, *view));
        snapshot->addSubview(part);
    }
    if (currentMode() != KSSearchEtceteraViewControllerModeToday) {
        return snapshot;
    }
    const auto today = controller->todayViewController();
    // Again asks without loading. The superview is needed as the common space into which both
    // columns are converted.
    const auto todayView = today ? today->viewIfLoaded() : nullptr;
    const auto todaySuperview = todayView ? todayView->superview() : nullptr;
    if (!todaySuperview) {
        return snapshot;
    }
    // The major column, and the minor one when two columns show.
    for (const auto& scrollView : {today->majorScrollView(), today->minorScrollView()}) {
        const auto container = scrollView ? scrollView->superview() : nullptr;
        // A column that is absent, detached or hidden gets no part, which leaves one part when a
        // single column shows.
        if (!container || scrollView->isHidden()) {
            continue;
        }
        // The content's area clipped to the scroll view's frame, both in the container's space:
        // content 300 high in a frame 600 high gives 300, while content 1000 high gives no more
        // than 600.
        const Rect content =
            scrollView->convertRectToView(Rect{{0, 0}, scrollView->contentSize()}, container).intersection(
                scrollView->frame());
        if (content.isEmpty()) {
            continue;
        }
        Rect rect = container->convertRectToView(content, todaySuperview);
        // Makes the part at least as tall as the view, so with a short list the picture still
        // covers the area beneath it: 300 in a view 800 high becomes 800.
        rect.size.height = std::max(rect.size.height, view->bounds().height());
        auto part = _cutOfScreenSnapshot(*screenSnapshot, KSSearchEtceteraScreenRectOfRectInView(rect, *todaySuperview));
        part->setFrame(rect);
        snapshot->addSubview(part);
    }
    return snapshot;
}
