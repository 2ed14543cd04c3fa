/*
 * Stacks a wallpaper copy, the hosted home window, a fake status bar and a black darkening view
 * into one card and moves them through switcher transitions. viewPresenting or viewDismissing sets
 * the starting state, updateTransitionProgress follows a gesture, interactionDidEnd settles the
 * status bar, and transitionDidEnd starts hosting and observation after a presentation. The host
 * wrapper is made as soon as its windows allow, and hosting, observation and teardown all go
 * through it. A set of prevention reasons picks between live icons and a still picture: emptying
 * the set requests the picture, and the first reason to return removes it.
 */
#include "switcher/KSSwitcherMetahostingHomePageContentView.h"

#include "applications/KSActivationSettings.h"
#include "base/KSDeviceClass.h"
#include "base/KSGraphicsQuality.h"
#include "base/KSHomeScreenStatusBarStyle.h"
#include "base/KSNotifications.h"
#include "base/KSShellServices.h"
#include "base/KSViewSnapshotting.h"
#include "homescreen/KSHomeScreenWindow.h"
#include "homescreen/KSIconListView.h"
#include "homescreen/KSUIController.h"
#include "scenes/KSMainDisplaySceneManager.h"
#include "scenes/KSOrientationTransformWrapperView.h"
#include "scenes/KSSceneLayoutWindow.h"
#include "scenes/KSSceneManagerCoordinator.h"
#include "scenes/KSWindowSelfHostWrapper.h"
#include "settings/KSAppSwitcherSettings.h"
#include "settings/KSPrototypeController.h"
#include "settings/KSRootSettings.h"
#include "statusbar/KSFakeStatusBarView.h"
#include "switcher/KSSwitcherCardStatusBar.h"
#include "wallpaper/KSWallpaperEffectView.h"
#include "workspace/KSMainWorkspacePrimarySwitcherEntity.h"
#include "workspace/KSWorkspaceApplicationTransitionContext.h"
#include "workspace/KSWorkspaceTransitionRequest.h"

#include "foundation/InternalInconsistencyException.h"
#include "foundation/NotificationCenter.h"
#include "graphics/TKColor.h"
#include "toolkit/TKAccessibilitySettings.h"
#include "toolkit/TKImageView.h"
#include "toolkit/TKLayer.h"
#include "toolkit/TKLayerTransaction.h"
#include "toolkit/TKStatusBar.h"
#include "toolkit/TKStatusBarStyleRequest.h"
#include "welkin/WKScene.h"
#include "welkin/WKSceneHostManager.h"
#include "welkin/WKSceneManager.h"

#include <fmt/format.h>

namespace {

// The graphics quality of devices that draw the least.
constexpr long kLowGraphicsQuality = 10;

// Looks the scene up again by identifier instead of using the window's own, so a scene the manager
// no longer knows gives null. A null window, a window that is not a KSWindow and a window without
// a scene give null as well.
std::shared_ptr<WKSceneHostManager> hostManagerOfWindow(const std::shared_ptr<TKWindow>& window) {
    const auto shellWindow = std::dynamic_pointer_cast<KSWindow>(window);
    const auto& scene = shellWindow ? shellWindow->scene() : nullptr;
    const auto live = scene ? WKSceneManager::sharedInstance()->sceneWithIdentifier(scene->identifier()) : nullptr;
    return live ? live->hostManager() : nullptr;
}

} // namespace

// Setup runs after make_shared because it may call sharedFromThis, which has no owner to refer to
// while the constructor is still running.
std::shared_ptr<KSSwitcherMetahostingHomePageContentView>
KSSwitcherMetahostingHomePageContentView::withFrame(const Rect& frame) {
    auto view = std::make_shared<KSSwitcherMetahostingHomePageContentView>(frame);
    view->_setUp();
    return view;
}

// The requester name contains the object's address, so two cards alive at once host the same home
// window under different names and can be told apart in the host manager's callbacks.
KSSwitcherMetahostingHomePageContentView::KSSwitcherMetahostingHomePageContentView(const Rect& frame)
    : KSSwitcherWallpaperPageContentView(frame),
      _settings(KSShellServices::current().settings().prototypeController()->rootSettings()->appSwitcherSettings()),
      _portraitContentWrapper(std::make_shared<KSOrientationTransformWrapperView>(Rect{Point{}, frame.size})),
      _iconsHostRequester(fmt::format("AppSwitcherHomePageCell-{}", static_cast<const void*>(this))),
      _darkeningView(std::make_shared<TKView>(Rect{Point{}, frame.size})) {}

