/*
 * Shows a live application inside a switcher card: the card holds an orientation wrapper, and the
 * wrapper holds the application's view with a drawn status bar above it. withFrame constructs the
 * view and then calls _install, which adds the subviews, picks the wallpaper and tries to make the
 * bar. A change of orientation or content mode asks for a layout, in which layoutSubviews places
 * the wrapper and the bar together. The presenting and dismissing callbacks fade the bar, and they
 * borrow and give back the application's mask of suppressed status-bar overrides.
 */
#include "switcher/KSSwitcherAppViewWrapperPageContentView.h"

#include "applications/KSApplication.h"
#include "base/KSScreenScale.h"
#include "scenes/KSAppView.h"
#include "scenes/KSLayoutElement.h"
#include "scenes/KSLayoutState.h"
#include "scenes/KSMainDisplaySceneManager.h"
#include "scenes/KSOrientationTransformWrapperView.h"
#include "scenes/KSSceneLayoutCoordinateSpace.h"
#include "scenes/KSSceneLayoutViewController.h"
#include "scenes/KSSceneManagerCoordinator.h"
#include "statusbar/KSFakeStatusBarView.h"
#include "switcher/KSSwitcherCardStatusBar.h"

#include "foundation/InternalInconsistencyException.h"
#include "toolkit/TKLayer.h"
#include "welkin/TKSystemNavigationAction.h"

namespace {

// Every status-bar override bit: none shows on the application while its card is up.
constexpr std::int32_t kAllStatusBarStyleOverrides = -1;

} // namespace

std::shared_ptr<KSSwitcherAppViewWrapperPageContentView>
KSSwitcherAppViewWrapperPageContentView::withFrame(const Rect& frame, std::shared_ptr<KSAppView> appView,
                                                   std::shared_ptr<const KSDisplayItem> displayItem,
                                                   std::shared_ptr<KSLayoutState> layoutState,
                                                   const std::shared_ptr<KSSwitcherAppViewWrapperPageContentViewDelegate>& delegate) {
    // The constructor leaves _appTransformView null, while setOrientation and layoutSubviews use
    // it unchecked, so _install has to run before anything else touches the view.
    auto view = std::make_shared<KSSwitcherAppViewWrapperPageContentView>(
        frame, std::move(appView), std::move(displayItem), std::move(layoutState), delegate);
    view->_install();
    return view;
}

KSSwitcherAppViewWrapperPageContentView::KSSwitcherAppViewWrapperPageContentView(
    const Rect& frame, std::shared_ptr<KSAppView> appView, std::shared_ptr<const KSDisplayItem> displayItem,
    std::shared_ptr<KSLayoutState> layoutState,
    const std::shared_ptr<KSSwitcherAppViewWrapperPageContentViewDelegate>& delegate)
    : KSSwitcherWallpaperPageContentView(frame), _appView(std::move(appView)),
      _displayItem(std::move(displayItem)), _layoutState(std::move(layoutState)), _delegate(delegate) {
    // Later methods dereference _appView and _layoutState without a check, so neither may be null.
    KS_PARAMETER_ASSERT(_appView);
    KS_PARAMETER_ASSERT(_displayItem);
    // The delegate has to exist at construction, but it is kept weakly, so delegate() can return
    // null later.
    KS_PARAMETER_ASSERT(delegate);
    KS_PARAMETER_ASSERT(_layoutState);
}

void KSSwitcherAppViewWrapperPageContentView::_install() {
    // The wrapper can be taller than the card and start above its top, so whatever sticks out has
    // to be cut off.
    setClipsToBounds(true);
    _appTransformView = std::make_shared<KSOrientationTransformWrapperView>(bounds());
    _appTransformView->addContentView(_appView);
    addSubview(_appTransformView);
    setNeedsLayout();
    // A translucent application shows its own wallpaper; a pinned pair stands on the dark one.
    const auto& application = _appView->application();
    if (application && application->isTranslucent()) {
        setWallpaperStyle(application->wallpaperStyle());
    } else if (KSLayoutStateHasPinnedSideApplication(_layoutState)) {
        setWallpaperStyle(KSWallpaperStylePinnedSideApplications);
    }
    // Rasterizing is meant for the time the card is up; viewDismissing turns it off whatever the
    // display mode.
    if (_appView->displayMode() == KSAppViewDisplayMode::LiveContent)
        KSSetShouldRasterizeLayer(layer(), true);
    // Comes after the wrapper is in place, because the bar's container is added to it.
    _createStatusBarIfNeeded();
}

