/*
 * Shows a remote alert on a switcher card in one of two ways: as a hosted picture from the scene's
 * host manager, or as the alert's live view, installed through a view controller. _contentView
 * holds whichever is shown and _installed tells them apart. Both use the same container view,
 * which goes into the portrait wrapper for the picture and into the rotating wrapper for the live
 * view. _updateHosting starts and stops the picture as the alert, manager, superview or window
 * changes, while viewDismissing gives the live view back.
 */
#include "switcher/KSAppSwitcherRemoteAlertCellView.h"

#include "alerts/KSAlertView.h"
#include "alerts/KSRemoteAlertAdapter.h"
#include "applications/KSStateSettings.h"
#include "scenes/KSDisplayItem.h"
#include "scenes/KSOrientationTransformWrapperView.h"
#include "statusbar/KSFakeStatusBarView.h"

#include "graphics/TKColor.h"
#include "toolkit/TKLayer.h"
#include "toolkit/TKScreen.h"
#include "toolkit/TKStatusBar.h"
#include "toolkit/TKStatusBarStyleRequest.h"
#include "toolkit/TKViewController.h"
#include "welkin/WKSceneHostManager.h"

namespace {

// The background style of a card with no alert behind it.
constexpr std::int64_t kPlaceholderBackgroundStyle = 4;
// The host view keeps showing the last picture while another requester hosts.
constexpr auto kHostAppearanceStyle = WKSceneHostAppearanceStyle::LastContentPlaceholder;

// No alert and an alert with no preference both come out as Portrait, so layout has a definite
// orientation to work with.
TKInterfaceOrientation alertOrientation(const KSRemoteAlertAdapter* alert) {
    const auto orientation =
        alert ? alert->preferredInterfaceOrientationForPresentation() : TKInterfaceOrientation::Unknown;
    return orientation == TKInterfaceOrientation::Unknown ? TKInterfaceOrientation::Portrait : orientation;
}

} // namespace

KSAppSwitcherRemoteAlertCellView::KSAppSwitcherRemoteAlertCellView(const Rect& frame, Item displayItem)
    : KSSwitcherWallpaperPageContentView(frame), _displayItem(std::move(displayItem)) {}

std::shared_ptr<KSAppSwitcherRemoteAlertCellView> KSAppSwitcherRemoteAlertCellView::withFrameRemoteAlertDisplayItem(
    const Rect& frame, std::shared_ptr<KSRemoteAlertAdapter> alert, Item displayItem) {
    // The cell must be owned by a shared pointer before setAlert runs, because setAlert calls
    // sharedFromThis; the set-up is therefore done here and not in the constructor.
    auto cell = std::make_shared<KSAppSwitcherRemoteAlertCellView>(frame, std::move(displayItem));
    cell->setClipsToBounds(true);
    cell->_rotatingContentWrapper = std::make_shared<KSOrientationTransformWrapperView>(cell->bounds());
    cell->_portraitContentWrapper = std::make_shared<KSOrientationTransformWrapperView>(cell->bounds());
    cell->addSubview(cell->_rotatingContentWrapper);
    cell->addSubview(cell->_portraitContentWrapper);
    cell->_portraitContentWrapper->setContentOrientation(TKInterfaceOrientation::Portrait);
    cell->_alertContentViewWrapper = std::make_shared<TKView>(Rect{Point{}, frame.size});
    if (alert)
        cell->setAlert(alert);
    // Without an alert setAlert is not called, so this is what gives the card its placeholder
    // wallpaper.
    cell->updateBackgroundStyle();
    return cell;
}

void KSAppSwitcherRemoteAlertCellView::setAlert(const std::shared_ptr<KSRemoteAlertAdapter>& alert) {
    if (alert == _remoteAlert)
        return;
    // The observation of the former alert ends before the new one begins, so its style reports no
    // longer reach this card.
    _backgroundStyleObservation = nullptr;
    if (alert) {
        // The callback holds the cell weakly, so observing an alert does not keep a discarded card
        // alive.
        const std::weak_ptr<KSAppSwitcherRemoteAlertCellView> weakSelf =
            sharedFromThis<KSAppSwitcherRemoteAlertCellView>();
        _backgroundStyleObservation = alert->observeRequestedBackgroundStyle([weakSelf] {
            if (const auto self = weakSelf.lock())
                self->updateBackgroundStyle();
        });
    }
    // The alert is stored before the two calls below because both read _remoteAlert.
    _remoteAlert = alert;
    updateBackgroundStyle();
    _updateHosting();
}

void KSAppSwitcherRemoteAlertCellView::updateBackgroundStyle() {
    const std::int64_t backgroundStyle =
        _remoteAlert ? _remoteAlert->requestedBackgroundStyle() : kPlaceholderBackgroundStyle;
    setWallpaperStyle(KSWallpaperStyleForBackgroundStyle(backgroundStyle));
}