void KSSwitcherMetahostingHomePageContentView::_setUp() {
    addSubview(_portraitContentWrapper);
    // The wallpaper copy goes behind everything.
    setWallpaperStyle(KSWallpaperStyleNormal);
    _darkeningView->setBackgroundColor(TKColor::blackColor());
    _darkeningView->setAlpha(0);
    _darkeningView->setUserInteractionEnabled(false);
    // Added after the content wrapper, so the black lies over the icons and the status bar alike.
    // It takes no touches.
    addSubview(_darkeningView);
    // At this point there is no status bar view yet, so the icons simply go in first and
    // _makeFakeStatusBar puts the bar above them.
    _makeIconsHostWrapperIfPossible();
    setClipsToBounds(true);
    _makeFakeStatusBar();
    // Read once and kept: the same answer decides whether observers are added here, whether
    // reasons are tracked, and whether the destructor removes the observers.
    _usesSnapshotsHere = _usesSnapshots();
    if (_usesSnapshotsHere)
        _observeSnapshotPreventions();
}

bool KSSwitcherMetahostingHomePageContentView::_usesSnapshots() {
    return KSGraphicsQuality() == kLowGraphicsQuality;
}

void KSSwitcherMetahostingHomePageContentView::_observeSnapshotPreventions() {
    // A new card starts out inactive, so no picture can be taken before transitionDidEnd reports a
    // presentation.
    _snapshotPreventionReasons = {kSnapshotPreventionInactive};
    const auto center = NotificationCenter::defaultCenter();
    // Both the registration and the block hold the card weakly, so observing does not keep it
    // alive.
    const std::weak_ptr<Object> weakSelf = sharedFromThis<KSSwitcherMetahostingHomePageContentView>();
    const auto observe = [&](std::string_view name, const char* reason, bool adds) {
        // The reason is captured as a bare pointer, which stays valid because the reasons are
        // static constants.
        center->addObserver(weakSelf, std::string(name), nullptr, [weakSelf, reason, adds](const Notification&) {
            const auto self = std::static_pointer_cast<KSSwitcherMetahostingHomePageContentView>(weakSelf.lock());
            if (!self)
                return;
            if (adds)
                self->_addSnapshotPreventionReason(reason);
            else
                self->_removeSnapshotPreventionReason(reason);
        });
    };
    observe(KSQuesaWillDismissInHomeScreenViewNotification, kSnapshotPreventionQuesaDismiss, true);
    observe(KSQuesaDidDismissInHomeScreenViewNotification, kSnapshotPreventionQuesaDismiss, false);
    observe(KSSignificantAnimationWillBeginNotification, kSnapshotPreventionSignificantAnimation, true);
    observe(KSSignificantAnimationDidEndNotification, kSnapshotPreventionSignificantAnimation, false);
    // An animation already running sent its begin notification before this card was listening, so
    // its reason is added by hand. The end notification then removes it as usual.
    if (KSSignificantAnimationInProgress())
        _addSnapshotPreventionReason(kSnapshotPreventionSignificantAnimation);
}

void KSSwitcherMetahostingHomePageContentView::_addSnapshotPreventionReason(const std::string& reason) {
    if (!_usesSnapshotsHere)
        return;
    KS_PARAMETER_ASSERT(!reason.empty());
    const bool wasEmpty = _snapshotPreventionReasons.empty();
    _snapshotPreventionReasons.insert(reason);
    // Only the step from no reason to one has work to do, since with a reason already held the
    // picture is already gone. The reasons form a set, not a count: adding the same one twice
    // still takes a single removal to clear. A picture request still waiting for its commit is not
    // cancelled here; _showSnapshotForToken finds the set filled and gives up.
    if (!wasEmpty)
        return;
    if (_snapshotView) {
        _snapshotView->removeFromSuperview();
        _snapshotView.reset();
    }
    // Undoes the hiding done when the picture was shown.
    if (const auto hostView = iconsHostView())
        hostView->setHidden(false);
}

