/*
 * Runs the lock cover as the root of a tree of pages, cards and plug-ins, routing life-cycle
 * calls, buttons, events and actions to the helper objects it holds. When something that could
 * alter the cover changes, a caller names a reason and asks the compositor for a new appearance or
 * the behaviors for a new behavior; the getters and unlock answers then read the current result.
 * Events go through handleEvent, which offers a consumable one to a single front layer and
 * broadcasts the others. displayWillAppear makes the controller an active participant and loads
 * the view, and displayDidDisappear undoes both. Instances must come from withPageViewControllers,
 * because the wiring needs a shared_ptr to the controller.
 */
#include "cover/KSFoyerViewController.h"

#include "applications/KSApplication.h"
#include "assistant/KSPolicyAggregator.h"
#include "backlight/KSBacklightController.h"
#include "base/KSLog.h"
#include "base/KSPagedScrollView.h"
#include "base/KSShellServices.h"
#include "base/KSStateDescriptions.h"
#include "batterydevices/TQBatteryDeviceController.h"
#include "cover/KSFoyerBackgroundView.h"
#include "cover/KSFoyerChargingIndicator.h"
#include "cover/KSFoyerComponent.h"
#include "cover/KSFoyerCountdown.h"
#include "cover/KSFoyerDeviceBlockViewController.h"
#include "cover/KSFoyerEmergencyDialerViewController.h"
#include "cover/KSFoyerHomeButtonShowPasscodeRecognizer.h"
#include "cover/KSFoyerHostedAppViewController.h"
#include "cover/KSFoyerIdleTimerEventPublisher.h"
#include "cover/KSFoyerMainPageContentViewController.h"
#include "cover/KSFoyerMainPageViewController.h"
#include "cover/KSFoyerNotificationDispatcher.h"
#include "cover/KSFoyerNotificationListViewController.h"
#include "cover/KSFoyerPageControl.h"
#include "cover/KSFoyerPageViewController.h"
#include "cover/KSFoyerPasscodeViewController.h"
#include "cover/KSFoyerPluginViewController.h"
#include "cover/KSFoyerPresentationViewController.h"
#include "cover/KSFoyerRegion.h"
#include "cover/KSFoyerResetRestoreViewController.h"
#include "cover/KSFoyerSetupViewController.h"
#include "cover/KSFoyerSlidingPresentationViewController.h"
#include "cover/KSFoyerStatusBar.h"
#include "cover/KSFoyerTemperatureWarningViewController.h"
#include "cover/KSFoyerTesselUnlockBehavior.h"
#include "cover/KSFoyerTodayPageViewController.h"
#include "cover/KSFoyerView.h"
#include "dispatch/DispatchQueue.h"
#include "foundation/Date.h"
#include "foundation/InternalInconsistencyException.h"
#include "foundation/NotificationCenter.h"
#include "hardware/KSCoordinatedPresenting.h"
#include "hardware/KSSystemGestureManager.h"
#include "kestrinefoundation/KSFLockOutController.h"
#include "kestrinefoundation/KSFLoggingMethodProem.h"
#include "kestrineuiservices/KSUIBiometricResource.h"
#include "legacylock/KSLockScreenDateViewController.h"
#include "legacylock/KSLockScreenTimerView.h"
#include "lock/KSAuthenticationFeedback.h"
#include "lock/KSScreenFadeAnimationController.h"
#include "lock/KSShimraWallpaperController.h"
#include "lock/KSUserAuthenticationController.h"
#include "rearward/RWSTouchInjector.h"
#include "scenes/KSMainDisplaySceneManager.h"
#include "scenes/KSSceneManagerCoordinator.h"
#include "settings/KSLockScreenSettings.h"
#include "settings/KSPrototypeController.h"
#include "settings/KSRootSettings.h"
#include "sillwork/SWChildViewControllers.h"
#include "sillwork/SWDescriptionBuilder.h"
#include "sillwork/SWFloat.h"
#include "sillwork/SWTimer.h"
#include "sillwork/SWUIAnimationFactory.h"
#include "statusbar/KSMediaController.h"
#include "telephony/KSInCallAlertManager.h"
#include "toolkit/TKGestureRecognizer.h"
#include "toolkit/TKPanGestureRecognizer.h"
#include "toolkit/TKScreen.h"
#include "toolkit/TKViewAnimation.h"
#include "toolkit/TKViewControllerTransitioning.h"
#include "toolkit/TKWindow.h"
#include "update/KSSetupManager.h"
#include "update/KSSyncController.h"
#include "welkin/WKDisplayLayout.h"
#include "welkin/WKDisplayLayoutElement.h"
#include "welkin/WKDisplayLayoutTransition.h"
#include "welkin/WKDisplayManager.h"
#include "welkin/WKSDisplay.h"
#include "welkin/WKSDisplayTypeNumber.h"
#include "workspace/KSFoyerAction.h"
#include "workspace/KSFoyerEvent.h"
#include "workspace/KSLockScreenActionContext.h"
#include "workspace/KSWorkspaceAlertFunctions.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fmt/format.h>
#include <string>
#include <typeinfo>

namespace {

// Doubles as the key under which the destructor removes the battery device change handler, through
// appearanceIdentifier(). Code that registers such a handler has to use the same string, or the
// removal finds nothing.
constexpr const char* kActiveIdentifier = "(active)";
constexpr const char* kActiveBehaviorReason = "KSFoyerActiveBehavior";

// Besides log lines, the result becomes part of an update reason: a playing change to true gives
// "shimraPlaying-YES".
const char* yesOrNoText(bool value) { return value ? "YES" : "NO"; }

} // namespace

// MARK: - Construction

std::shared_ptr<KSFoyerViewController>
KSFoyerViewController::withPageViewControllers(const PageViewControllers& pages,
                                               const std::shared_ptr<KSFoyerMainPageViewController>& mainPage,
                                               std::shared_ptr<KSFoyerLegibilityProvider> legibilityProvider) {
    // A null provider is replaced before construction, so the constructor receives one either way.
    if (!legibilityProvider) {
        legibilityProvider = KSFoyerLegibilityProvider::make();
    }
    // Construction takes two steps because no shared_ptr owns the object while its constructor
    // runs. Everything that needs _self() or a weak handle waits for _finishConstruction, which
    // runs once make_shared has returned.
    auto controller = std::make_shared<KSFoyerViewController>(pages, mainPage, std::move(legibilityProvider));
    controller->_finishConstruction();
    return controller;
}

// Sets up only what can do without a shared handle to the controller. The wallpaper hooks capture
// a plain this and read _behaviors and _compositor when they are called, so they must not be
// called once the controller is gone.
KSFoyerViewController::KSFoyerViewController(const PageViewControllers& pages,
                                             const std::shared_ptr<KSFoyerMainPageViewController>& mainPage,
                                             std::shared_ptr<KSFoyerLegibilityProvider> legibilityProvider)
    : _pages(*this, pages, mainPage) {
    _shimraWallpaper = std::make_shared<KSShimraWallpaperController>(KSShimraWallpaperController::Hooks{
        .holdIdleTimer =
            [this](bool held) {
                _behaviors.shimraBehavior()->setIdleTimerMode(held ? KSFoyerIdleTimerMode::Disabled
                                                                   : KSFoyerIdleTimerMode::Inherit);
            },
        .playingDidChange =
            [this](bool playing) {
                // The strategy is stored before the update is requested, so that the recomputed
                // behavior already takes it into account. With the two swapped, scrolling would
                // follow the previous playing state until some later update.
                _behaviors.shimraBehavior()->setScrollingStrategy(
                    playing ? KSFoyerScrollingStrategy::Disabled : KSFoyerScrollingStrategy::Inherit);
                _behaviors.updateActiveBehaviorsForReason(std::string("shimraPlaying-") +
                                                          yesOrNoText(playing));
            },
        .showPressRecognizer =
            [this](const std::shared_ptr<TKGestureRecognizer>& recognizer) {
                if (const auto root = foyerView()) {
                    // A restricted photo capability passes null instead of the recognizer, so the
                    // view is left without one. The check is made when the hook runs; a
                    // restriction that arrives later does not by itself take the recognizer away
                    // here.
                    const bool restricted =
                        _behaviors.shimraBehavior()->areRestrictedCapabilities(KSFoyerCapabilityShimraphotos);
                    root->setShimraGestureRecognizer(restricted ? nullptr : recognizer);
                }
            },
        .pressShouldBegin =
            [this] {
                // With no appearance computed yet the press may begin. Once there is one, a
                // background style that uses a backdrop refuses it.
                const auto& active = _compositor.activeAppearance();
                return !active || !KSFoyerBackgroundStyleUsesBackdrop(active->backgroundStyle());
            },
        .pressShouldReceiveTouch = nullptr,
        .playbackDidFinish =
            [this] {
                if (const auto delegate = this->delegate())
                    delegate->foyerViewControllerShimraPlayingDidFinish(*this);
            },
        .playbackStateDidChange = [this] { _behaviors.updateActiveBehaviorsForReason("shimra"); }});
    // The dispatcher starts without destinations; viewDidLoad supplies the modal one and, if there
    // is a main page, the list one.
    _notificationDispatcher = std::make_shared<KSFoyerNotificationDispatcher>();
    _legibilityProvider = std::move(legibilityProvider);
}