void KSAppSwitcherRemoteAlertCellView::hostAlertWithManager(const std::shared_ptr<WKSceneHostManager>& manager) {
    if (manager == _contextHostManager)
        return;
    _contextHostManager = manager;
    _updateHosting();
}

// The superview and the window can arrive in separate steps, so both hooks call _updateHosting.
// Repeated calls do no harm, as the content already present stops a second start.
void KSAppSwitcherRemoteAlertCellView::didMoveToSuperview() {
    KSSwitcherWallpaperPageContentView::didMoveToSuperview();
    _updateHosting();
}

void KSAppSwitcherRemoteAlertCellView::didMoveToWindow() {
    KSSwitcherWallpaperPageContentView::didMoveToWindow();
    _updateHosting();
}

// Swaps the view inside the container and leaves the container where it is; callers then add the
// container to the wrapper that suits the content. Null empties it.
void KSAppSwitcherRemoteAlertCellView::_setContentView(const std::shared_ptr<TKView>& view) {
    if (_contentView && _contentView != view)
        _contentView->removeFromSuperview();
    _contentView = view;
    if (!view)
        return;
    view->setFrame(_alertContentViewWrapper->bounds());
    _alertContentViewWrapper->addSubview(view);
}

// Compares where the card is with what it shows. On screen with no content, it starts hosting; off
// screen with a hosted picture, it stops; with an installed live view, or with content while on
// screen, it changes nothing. Without both an alert and a manager it does nothing.
void KSAppSwitcherRemoteAlertCellView::_updateHosting() {
    if (!_remoteAlert || !_contextHostManager)
        return;
    const bool onScreen = superview() && window();
    if (onScreen && !_contentView) {
        const auto hostView = _contextHostManager->hostViewForRequesterAppearanceStyle(kHostRequester,
                                                                                      kHostAppearanceStyle);
        // Nothing has been changed yet at this point, so a later call can try again.
        if (!hostView)
            return;
        _contextHostManager->enableHostingForRequesterOrderFront(kHostRequester, true);
        hostView->setBackgroundColor(TKColor::blackColor());
        // The wrappers size the container after the cell's own layout: the host view follows.
        hostView->setAutoresizingMask(TKViewAutoresizingFlexibleWidth | TKViewAutoresizingFlexibleHeight);
        // Marks the content as a hosted picture, which lets the branch below take it down once the
        // card leaves the screen.
        _installed = false;
        _setContentView(hostView);
        _portraitContentWrapper->addContentView(_alertContentViewWrapper);
        // The card draws the wallpaper itself: the alert's own is put away
        // until the card goes.
        _remoteAlertHasCustomWallpaperStyle = _remoteAlert->wantsCustomBackgroundStyle();
        // The style and the tunnel state are read before the two calls that clear them; read
        // afterwards, there would be nothing to restore.
        _remoteAlertWallpaperStyle = _remoteAlert->customBackgroundStyle();
        _remoteAlertRemoteTunnelingWasActive = _remoteAlert->isWallpaperTunnelActive();
        _remoteAlert->removeBackgroundStyleWithAnimationFactory(nullptr);
        _remoteAlert->setWallpaperTunnelActive(false);
        setNeedsLayout();
    } else if (!onScreen && _contentView && !_installed) {
        _contextHostManager->disableHostingForRequester(kHostRequester);
        _contentView->removeFromSuperview();
        _contentView = nullptr;
        // Only an alert still shown gets its wallpaper back.
        if (_remoteAlert->alertManager()) {
            // The style is set again only if the alert had a custom one, and the tunnel returns to
            // its earlier state only if the alert has a display view.
            if (_remoteAlertHasCustomWallpaperStyle)
                _remoteAlert->setBackgroundStyleWithAnimationFactory(_remoteAlertWallpaperStyle, nullptr);
            if (_remoteAlert->display())
                _remoteAlert->setWallpaperTunnelActive(_remoteAlertRemoteTunnelingWasActive);
        }
    }
}

// Puts the live alert into the card in the order view controller containment expects: begin the
// appearance, add the child, place its view, report the move to the parent, end the appearance.
// Without a view controller the view is still placed, but no parent is set.
void KSAppSwitcherRemoteAlertCellView::installAlertInViewController(
    const std::shared_ptr<TKViewController>& viewController) {
    if (!_remoteAlert)
        return;
    const auto alert = _remoteAlert;
    alert->beginAppearanceTransitionAnimated(true, false);
    if (viewController)
        viewController->addChildViewController(alert);
    // An alert that has no display view yet gets one before its view is taken for the card.
    if (!alert->display())
        alert->setDisplay(alert->alertDisplayViewWithSize(Size{}));
    // From here _updateHosting leaves the content alone when the card goes off screen;
    // _removeInstalledAlert clears the flag.
    _installed = true;
    _setContentView(alert->view());
    // The live view lies in the alert's own orientation, which layoutSubviews gives to this
    // wrapper, whereas the portrait wrapper's content orientation is set once to Portrait.
    _rotatingContentWrapper->addContentView(_alertContentViewWrapper);
    if (viewController)
        alert->didMoveToParentViewController(viewController);
    alert->endAppearanceTransition();
}