void KSSwitcherMetahostingHomePageContentView::_removeSnapshotPreventionReason(const std::string& reason) {
    if (!_usesSnapshotsHere)
        return;
    KS_PARAMETER_ASSERT(!reason.empty());
    // Goes on only if this call removed the last reason. From "inactive" and
    // "significant-animation", removing the first leaves one and returns; removing the second
    // empties the set and asks for a picture. Removing a reason that was not held does nothing,
    // even when the set is already empty.
    if (_snapshotPreventionReasons.erase(reason) == 0 || !_snapshotPreventionReasons.empty())
        return;
    // Numbers the request so that only the latest counts. If the set empties, fills and empties
    // again before the commit, requests 1 and 2 are both pending, and 1 is dropped because the
    // token is now 2.
    const std::uint64_t token = ++_snapshotGenerationToken;
    const std::weak_ptr<KSSwitcherMetahostingHomePageContentView> weakSelf =
        sharedFromThis<KSSwitcherMetahostingHomePageContentView>();
    // The picture is of the card as the commit under way leaves it.
    TKLayerTransaction::addCommitHandler([weakSelf, token] {
        if (const auto self = weakSelf.lock())
            self->_showSnapshotForToken(token);
    });
}

void KSSwitcherMetahostingHomePageContentView::_showSnapshotForToken(std::uint64_t token) {
    // Overtaken by a newer request, or a reason came back before the commit.
    if (token != _snapshotGenerationToken || !_snapshotPreventionReasons.empty() || _snapshotView)
        return;
    // Draws the whole card, so the picture includes the wallpaper and the darkening as well as the
    // icons.
    const auto image = ks_snapshotImage(sharedFromThis<KSSwitcherMetahostingHomePageContentView>());
    // Without an image the live icons stay visible, because they are hidden only further down.
    if (!image)
        return;
    _snapshotView = std::make_shared<TKImageView>(image);
    _snapshotView->setFrame(bounds());
    _snapshotView->setUserInteractionEnabled(false);
    addSubview(_snapshotView);
    // The host view is hidden, not removed, so the next prevention reason can bring the live icons
    // back at once.
    if (const auto hostView = iconsHostView())
        hostView->setHidden(true);
}

void KSSwitcherMetahostingHomePageContentView::_makeFakeStatusBar() {
    const auto controller = KSShellServices::current().homeScreen().uiControllerIfExists();
    // Both status bar members stay null in this case, and fakeStatusBar() returns null for the
    // life of the card, as only _setUp calls this method.
    if (!controller || _settings->shouldSimplifyForOptions(KSAppSwitcherSettings::kSimplicityNoStatusBars))
        return;
    const auto styleRequest = controller->fakeStatusBarStyleRequestForStyle(KSHomeScreenStatusBarStyle());
    // The portrait height applies whatever way the card is turned, because setOrientation keeps
    // the wrapper's content in portrait.
    const double height = TKStatusBar::heightForStyleOrientation(styleRequest->style(), TKInterfaceOrientation::Portrait);
    _statusBarContentView = std::make_shared<TKView>(Rect{Point{}, bounds().size});
    _statusBarContentView->setUserInteractionEnabled(false);
    _fakeStatusBar = std::make_shared<KSFakeStatusBarView>(Rect{0, 0, bounds().width(), height}, true);
    _fakeStatusBar->setOrientation(TKInterfaceOrientation::Portrait);
    _fakeStatusBar->setStyleRequest(styleRequest);
    _fakeStatusBar->setAutoresizingMask(TKViewAutoresizingFlexibleWidth);
    _statusBarContentView->addSubview(_fakeStatusBar);
    // Above the icons, whenever their host view comes.
    _portraitContentWrapper->addContentView(_statusBarContentView);
}