// Second half of construction, run once by the factory. It hands out handles to the controller and
// to some of its members. Those member handles use shared_ptr's aliasing form: they point at the
// member but count as owners of the controller, so a holder that keeps one as a shared_ptr keeps
// the whole controller alive.
void KSFoyerViewController::_finishConstruction() {
    const auto self = _self();
    for (const auto& page : _pages.pageViewControllers()) {
        page->setPresenter(self);
        if (const auto today = std::dynamic_pointer_cast<KSFoyerTodayPageViewController>(page)) {
            // The pages live as long as the controller: their handle shares the controller's.
            today->todayViewController()->setDelegate(
                std::shared_ptr<KSSearchEtceteraMultiplexingViewControllerAppearanceDelegate>(self, &_pages));
        }
    }
    // Changes to the prototype lock screen settings come back through settingsChangedValueForKey.
    KSShellServices::current().settings().prototypeController()->rootSettings()->lockScreenSettings()->addKeyObserver(
        self);
    // The notification blocks capture this weak handle, not self, so that a registered block does
    // not keep the controller alive. Each block locks it on arrival and does nothing if the
    // controller has gone.
    const std::weak_ptr<KSFoyerViewController> weakSelf = self;
    const auto center = NotificationCenter::defaultCenter();
    center->addObserver(weakSelf, std::string(KSBacklightWillTurnOnWhileUILockedNotification), nullptr,
                        [weakSelf](const Notification& notification) {
                            if (const auto strong = weakSelf.lock()) {
                                strong->_behaviors.displayWillTurnOnWhileOnFoyer(
                                    notification.userInfo()[KSBacklightChangeSourceKey].integerValue());
                            }
                        });
    center->addObserver(weakSelf, std::string(KSPolicyAggregatorCapabilitiesChangedNotification), nullptr,
                        [weakSelf](const Notification&) {
                            if (const auto strong = weakSelf.lock()) {
                                strong->_behaviors.updateActiveBehaviorsForReason(
                                    "policyAggregatorCapabilitiesChanged");
                            }
                        });
    center->addObserver(weakSelf, std::string(KSInGreetelModeDidChangeNotification), nullptr,
                        [weakSelf](const Notification&) {
                            if (const auto strong = weakSelf.lock()) {
                                // Behaviors are refreshed before the setup view is added or
                                // removed, and the view changes without animation.
                                strong->_behaviors.updateActiveBehaviorsForReason("setupModeChanged");
                                strong->_deviceCards.addOrRemoveSetupViewIfNecessaryAnimated(false);
                            }
                        });
    _charging = std::make_unique<KSFoyerChargingIndicator>(*this);
    _countdown = std::make_unique<KSFoyerCountdown>(*this);
    if (_legibilityProvider) {
        // The compositor lives as long as the controller: its handle shares the controller's.
        _legibilityProvider->setDelegate(
            std::shared_ptr<KSFoyerLegibilityProviderDelegate>(self, &_compositor));
    }
    // From here on handleEvent can use _idleTimer, which it dereferences without a null check. The
    // same holds for _charging and _countdown, used in the screen-off code, so an event must not
    // reach the controller before this method has run.
    _idleTimer = std::make_unique<KSFoyerIdleTimer>(self);
    _fingerprint.start();
    // The transitions and the coordinator live as long as the controller: their handles share the
    // controller's.
    _slideUpToAppController =
        KSFoyerSlideUpToAppController::create(std::shared_ptr<KSFoyerViewDelegate>(self, &_transitions));
    _slideUpToAppController->setDelegate(
        std::shared_ptr<KSFoyerSlideUpToAppControllerDelegate>(self, &_slideUpCoordinator));
}

KSFoyerViewController::~KSFoyerViewController() {
    // Removal goes by raw pointer because the weak handle given at registration can no longer be
    // locked inside the destructor.
    NotificationCenter::defaultCenter()->removeObserver(this);
    // Asks only for an existing battery controller, so that tearing down the cover does not create
    // one just to remove a handler from it. The identifier is a virtual call, which inside this
    // destructor resolves to this class's own "(active)".
    if (const auto batteries = TQBatteryDeviceController::sharedInstanceIfExists()) {
        batteries->removeDeviceChangeHandlerWithIdentifier(appearanceIdentifier());
    }
}

// Works only while a shared_ptr owns the controller, so neither the constructor nor the destructor
// may call it.
std::shared_ptr<KSFoyerViewController> KSFoyerViewController::_self() {
    return sharedFromThis<KSFoyerViewController>();
}

// Goes through viewIfLoaded, so asking does not load the view. Callers have to expect null before
// loading and after displayDidDisappear has dropped the view, or if the loaded view is of another
// type.
std::shared_ptr<KSFoyerView> KSFoyerViewController::foyerView() const {
    return std::dynamic_pointer_cast<KSFoyerView>(viewIfLoaded());
}

// MARK: - View and display life cycle

void KSFoyerViewController::loadView() {
    // Starts at the full screen bounds and then follows its container through the flexible width
    // and height. The view is installed through _setFoyerView, which also sets the display and the
    // delegate.
    auto view = KSFoyerView::withFrame(TKScreen::mainScreen()->bounds());
    view->setAutoresizingMask(TKViewAutoresizingFlexibleWidth | TKViewAutoresizingFlexibleHeight);
    view->setAutoresizesSubviews(true);
    _setFoyerView(view);
}

// The one place where the foyer view is swapped. loadView passes a new view, displayDidDisappear
// passes null to drop the present one, and passing the same view again changes nothing.
void KSFoyerViewController::_setFoyerView(const std::shared_ptr<KSFoyerView>& view) {
    const auto old = foyerView();
    if (old == view) {
        return;
    }
    // The outgoing view is invalidated and loses its delegate before it is replaced, so that it
    // cannot report a late scroll or transition to _transitions, which by then serves another view
    // or none.
    if (old) {
        old->invalidate();
        old->setDelegate(nullptr);
    }
    _compositor.forgetActiveAppearance();
    // The display and the controller's view have to name the same object; both are set here, also
    // when the view is null.
    setDisplay(view);
    setView(view);
    if (view) {
        // The transitions live as long as the controller: their handle shares the controller's.
        view->setDelegate(std::shared_ptr<KSFoyerViewDelegate>(_self(), &_transitions));
    }
}

