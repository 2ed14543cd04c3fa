#include "cover/KSFoyerViewController.h"

#include "base/KSPagedScrollView.h"
#include "base/KSShellServices.h"
#include "cover/KSFoyerAction.h"
#include "cover/KSFoyerBlockEventHandler.h"
#include "cover/KSFoyerEvent.h"
#include "cover/KSFoyerIdleTimerEventPublisher.h"
#include "cover/KSFoyerMainPageContentViewController.h"
#include "cover/KSFoyerMainPageViewController.h"
#include "cover/KSFoyerNotificationDispatcher.h"
#include "cover/KSFoyerPageControl.h"
#include "cover/KSFoyerPageViewController.h"
#include "cover/KSFoyerPluginViewController.h"
#include "cover/KSFoyerChargingIndicator.h"
#include "cover/KSFoyerCountdown.h"
#include "cover/KSFoyerStatusBar.h"
#include "cover/KSFoyerPresentationViewController.h"
#include "cover/KSFoyerTesselUnlockBehavior.h"
#include "cover/KSFoyerTodayPageViewController.h"
#include "cover/KSFoyerBackgroundView.h"
#include "cover/KSFoyerView.h"

#include "lock/KSScreenFadeAnimationController.h"
#include "base/KSSteppedAnimationTimingFunctionCalculator.h"
#include "assistant/KSPolicyAggregator.h"
#include "backlight/KSBacklightController.h"
#include "base/KSLog.h"
#include "base/KSStateDescriptions.h"
#include "hardware/KSSystemGestureManager.h"
#include "legacylock/KSLockScreenDateViewController.h"
#include "lock/KSShimraWallpaperController.h"
#include "scenes/KSMainDisplaySceneManager.h"
#include "scenes/KSSceneManagerCoordinator.h"
#include "settings/KSLockScreenSettings.h"
#include "settings/KSPrototypeController.h"
#include "settings/KSRootSettings.h"
#include "update/KSSetupManager.h"

#include "batterydevices/TQBatteryDeviceController.h"
#include "kestrinefoundation/KSFLoggingMethodProem.h"
#include "sillwork/SWChildViewControllers.h"
#include "sillwork/SWDescriptionBuilder.h"
#include "sillwork/SWFloat.h"
#include "sillwork/SWTimer.h"
#include "sillwork/SWUIAnimationFactory.h"
#include "welkin/WKDisplayLayout.h"
#include "welkin/WKDisplayLayoutElement.h"
#include "welkin/WKDisplayLayoutTransition.h"
#include "welkin/WKSDisplayTypeNumber.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/InternalInconsistencyException.h"
#include "foundation/NotificationCenter.h"
#include "toolkit/TKMediaTimingFunction.h"
#include "toolkit/TKPanGestureRecognizer.h"
#include "toolkit/TKScreen.h"
#include "toolkit/TKViewAnimation.h"
#include "toolkit/TKViewControllerTransitioning.h"
#include "toolkit/TKWindow.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

constexpr const char* kDefaultIdentifier = "(default)";
constexpr const char* kActiveIdentifier = "(active)";
constexpr const char* kActiveBehaviorReason = "KSFoyerActiveBehavior";
constexpr std::int64_t kLocalPriority = -100;

const char* yesOrNoText(bool value) { return value ? "YES" : "NO"; }

} // namespace

// MARK: - Construction

std::shared_ptr<KSFoyerViewController>
KSFoyerViewController::withPageViewControllers(const PageViewControllers& pages,
                                               const std::shared_ptr<KSFoyerMainPageViewController>& mainPage,
                                               std::shared_ptr<KSFoyerLegibilityProvider> legibilityProvider) {
    auto controller = std::make_shared<KSFoyerViewController>(pages, mainPage, std::move(legibilityProvider));
    controller->_finishConstruction();
    return controller;
}

std::shared_ptr<KSFoyerViewController>
KSFoyerViewController::withPageViewControllers(const PageViewControllers& pages,
                                               const std::shared_ptr<KSFoyerMainPageViewController>& mainPage) {
    return withPageViewControllers(pages, mainPage, KSFoyerLegibilityProvider::make());
}