void KSSwitcherMetahostingHomePageContentView::_makeIconsHostWrapperIfPossible() {
    // Safe to repeat: setup tries first, and each later call to enable hosting tries again until a
    // wrapper exists.
    if (_iconsWindowHostWrapper)
        return;
    // The home window has a scene to host only once it has been shown.
    const auto controller = KSShellServices::current().homeScreen().uiControllerIfExists();
    const auto sceneManager = KSSceneManagerCoordinator::mainDisplaySceneManager();
    const std::shared_ptr<KSWindow> homeWindow = controller ? controller->window() : nullptr;
    const std::shared_ptr<KSWindow> targetWindow = sceneManager ? sceneManager->window() : nullptr;
    // All three are needed: a window to host, a window to host it in, and a live scene behind the
    // first. Otherwise the wrapper stays null and a later call can retry.
    if (!homeWindow || !targetWindow || !hostManagerOfWindow(homeWindow))
        return;
    // Both flags are false, so making the wrapper does not yet enable hosting; _enableIconsHosting
    // does that when the card needs live icons.
    _iconsWindowHostWrapper = ks_hostWrapperForUseInWindowHostRequesterEnableOrderFront(
        homeWindow, targetWindow, _iconsHostRequester, false, false);
    if (const auto hostView = iconsHostView()) {
        _portraitContentWrapper->addContentView(hostView);
        // On a late success the status bar is already in place and the new host view would cover
        // it, so the bar is raised again.
        if (_statusBarContentView)
            _portraitContentWrapper->bringSubviewToFront(_statusBarContentView);
    }
}

KSSwitcherMetahostingHomePageContentView::~KSSwitcherMetahostingHomePageContentView() {
    if (_iconsWindowHostWrapper)
        _iconsWindowHostWrapper->stopHosting();
    // The manager is held weakly and may be gone before the card, in which case there is nothing
    // to unregister from.
    if (const auto hostManager = _observedHostManager.lock())
        hostManager->removeObserver(this);
    if (_usesSnapshotsHere)
        NotificationCenter::defaultCenter()->removeObserver(this);
}

std::shared_ptr<TKView> KSSwitcherMetahostingHomePageContentView::iconsHostView() const {
    return _iconsWindowHostWrapper ? _iconsWindowHostWrapper->contextHostView() : nullptr;
}

// Stops hosting but keeps the wrapper, so no second one is made afterwards, and the destructor
// calls stopHosting on it again.
void KSSwitcherMetahostingHomePageContentView::invalidate() {
    if (_iconsWindowHostWrapper)
        _iconsWindowHostWrapper->stopHosting();
}

void KSSwitcherMetahostingHomePageContentView::setCornerRadius(double radius) {
    layer()->setCornerRadius(radius);
}

double KSSwitcherMetahostingHomePageContentView::cornerRadius() const {
    return layer()->cornerRadius();
}

void KSSwitcherMetahostingHomePageContentView::setOrientation(TKInterfaceOrientation orientation) {
    // Taken before the base class receives the new value, otherwise the comparison below could not
    // detect a change.
    const TKInterfaceOrientation previous = this->orientation();
    KSSwitcherWallpaperPageContentView::setOrientation(orientation);
    if (orientation == previous)
        return;
    // The container turns with the card while the content stays portrait; the wrapper view bridges
    // the two.
    _portraitContentWrapper->setContainerOrientation(orientation);
    _portraitContentWrapper->setContentOrientation(TKInterfaceOrientation::Portrait);
    const bool homeScreenRotates = KSHomeScreenRotationStyle() != 0;
    if (homeScreenRotates) {
        if (const auto controller = KSShellServices::current().homeScreen().uiControllerIfExists())
            controller->forceIconInterfaceOrientationDuration(static_cast<std::int64_t>(orientation), 0);
    }
    // A home screen that does not rotate keeps its wallpaper in portrait too. With rotation style
    // 0, a card turned to landscape still asks for portrait wallpaper; with any other style it
    // asks for landscape.
    setDesiredWallpaperOrientation(homeScreenRotates ? orientation : TKInterfaceOrientation::Portrait);
}

KSWallpaperStyle KSSwitcherMetahostingHomePageContentView::_targetWallpaperStyle() const {
    // With reduced transparency the target equals the starting style, so the wallpaper transition
    // runs from normal to normal.
    return TKAccessibilitySettings::sharedInstance()->isReduceTransparencyEnabled()
               ? KSWallpaperStyleNormal
               : static_cast<KSWallpaperStyle>(_settings->deckSwitcherForegroundWallpaperStyle());
}