// Rebuilds whatever is tied to one particular view. It runs again after a displayDidDisappear,
// since that drops the view and the next displayWillAppear loads a fresh one, so state left over
// from the previous view has to be reset here.
void KSFoyerViewController::viewDidLoad() {
    TKViewController::viewDidLoad();
    _transitions.reset();
    const auto view = foyerView();
    _pagingGestures.startWithFoyerView(view);
    // displayDidDisappear removes the date controller and clears the pointer. A view that loads a
    // second time without that teardown would add a second date controller as a child, and this
    // assertion stops it.
    KS_ASSERT(!_dateViewController, "We never cleaned up the old _dateViewController");
    _dateViewController = KSLockScreenDateViewController::withController();
    _dateViewController->setLegibilitySettings(legibilitySettings());
    const auto date = _dateViewController;
    // The block puts the date view into the foyer view and must then call completion, through
    // which the helper learns that the insertion is done. Here that happens at once, as nothing is
    // animated.
    sw_addChildViewControllerAnimatedTransitionBlock(
        _self(), date, false, [view, date](const std::function<void()>& completion) {
            view->setDateView(date->view());
            completion();
        });
    // Parentage tells whether the modal layer has already joined this controller. If so, its view
    // still has to be handed to the new foyer view; if not, nothing is attached here.
    if (_layers.modalPresentationController()->parentViewController() == shared_from_this()) {
        // A card came before the view.
        view->setModalPresentationView(_layers.modalPresentationController()->view());
    }
    // Page views are loaded first, then the appearance and the behavior are computed, and only
    // then does the scroll view go to the main page, without animation.
    _pages.loadViewsForRestrictedPagesIfPossible();
    _compositor.updateActiveAppearanceForReason("ViewDidLoad");
    _behaviors.updateActiveBehaviorsForReason("ViewDidLoad");
    view->resetScrollViewToMainPageAnimatedWithCompletion(false, nullptr);
    // The destination lives as long as the controller: its handle shares the controller's.
    _notificationDispatcher->setModalDestination(
        std::shared_ptr<KSFoyerNotificationDestination>(_self(), &_modalNotifications));
    if (_pages.mainPageViewController()) {
        // The cast gives null if the main page's content controller is not a notification
        // destination, and the dispatcher is then given a null list destination.
        _notificationDispatcher->setListDestination(std::dynamic_pointer_cast<KSFoyerNotificationDestination>(
            _pages.mainPageViewController()->contentViewController()));
    }
    view->setSlideUpToAppView(_slideUpToAppController->clippingView());
    view->addGestureRecognizer(_slideUpToAppController->panGestureRecognizer());
    // The target may have come with applications installed since, and the
    // main page's grabber is new with the view.
    _slideUpToAppController->suggestedAppDidChange();
    _slideUpCoordinator.slideControllerDidUpdateWithApplicationWithBundleIdentifier(
        *_slideUpToAppController, _slideUpToAppController->grabberBundleIdentifier());
}

// Opens the appearance transitions of the date controller and the pages by hand; viewDidAppear
// closes them. The two calls must stay paired, as must the ones in viewWillDisappear and
// viewDidDisappear.
void KSFoyerViewController::viewWillAppear(bool animated) {
    TKViewController::viewWillAppear(animated);
    _showLockWallpaperBehindLockScreen();
    if (_dateViewController) {
        _dateViewController->beginAppearanceTransitionAnimated(true, animated);
    }
    _pages.beginAppearanceTransitionForPageViewControllersToVisible(true, animated);
    // The cover comes up with its setup content already in place: faded in
    // here, the first frames would show the plain cover's call to action
    // beneath the setup's own.
    _deviceCards.addOrRemoveSetupViewIfNecessaryAnimated(false);
    // The device cards are settled before the scrolling, appearance and behavior updates, since a
    // card presented or dismissed here can change what those should yield.
    noteDeviceBlockedStatusUpdated();
    _behaviors.updateScrollingBehavior();
    _compositor.updateActiveAppearanceForReason("viewWillAppear");
    _behaviors.updateActiveBehaviorsForReason("viewWillAppear");
}

bool KSFoyerViewController::enableLockScreenPluginWithContext(
    const std::shared_ptr<const KSLockScreenPluginContext>& context) {
    // Plug-ins are switched on and off by the plug-in manager, and its answer is returned
    // unchanged.
    return _plugins->manager()->enableLockScreenPluginWithContext(context);
}

bool KSFoyerViewController::disableLockScreenPluginWithContext(
    const std::shared_ptr<const KSLockScreenPluginContext>& context) {
    return _plugins->manager()->disableLockScreenPluginWithContext(context);
}

void KSFoyerViewController::viewDidAppear(bool animated) {
    TKViewController::viewDidAppear(animated);
    _shimraWallpaper->showPressRecognizer();
    // The matching stop is in displayDidDisappear, not in viewDidDisappear, so the plug-ins last
    // as long as the display and not just as long as the view is visible.
    _plugins->start();
    if (_dateViewController) {
        _dateViewController->endAppearanceTransition();
    }
    _pages.endAppearanceTransitionForPageViewControllersToVisible(true);
}

void KSFoyerViewController::viewWillDisappear(bool animated) {
    TKViewController::viewWillDisappear(animated);
    // Sent before the date controller and the pages begin to disappear, so that listeners hear of
    // it while the cover is still up.
    handleEventType(KSFoyerEventType::WillDisappear);
    if (_dateViewController) {
        _dateViewController->beginAppearanceTransitionAnimated(false, animated);
    }
    _pages.beginAppearanceTransitionForPageViewControllersToVisible(false, animated);
}

void KSFoyerViewController::viewDidDisappear(bool animated) {
    // An unfinished page transition is cancelled first, so that the disappearance code after it
    // does not run in the middle of a scroll.
    if (const auto view = foyerView()) {
        view->cancelTransition();
    }
    TKViewController::viewDidDisappear(animated);
    // The wallpaper leaves its lock variant before DidDisappear goes out, so listeners to that
    // event find the switch already handled.
    _transitionWallpaperFromLockIfGone();
    handleEventType(KSFoyerEventType::DidDisappear);
    if (_dateViewController) {
        _dateViewController->endAppearanceTransition();
    }
    _pages.endAppearanceTransitionForPageViewControllersToVisible(false);
}

void KSFoyerViewController::displayWillAppear() {
    KSLockScreenViewControllerBase::displayWillAppear();
    KSLogFoyer().debug("%@ Foyer switching to KSFoyerParticipantStateActive", KSFLoggingMethodProem(this));
    // The state changes before any event is sent, since handleEvent drops events for an inactive
    // participant. WillActivate, at the end of this method, would otherwise not arrive.
    _participantState = KSFoyerParticipantState::Active;
    // Called for its side effect: it loads the view if there is none. viewDidLoad thus gives the
    // notification dispatcher its destinations before the dispatcher is made active below.
    view();
    _behaviors.setHasContentAboveFoyer(false);
    _behaviors.listenForDisplayLayoutChanges(true);
    _notificationDispatcher->setActive(true);
    handleEventType(KSFoyerEventType::WillActivate);
}

void KSFoyerViewController::displayWillDisappear() {
    KSLockScreenViewControllerBase::displayWillDisappear();
    // Mirrors the start of listening in displayWillAppear. After a UI unlock prepareForUIUnlock
    // has already stopped it, so this may be a repeated stop.
    _behaviors.listenForDisplayLayoutChanges(false);
}

// Tears down in the reverse spirit of displayWillAppear. DidDeactivate goes out while the
// controller is still active, then the presentations, plug-ins, dispatcher, date, gestures and
// view go in turn. The state turns inactive at the very end, so that events sent during the
// teardown are still delivered.
void KSFoyerViewController::displayDidDisappear() {
    KSLockScreenViewControllerBase::displayDidDisappear();
    _behaviors.setHasContentAboveFoyer(false);
    handleEventType(KSFoyerEventType::DidDeactivate);
    for (const auto& page : _pages.pageViewControllers()) {
        page->dismissPresentationAnimated(false);
    }
    _layers.modalPresentationController()->dismissPresentationAnimated(false);
    // The bottom layer is optional and checked wherever it is used, whereas the modal layer is
    // used without a check and has to exist for the controller's whole life.
    if (_layers.bottomPresentationController()) {
        _layers.bottomPresentationController()->dismissPresentationAnimated(false);
    }
    // The content goes with the layers: the disabled manager reports no change.
    _plugins->stop();
    _notificationDispatcher->setActive(false);
    if (_dateViewController) {
        sw_removeChildViewControllerAnimatedTransitionBlock(_self(), _dateViewController, false, {});
        // Cleared as well as removed, because viewDidLoad asserts that no date controller is left
        // when the next view loads.
        _dateViewController = nullptr;
    }
    _pagingGestures.invalidate();
    if (isViewLoaded()) {
        KSLogFoyer().info("Foyer view is still present in -displayDidDisappear. KSFoyerViewController appear state "
                          "is %@.",
                          KSAppearStateDescription(appearState()));
        // Dropping the view through _setFoyerView also invalidates it and clears its delegate,
        // which a plain setView(nullptr) would not do. The next displayWillAppear then loads a new
        // one.
        _setFoyerView(nullptr);
    }
    _statusBar->reset();
    if (const auto delegate = this->delegate()) {
        // Takes back a tapmark request made under this reason, so that it does not outlast the
        // cover. The reason must be the same string the request was made with.
        delegate->foyerViewControllerRequestsTapmarkDisabledForReason(*this, false, kActiveBehaviorReason);
    }
    KSLogFoyer().debug("%@ Foyer switching to KSFoyerParticipantStateInactive", KSFLoggingMethodProem(this));
    _participantState = KSFoyerParticipantState::Inactive;
}