KSFoyerViewController::KSFoyerViewController(const PageViewControllers& pages,
                                             const std::shared_ptr<KSFoyerMainPageViewController>& mainPage,
                                             std::shared_ptr<KSFoyerLegibilityProvider> legibilityProvider) {
    const bool containsMain = mainPage && std::any_of(pages.begin(), pages.end(), [&](const auto& page) {
                                  return page == std::static_pointer_cast<KSFoyerPageViewController>(mainPage);
                              });
    KS_ASSERT(containsMain, "The centerViewController must be part of viewControllers.");
    _pageViewControllers = pages;
    _mainPageViewController = mainPage;

    _interactiveAnimationCalculator = std::make_shared<KSSteppedAnimationTimingFunctionCalculator>();
    _interactiveAnimationCalculator->addTimingFunctionWithName(
        TKMediaTimingFunction::functionWithName(TKMediaTimingFunctionNameEaseIn), "backgroundStyle");
    for (const char* name : {"dateViewAlpha", "statusBarAlpha", "pageControlAlpha", "pageContentAlpha",
                             "legibilitySettings"}) {
        _interactiveAnimationCalculator->addTimingFunctionWithName(
            TKMediaTimingFunction::functionWithName(TKMediaTimingFunctionNameDefault), name);
    }

    _localBehavior = KSFoyerBehavior::behavior();
    _shimraBehavior = KSFoyerBehavior::behavior();
    _shimraWallpaper = std::make_shared<KSShimraWallpaperController>(KSShimraWallpaperController::Hooks{
        .holdIdleTimer =
            [this](bool held) {
                _shimraBehavior->setIdleTimerMode(held ? KSFoyerIdleTimerMode::Disabled
                                                       : KSFoyerIdleTimerMode::Inherit);
            },
        .playingDidChange =
            [this](bool playing) {
                _shimraBehavior->setScrollingStrategy(playing ? KSFoyerScrollingStrategy::Disabled
                                                              : KSFoyerScrollingStrategy::Inherit);
                updateActiveBehaviorsForReason(std::string("shimraPlaying-") + yesOrNoText(playing));
            },
        .showPressRecognizer =
            [this](const std::shared_ptr<TKGestureRecognizer>& recognizer) {
                if (const auto root = foyerView()) {
                    const bool restricted = _shimraBehavior->areRestrictedCapabilities(KSFoyerCapabilityShimraphotos);
                    root->setShimraGestureRecognizer(restricted ? nullptr : recognizer);
                }
            },
        .pressShouldBegin =
            [this] {
                return !_activeAppearance || !KSFoyerBackgroundStyleUsesBackdrop(_activeAppearance->backgroundStyle());
            },
        .pressShouldReceiveTouch = nullptr,
        .playbackDidFinish =
            [this] {
                if (const auto delegate = this->delegate())
                    delegate->foyerViewControllerShimraPlayingDidFinish(*this);
            },
        .playbackStateDidChange = [this] { updateActiveBehaviorsForReason("shimra"); }});
    auto local = KSFoyerAppearance::appearanceWithIdentifier(std::string(kDefaultIdentifier));
    local->setBackgroundStyle(KSFoyerBackgroundStyle::Default);
    local->addComponent(KSFoyerComponent::dateView()->priority(kLocalPriority)->hidden(false));
    local->addComponent(KSFoyerComponent::statusBar()->priority(kLocalPriority)->hidden(false)->value(Value(0)));
    local->addComponent(KSFoyerComponent::pageControl()->priority(kLocalPriority)->hidden(false));
    local->addComponent(KSFoyerComponent::pageContent()->priority(kLocalPriority)->hidden(false));
    local->addComponent(KSFoyerComponent::slideableContent()->priority(kLocalPriority)->hidden(false));
    local->addComponent(KSFoyerComponent::wallpaper()->priority(kLocalPriority)->hidden(true));
    local->addComponent(KSFoyerComponent::tinting()->priority(kLocalPriority)->hidden(true));
    _localAppearance = local;

    _modalPresentationController = std::make_shared<KSFoyerPresentationViewController>();
    _notificationDispatcher = std::make_shared<KSFoyerNotificationDispatcher>();
    _legibilityProvider = std::move(legibilityProvider);
}