// The wallpaper copy at `progress` of the way from the plain style to the deck's.
void KSSwitcherMetahostingHomePageContentView::_setTransitionProgress(double progress) {
    if (const auto& effect = wallpaperEffectView())
        effect->setTransitionState(
            KSWallpaperStyleTransitionStateMake(KSWallpaperStyleNormal, _targetWallpaperStyle(), progress));
}

void KSSwitcherMetahostingHomePageContentView::_prepareWallpaperToAnimateFromProgress(double progress) {
    if (const auto& effect = wallpaperEffectView()) {
        auto state = KSWallpaperStyleTransitionStateMake(KSWallpaperStyleNormal, _targetWallpaperStyle(), progress);
        effect->prepareToAnimateToTransitionState(state);
    }
    // Both callers run this inside performWithoutAnimation. Laying out now keeps pending frame
    // changes from being picked up by the animation that follows.
    layoutIfNeeded();
}

void KSSwitcherMetahostingHomePageContentView::_enableIconsHosting() {
    _makeIconsHostWrapperIfPossible();
    if (!_iconsWindowHostWrapper)
        return;
    // Goes through the host manager under this card's own requester name, the name
    // sceneHostManagerWillActivateRequester compares against.
    if (const auto hostManager = hostManagerOfWindow(_iconsWindowHostWrapper->window()))
        hostManager->enableHostingForRequesterOrderFront(_iconsHostRequester, true);
}

void KSSwitcherMetahostingHomePageContentView::viewPresenting(const std::shared_ptr<const KSDisplayItem>&,
                                                              bool interactive, double initialProgress,
                                                              const std::shared_ptr<KSWorkspaceTransitionRequest>& request) {
    _presenting = true;
    _interactive = interactive;
    // The request, its context and the switcher entity may each be missing; the card then has no
    // handed-over picture and uses live icons from the start.
    const auto& context = request ? request->applicationContext() : nullptr;
    const auto switcher = context ? context->entityForIdentifier(KSMainWorkspacePrimarySwitcherEntity::kIdentifier)
                                  : nullptr;
    _externalHomeScreenSnapshotView =
        switcher ? switcher->objectForActivationSetting(kKSAppActivationSettingHomeScreenSnapshot).objectValueAs<TKView>()
                 : nullptr;
    // The starting state must be in place at once, even when the caller is already inside an
    // animation block.
    TKView::performWithoutAnimation([&] {
        if (_externalHomeScreenSnapshotView) {
            // Shown until the live icons take over.
            _externalHomeScreenSnapshotView->setFrame(bounds());
            _externalHomeScreenSnapshotView->setAutoresizingMask(TKViewAutoresizingFlexibleWidth |
                                                                 TKViewAutoresizingFlexibleHeight);
            // Goes on top of everything added so far, the darkening view included. Hosting is not
            // enabled in this branch but left to transitionDidEnd.
            addSubview(_externalHomeScreenSnapshotView);
        } else {
            _enableIconsHosting();
        }
        _prepareWallpaperToAnimateFromProgress(initialProgress);
        _setDarkeningProgress(initialProgress);
    });
    // Without a gesture the caller's animation carries the wallpaper and the darkening to their end.
    if (!interactive) {
        _setTransitionProgress(1);
        _setDarkeningProgress(1);
    }
    KSSwitcherCardStatusBar::setAlpha(_fakeStatusBar, 0, interactive ? KSSwitcherCardStatusBar::kFadeDuration : 0);
}

void KSSwitcherMetahostingHomePageContentView::viewDismissing(const std::shared_ptr<const KSDisplayItem>& item,
                                                              bool interactive, double initialProgress,
                                                              const std::shared_ptr<KSWorkspaceTransitionRequest>& request) {
    KSSwitcherWallpaperPageContentView::viewDismissing(item, interactive, initialProgress, request);
    _presenting = false;
    _interactive = interactive;
    TKView::performWithoutAnimation([&] {
        // Comes first so that a still picture is taken down and the live icons are visible before
        // the card starts to move.
        _addSnapshotPreventionReason(kSnapshotPreventionInactive);
        _prepareWallpaperToAnimateFromProgress(initialProgress);
        _setDarkeningProgress(1 - initialProgress);
    });
    // An interactive dismissal leaves the end values to updateTransitionProgress, and the status
    // bar to interactionDidEnd.
    if (!interactive) {
        _setTransitionProgress(0);
        _setDarkeningProgress(0);
        KSSwitcherCardStatusBar::setAlpha(_fakeStatusBar, 1, 0);
    }
}