// Decides rotation for the two orientation getters below as well: a Pad defers to the base class,
// and other devices stay in portrait. The three answers have to agree, so a new rotating device
// belongs in this test and not in the getters.
bool KSFoyerViewController::shouldAutorotate() const {
    return TKScreen::mainScreen()->userInterfaceIdiom() == TKUserInterfaceIdiom::Pad;
}

TKInterfaceOrientation KSFoyerViewController::preferredInterfaceOrientationForPresentation() const {
    return shouldAutorotate() ? KSLockScreenViewControllerBase::preferredInterfaceOrientationForPresentation()
                              : TKInterfaceOrientation::Portrait;
}

TKInterfaceOrientationMask KSFoyerViewController::supportedInterfaceOrientations() const {
    return shouldAutorotate() ? KSLockScreenViewControllerBase::supportedInterfaceOrientations()
                              : TKInterfaceOrientationMaskPortrait;
}

void KSFoyerViewController::viewWillTransitionToSizeWithTransitionCoordinator(
    const Size& size, const std::shared_ptr<TKViewControllerTransitionCoordinator>& coordinator) {
    // Holds back appearance updates while the size changes, and is set before the base class call
    // so that updates caused by that call are covered too. Each way out of the rotation has to
    // clear it again, or the cover would stop refreshing.
    _preventAppearanceUpdatesForRotation = true;
    KSLockScreenViewControllerBase::viewWillTransitionToSizeWithTransitionCoordinator(size, coordinator);
    const std::weak_ptr<KSFoyerViewController> weakSelf = _self();
    auto alongside = [weakSelf](const TKViewControllerTransitionCoordinator&) {
        const auto self = weakSelf.lock();
        if (!self) {
            return;
        }
        // Opens the gate for a single update inside the rotation's animation, then closes it again
        // until completion. The new layout is thereby animated with the rotation, while updates
        // from elsewhere still wait.
        self->_preventAppearanceUpdatesForRotation = false;
        self->_compositor.updateActiveAppearanceForReason("Rotation");
        self->_preventAppearanceUpdatesForRotation = true;
        // The settled page gets its transition progress again, computed from the current interval
        // and value, because what it laid out for the old size no longer fits.
        if (const auto page = self->_pages.pageViewControllerAtIndex(self->_pages.lastSettledPageIndex())) {
            const KSFoyerTransitionContext& context = self->_transitions.transitionContext();
            page->updateTransitionToVisibleProgressMode(true, SWIntervalFractionForValue(context.interval, context.value),
                                                        context.mode);
        }
    };
    auto completion = [weakSelf](const TKViewControllerTransitionCoordinator&) {
        const auto self = weakSelf.lock();
        if (!self) {
            return;
        }
        // The gate opens for good before the last update, since an update requested while it is
        // closed would be held back. Observers of FoyerRotationDone therefore hear of it after the
        // final appearance has been requested.
        self->_preventAppearanceUpdatesForRotation = false;
        self->_compositor.updateActiveAppearanceForReason("CompleteRotation");
        NotificationCenter::defaultCenter()->post("FoyerRotationDone");
    };
    // With no coordinator, or one that declines the blocks, the completion block would not run.
    // Its three steps are done at once here, which keeps the flag from staying set; a change to
    // the completion block belongs here too.
    if (!coordinator || !coordinator->animateAlongsideTransitionCompletion(alongside, completion)) {
        _preventAppearanceUpdatesForRotation = false;
        _compositor.updateActiveAppearanceForReason("CompleteRotation");
        NotificationCenter::defaultCenter()->post("FoyerRotationDone");
    }
}

void KSFoyerViewController::activate() {
    KSLockScreenViewControllerBase::activate();
    // Both activate and deactivate end a status bar teardown that may still be open: here after
    // the base class has activated, in deactivate before it shuts down.
    _statusBar->endTeardown();
}

void KSFoyerViewController::deactivate() {
    _statusBar->endTeardown();
    KSLockScreenViewControllerBase::deactivate();
}

void KSFoyerViewController::_deactivateLayoutElement() {
    // The event precedes the base class call, so listeners can react while the layout element is
    // still active.
    handleEventType(KSFoyerEventType::DeactivateLayoutElement);
    KSLockScreenViewControllerBase::_deactivateLayoutElement();
}

// MARK: - Events

bool KSFoyerViewController::handleEventType(KSFoyerEventType type) {
    const bool homeOrLock = type == KSFoyerEventType::HomeButton || type == KSFoyerEventType::LockButton;
    if (homeOrLock) {
        const auto fade = KSShellServices::current().lock().screenFadeAnimationController();
        if (_screenOffMode || fade->isFadeInAnimationInProgress() ||
            _transitions.isTransitioningInteractively()) {
            return false;
        }
    }
    return handleEvent(KSFoyerEvent::eventWithType(type));
}

// Delivers one event, on the main thread. A consumable event goes to the frontmost active layer
// alone, and the result says whether it was taken. Other events are broadcast and yield false, so
// false does not mean that nobody saw the event.
bool KSFoyerViewController::handleEvent(const std::shared_ptr<const KSFoyerEvent>& event) {
    KS_ASSERT_MAIN_THREAD();
    if (!event) {
        return false;
    }
    // Screen on and off must reach the idle timer even when the cover is inactive, so they are
    // published before the participant check. The test further down keeps them from being
    // published twice. ScreenOff on an inactive cover reaches the idle timer and returns false; on
    // an active one it goes on to the layers, pages and handlers, but not to the idle timer again.
    const bool screenEvent = !event->isConsumable() && (event->type() == KSFoyerEventType::ScreenOn ||
                                                        event->type() == KSFoyerEventType::ScreenOff);
    if (screenEvent) {
        _idleTimer->eventPublisher()->handleEvent(event);
    }
    if (!isActiveParticipant()) {
        return false;
    }
    KSLogFoyer().debug("%@ Sending event: %@", KSFLoggingMethodProem(this), event);
    if (event->isConsumable()) {
        bool handled = false;
        // The choice is by layer, not by who takes the event. If the modal layer is active and
        // does not handle it, neither the bottom layer nor the page is asked, because they lie
        // covered beneath it.
        if (_layers.modalPresentationController()->participantState() == KSFoyerParticipantState::Active) {
            // A modal plug-in is asked before the rest of the modal layer.
            const auto& modal = _layers.modalPresentationController()->contentViewControllers();
            const auto& plugin = _plugins->viewController();
            const bool pluginIsModal = plugin && std::find(modal.begin(), modal.end(), plugin) != modal.end();
            handled = (pluginIsModal && plugin->handleEvent(event)) ||
                      _layers.modalPresentationController()->handleEvent(event);
        } else if (_layers.bottomPresentationController() &&
                   _layers.bottomPresentationController()->participantState() ==
                       KSFoyerParticipantState::Active) {
            handled = _layers.bottomPresentationController()->handleEvent(event);
        } else if (const auto page = _pages.pageViewControllerAtIndex(_pages.lastSettledPageIndex())) {
            // Uses the page where scrolling last came to rest, so a press in the middle of a swipe
            // goes to the page being left. Without such a page the event counts as not handled.
            handled = page->handleEvent(event);
        }
        KSLogFoyer().debug("%@ Event handled = %@", KSFLoggingMethodProem(this), yesOrNoText(handled));
        return handled;
    }
    if (!screenEvent) {
        _idleTimer->eventPublisher()->handleEvent(event);
    }
    if (const auto& gestures = _pagingGestures.scrollGestureController()) {
        gestures->handleEvent(event);
    }
    _layers.modalPresentationController()->handleEvent(event);
    if (_layers.bottomPresentationController()) {
        _layers.bottomPresentationController()->handleEvent(event);
    }
    // The unlock behavior exists only some of the time, so it is checked before it is told of the
    // interaction.
    if (event->type() == KSFoyerEventType::SignificantUserInteraction &&
        _fingerprint.tesselUnlockBehavior()) {
        _fingerprint.tesselUnlockBehavior()->significantUserInteractionDidOccur();
    }
    // A broadcast reaches the pages that are off screen too, so a page must not take an event as
    // proof that it is visible.
    for (const auto& page : _pages.pageViewControllers()) {
        page->handleEvent(event);
    }
    for (const auto& handler : _outsideParties.activeExternalEventHandlers()) {
        handler->handleEvent(event);
    }
    KSLogFoyer().debug("%@ Event delivered.", KSFLoggingMethodProem(this));
    // A broadcast cannot be consumed, whatever the receivers returned.
    return false;
}