void KSFoyerViewController::_finishConstruction() {
    const auto self = _self();
    for (const auto& page : _pageViewControllers) {
        page->setPresenter(self);
        if (const auto today = std::dynamic_pointer_cast<KSFoyerTodayPageViewController>(page)) {
            today->todayViewController()->setDelegate(self);
        }
    }
    KSShellServices::current().prototypeController()->rootSettings()->lockScreenSettings()->addKeyObserver(
        self);
    const std::weak_ptr<KSFoyerViewController> weakSelf = self;
    const auto center = NotificationCenter::defaultCenter();
    center->addObserver(weakSelf, std::string(KSBacklightWillTurnOnWhileUILockedNotification), nullptr,
                        [weakSelf](const Notification& notification) {
                            if (const auto strong = weakSelf.lock()) {
                                strong->displayWillTurnOnWhileOnFoyer(
                                    notification.userInfo()[KSBacklightChangeSourceKey].integerValue());
                            }
                        });
    center->addObserver(weakSelf, std::string(KSPolicyAggregatorCapabilitiesChangedNotification), nullptr,
                        [weakSelf](const Notification&) {
                            if (const auto strong = weakSelf.lock()) {
                                strong->updateActiveBehaviorsForReason("policyAggregatorCapabilitiesChanged");
                            }
                        });
    center->addObserver(weakSelf, std::string(KSInGreetelModeDidChangeNotification), nullptr,
                        [weakSelf](const Notification&) {
                            if (const auto strong = weakSelf.lock()) {
                                strong->updateActiveBehaviorsForReason("setupModeChanged");
                                strong->_addOrRemoveSetupViewIfNecessaryAnimated(false);
                            }
                        });
    _charging = std::make_unique<KSFoyerChargingIndicator>(*this);
    _countdown = std::make_unique<KSFoyerCountdown>(*this);
    if (_legibilityProvider) {
        _legibilityProvider->setDelegate(self);
    }
    _redirectHandler = std::make_shared<KSFoyerBlockEventHandler>(
        [weakSelf](const std::shared_ptr<const KSFoyerEvent>& event) {
            const auto strong = weakSelf.lock();
            return strong && strong->wouldHandleButtonEvent(event);
        },
        [weakSelf](const std::shared_ptr<const KSFoyerEvent>& event) {
            const auto strong = weakSelf.lock();
            return strong && strong->routeEvent(event);
        });
    _idleTimerEventPublisher = KSFoyerIdleTimerEventPublisher::withEventHandler(_redirectHandler);
    _tesselUnlockBehaviorConfiguration = KSFoyerTesselUnlockBehaviorConfiguration::
        withFoyerViewControllerLiftToWakeControllerLockScreenPrototypeSettings(
            self, KSShellServices::current().liftToWakeController(),
            KSShellServices::current().prototypeController()->rootSettings()->lockScreenSettings());
    _tesselUnlockBehaviorConfiguration->setDelegate(self);
    tesselUnlockBehaviorConfigurationDidChange(*_tesselUnlockBehaviorConfiguration);
    _slideUpToAppController = KSFoyerSlideUpToAppController::create();
    // The coordinator lives as long as the controller: its handle shares the controller's.
    _slideUpToAppController->setDelegate(
        std::shared_ptr<KSFoyerSlideUpToAppControllerDelegate>(self, &_slideUpCoordinator));
}

KSFoyerViewController::~KSFoyerViewController() {
    NotificationCenter::defaultCenter()->removeObserver(this);
    if (const auto batteries = TQBatteryDeviceController::sharedInstanceIfExists()) {
        batteries->removeDeviceChangeHandlerWithIdentifier(appearanceIdentifier());
    }
}

std::shared_ptr<KSFoyerViewController> KSFoyerViewController::_self() {
    return sharedFromThis<KSFoyerViewController>();
}

std::shared_ptr<KSFoyerView> KSFoyerViewController::foyerView() const {
    return std::dynamic_pointer_cast<KSFoyerView>(viewIfLoaded());
}

// MARK: - View and display life cycle