void KSSwitcherMetahostingHomePageContentView::interactionDidEnd(bool committed) {
    // Only a committed presentation keeps the bar hidden. A cancelled one fades back in the bar
    // that viewPresenting had faded out.
    if (!(_presenting && committed))
        KSSwitcherCardStatusBar::setAlpha(_fakeStatusBar, 1, KSSwitcherCardStatusBar::kFadeDuration);
    _interactive = false;
}

void KSSwitcherMetahostingHomePageContentView::updateTransitionProgress(double progress) {
    _setTransitionProgress(progress);
    _setDarkeningProgress(progress);
}

void KSSwitcherMetahostingHomePageContentView::_setDarkeningProgress(double progress) {
    // Progress is scaled by the configured factor: with a factor of 0.4, progress 0.5 gives alpha
    // 0.2 and full progress gives 0.4.
    _darkeningView->setAlpha(_settings->deckSwitcherForegroundDarkeningFactor() * progress);
}

void KSSwitcherMetahostingHomePageContentView::transitionDidEnd(bool, bool presentation) {
    // If this was the last reason, the picture is still only taken at the commit, after the calls
    // below have been made.
    if (presentation)
        _removeSnapshotPreventionReason(kSnapshotPreventionInactive);
    // Observation is set up before hosting is enabled, so that the activation which retires the
    // handed-over picture can be noticed. After a dismissal this call only ends the observation;
    // hosting is not stopped here.
    _observeIconsHostManager(presentation);
    if (presentation)
        _enableIconsHosting();
}

void KSSwitcherMetahostingHomePageContentView::_observeIconsHostManager(bool observe) {
    // The earlier registration goes first, so repeated calls do not leave the card registered
    // twice or with an old manager.
    if (const auto observed = _observedHostManager.lock())
        observed->removeObserver(this);
    _observedHostManager.reset();
    const auto hostManager =
        observe && _iconsWindowHostWrapper ? hostManagerOfWindow(_iconsWindowHostWrapper->window()) : nullptr;
    if (!hostManager)
        return;
    hostManager->addObserver(sharedFromThis<KSSwitcherMetahostingHomePageContentView>());
    _observedHostManager = hostManager;
}

void KSSwitcherMetahostingHomePageContentView::sceneHostManagerWillActivateRequester(
    const std::shared_ptr<WKSceneHostManager>& manager, const std::string& requester) {
    // The manager reports other requesters too, and their activation says nothing about this
    // card's icons.
    if (requester != _iconsHostRequester)
        return;
    if (_externalHomeScreenSnapshotView) {
        _externalHomeScreenSnapshotView->removeFromSuperview();
        _externalHomeScreenSnapshotView.reset();
    }
    // One activation is enough, so the card stops listening. Clearing the weak reference as well
    // keeps later cleanup from unregistering again.
    if (manager)
        manager->removeObserver(this);
    _observedHostManager.reset();
}

void KSSwitcherMetahostingHomePageContentView::layoutSubviews() {
    KSSwitcherWallpaperPageContentView::layoutSubviews();
    _portraitContentWrapper->setFrame(bounds());
    _darkeningView->setFrame(bounds());
    // The handed-over picture is not laid out here because its autoresizing mask makes it follow
    // the card's size.
    if (_snapshotView)
        _snapshotView->setFrame(bounds());
}

void KSSwitcherMetahostingHomePageContentView::willMoveToWindow(const std::shared_ptr<TKWindow>& newWindow) {
    KSSwitcherWallpaperPageContentView::willMoveToWindow(newWindow);
    const auto controller = KSShellServices::current().homeScreen().uiControllerIfExists();
    if (!controller)
        return;
    // window() is still the old window here. Only entering from no window begins the requirement
    // and only leaving to none ends it; a move from one window straight to another does neither,
    // so the calls stay paired.
    if (newWindow && !window()) {
        controller->beginRequiringContentForReason(kContentRequiringReason);
    } else if (!newWindow && window()) {
        controller->endRequiringContentForReason(kContentRequiringReason);
    }
}