// Undoes installAlertInViewController in reverse: the alert is told it is losing its parent before
// its view goes, and leaves the parent afterwards. _remoteAlert must be set, as it is used without
// a check.
void KSAppSwitcherRemoteAlertCellView::_removeInstalledAlert() {
    const auto alert = _remoteAlert;
    alert->beginAppearanceTransitionAnimated(false, false);
    alert->willMoveToParentViewController(nullptr);
    if (_contentView)
        _contentView->removeFromSuperview();
    alert->removeFromParentViewController();
    _contentView = nullptr;
    _installed = false;
    alert->endAppearanceTransition();
}

void KSAppSwitcherRemoteAlertCellView::layoutSubviews() {
    KSSwitcherWallpaperPageContentView::layoutSubviews();
    _rotatingContentWrapper->setFrame(bounds());
    _portraitContentWrapper->setFrame(bounds());
    // Read at each layout, so a changed preference of the alert takes effect at the next pass, for
    // the live content and the wallpaper alike.
    const auto orientation = alertOrientation(_remoteAlert.get());
    _rotatingContentWrapper->setContentOrientation(orientation);
    setDesiredWallpaperOrientation(orientation);
    if (_contentView)
        _contentView->setFrame(_alertContentViewWrapper->bounds());
}

void KSAppSwitcherRemoteAlertCellView::setOrientation(TKInterfaceOrientation orientation) {
    KSSwitcherWallpaperPageContentView::setOrientation(orientation);
    // Both wrappers learn the card's orientation, whichever holds the container, so the content
    // can move from one to the other without a further update.
    _portraitContentWrapper->setContainerOrientation(orientation);
    _rotatingContentWrapper->setContainerOrientation(orientation);
    setNeedsLayout();
}

// Ignores the offered size. A 375 by 667 screen gives 375 by 667 in portrait and 667 by 375 in
// landscape.
Size KSAppSwitcherRemoteAlertCellView::sizeThatFits(const Size&) const {
    const Size screen = TKScreen::mainScreen()->bounds().size;
    return TKInterfaceOrientationIsLandscape(orientation()) ? Size{screen.height, screen.width} : screen;
}

void KSAppSwitcherRemoteAlertCellView::setCornerRadius(double radius) {
    KSSwitcherWallpaperPageContentView::setCornerRadius(radius);
    layer()->setCornerRadius(radius);
}

void KSAppSwitcherRemoteAlertCellView::prepareToBecomeVisibleIfNecessary() {
    updateBackgroundStyle();
    // The bar is made once and takes its style at that moment; later calls refresh the wallpaper
    // alone.
    if (_fakeStatusBar)
        return;
    // Without an alert the card shows the bar as the shell's own is asked to look.
    _fakeStatusBar = std::make_shared<KSFakeStatusBarView>(Rect{}, true);
    _fakeStatusBar->setStyleRequest(_remoteAlert ? _remoteAlert->effectiveStatusBarStyleRequest()
                                                 : TKStatusBar::applicationStatusBar().styleRequest());
    _rotatingContentWrapper->addContentView(_fakeStatusBar);
    _rotatingContentWrapper->bringSubviewToFront(_fakeStatusBar);
}

void KSAppSwitcherRemoteAlertCellView::viewPresenting(const Item&, bool, double,
                                                      const std::shared_ptr<KSWorkspaceTransitionRequest>&) {
    // The bar is hidden but kept, so that viewDismissing can show it again.
    if (_fakeStatusBar)
        _fakeStatusBar->setAlpha(0);
}

void KSAppSwitcherRemoteAlertCellView::viewDismissing(const Item& item, bool interactive, double initialProgress,
                                                      const std::shared_ptr<KSWorkspaceTransitionRequest>& request) {
    KSSwitcherWallpaperPageContentView::viewDismissing(item, interactive, initialProgress, request);
    // The bar comes back only for an alert that shows the shell's status bar; otherwise its alpha
    // stays as it was.
    if (_fakeStatusBar && _remoteAlert && _remoteAlert->showsKestrineStatusBar())
        _fakeStatusBar->setAlpha(1);
    // Leaving for another card gives the alert's view back; going into this
    // card keeps it in place.
    const bool intoThisCard = item && _displayItem && item->isEqual(*_displayItem);
    // A dismissal with no item counts as leaving for another card, so the alert is removed then
    // too.
    if (_installed && !intoThisCard)
        _removeInstalledAlert();
}