void KSFoyerViewController::loadView() {
    auto view = KSFoyerView::withFrame(TKScreen::mainScreen()->bounds());
    view->setAutoresizingMask(TKViewAutoresizingFlexibleWidth | TKViewAutoresizingFlexibleHeight);
    view->setAutoresizesSubviews(true);
    _setFoyerView(view);
}

void KSFoyerViewController::_setFoyerView(const std::shared_ptr<KSFoyerView>& view) {
    const auto old = foyerView();
    if (old == view) {
        return;
    }
    if (old) {
        old->invalidate();
        old->setDelegate(nullptr);
    }
    _activeAppearance = nullptr;
    setDisplay(view);
    setView(view);
    if (view) {
        view->setDelegate(_self());
    }
}

void KSFoyerViewController::viewDidLoad() {
    TKViewController::viewDidLoad();
    _transitionType = 0;
    _sourceContext.reset();
    _currentTransitionSource = nullptr;
    _currentTransitionSourceLifetime.reset();
    const auto view = foyerView();
    _scrollGestureController = KSFoyerScrollGestureController::withFoyerViewSystemGestureManager(
        view, KSShellServices::current().mainDisplaySystemGestureManager());
    _scrollGestureController->setDelegate(_self());
    KS_ASSERT(!_dateViewController, "We never cleaned up the old _dateViewController");
    _dateViewController = KSLockScreenDateViewController::withController();
    _dateViewController->setLegibilitySettings(_activeAppearance ? _activeAppearance->legibilitySettings() : nullptr);
    const auto date = _dateViewController;
    sw_addChildViewControllerAnimatedTransitionBlock(
        _self(), date, false, [view, date](const std::function<void()>& completion) {
            view->setDateView(date->view());
            completion();
        });
    if (_modalPresentationController->parentViewController() == shared_from_this()) {
        // A card came before the view.
        view->setModalPresentationView(_modalPresentationController->view());
    }
    _loadViewsForRestrictedPagesIfPossible();
    updateActiveAppearanceForReason("ViewDidLoad");
    updateActiveBehaviorsForReason("ViewDidLoad");
    view->resetScrollViewToMainPageAnimatedWithCompletion(false, nullptr);
    _notificationDispatcher->setModalDestination(_self());
    if (_mainPageViewController) {
        _notificationDispatcher->setListDestination(
            std::dynamic_pointer_cast<KSFoyerNotificationDestination>(_mainPageViewController->contentViewController()));
    }
    view->setSlideUpToAppView(_slideUpToAppController->clippingView());
    view->addGestureRecognizer(_slideUpToAppController->panGestureRecognizer());
    // The target may have come with applications installed since, and the
    // main page's grabber is new with the view.
    _slideUpToAppController->suggestedAppDidChange();
    _slideUpCoordinator.slideControllerDidUpdateWithApplicationWithBundleIdentifier(
        *_slideUpToAppController, _slideUpToAppController->grabberBundleIdentifier());
}

void KSFoyerViewController::viewWillAppear(bool animated) {
    TKViewController::viewWillAppear(animated);
    _showLockWallpaperBehindLockScreen();
    if (_dateViewController) {
        _dateViewController->beginAppearanceTransitionAnimated(true, animated);
    }
    _beginAppearanceTransitionForPageViewControllersToVisible(true, animated);
    // The cover comes up with its setup content already in place: faded in
    // here, the first frames would show the plain cover's call to action
    // beneath the setup's own.
    _addOrRemoveSetupViewIfNecessaryAnimated(false);
    noteDeviceBlockedStatusUpdated();
    _updateScrollingBehavior();
    updateActiveAppearanceForReason("viewWillAppear");
    updateActiveBehaviorsForReason("viewWillAppear");
}

bool KSFoyerViewController::enableLockScreenPluginWithContext(
    const std::shared_ptr<const KSLockScreenPluginContext>& context) {
    return _plugins->manager()->enableLockScreenPluginWithContext(context);
}

bool KSFoyerViewController::disableLockScreenPluginWithContext(
    const std::shared_ptr<const KSLockScreenPluginContext>& context) {
    return _plugins->manager()->disableLockScreenPluginWithContext(context);
}

void KSFoyerViewController::viewDidAppear(bool animated) {
    TKViewController::viewDidAppear(animated);
    _shimraWallpaper->showPressRecognizer();
    _plugins->start();
    if (_dateViewController) {
        _dateViewController->endAppearanceTransition();
    }
    _endAppearanceTransitionForPageViewControllersToVisible(true);
}