// Asks the question handleEvent would settle, without delivering anything. It picks the layer in
// the same order (active modal, active bottom, settled page), and the two have to stay in step,
// since canUIUnlockFromSource relies on this answer for the home button. Events that are not
// consumable give false.
bool KSFoyerViewController::wouldHandleButtonEvent(const std::shared_ptr<const KSFoyerEvent>& event) const {
    if (!isActiveParticipant() || !event || !event->isConsumable()) {
        return false;
    }
    std::shared_ptr<const KSFoyerViewControllerBase> answering;
    if (_layers.modalPresentationController()->participantState() == KSFoyerParticipantState::Active) {
        answering = _layers.modalPresentationController();
    } else if (_layers.bottomPresentationController() &&
               _layers.bottomPresentationController()->participantState() ==
                   KSFoyerParticipantState::Active) {
        answering = _layers.bottomPresentationController();
    } else {
        answering = _pages.pageViewControllerAtIndex(_pages.lastSettledPageIndex());
    }
    const bool wouldHandle = answering && answering->wouldHandleButtonEvent(event);
    if (wouldHandle) {
        KSLogFoyer().debug("%@ says it would handle button: %@", answering->className(),
                           std::string(KSFoyerEventTypeDescription(event->type())));
    }
    return wouldHandle;
}

void KSFoyerViewController::settingsChangedValueForKey(const std::shared_ptr<TKSettings>&,
                                                       const std::string&) {
    // Neither the settings object nor the key is looked at: a change to any observed setting
    // refreshes the cards, the appearance and the behavior.
    noteDeviceBlockedStatusUpdated();
    _compositor.updateActiveAppearanceForReason("PrototypeSettingsChanged");
    _behaviors.updateActiveBehaviorsForReason("PrototypeSettingsChanged");
}

// MARK: - The idle timer

void KSFoyerViewController::resetIdleTimerForAlert() {
    // Takes the same path as an action from a participant but with no sender, so it is logged as
    // "(null)" and is dropped while the cover is inactive.
    handleActionFromSender(KSFoyerAction::actionWithType(KSFoyerActionType::ResetIdleTimer), nullptr);
}

std::shared_ptr<const KSFoyerPresentation> KSFoyerViewController::externalPresentation() const {
    const auto view = foyerView();
    // Positions are expressed in the window's coordinate space, which needs a loaded view; without
    // one there is no external presentation to report.
    return view ? _outsideParties.presentationInCoordinateSpace(view->window()) : nullptr;
}

// MARK: - Actions

void KSFoyerViewController::handleActionFromSender(const std::shared_ptr<const KSFoyerAction>& action,
                                                   const std::shared_ptr<KSFoyerParticipating>& sender) {
    // Actions need an active cover, as events do. After this check _actions carries the action
    // out, and no result comes back to the sender.
    if (!action || !isActiveParticipant()) {
        return;
    }
    KSLogFoyer().debug("%@ %@ fromSender: %@", KSFLoggingMethodProem(this), action,
                       sender ? sender->foyerIdentifier() : std::string("(null)"));
    _actions.performActionFromSender(action, sender);
}

// MARK: - The presenter role

void KSFoyerViewController::updateBehaviorForController(
    const std::shared_ptr<KSFoyerViewControlling>& controller) {
    if (!controller) {
        return;
    }
    KSLogFoyer().debug("%@ Updating behavior for: %@...", KSFLoggingMethodProem(this),
                       controller->foyerIdentifier());
    // A child that is not active contributes nothing to the cover, so its change does not start a
    // recomputation. Its state is expected to count once it becomes active and an update follows.
    if (controller->participantState() != KSFoyerParticipantState::Active) {
        KSLogFoyer().debug("%@ Ignoring update from inactive participant.", KSFLoggingMethodProem(this));
        return;
    }
    _behaviors.updateActiveBehaviorsForReason(controller->foyerIdentifier());
}

void KSFoyerViewController::updateAppearanceForController(
    const std::shared_ptr<KSFoyerViewControlling>& controller) {
    // Null settings leave the animation to the longer overload: inside an animation block the
    // update joins it, outside one it starts its own.
    updateAppearanceForControllerWithAnimationSettingsCompletion(controller, nullptr, nullptr);
}

void KSFoyerViewController::updateAppearanceForControllerWithAnimationSettingsCompletion(
    const std::shared_ptr<KSFoyerViewControlling>& controller,
    std::shared_ptr<const SWAnimationSettings> settings, KSFoyerViewPresenting::Completion completion) {
    if (!controller) {
        return;
    }
    KSLogFoyer().debug("%@ Updating appearance for: %@...", KSFLoggingMethodProem(this),
                       controller->foyerIdentifier());
    const auto object = std::dynamic_pointer_cast<Object>(controller);
    // The class name is joined with the object's address, so that two controllers of one class
    // give different reasons in the log. A controller that does not derive from Object falls back
    // to its foyer identifier.
    const std::string reason =
        fmt::format("{}:{}", object ? object->className() : controller->foyerIdentifier(),
                    static_cast<const void*>(controller.get()));
    if (controller->participantState() != KSFoyerParticipantState::Active) {
        KSLogFoyer().debug("%@ Ignoring update from inactive participant.", KSFLoggingMethodProem(this));
        return;
    }
    // No rebuild starts in the middle of a page transition. The completion still runs, at once, so
    // a caller waiting for it is not left hanging.
    if (isTransitioning()) {
        if (completion) {
            completion();
        }
        return;
    }
    const std::weak_ptr<KSFoyerViewController> weakSelf = _self();
    // The block may run later than this call, so it holds the controller weakly and keeps its own
    // copy of the reason.
    auto rebuild = [weakSelf, reason] {
        if (const auto self = weakSelf.lock()) {
            self->_compositor.updateActiveAppearanceForReason(reason);
        }
    };
    // The animation's finished flag is ignored, so the caller's completion also runs after an
    // interrupted animation.
    auto finished = [completion = std::move(completion)](bool) {
        if (completion) {
            completion();
        }
    };
    // Explicit settings start an animation of their own even inside an animation block. Null
    // settings inside a block join the surrounding animation, so that the update keeps its timing.
    // Null settings outside a block take the first branch, with the factory given null.
    if (!TKViewAnimation::isInAnimationBlock() || settings) {
        SWUIAnimationFactory::animateWithSettingsActionsCompletion(std::move(settings), rebuild, finished);
    } else {
        SWUIAnimationFactory::addAlongsideAnimationsCompletion(rebuild, finished);
    }
}

// MARK: - What the root publishes

bool KSFoyerViewController::shouldShowLockStatusBarTime() const {
    // The status bar shows the time only in place of a hidden date view. An appearance with no
    // date component gives false, the same as one whose date is visible.
    const auto date = _compositor.activeComponent(KSFoyerComponentType::DateView);
    return date && date->isHidden();
}