void KSSwitcherAppViewWrapperPageContentView::setContentMode(TKViewContentMode mode) {
    // Bottom is the one mode layoutSubviews looks at; the others leave the application where the
    // layout puts it.
    _contentMode = mode;
    setNeedsLayout();
}

void KSSwitcherAppViewWrapperPageContentView::setCornerRadius(double radius) {
    KSSwitcherWallpaperPageContentView::setCornerRadius(radius);
    // The radius on this view's own layer works with the clipping set in _install, so the corners
    // of the live view are cut as well.
    layer()->setCornerRadius(radius);
}

// --- The status bar

void KSSwitcherAppViewWrapperPageContentView::_createStatusBarIfNeeded() {
    const auto& application = _appView->application();
    // An existing bar is kept, so prepareToBecomeVisibleIfNecessary can call this repeatedly. If
    // makeForApplication gave no bar, the next call tries again.
    if (_fakeStatusBar || !application)
        return;
    _fakeStatusBar = KSSwitcherCardStatusBar::makeForApplication(*application, true, true);
    if (!_fakeStatusBar)
        return;
    _statusBarContainer = std::make_shared<TKView>(bounds());
    // The container covers the whole application, so with interaction on it would take touches
    // meant for the live view.
    _statusBarContainer->setUserInteractionEnabled(false);
    _statusBarContainer->addSubview(_fakeStatusBar);
    _appTransformView->addContentView(_statusBarContainer);
    _updateBreadcrumbOverrides();
    setNeedsLayout();
}

// Needs _fakeStatusBar to be set. It runs once, when the bar is made, so a later change of the
// navigation action does not reach the bar.
void KSSwitcherAppViewWrapperPageContentView::_updateBreadcrumbOverrides() {
    const auto manager = KSSceneManagerCoordinator::mainDisplaySceneManager();
    const auto action = manager ? manager->currentBreadcrumbNavigationAction() : nullptr;
    if (action && action->isValid()) {
        _fakeStatusBar->setOverrideBreadcrumbTitleSecondaryTitle(
            action->titleForDestination(TKSystemNavigationAction::kDestinationPrevious),
            action->URLForDestination(TKSystemNavigationAction::kDestinationLink));
    } else {
        _fakeStatusBar->setOverrideBreadcrumbTitleSecondaryTitle("", "");
    }
}

void KSSwitcherAppViewWrapperPageContentView::_layoutFakeStatusBar() {
    if (!_fakeStatusBar)
        return;
    // Brings the wrapper's layout up to date before the container's bounds are read for the bar's
    // frame.
    _appTransformView->layoutIfNeeded();
    _fakeStatusBar->setOrientation(_appTransformView->contentOrientation());
    _fakeStatusBar->setFrame(KSSwitcherCardStatusBar::frameInRect(*_fakeStatusBar, *_appView->application(),
                                                                  _statusBarContainer->bounds(), orientation()));
    // The live view shares the wrapper with the bar and must stay beneath it.
    _appTransformView->bringSubviewToFront(_statusBarContainer);
}

void KSSwitcherAppViewWrapperPageContentView::viewPresenting(
    const std::shared_ptr<const KSDisplayItem>& item, bool interactive, double initialProgress,
    const std::shared_ptr<KSWorkspaceTransitionRequest>& request) {
    if (const auto& application = _appView->application()) {
        // The mask has to be read before the next line overwrites it with every bit; it is put
        // back by viewDismissing or by an interaction that ends uncommitted.
        _statusBarStyleOverridesToSuppress = application->statusBar().statusBarStyleOverridesToSuppress();
        application->statusBar().setForceSuppressStatusBarOverrides(kAllStatusBarStyleOverrides);
    }
    _presenting = true;
    _interactive = interactive;
    KSSwitcherCardStatusBar::setAlpha(_fakeStatusBar, 0, interactive ? KSSwitcherCardStatusBar::kFadeDuration : 0);
    KSSwitcherWallpaperPageContentView::viewPresenting(item, interactive, initialProgress, request);
}