void KSFoyerViewController::viewWillDisappear(bool animated) {
    TKViewController::viewWillDisappear(animated);
    handleEventType(KSFoyerEventType::WillDisappear);
    if (_dateViewController) {
        _dateViewController->beginAppearanceTransitionAnimated(false, animated);
    }
    _beginAppearanceTransitionForPageViewControllersToVisible(false, animated);
}

void KSFoyerViewController::viewDidDisappear(bool animated) {
    if (const auto view = foyerView()) {
        view->cancelTransition();
    }
    TKViewController::viewDidDisappear(animated);
    _transitionWallpaperFromLockIfGone();
    handleEventType(KSFoyerEventType::DidDisappear);
    if (_dateViewController) {
        _dateViewController->endAppearanceTransition();
    }
    _endAppearanceTransitionForPageViewControllersToVisible(false);
}

void KSFoyerViewController::displayWillAppear() {
    KSLockScreenViewControllerBase::displayWillAppear();
    KSLogFoyer().debug("%@ Foyer switching to KSFoyerParticipantStateActive", KSFLoggingMethodProem(this));
    _participantState = KSFoyerParticipantState::Active;
    view();
    setHasContentAboveFoyer(false);
    _listenForDisplayLayoutChanges(true);
    _notificationDispatcher->setActive(true);
    handleEventType(KSFoyerEventType::WillActivate);
}

void KSFoyerViewController::displayWillDisappear() {
    KSLockScreenViewControllerBase::displayWillDisappear();
    _listenForDisplayLayoutChanges(false);
}

void KSFoyerViewController::displayDidDisappear() {
    KSLockScreenViewControllerBase::displayDidDisappear();
    setHasContentAboveFoyer(false);
    handleEventType(KSFoyerEventType::DidDeactivate);
    for (const auto& page : _pageViewControllers) {
        page->dismissPresentationAnimated(false);
    }
    _modalPresentationController->dismissPresentationAnimated(false);
    if (_bottomPresentationController) {
        _bottomPresentationController->dismissPresentationAnimated(false);
    }
    // The content goes with the layers: the disabled manager reports no change.
    _plugins->stop();
    _notificationDispatcher->setActive(false);
    if (_dateViewController) {
        sw_removeChildViewControllerAnimatedTransitionBlock(_self(), _dateViewController, false, {});
        _dateViewController = nullptr;
    }
    if (_scrollGestureController) {
        _scrollGestureController->invalidate();
        _scrollGestureController = nullptr;
    }
    if (isViewLoaded()) {
        KSLogFoyer().info("Foyer view is still present in -displayDidDisappear. KSFoyerViewController appear state "
                          "is %@.",
                          KSAppearStateDescription(appearState()));
        _setFoyerView(nullptr);
    }
    _statusBar->reset();
    if (const auto delegate = this->delegate()) {
        delegate->foyerViewControllerRequestsTapmarkDisabledForReason(*this, false, kActiveBehaviorReason);
    }
    KSLogFoyer().debug("%@ Foyer switching to KSFoyerParticipantStateInactive", KSFLoggingMethodProem(this));
    _participantState = KSFoyerParticipantState::Inactive;
}