std::string KSFoyerViewController::appearanceIdentifier() const { return kActiveIdentifier; }
// The getters from here to presentationRegions publish what is currently in force, so that the
// root can be read like any other participant. Before a first result exists they give Inherit,
// null or an empty list, and callers must accept these.
KSFoyerBackgroundStyle KSFoyerViewController::backgroundStyle() const {
    return activeAppearance() ? activeAppearance()->backgroundStyle() : KSFoyerBackgroundStyle::Inherit;
}
std::vector<std::shared_ptr<KSFoyerComponent>> KSFoyerViewController::components() const {
    return activeAppearance() ? activeAppearance()->components()
                              : std::vector<std::shared_ptr<KSFoyerComponent>>{};
}
std::shared_ptr<const TKLegibilitySettings> KSFoyerViewController::legibilitySettings() const {
    return activeAppearance() ? activeAppearance()->legibilitySettings() : nullptr;
}
std::shared_ptr<const TKColor> KSFoyerViewController::backgroundColor() const {
    return activeAppearance() ? activeAppearance()->backgroundColor() : nullptr;
}
KSFoyerIdleTimerDuration KSFoyerViewController::idleTimerDuration() const {
    return _behaviors.activeBehavior() ? _behaviors.activeBehavior()->idleTimerDuration()
                                       : KSFoyerIdleTimerDuration::Inherit;
}
KSFoyerIdleTimerMode KSFoyerViewController::idleTimerMode() const {
    return _behaviors.activeBehavior() ? _behaviors.activeBehavior()->idleTimerMode()
                                       : KSFoyerIdleTimerMode::Inherit;
}
KSFoyerIdleWarnMode KSFoyerViewController::idleWarnMode() const {
    return _behaviors.activeBehavior() ? _behaviors.activeBehavior()->idleWarnMode()
                                       : KSFoyerIdleWarnMode::Inherit;
}
KSFoyerScrollingStrategy KSFoyerViewController::scrollingStrategy() const {
    return _behaviors.activeBehavior() ? _behaviors.activeBehavior()->scrollingStrategy()
                                       : KSFoyerScrollingStrategy::Inherit;
}
KSFoyerNotificationBehavior KSFoyerViewController::notificationBehavior() const {
    return _behaviors.activeBehavior() ? _behaviors.activeBehavior()->notificationBehavior()
                                       : KSFoyerNotificationBehavior::Inherit;
}
KSFoyerCapability KSFoyerViewController::restrictedCapabilities() const {
    // Zero is the empty set of capabilities: while there is no active behavior, the root reports
    // nothing as restricted.
    return _behaviors.activeBehavior() ? _behaviors.activeBehavior()->restrictedCapabilities() : 0;
}
KSFoyerProximityDetectionMode KSFoyerViewController::proximityDetectionMode() const {
    return _behaviors.activeBehavior() ? _behaviors.activeBehavior()->proximityDetectionMode()
                                       : KSFoyerProximityDetectionMode::Inherit;
}
std::shared_ptr<TKCoordinateSpace> KSFoyerViewController::presentationCoordinateSpace() const {
    return _compositor.activePresentation() ? _compositor.activePresentation()->presentationCoordinateSpace()
                                            : nullptr;
}
std::vector<std::shared_ptr<KSFoyerRegion>> KSFoyerViewController::presentationRegions() const {
    return _compositor.activePresentation() ? _compositor.activePresentation()->regions()
                                            : std::vector<std::shared_ptr<KSFoyerRegion>>{};
}

// MARK: - Description

SWDescriptionBuilder KSFoyerViewController::succinctDescriptionBuilder() const {
    SWDescriptionBuilder builder(this);
    builder.appendStringWithName(KSAppearStateDescription(appearState()), "appearState");
    return builder;
}

SWDescriptionBuilder KSFoyerViewController::descriptionBuilderWithMultilinePrefix(std::string_view multilinePrefix) const {
    SWDescriptionBuilder builder(this);
    // Uses viewIfLoaded, so writing the description to a log does not load the view. During a
    // transition the source can still be null, which is why it is tested separately from
    // isTransitioning().
    builder.appendBodySectionWithNameMultilinePrefixBlock({}, multilinePrefix, [&] {
        if (isTransitioning()) {
            if (const auto* source = _transitions.liveSource()) {
                builder.appendStringWithName(source->transitionSourceIdentifier(), "transitionSource");
            }
            builder.appendStringWithName(
                KSFoyerTransitionContextDescription(_transitions.transitionContext()), "transitionContext");
        }
        builder.appendObjectWithNameSkipIfNil(viewIfLoaded(), "view", false);
        builder.appendStringWithName(KSAppearStateDescription(appearState()), "appearState");
        builder.appendArraySectionWithNameSkipIfEmpty(_pages.pageViewControllers(), "pageControllers", false);
        builder.appendObjectWithNameSkipIfNil(_layers.modalPresentationController(),
                                              "modalPresentationController", true);
        builder.appendObjectWithNameSkipIfNil(_slideUpToAppController, "slideUpAppController", true);
        builder.appendObjectWithNameSkipIfNil(_layers.bottomPresentationController(),
                                              "bottomPresentationController", true);
        builder.appendObjectWithName(_notificationDispatcher, "notificationDispatcher");
        builder.appendObjectWithName(activeAppearance(), "activeAppearance");
        builder.appendObjectWithName(_behaviors.activeBehavior(), "activeBehavior");
        builder.appendObjectWithName(_compositor.activePresentation(), "activePresentation");
        builder.appendObjectWithName(_fingerprint.tesselUnlockBehavior(), "tesselUnlockBehavior");
        builder.appendObjectWithName(_pagingGestures.scrollGestureController(), "scrollGestureController");
    });
    return builder;
}

bool KSFoyerViewController::isLayoutRightToLeft() const {
    const auto view = foyerView();
    // The direction comes from the scroll view, so without a loaded view the answer is false even
    // where the language runs right to left.
    return view && view->scrollView()->isLayoutRightToLeft();
}

namespace {

// Fills in the value while the event is still mutable; handleEvent and its receivers see it as
// const. It carries a bool for AuthenticationChanged and a double for BacklightChanged, and
// receivers have to read the type that belongs to the event.
std::shared_ptr<KSFoyerEvent> eventWithValue(KSFoyerEventType type, Value value) {
    auto event = KSFoyerEvent::eventWithType(type);
    event->setValue(std::move(value));
    return event;
}

} // namespace

// MARK: - Alert answers

std::shared_ptr<KSAlertView> KSFoyerViewController::alertDisplayViewWithSize(const Size& size) {
    // Loading comes first, because foyerView() does not load and its result is dereferenced right
    // below.
    view();
    const auto root = foyerView();
    // Only the size is replaced. A view at origin (0, 20) asked for 320 by 480 ends up with the
    // frame (0, 20, 320, 480).
    root->setFrame(Rect{root->frame().origin, size});
    return root;
}

bool KSFoyerViewController::suppressesNotificationCenter() const {
    // This answer and the control centre one follow the active behavior's restrictions, so they
    // can change with each behavior update and should not be cached.
    return _behaviors.restricts(KSFoyerCapabilityNotificationCenter);
}

bool KSFoyerViewController::suppressesControlCenter() const {
    return _behaviors.restricts(KSFoyerCapabilityControlCenter);
}

bool KSFoyerViewController::isSystemGesturePermittedForPresentingController(const Object* controller) const {
    if (suppressesControlCenter()) {
        return false;
    }
    // Only the control centre presents over the cover by a system gesture.
    const auto* presenting = dynamic_cast<const KSCoordinatedPresenting*>(controller);
    // An object that is not a coordinated presenter, or a null pointer, casts to null and is
    // refused, as is a presenter with another identifier.
    return presenting && presenting->coordinatedPresentingControllerIdentifier() ==
                             KSCoordinatedPresentingControlCenterIdentifier;
}

// MARK: - Buttons

bool KSFoyerViewController::handleMenuButtonTap() {
    // The button handlers here share one pattern: the cover's own layers are asked first, and the
    // base class acts only if none of them took the press. If the settled page handles HomeButton,
    // the base class does not hear of it.
    return handleEventType(KSFoyerEventType::HomeButton) ||
           KSLockScreenViewControllerBase::handleMenuButtonTap();
}