void KSSwitcherAppViewWrapperPageContentView::viewDismissing(
    const std::shared_ptr<const KSDisplayItem>& item, bool interactive, double initialProgress,
    const std::shared_ptr<KSWorkspaceTransitionRequest>& request) {
    _presenting = false;
    _interactive = interactive;
    _restoreStatusBarStyleOverridesToSuppress();
    KSSetShouldRasterizeLayer(layer(), false);
    // An interactive dismissal leaves the bar as it is, and interactionDidEnd fades it in once the
    // finger is done.
    if (!interactive)
        KSSwitcherCardStatusBar::setAlpha(_fakeStatusBar, 1, 0);
    KSSwitcherWallpaperPageContentView::viewDismissing(item, interactive, initialProgress, request);
}

void KSSwitcherAppViewWrapperPageContentView::interactionDidEnd(bool committed) {
    // The bar stays hidden only after a committed presentation. An uncommitted presentation gives
    // the overrides back and fades the bar in. After a dismissal the bar fades in either way,
    // since _presenting is false by then.
    if (!(_presenting && committed)) {
        if (!committed)
            _restoreStatusBarStyleOverridesToSuppress();
        KSSwitcherCardStatusBar::setAlpha(_fakeStatusBar, 1, KSSwitcherCardStatusBar::kFadeDuration);
    }
    _interactive = false;
}

// The saved mask starts at 0, so a dismissal without an earlier presentation sets the forced mask
// to 0.
void KSSwitcherAppViewWrapperPageContentView::_restoreStatusBarStyleOverridesToSuppress() {
    if (const auto& application = _appView->application())
        application->statusBar().setForceSuppressStatusBarOverrides(_statusBarStyleOverridesToSuppress);
}

void KSSwitcherAppViewWrapperPageContentView::setOrientation(TKInterfaceOrientation orientation) {
    KSSwitcherWallpaperPageContentView::setOrientation(orientation);
    // An application without an orientation of its own yet shows as it would launch in the card's.
    const auto& application = _appView->application();
    const auto applicationOrientation =
        application ? static_cast<TKInterfaceOrientation>(
                          application->scenes().activationInterfaceOrientationForOrientation(
                              static_cast<std::int64_t>(orientation)))
                    : orientation;
    // The wrapper turns from the card's orientation to the application's, and the wallpaper
    // follows the application rather than the card. With no application both are the same and
    // nothing is turned.
    _appTransformView->setContainerOrientation(orientation);
    _appTransformView->setContentOrientation(applicationOrientation);
    setDesiredWallpaperOrientation(applicationOrientation);
    setNeedsLayout();
}

void KSSwitcherAppViewWrapperPageContentView::invalidate() {
    _appView->invalidate();
}

void KSSwitcherAppViewWrapperPageContentView::layoutSubviews() {
    KSSwitcherWallpaperPageContentView::layoutSubviews();
    const auto layout = KSSceneLayoutViewController::mainDisplayLayoutViewController();
    const auto primary = _layoutState->elementWithRole(KSLayoutRole::Primary);
    // Without a layout controller or an identified primary element there is no reference frame to
    // ask for, so the application fills the card.
    if (!layout || !primary || !primary->identifier()) {
        _appTransformView->setFrame(bounds());
        _layoutFakeStatusBar();
        return;
    }
    const Rect reference =
        layout->referenceFrameForIdentifierInLayoutState(*primary->identifier(), _layoutState);
    const auto portrait = layout->coordinateSpaceForInterfaceOrientation(TKInterfaceOrientation::Portrait);
    const auto own = layout->coordinateSpaceForInterfaceOrientation(
        orientation() == TKInterfaceOrientation::Unknown ? TKInterfaceOrientation::Portrait : orientation());
    // The reference frame is in portrait coordinates and has to be expressed in those of the
    // card's orientation. An unknown orientation counts as portrait.
    Rect frame = portrait->convertRectToCoordinateSpace(reference, own.get());
    // Lines up the lower edges: a card 500 high with a frame 667 high gives y = 500 - 667 = -167,
    // and the clipping hides the top 167 points.
    if (_contentMode == TKViewContentMode::Bottom)
        frame.origin.y = bounds().height() - frame.height();
    _appTransformView->setFrame(frame);
    _layoutFakeStatusBar();
}