void KSFoyerViewController::_listenForDisplayLayoutChanges(bool listen) {
    if (_listeningForDisplayLayoutChanges == listen) {
        return;
    }
    _listeningForDisplayLayoutChanges = listen;
    const auto center = NotificationCenter::defaultCenter();
    const std::string name(WKDisplayLayoutDidUpdateNotification);
    if (!listen) {
        center->removeObserver(this, name, nullptr);
        return;
    }
    const std::weak_ptr<KSFoyerViewController> weakSelf = _self();
    center->addObserver(weakSelf, name, nullptr, [weakSelf](const Notification& notification) {
        const auto main = WKSDisplayTypeNumber::forDisplayType(WKSDisplayType::Main);
        const auto self = weakSelf.lock();
        if (self && notification.object() && notification.object()->isEqual(*main)) {
            self->displayLayoutDidUpdate();
        }
    });
}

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
    _preventAppearanceUpdatesForRotation = true;
    KSLockScreenViewControllerBase::viewWillTransitionToSizeWithTransitionCoordinator(size, coordinator);
    const std::weak_ptr<KSFoyerViewController> weakSelf = _self();
    auto alongside = [weakSelf](const TKViewControllerTransitionCoordinator&) {
        const auto self = weakSelf.lock();
        if (!self) {
            return;
        }
        self->_preventAppearanceUpdatesForRotation = false;
        self->updateActiveAppearanceForReason("Rotation");
        self->_preventAppearanceUpdatesForRotation = true;
        if (const auto page = self->pageViewControllerAtIndex(self->_lastSettledPageIndex)) {
            const KSFoyerTransitionContext& context = self->_transitionContext;
            page->updateTransitionToVisibleProgressMode(true, SWIntervalFractionForValue(context.interval, context.value),
                                                        context.mode);
        }
    };
    auto completion = [weakSelf](const TKViewControllerTransitionCoordinator&) {
        const auto self = weakSelf.lock();
        if (!self) {
            return;
        }
        self->_preventAppearanceUpdatesForRotation = false;
        self->updateActiveAppearanceForReason("CompleteRotation");
        NotificationCenter::defaultCenter()->post("FoyerRotationDone");
    };
    if (!coordinator || !coordinator->animateAlongsideTransitionCompletion(alongside, completion)) {
        _preventAppearanceUpdatesForRotation = false;
        updateActiveAppearanceForReason("CompleteRotation");
        NotificationCenter::defaultCenter()->post("FoyerRotationDone");
    }
}

void KSFoyerViewController::activate() {
    KSLockScreenViewControllerBase::activate();
    _statusBar->endTeardown();
}

void KSFoyerViewController::deactivate() {
    _statusBar->endTeardown();
    KSLockScreenViewControllerBase::deactivate();
}

void KSFoyerViewController::_deactivateLayoutElement() {
    handleEventType(KSFoyerEventType::DeactivateLayoutElement);
    KSLockScreenViewControllerBase::_deactivateLayoutElement();
}

// MARK: - Events

bool KSFoyerViewController::handleEventType(KSFoyerEventType type) {
    const bool homeOrLock = type == KSFoyerEventType::HomeButton || type == KSFoyerEventType::LockButton;
    if (homeOrLock) {
        const auto fade = KSShellServices::current().screenFadeAnimationController();
        if (_screenOffMode || fade->isFadeInAnimationInProgress() || isTransitioningInteractively()) {
            return false;
        }
    }
    return routeEvent(KSFoyerEvent::eventWithType(type));
}

bool KSFoyerViewController::routeEvent(const std::shared_ptr<const KSFoyerEvent>& event) {
    KS_ASSERT_MAIN_THREAD();
    if (!event) {
        return false;
    }
    const bool screenEvent = !event->isConsumable() && (event->type() == KSFoyerEventType::ScreenOn ||
                                                        event->type() == KSFoyerEventType::ScreenOff);
    if (screenEvent) {
        _idleTimerEventPublisher->handleEvent(event);
    }
    if (!isActiveParticipant()) {
        return false;
    }
    KSLogFoyer().debug("%@ Sending event: %@", KSFLoggingMethodProem(this), event);
    if (event->isConsumable()) {
        bool handled = false;
        if (_modalPresentationController->participantState() == KSFoyerParticipantState::Active) {
            // A modal plug-in is asked before the rest of the modal layer.
            const auto& modal = _modalPresentationController->contentViewControllers();
            const auto& plugin = _plugins->viewController();
            const bool pluginIsModal = plugin && std::find(modal.begin(), modal.end(), plugin) != modal.end();
            handled = (pluginIsModal && plugin->handleEvent(event)) ||
                      _modalPresentationController->handleEvent(event);
        } else if (_bottomPresentationController &&
                   _bottomPresentationController->participantState() == KSFoyerParticipantState::Active) {
            handled = _bottomPresentationController->handleEvent(event);
        } else if (const auto page = pageViewControllerAtIndex(_lastSettledPageIndex)) {
            handled = page->handleEvent(event);
        }
        KSLogFoyer().debug("%@ Event handled = %@", KSFLoggingMethodProem(this), yesOrNoText(handled));
        return handled;
    }
    if (!screenEvent) {
        _idleTimerEventPublisher->handleEvent(event);
    }
    if (_scrollGestureController) {
        _scrollGestureController->handleEvent(event);
    }
    _modalPresentationController->handleEvent(event);
    if (_bottomPresentationController) {
        _bottomPresentationController->handleEvent(event);
    }
    if (event->type() == KSFoyerEventType::SignificantUserInteraction && _tesselUnlockBehavior) {
        _tesselUnlockBehavior->significantUserInteractionDidOccur();
    }
    for (const auto& page : _pageViewControllers) {
        page->handleEvent(event);
    }
    for (const auto& handler : _activeExternalEventHandlers()) {
        handler->handleEvent(event);
    }
    KSLogFoyer().debug("%@ Event delivered.", KSFLoggingMethodProem(this));
    return false;
}