bool KSFoyerViewController::handleLockButtonPressed() {
    return handleEventType(KSFoyerEventType::LockButton) ||
           KSLockScreenViewControllerBase::handleLockButtonPressed();
}

bool KSFoyerViewController::handleVolumeUpButtonPressed() {
    return handleEventType(KSFoyerEventType::VolumeUpButton) ||
           KSLockScreenViewControllerBase::handleVolumeUpButtonPressed();
}

bool KSFoyerViewController::handleVolumeDownButtonPressed() {
    return handleEventType(KSFoyerEventType::VolumeDownButton) ||
           KSLockScreenViewControllerBase::handleVolumeDownButtonPressed();
}

bool KSFoyerViewController::handleHeadsetButtonPressed(bool held) {
    // A long press is an event type of its own, so a layer can take the held button and leave the
    // short press to the base class.
    return handleEventType(held ? KSFoyerEventType::HeadsetButtonHeld : KSFoyerEventType::HeadsetButton) ||
           KSLockScreenViewControllerBase::handleHeadsetButtonPressed(held);
}

void KSFoyerViewController::handleBiometricEvent(std::uint64_t event) {
    KSLockScreenViewControllerBase::handleBiometricEvent(event);
    // A finger on the sensor counts as use of the device: it restarts the idle timer before the
    // layers hear of it. Other biometric events skip this and go just to the base class and the
    // two fingerprint helpers.
    if (event == KSUIBiometricEventFingerOn) {
        handleActionFromSender(KSFoyerAction::actionWithType(KSFoyerActionType::ResetIdleTimer), _self());
        handleEventType(KSFoyerEventType::FingerOn);
    }
    if (_fingerprint.tesselUnlockBehavior()) {
        _fingerprint.tesselUnlockBehavior()->handleBiometricEvent(event);
    }
    if (_fingerprint.homeButtonShowPasscodeRecognizer()) {
        _fingerprint.homeButtonShowPasscodeRecognizer()->handleBiometricEvent(event);
    }
}

void KSFoyerViewController::noteMenuButtonDown() {
    if (_fingerprint.tesselUnlockBehavior()) {
        _fingerprint.tesselUnlockBehavior()->menuButtonDown();
    }
}

void KSFoyerViewController::noteMenuButtonUp() {
    if (_fingerprint.tesselUnlockBehavior()) {
        _fingerprint.tesselUnlockBehavior()->menuButtonUp();
    }
}

std::shared_ptr<KSHomeButtonShowPasscodeRecognizer>
KSFoyerViewController::createHomeButtonShowPasscodeRecognizerForHomeButtonPress() {
    return _fingerprint.createHomeButtonShowPasscodeRecognizer();
}

// MARK: - Passcode and authentication

// MARK: - Device-state cards

void KSFoyerViewController::noteDeviceBlockedStatusUpdated() {
    // Called when the view appears and when the settings change, and by others who know of a new
    // device state; the cards work out for themselves what to present or dismiss.
    _deviceCards.update();
}

bool KSFoyerViewController::isShowingOverheatUI() const {
    // The lookup uses the demangled class name, where the passcode and the dialer have a
    // kFoyerIdentifier. It works only as long as the warning controller identifies itself by its
    // class name.
    return _layers.isPresentingModalViewControllerWithIdentifier(
        Object::demangledName(typeid(KSFoyerTemperatureWarningViewController)));
}

bool KSFoyerViewController::isPasscodeLockVisible() const {
    return _layers.isPresentingModalViewControllerWithIdentifier(
        KSFoyerPasscodeViewController::kFoyerIdentifier);
}

void KSFoyerViewController::setPasscodeLockVisibleAnimatedCompletion(
    bool visible, bool animated, KSLockScreenViewControllerBase::Completion completion) {
    if (!visible) {
        _layers.dismissModalViewControllersWithIdentifierAnimatedCompletion(
            KSFoyerPasscodeViewController::kFoyerIdentifier, animated, std::move(completion));
        return;
    }
    // A passcode that is already up is not presented again, which would stack a second one in the
    // modal layer. While unlocking is restricted none is shown, since entering it could not lead
    // to an unlock.
    if (isPasscodeLockVisible() || isUnlockDisabled()) {
        return;
    }
    _layers.presentModalViewControllerAnimatedCompletion(std::make_shared<KSFoyerPasscodeViewController>(),
                                                         animated, std::move(completion));
}

void KSFoyerViewController::setAuthenticated(bool authenticated) {
    // The base class takes the new state first, then the recognizer, the event's receivers and
    // finally the behaviors. A receiver that queries the controller during the event thus finds
    // the base class already informed.
    KSLockScreenViewControllerBase::setAuthenticated(authenticated);
    if (_fingerprint.homeButtonShowPasscodeRecognizer()) {
        _fingerprint.homeButtonShowPasscodeRecognizer()->noteAuthenticated(authenticated);
    }
    handleEvent(eventWithValue(KSFoyerEventType::AuthenticationChanged, Value(authenticated)));
    _behaviors.updateActiveBehaviorsForReason("UserAuthenticationChanged");
}

// MARK: - UI unlock

bool KSFoyerViewController::isUnlockDisabled() const {
    // A restriction from the active behavior is the sole cause. The line is logged only when the
    // answer is yes, to explain a refused unlock.
    const bool disabled = _behaviors.restricts(KSFoyerCapabilityUnlock);
    if (disabled) {
        KSLogFoyer().debug("[UnlockDisabled] Returning YES because KSFoyerCapabilityUnlock is restricted.");
    }
    return disabled;
}

// Checks run from general to particular: first the restriction on unlocking, then a running slide
// to an application, then the rules of the source. The first two refuse any source.
bool KSFoyerViewController::canUIUnlockFromSource(KSUnlockSource source) const {
    auto& log = KSLogFoyer();
    log.debug("[Unlock] Can unlock from source %d?", KSUnlockSourceValue(source));
    if (isUnlockDisabled()) {
        log.debug("[Unlock] Returning NO because unlock is disabled.");
        return false;
    }
    // Sliding alone is not enough: the slide-up controller must also be the source of the live
    // transition. The cast compares the two as pointers to the same base type.
    if (_slideUpToAppController && _slideUpToAppController->isSliding() &&
        _transitions.liveSource() ==
            static_cast<const KSFoyerViewTransitionSource*>(_slideUpToAppController.get())) {
        log.debug("[Unlock] Returning NO because the slide up to app controller is sliding.");
        return false;
    }
    const auto answer = [&log](bool result, const char* reason) {
        if (reason) {
            log.debug("[Unlock] Returning %@ because %@.", yesOrNoText(result), reason);
        } else {
            log.debug("[Unlock] Returning %@.", yesOrNoText(result));
        }
        return result;
    };
    switch (source) {
    case KSUnlockSource::Keyboard:
    case KSUnlockSource::Cover:
    case KSUnlockSource::NotificationCenter:
    case KSUnlockSource::Plugin:
    case KSUnlockSource::Workspace:
    case KSUnlockSource::Notification:
    case KSUnlockSource::AppUnlock:
    case KSUnlockSource::DaemonRequest:
    case KSUnlockSource::DaemonRequestWithPasscode:
    case KSUnlockSource::DeviceUnlockRequest:
        return answer(true, nullptr);
    case KSUnlockSource::HomeButton:
        // A trial question that delivers no event. If the settled page would handle the home
        // button, the press belongs to that page and the unlock is refused.
        if (wouldHandleButtonEvent(KSFoyerEvent::eventWithType(KSFoyerEventType::HomeButton))) {
            return answer(false, "the home button is being handled manually");
        }
        return answer(true, nullptr);
    case KSUnlockSource::Tessel:
        // The order of these two tests matters. With the passcode showing, the source is allowed
        // even if the tapmark capability is restricted; with the tests swapped, that restriction
        // would win.
        if (isPasscodeLockVisible()) {
            return answer(true, "we're showing the passcode UI");
        }
        if (_behaviors.restricts(KSFoyerCapabilityTapmark)) {
            return answer(false, "KSFoyerCapabilityTapmark is restricted");
        }
        return answer(true, nullptr);
    // A source added to the enumeration is refused until it is listed above.
    default:
        return answer(false, nullptr);
    }
}

// A narrower question than canUIUnlockFromSource: it ignores the source, a running slide and the
// home button's owner. While a page claims the home button, for example, this can be true and the
// other false.
bool KSFoyerViewController::canBeDeactivatedForUIUnlockFromSource(KSUnlockSource) const {
    return !_behaviors.restricts(KSFoyerCapabilityUnlock);
}

void KSFoyerViewController::prepareForUIUnlock() {
    KSLockScreenViewControllerBase::prepareForUIUnlock();
    // Stopped before the unlock begins, so that layout changes caused by the unlock itself are not
    // taken for content over the cover.
    _behaviors.listenForDisplayLayoutChanges(false);
}

void KSFoyerViewController::finishUIUnlockFromSource(KSUnlockSource source) {
    // The restriction is checked again because the behavior may have changed since the unlock was
    // granted. The Unlock event then goes out before the base class finishes, while the layers can
    // still receive it.
    KS_ASSERT(canBeDeactivatedForUIUnlockFromSource(source),
              "Invalid condition not satisfying: [[self activeBehavior] "
              "areRestrictedCapabilities:KSFoyerCapabilityUnlock] == NO");
    handleEventType(KSFoyerEventType::Unlock);
    KSLockScreenViewControllerBase::finishUIUnlockFromSource(source);
    // The passcode goes with the unlock.
    setPasscodeLockVisibleAnimatedCompletion(false, false, nullptr);
}

// Grants an automatic unlock only when nothing on the cover waits for the user: the source is
// Cover, the modal layer is empty and the notification list is missing or empty. A single
// notification in the list is enough to give false.
bool KSFoyerViewController::shouldAutoUnlockForSource(KSUnlockSource source) const {
    if (source != KSUnlockSource::Cover || _layers.modalPresentationController()->hasContent()) {
        return false;
    }
    const auto content =
        _pages.mainPageViewController() ? _pages.mainPageViewController()->contentViewController() : nullptr;
    const auto list = content ? content->notificationListViewController() : nullptr;
    return !list || !list->hasContent();
}

bool KSFoyerViewController::shouldUnlockUIOnKeyDownEvent() const {
    // A key press must not unlock over the passcode or another modal card, nor while an
    // application is hosted on the cover.
    if (isPasscodeLockVisible() || _layers.modalPresentationController()->hasContent()) {
        return false;
    }
    return !isHostingAnApp();
}

// MARK: - Backlight and screen-off mode

void KSFoyerViewController::setBacklightLevel(double level) {
    // An exact comparison, so repeated calls with the same level send no event. The base class
    // gets the new level before BacklightChanged goes out.
    if (level == backlightLevel()) {
        return;
    }
    KSLockScreenViewControllerBase::setBacklightLevel(level);
    handleEvent(eventWithValue(KSFoyerEventType::BacklightChanged, Value(level)));
}

// Switches the cover between its dark and lit states, once per change. The flag is set before
// anything else, since handleEventType reads it to refuse home and lock presses.
void KSFoyerViewController::setInScreenOffModeForAutoUnlock(bool screenOff, bool forAutoUnlock) {
    if (_screenOffMode == screenOff) {
        return;
    }
    _screenOffMode = screenOff;
    KSLockScreenViewControllerBase::setInScreenOffModeForAutoUnlock(screenOff, forAutoUnlock);
    if (screenOff) {
        // The screen is going dark, so the charging view, an application below the cover and the
        // scroll position are put back without animation. The cover then comes up again on its
        // main page.
        _charging->transitionToVisibleShowBatteryAnimated(false, false, false);
        _layers.dismissAppBelowFoyerCompletion(false, nullptr);
        if (const auto view = foyerView()) {
            view->resetScrollViewToMainPageAnimatedWithCompletion(false, nullptr);
        }
        if (_fingerprint.tesselUnlockBehavior()) {
            _fingerprint.tesselUnlockBehavior()->screenOff();
        }
        // Nobody can finish a swipe on a dark screen, so a running transition is ended here
        // instead of being left half done.
        _transitions.cancelRunningTransition();
        _countdown->timerViewController()->setEnabled(false);
    } else {
        // The date may be stale after the time spent dark and is set to now, unless a fade-in is
        // already running. dateViewIfExists avoids creating a date view just for this.
        if (!KSShellServices::current().lock().screenFadeAnimationController()->isFadeInAnimationInProgress() &&
            _dateViewController) {
            if (const auto date = _dateViewController->dateViewIfExists()) {
                date->setDate(Date::now());
            }
        }
        handleActionFromSender(KSFoyerAction::actionWithType(KSFoyerActionType::ResetIdleTimer), _self());
        _countdown->timerViewController()->setEnabled(true);
    }
    // The appearance is refreshed before the event goes out. The gate in handleEventType concerns
    // just the home and lock buttons, so ScreenOff passes although the flag is already set.
    _compositor.updateActiveAppearanceForReason(screenOff ? "ScreenOff" : "ScreenOn");
    handleEventType(_screenOffMode ? KSFoyerEventType::ScreenOff : KSFoyerEventType::ScreenOn);
}

bool KSFoyerViewController::wantsLockScreenIdleTimer() const {
    // The lock screen's idle timer is the default and also applies when no behavior is active. It
    // gives way only to the Unlocked duration.
    return !_behaviors.activeBehavior() ||
           _behaviors.activeBehavior()->idleTimerDuration() != KSFoyerIdleTimerDuration::Unlocked;
}

// MARK: - What the cover shows

bool KSFoyerViewController::isMainPageVisible() const {
    const auto visible = _pages.visiblePageViewController();
    // The null test comes first: with no visible page and no main page the comparison alone would
    // find two nulls equal and answer true.
    return visible &&
           visible == std::static_pointer_cast<KSFoyerPageViewController>(_pages.mainPageViewController());
}

bool KSFoyerViewController::isMakingEmergencyCall() const {
    return _layers.isPresentingModalViewControllerWithIdentifier(
        KSFoyerEmergencyDialerViewController::kFoyerIdentifier);
}

bool KSFoyerViewController::isShowingMediaControls() const {
    const auto content =
        _pages.mainPageViewController() ? _pages.mainPageViewController()->contentViewController() : nullptr;
    // False as well when there is no main page or it has no content controller.
    return content && content->isShowingMediaControls();
}

void KSFoyerViewController::launchEmergencyDialer() {
    // Keeps a second request from stacking another dialer on the one already presented.
    if (isMakingEmergencyCall()) {
        return;
    }
    _layers.presentModalViewControllerAnimatedCompletion(
        std::make_shared<KSFoyerEmergencyDialerViewController>(), true, nullptr);
}

void KSFoyerViewController::exitEmergencyDialerAnimated(bool animated) {
    _layers.dismissModalViewControllersWithIdentifierAnimatedCompletion(
        KSFoyerEmergencyDialerViewController::kFoyerIdentifier, animated, nullptr);
}

void KSFoyerViewController::activateCameraAnimated(bool animated) {
    // Sends the request with an empty set of actions, so the camera opens without anything to
    // carry out on arrival.
    _workspaceRequests.activateCameraAnimatedWithActions(animated, {});
}

void KSFoyerViewController::didCompleteTransitionOutOfLockScreen() {
    // A transition still running when the cover has gone would act on a screen no longer shown, so
    // it is cancelled rather than completed.
    _transitions.cancelRunningTransition();
}

// MARK: - The screen coming on

void KSFoyerViewController::startLockScreenFadeInAnimationForSource(KSUnlockSource source) {
    _screenFadeIn.startForSource(source);
}

// MARK: - Calls

void KSFoyerViewController::launchInCallAlert() {
    // The call alert comes back through the telephony service's manager and is not presented in
    // the cover's modal layer, unlike the emergency dialer.
    KSShellServices::current()
        .telephony().inCallAlertManager()
        ->reactivateAlertFromLockScreenWithUIUnlockDisableAnimatedTransition(false, false);
}