bool KSFoyerViewController::wouldHandleButtonEvent(const std::shared_ptr<const KSFoyerEvent>& event) const {
    if (!isActiveParticipant() || !event || !event->isConsumable()) {
        return false;
    }
    std::shared_ptr<const KSFoyerViewControllerBase> answering;
    if (_modalPresentationController->participantState() == KSFoyerParticipantState::Active) {
        answering = _modalPresentationController;
    } else if (_bottomPresentationController &&
               _bottomPresentationController->participantState() == KSFoyerParticipantState::Active) {
        answering = _bottomPresentationController;
    } else {
        answering = pageViewControllerAtIndex(_lastSettledPageIndex);
    }
    const bool wouldHandle = answering && answering->wouldHandleButtonEvent(event);
    if (wouldHandle) {
        KSLogFoyer().debug("%@ says it would handle button: %@", answering->className(),
                           std::string(KSFoyerEventTypeDescription(event->type())));
    }
    return wouldHandle;
}

std::shared_ptr<KSFoyerBehavior> KSFoyerViewController::behaviorForParticipant(const KSFoyerViewControlling* participant) {
    if (!participant || participant->participantState() != KSFoyerParticipantState::Active) {
        return nullptr;
    }
    return KSFoyerBehavior::behaviorForProvider(participant);
}

std::shared_ptr<KSFoyerAppearance>
KSFoyerViewController::appearanceForParticipant(const KSFoyerViewControlling* participant) {
    if (!participant || participant->participantState() != KSFoyerParticipantState::Active) {
        return nullptr;
    }
    return KSFoyerAppearance::appearanceForProvider(participant);
}

std::shared_ptr<KSFoyerPresentation>
KSFoyerViewController::presentationForParticipant(const KSFoyerViewControlling* participant) {
    if (!participant || participant->participantState() != KSFoyerParticipantState::Active) {
        return nullptr;
    }
    return KSFoyerPresentation::presentationForProvider(participant);
}

void KSFoyerViewController::settingsChangedValueForKey(const std::shared_ptr<TKSettings>&,
                                                       const std::string&) {
    noteDeviceBlockedStatusUpdated();
    updateActiveAppearanceForReason("PrototypeSettingsChanged");
    updateActiveBehaviorsForReason("PrototypeSettingsChanged");
}

void KSFoyerViewController::foyerLegibilityProviderDidUpdate(const std::shared_ptr<KSFoyerLegibilityProvider>&) {
    updateActiveAppearanceForReason("legibilityProvider");
}

// MARK: - What the root publishes

std::string KSFoyerViewController::appearanceIdentifier() const { return kActiveIdentifier; }
KSFoyerBackgroundStyle KSFoyerViewController::backgroundStyle() const {
    return _activeAppearance ? _activeAppearance->backgroundStyle() : KSFoyerBackgroundStyle::Inherit;
}
std::vector<std::shared_ptr<KSFoyerComponent>> KSFoyerViewController::components() const {
    return _activeAppearance ? _activeAppearance->components() : std::vector<std::shared_ptr<KSFoyerComponent>>{};
}
std::shared_ptr<const TKLegibilitySettings> KSFoyerViewController::legibilitySettings() const {
    return _activeAppearance ? _activeAppearance->legibilitySettings() : nullptr;
}
std::shared_ptr<const TKColor> KSFoyerViewController::backgroundColor() const {
    return _activeAppearance ? _activeAppearance->backgroundColor() : nullptr;
}
KSFoyerIdleTimerDuration KSFoyerViewController::idleTimerDuration() const {
    return _activeBehavior ? _activeBehavior->idleTimerDuration() : KSFoyerIdleTimerDuration::Inherit;
}
KSFoyerIdleTimerMode KSFoyerViewController::idleTimerMode() const {
    return _activeBehavior ? _activeBehavior->idleTimerMode() : KSFoyerIdleTimerMode::Inherit;
}
KSFoyerIdleWarnMode KSFoyerViewController::idleWarnMode() const {
    return _activeBehavior ? _activeBehavior->idleWarnMode() : KSFoyerIdleWarnMode::Inherit;
}
KSFoyerScrollingStrategy KSFoyerViewController::scrollingStrategy() const {
    return _activeBehavior ? _activeBehavior->scrollingStrategy() : KSFoyerScrollingStrategy::Inherit;
}
KSFoyerNotificationBehavior KSFoyerViewController::notificationBehavior() const {
    return _activeBehavior ? _activeBehavior->notificationBehavior() : KSFoyerNotificationBehavior::Inherit;
}
KSFoyerCapability KSFoyerViewController::restrictedCapabilities() const {
    return _activeBehavior ? _activeBehavior->restrictedCapabilities() : 0;
}
KSFoyerProximityDetectionMode KSFoyerViewController::proximityDetectionMode() const {
    return _activeBehavior ? _activeBehavior->proximityDetectionMode() : KSFoyerProximityDetectionMode::Inherit;
}
std::shared_ptr<TKCoordinateSpace> KSFoyerViewController::presentationCoordinateSpace() const {
    return _activePresentation ? _activePresentation->presentationCoordinateSpace() : nullptr;
}
std::vector<std::shared_ptr<KSFoyerRegion>> KSFoyerViewController::presentationRegions() const {
    return _activePresentation ? _activePresentation->regions() : std::vector<std::shared_ptr<KSFoyerRegion>>{};
}

// MARK: - Description

SWDescriptionBuilder KSFoyerViewController::succinctDescriptionBuilder() const {
    SWDescriptionBuilder builder(this);
    builder.appendStringWithName(KSAppearStateDescription(appearState()), "appearState");
    return builder;
}

SWDescriptionBuilder KSFoyerViewController::descriptionBuilderWithMultilinePrefix(std::string_view multilinePrefix) const {
    SWDescriptionBuilder builder(this);
    builder.appendBodySectionWithNameMultilinePrefixBlock({}, multilinePrefix, [&] {
        if (isTransitioning()) {
            if (_currentTransitionSource && !_currentTransitionSourceLifetime.expired()) {
                builder.appendStringWithName(_currentTransitionSource->transitionSourceIdentifier(), "transitionSource");
            }
            builder.appendStringWithName(KSFoyerTransitionContextDescription(_transitionContext), "transitionContext");
        }
        builder.appendObjectWithNameSkipIfNil(viewIfLoaded(), "view", false);
        builder.appendStringWithName(KSAppearStateDescription(appearState()), "appearState");
        builder.appendArraySectionWithNameSkipIfEmpty(_pageViewControllers, "pageControllers", false);
        builder.appendObjectWithNameSkipIfNil(_modalPresentationController, "modalPresentationController", true);
        builder.appendObjectWithNameSkipIfNil(_slideUpToAppController, "slideUpAppController", true);
        builder.appendObjectWithNameSkipIfNil(_bottomPresentationController, "bottomPresentationController", true);
        builder.appendObjectWithName(_notificationDispatcher, "notificationDispatcher");
        builder.appendObjectWithName(_activeAppearance, "activeAppearance");
        builder.appendObjectWithName(_activeBehavior, "activeBehavior");
        builder.appendObjectWithName(_activePresentation, "activePresentation");
        builder.appendObjectWithName(_tesselUnlockBehavior, "tesselUnlockBehavior");
        builder.appendObjectWithName(_scrollGestureController, "scrollGestureController");
    });
    return builder;
}
