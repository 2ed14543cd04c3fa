// The home UI root's multitasking system gestures: on tablets the pinch that
// goes home, the slide up to the app switcher and the sideways swipe between
// applications with the list it walks along; on devices that read pressure
// the firm press on the screen's edge that brings the switcher in.
#include "base/KSShellServices.h"
#include "homescreen/KSUIController.h"

#include "alerts/KSAlertItemsController.h"
#include "alerts/KSRemoteAlertAdapter.h"
#include "applications/KSApplication.h"
#include "applications/KSApplicationController.h"
#include "base/KSLog.h"
#include "base/KSStateDescriptions.h"
#include "base/KSWindowHost.h"
#include "homescreen/KSHomeScreenViewController.h"
#include "homescreen/KSHomeScreenWindow.h"
#include "homescreen/KSIconController.h"
#include "hardware/KSScrunchSystemGestureRecognizer.h"
#include "hardware/KSSystemGestureManager.h"
#include "scenes/KSLayoutElement.h"
#include "scenes/KSLayoutState.h"
#include "scenes/KSMainDisplayLayoutState.h"
#include "scenes/KSSceneLayoutViewController.h"
#include "scenes/KSLayoutRole.h"
#include "settings/KSAppSwitcherSettings.h"
#include "settings/KSPrototypeController.h"
#include "settings/KSRootSettings.h"
#include "switcher/KSMainSwitcherGestureCoordinator.h"
#include "switcher/KSSwitchAppList.h"
#include "switcher/KSSwitchAppSystemGestureRecognizer.h"
#include "switcher/KSSwitchAppSystemGestureWorkspaceTransaction.h"
#include "switcher/KSSwitcherForcePressSystemGestureRecognizer.h"
#include "switcher/KSSwitcherSlideUpSystemGestureRecognizer.h"
#include "applications/KSActivationSettings.h"
#include "workspace/KSActivationSource.h"
#include "workspace/KSLockScreenTransactionProvider.h"
#include "workspace/KSMainWorkspace.h"
#include "workspace/KSMainWorkspaceTransitionRequest.h"
#include "workspace/KSMultitaskingWorkspaceProvider.h"
#include "workspace/KSScrunchAppsSystemGestureWorkspaceTransaction.h"
#include "applications/KSStateSettings.h"
#include "workspace/KSWorkspaceAlertFunctions.h"
#include "workspace/KSWorkspaceApplication.h"
#include "workspace/KSWorkspaceApplicationTransitionContext.h"
#include "workspace/KSWorkspaceFunctions.h"
#include "workspace/KSWorkspaceHomeFunctions.h"
#include "workspace/KSWorkspaceHomeScreenEntity.h"
#include "workspace/KSRestartHost.h"
#include "workspace/KSShellStateHost.h"

#include "analytics/AnalyticsCounters.h"
#include "deviceinfo/DeviceInfo.h"
#include "kestrineui/KSUIIconFirmpressController.h"
#include "foundation/NotificationCenter.h"
#include "foundation/InternalInconsistencyException.h"
#include "foundation/LogFormat.h"
#include "toolkit/TKAccessibilitySettings.h"
#include "toolkit/TKForceStageInteractionProgress.h"
#include "toolkit/TKPress.h"
#include "toolkit/TKScreen.h"
#include "welkin/WKWorkspaceEventQueue.h"

namespace {

// The device's aggregate lock state as the main workspace's lock screen reads
// it (0 before the workspace is made).
std::uint64_t aggregateLockState() {
    const auto workspace = KSShellServices::current().workspace().mainWorkspaceIfExists();
    const auto& lockScreen = workspace ? workspace->providers().lockScreen : nullptr;
    return lockScreen ? lockScreen->lockState() : 0;
}

constexpr std::string_view kScrunchEventLabel = "KSScrunchAppGesture";
// Deactivate the side application, and no animation of the request's own: the pinch animates.
constexpr std::uint64_t kScrunchRequestOptions = 5;
constexpr std::string_view kSwitchAppEventLabel = "KSSwitchAppGesture";

const char* yesOrNo(bool value) {
    return value ? "YES" : "NO";
}

std::string stateName(TKGestureRecognizerState state) {
    return KSGestureRecognizerStateDescription(state).value_or("unknown");
}

// A gesture's counter of each state, by its number ("Suspend" for the pinch,
// "SwitchApp" for the swipe); the possible and changed states are not counted.
void countState(std::string_view gesture, TKGestureRecognizerState state) {
    const char* ending = nullptr;
    switch (static_cast<int>(state)) {
    case 1:
        ending = "began";
        break;
    case 3:
        ending = "ended";
        break;
    case 4:
        ending = "failed";
        break;
    case 5:
        ending = "cancelled";
        break;
    default:
        return;
    }
    AnalyticsCounters::sharedInstance()->addValueForScalarKey(
        "com.orvane.multitasking.systemgesture." + std::string(gesture) + "." + ending, 1);
}

// Disabling and enabling a recognizer fails the gesture it runs.
void failGesture(const std::shared_ptr<TKGestureRecognizer>& recognizer) {
    if (recognizer) {
        recognizer->setEnabled(false);
        recognizer->setEnabled(true);
    }
}

constexpr const char* kStylusInputCapability = "stylus-input";

bool deviceReadsPressure() {
    return DeviceInfo::capabilityAnswer("hasSphelCapability").asBool().value_or(false);
}

} // namespace

namespace {

// Fingers only, with the controller deciding whether each may begin.
void installSystemGesture(const std::shared_ptr<KSUIController>& controller,
                          const std::shared_ptr<TKGestureRecognizer>& recognizer, KSSystemGestureType type) {
    recognizer->setDelegate(std::static_pointer_cast<TKGestureRecognizerDelegate>(controller));
    KSSetStylusTouchesAllowed(*recognizer, false);
    KSShellServices::current().hardware().mainDisplaySystemGestureManager()->addGestureRecognizerWithType(recognizer,
                                                                                               type);
}

} // namespace

void KSUIController::_installSystemGestures() {
    const std::weak_ptr<KSUIController> weakSelf = sharedFromThis<KSUIController>();
    _switcherSettings =
        KSShellServices::current().settings().prototypeController()->rootSettings()->appSwitcherSettings();
    _switcherSettings->addKeyObserverIfPrototyping(
        std::static_pointer_cast<TKSettingsKeyObserver>(sharedFromThis<KSUIController>()));
    NotificationCenter::defaultCenter()->addObserver(
        weak_from_this(), std::string(TKAccessibilitySettings::kPressureTouchStatusDidChangeNotification), nullptr,
        [weakSelf](const Notification&) {
            if (const auto self = weakSelf.lock()) {
                self->_addRemoveSwitcherGesture();
            }
        });
    // A home button that reads force tells how hard it is pressed.
    if (DeviceInfo::capabilityAnswer("home-button-type").asInteger().value_or(0) == 1) {
        _homeButtonForceProgress = TKForceStageInteractionProgress::progressForPressType(TKPressType::HomeButton);
        _homeButtonForceProgress->addProgressObserver(
            std::static_pointer_cast<TKInteractionProgressObserver>(sharedFromThis<KSUIController>()));
    }
    _addRemoveSwitcherGesture();
    if (TKScreen::mainScreen()->userInterfaceIdiom() != TKUserInterfaceIdiom::Pad) {
        return;
    }
    const auto install = [this](const std::shared_ptr<TKGestureRecognizer>& recognizer, KSSystemGestureType type) {
        installSystemGesture(sharedFromThis<KSUIController>(), recognizer, type);
    };
    _scrunchSystemGestureRecognizer = std::make_shared<KSScrunchSystemGestureRecognizer>(
        shared_from_this(), [weakSelf](TKGestureRecognizer& recognizer) {
            if (const auto self = weakSelf.lock()) {
                self->_handleScrunchGesture(recognizer);
            }
        });
    install(_scrunchSystemGestureRecognizer, KSSystemGestureTypeSuspendApp);

    _switcherSlideUpGestureRecognizer = std::make_shared<KSSwitcherSlideUpSystemGestureRecognizer>(
        shared_from_this(), [](TKGestureRecognizer& recognizer) {
            KSShellServices::current().switcher().mainSwitcherGestureCoordinator()->handleSwitcherSlideUpGesture(
                recognizer);
        });
    install(_switcherSlideUpGestureRecognizer, KSSystemGestureTypeSwitcherSlideUp);

    _switchAppSystemGestureRecognizer = std::make_shared<KSSwitchAppSystemGestureRecognizer>(
        shared_from_this(), [weakSelf](TKGestureRecognizer& recognizer) {
            if (const auto self = weakSelf.lock()) {
                self->_handleSwitchAppGesture(recognizer);
            }
        });
    install(_switchAppSystemGestureRecognizer, KSSystemGestureTypeSwitchApp);
    // On a device that takes a pen, a pen on the screen holds the three off.
    if (DeviceInfo::capabilityAnswer(kStylusInputCapability).asBool().value_or(false)) {
        KSShellServices::current().hardware().mainDisplaySystemGestureManager()->setGesturesPreventedByStylus(
            {_scrunchSystemGestureRecognizer, _switcherSlideUpGestureRecognizer,
             _switchAppSystemGestureRecognizer});
    }
}

const std::shared_ptr<KSSwitchAppList>& KSUIController::switchAppList() {
    if (!_switchAppList) {
        _switchAppList = std::make_shared<KSSwitchAppList>();
    }
    return _switchAppList;
}

void KSUIController::clearSwitchAppList() {
    if (_switchAppList && !_isIgnoringSwitchAppListClearRequests()) {
        _switchAppList->resetList();
    }
}

void KSUIController::_beginIgnoringSwitchAppListClearRequests() {
    ++_ignoreSwitchAppListClearRequests;
}

void KSUIController::_endIgnoringSwitchAppListClearRequests() {
    KS_ASSERT(_ignoreSwitchAppListClearRequests > 0,
              "-[KSUIController _endIgnoringSwitchAppListClearRequests] : _ignoreSwitchAppListClearRequests "
              "decremented below zero");
    --_ignoreSwitchAppListClearRequests;
}

void KSUIController::_addRemoveSwitcherGesture() {
    const bool wanted = _switcherSettings && _switcherSettings->useSphelGesture();
    const bool pressureTouch = TKAccessibilitySettings::sharedInstance()->isPressureTouchEnabled();
    if (wanted && pressureTouch) {
        if (_switcherForcePressRecognizer || !deviceReadsPressure()) {
            return;
        }
        _switcherForcePressRecognizer = KSSwitcherForcePressSystemGestureRecognizer::withTargetAction(
            shared_from_this(), [](TKGestureRecognizer& recognizer) {
                KSShellServices::current().switcher().mainSwitcherGestureCoordinator()->handleSwitcherForcePressGesture(
                    recognizer);
            });
        _switcherForcePressRecognizer->setMinimumNumberOfTouches(1);
        _switcherForcePressRecognizer->setMaximumNumberOfTouches(1);
        installSystemGesture(sharedFromThis<KSUIController>(), _switcherForcePressRecognizer,
                             KSSystemGestureTypeSwitcherForcePress);
    } else if (_switcherForcePressRecognizer) {
        KSShellServices::current().hardware().mainDisplaySystemGestureManager()->removeGestureRecognizer(
            _switcherForcePressRecognizer);
        _switcherForcePressRecognizer = nullptr;
    }
}

void KSUIController::interactionProgressDidUpdate(TKInteractionProgress& progress) {
    if (&progress == _homeButtonForceProgress.get()) {
        _disableAppSwitchForcePressDueToHomeButtonForce = progress.percentComplete() > 0.001;
    }
}

void KSUIController::interactionProgressDidEnd(TKInteractionProgress& progress, bool) {
    if (&progress == _homeButtonForceProgress.get()) {
        _disableAppSwitchForcePressDueToHomeButtonForce = false;
    }
}

bool KSUIController::gestureRecognizerShouldBegin(const std::shared_ptr<TKGestureRecognizer>& recognizer) {
    if (!recognizer) {
        return true;
    }
    if (recognizer == _scrunchSystemGestureRecognizer) {
        return _scrunchSystemGestureShouldBegin(*recognizer);
    }
    if (recognizer == _switcherSlideUpGestureRecognizer) {
        return _appSwitcherSystemGestureShouldBegin(*recognizer);
    }
    if (recognizer == _switcherForcePressRecognizer) {
        return _appSwitcherForcePressSystemGestureShouldBegin(*recognizer);
    }
    if (recognizer == _switchAppSystemGestureRecognizer) {
        return _switchAppSystemGestureShouldBegin(*recognizer);
    }
    return true;
}

std::shared_ptr<TKView>
KSUIController::viewForSystemGestureRecognizer(const std::shared_ptr<TKGestureRecognizer>& recognizer) {
    if (recognizer && recognizer == _switcherForcePressRecognizer) {
        return _window;
    }
    return nullptr;
}

namespace {

// The refusals the two switcher gestures share, in their order: the gesture
// manager's, the switcher already up, and icons on the move (each gesture
// words that one its own way).
bool switcherGestureIsRefused(Logger& log, KSSystemGestureType type, bool switcherShowing,
                              const char* scrollingMessage) {
    if (!KSShellServices::current().hardware().mainDisplaySystemGestureManager()->isGestureWithTypeAllowed(type)) {
        log.info("Not allowing the app switcher gesture because no system gestures are allowed");
        return true;
    }
    if (switcherShowing) {
        log.info("Not allowing the app switcher gesture because switcher is showing");
        return true;
    }
    const auto icons = KSShellServices::current().homeScreen().iconControllerIfExists();
    const bool scrolling = icons && icons->isScrolling();
    const bool animatingFolder = icons && icons->hasAnimatingFolder();
    if (scrolling || animatingFolder) {
        log.info(scrollingMessage, yesOrNo(scrolling), yesOrNo(animatingFolder));
        return true;
    }
    return false;
}

bool workspaceIsBusyOrIgnoringEvents(Logger& log) {
    const bool busy = KSWorkspaceIsBusy();
    const auto& restart = KSShellServices::current().workspace().restartHost();
    const bool ignoring = restart && restart->isIgnoringInteractionEvents();
    if (busy || ignoring) {
        log.info("Not allowing the app switcher gesture because the workspace is busy: %{public}@ ignoringEvents: "
                 "%{public}@",
                 yesOrNo(busy), yesOrNo(ignoring));
        return true;
    }
    return false;
}

bool userIsTyping() {
    const auto& shellState = KSShellServices::current().workspace().shellStateHost();
    return shellState && shellState->isTypingActive();
}

} // namespace

bool KSUIController::_appSwitcherSystemGestureShouldBegin(TKGestureRecognizer&) {
    Logger& log = KSLogSystemGestureAppSwitcher();
    if (switcherGestureIsRefused(log, KSSystemGestureTypeSwitcherSlideUp, isAppSwitcherShowing(),
                                 "Not allowing the app switcher gesture because the icon controller is scrolling: "
                                 "%{public}@ hasAnimatingFolder:%{public}@") ||
        workspaceIsBusyOrIgnoringEvents(log)) {
        return false;
    }
    if (userIsTyping()) {
        log.info("Not allowing the app switcher gesture because user is typing");
        return false;
    }
    return true;
}

bool KSUIController::_appSwitcherForcePressSystemGestureShouldBegin(TKGestureRecognizer&) {
    Logger& log = KSLogSystemGestureAppSwitcher();
    if (_disableAppSwitchForcePressDueToHomeButtonForce) {
        log.info("Not allowing the app switcher gesture because there's pressure on the home button");
        return false;
    }
    if (switcherGestureIsRefused(log, KSSystemGestureTypeSwitcherForcePress, isAppSwitcherShowing(),
                                 "Not allowing the app switcher gesture because the icon controller "
                                 "isScrolling:%{public}@ hasAnimatingFolder:%{public}@")) {
        return false;
    }
    if (KSUIIconFirmpressController::_isPeekingOrShowing()) {
        log.info("Not allowing the app switcher gesture because icon firmpress is peeking or showing");
        return false;
    }
    if (workspaceIsBusyOrIgnoringEvents(log)) {
        return false;
    }
    const auto& windows = KSShellServices::current().base().windowHost();
    const auto orientation = windows ? windows->activeInterfaceOrientation() : TKInterfaceOrientation::Portrait;
    if (orientation != TKInterfaceOrientation::Portrait && orientation != TKInterfaceOrientation::PortraitUpsideDown) {
        log.info("Not allowing the app switcher gesture because active interface orientation isn't portrait");
        return false;
    }
    if (const auto alert = KSWorkspaceActiveAlert()) {
        const auto remote = std::dynamic_pointer_cast<KSRemoteAlertAdapter>(alert);
        if (!remote || remote->dismissalAnimationStyle() != 2) {
            log.info("Not allowing app switcher gesture because we have an alert up");
            return false;
        }
    }
    return true;
}

bool KSUIController::_scrunchSystemGestureShouldBegin(TKGestureRecognizer&) {
    Logger& log = KSLogSystemGestureScrunch();
    if (!KSShellServices::current().hardware().mainDisplaySystemGestureManager()->isGestureWithTypeAllowed(
            KSSystemGestureTypeSuspendApp)) {
        log.info("Not allowing the scrunch because no system gestures are allowed");
        return false;
    }
    const int alertState = _dismissSheetsAndDetermineAlertStateForMenuClickOrSystemGesture();
    if (!(alertState & kKSAlertStateCanDeactivateForMenuClick)) {
        log.info("Not allowing the scrunch because there is an alert on screen that we can't dismiss': %d",
                 alertState);
        return false;
    }
    if (WKWorkspaceEventQueue::sharedInstance()->isLocked()) {
        log.info("Not allowing the scrunch because the workspace is locked");
        return false;
    }
    const auto application = KSWorkspaceFrontmostApplication();
    const bool animate = application && application->boolForStateSetting(kKSStateSettingAnimate);
    const bool finishedLaunching =
        application && application->boolForStateSetting(kKSStateSettingFinishedLaunchingFrontmost);
    if (!application || animate || !finishedLaunching) {
        log.info("Not allowing the scrunch because the top app is: %@ stateSettingAnimate: %{public}@ "
                 "stateSettingFinishedLaunchingFrontmost: %{public}@",
                 application, yesOrNo(animate), yesOrNo(finishedLaunching));
        return false;
    }
    if (alertState & kKSAlertStateSomethingModalShowing) {
        KSShellServices::current()
            .alerts().alertItemsController()
            ->deactivateAlertForMenuClickOrSystemGestureWithAnimation(true);
        log.info("Not allowing the scrunch because we are trying to dismiss the visible alert instead");
        return false;
    }
    if (isAppSwitcherShowing()) {
        log.info("Not allowing the scrunch because the app switcher is showing");
        return false;
    }
    if (const auto lockState = aggregateLockState()) {
        log.info("Not allowing the scrunch because we have a lock state: %lu", lockState);
        return false;
    }
    if (userIsTyping()) {
        log.info("Not allowing the scrunch because user is typing");
        return false;
    }
    return true;
}

void KSUIController::_handleScrunchGesture(TKGestureRecognizer& recognizer) {
    countState("Suspend", recognizer.state());
    if (recognizer.state() == TKGestureRecognizerState::Began) {
        _scrunchGestureBegan();
    } else if (const auto transaction = _scrunchAppsTransaction) {
        transaction->systemGestureStateChanged(recognizer);
    }
}

void KSUIController::_scrunchGestureBegan() {
    KSLogSystemGestureScrunch().debug("Gesture began");
    if (_scrunchAppsTransaction) {
        RaiseInternalInconsistency(LogFormat::format(
            "Scrunch Gesture Began but I'm still tracking an old gesture with this transaction: %@",
            {_scrunchAppsTransaction}));
    }
    const auto recognizer = _scrunchSystemGestureRecognizer;
    const std::uint64_t sequence = recognizer->sequenceNumber();
    const std::weak_ptr<KSUIController> weakSelf = sharedFromThis<KSUIController>();
    const auto builder = [weakSelf, recognizer](const KSMainWorkspace::Request& request) {
        request->setSource(KSActivationSource::SystemGesture);
        request->setEventLabel(std::string(kScrunchEventLabel));
        request->setTransactionProvider([weakSelf, recognizer](const KSMainWorkspace::Request& request) {
            const auto self = weakSelf.lock();
            KS_ASSERT(!self || !self->_scrunchAppsTransaction,
                      "Trying to create a transaction but I'm already tracking a scrunchAppTransaction");
            KS_ASSERT(recognizer->state() == TKGestureRecognizerState::Began,
                      LogFormat::format("Gesture recognizer was expected to be in state %@, but it was in state %@",
                                        {stateName(TKGestureRecognizerState::Began), stateName(recognizer->state())}));
            auto transaction = std::make_shared<KSScrunchAppsSystemGestureWorkspaceTransaction>(request);
            transaction->setGestureRecognizer(recognizer);
            if (self) {
                self->_scrunchAppsTransaction = transaction;
                transaction->addObserver(std::static_pointer_cast<SWTransactionObserver>(self));
            }
            return transaction;
        });
        request->modifyApplicationContext([](KSWorkspaceApplicationTransitionContext& context) {
            context.setEntityForLayoutRole(KSWorkspaceEntity::entity<KSWorkspaceHomeScreenEntity>(),
                                           KSLayoutRole::Primary);
        });
    };
    const auto validator = [recognizer, sequence](const KSMainWorkspace::Request&) {
        return recognizer->sequenceNumber() == sequence && recognizer->state() == TKGestureRecognizerState::Began;
    };
    if (!KSShellServices::current().workspace().mainWorkspace()->requestTransitionWithOptionsBuilderValidator(
            kScrunchRequestOptions, builder, validator)) {
        failGesture(recognizer);
    }
}

bool KSUIController::_switchAppSystemGestureShouldBegin(TKGestureRecognizer&) {
    // The running transaction chains further swipes.
    if (_switchAppGestureTransaction) {
        return true;
    }
    Logger& log = KSLogSystemGestureSwitchApp();
    if (!KSShellServices::current().hardware().mainDisplaySystemGestureManager()->isGestureWithTypeAllowed(
            KSSystemGestureTypeSwitchApp)) {
        log.info("Not allowing the switch app gesture because no system gestures are allowed");
        return false;
    }
    if (const auto lockState = aggregateLockState()) {
        log.info("Not allowing the switch app gesture because we have lock state: %lu", lockState);
        return false;
    }
    if (KSWorkspaceIsBusy()) {
        log.info("Not allowing the switch app gesture because the workspace is busy");
        return false;
    }
    // Any sheet or alert item showing refuses the swipe, even one a home
    // click could put away.
    const int alertState = _dismissSheetsAndDetermineAlertStateForMenuClickOrSystemGesture();
    if (alertState != kKSAlertStateCanDeactivateForMenuClick) {
        log.info("Not allowing the switch app gesture because there is an alert on screen that we can't dismiss': %d",
                 alertState);
        return false;
    }
    const auto layoutController = KSSceneLayoutViewController::mainDisplayLayoutViewController();
    const auto layout =
        std::dynamic_pointer_cast<KSMainDisplayLayoutState>(layoutController ? layoutController->layoutState() : nullptr);
    if (const auto side = layout ? layout->elementWithRole(KSLayoutRole::Side) : nullptr;
        side && layout->sideAppPresentationStyle() == KSSideAppPresentationStyle::Overlay) {
        log.info("Not allowing the switch app gesture because we have an overlay side element: %@", side);
        return false;
    }
    const auto application = KSWorkspaceFrontmostApplication();
    if (!application) {
        log.info("Not allowing the switch app gesture because have no active app");
        return false;
    }
    if (!switchAppList()->containsBundleID(application->bundleIdentifier())) {
        log.info("Not allowing the switch app gesture because the switch app list doesn't contain the current app: %@ "
                 "list: %@ ",
                 application, _switchAppList);
        return false;
    }
    if (userIsTyping()) {
        log.info("Not allowing the switch app gesture because user is typing");
        return false;
    }
    return true;
}

void KSUIController::_handleSwitchAppGesture(TKGestureRecognizer& recognizer) {
    countState("SwitchApp", recognizer.state());
    if (recognizer.state() == TKGestureRecognizerState::Began) {
        const auto* pan = dynamic_cast<KSTouchTemplateGestureRecognizer*>(&recognizer);
        _switchAppGestureBegan(pan ? pan->cumulativePercentage() : 0);
    } else if (const auto transaction = _switchAppGestureTransaction) {
        transaction->systemGestureStateChanged(recognizer);
    }
}

void KSUIController::_switchAppGestureBegan(double percentage) {
    KSLogSystemGestureSwitchApp().debug("Gesture began with percentage: %f", percentage);
    const auto recognizer = _switchAppSystemGestureRecognizer;
    if (const auto transaction = _switchAppGestureTransaction) {
        transaction->systemGestureStateChanged(*recognizer);
        return;
    }
    const std::weak_ptr<KSUIController> weakSelf = sharedFromThis<KSUIController>();
    const auto workspace = KSShellServices::current().workspace().mainWorkspace();
    // Multitasking makes the transaction that offers the application leaving to picture in picture.
    const std::weak_ptr<KSMultitaskingWorkspaceProvider> multitasking = workspace->providers().multitasking;
    const auto builder = [weakSelf, recognizer, multitasking](const KSMainWorkspace::Request& request) {
        request->setSource(KSActivationSource::SystemGesture);
        request->setEventLabel(std::string(kSwitchAppEventLabel));
        request->setTransactionProvider([weakSelf, recognizer, multitasking](const KSMainWorkspace::Request& request) {
            const auto self = weakSelf.lock();
            KS_ASSERT(!self || !self->_switchAppGestureTransaction,
                      "Trying to create a transaction but I'm already tracking a switchAppTransaction");
            auto transaction = std::make_shared<KSSwitchAppSystemGestureWorkspaceTransaction>(request);
            transaction->setGestureRecognizer(recognizer);
            transaction->setAutoPiPTransactionProvider(
                [multitasking](std::shared_ptr<KSWorkspaceTransitionRequest> request)
                    -> std::shared_ptr<KSWorkspaceTransaction> {
                    const auto provider = multitasking.lock();
                    return provider ? provider->makeAutoPiPTransaction(std::move(request)) : nullptr;
                });
            if (self) {
                transaction->setSwitchAppList(self->switchAppList());
                self->_switchAppGestureTransaction = transaction;
                transaction->addObserver(std::static_pointer_cast<SWTransactionObserver>(self));
            }
            return transaction;
        });
        // The swipes start from the layout on screen.
        const auto layoutController = KSSceneLayoutViewController::mainDisplayLayoutViewController();
        const auto layout = layoutController ? layoutController->layoutState() : nullptr;
        request->modifyApplicationContext([&layout](KSWorkspaceApplicationTransitionContext& context) {
            KSEnumerateLocalLayoutRoles([&](KSLayoutRole role) {
                if (const auto element = layout ? layout->elementWithRole(role) : nullptr) {
                    context.setEntityForLayoutRole(element->workspaceEntity(), role);
                }
            });
        });
    };
    workspace->requestTransitionWithOptionsBuilderValidator(
        0, builder, [weakSelf, recognizer](const KSMainWorkspace::Request&) {
            const auto self = weakSelf.lock();
            return self && self->_switchAppSystemGestureShouldBegin(*recognizer);
        });
}

void KSUIController::transactionDidComplete(const std::shared_ptr<SWTransaction>& transaction) {
    if (!transaction) {
        return;
    }
    if (transaction == _switchAppGestureTransaction) {
        KSLogSystemGestureSwitchApp().debug("told that the transaction %p completed", transaction.get());
        _switchAppGestureTransaction = nullptr;
    } else if (transaction == _scrunchAppsTransaction) {
        KSLogSystemGestureScrunch().debug("told that the transaction %p completed", transaction.get());
        _scrunchAppsTransaction = nullptr;
    }
}

void KSUIController::failMultitaskingGesturesForReason(const std::string& reason) {
    KSLogSystemGesture().info("failing multitasking gestures for reason: %{public}@", reason);
    failGesture(_scrunchSystemGestureRecognizer);
    failGesture(_switchAppSystemGestureRecognizer);
    failGesture(_switcherSlideUpGestureRecognizer);
}

void KSUIController::programmaticSwitchAppGestureMoveToLeft() {
    const auto application = KSWorkspaceFrontmostApplication();
    if (const auto before = application ? switchAppList()->applicationBundleIDBeforeBundleID(
                                              application->bundleIdentifier())
                                        : std::nullopt) {
        _programmaticSwitchAppToAppReverseAnimation(*before, false);
    }
}

void KSUIController::programmaticSwitchAppGestureMoveToRight() {
    const auto application = KSWorkspaceFrontmostApplication();
    if (const auto after = application ? switchAppList()->applicationBundleIDAfterBundleID(
                                             application->bundleIdentifier())
                                       : std::nullopt) {
        _programmaticSwitchAppToAppReverseAnimation(*after, true);
    }
}

void KSUIController::_programmaticSwitchAppToAppReverseAnimation(const std::string& bundleIdentifier, bool reverse) {
    const auto recognizer = _switchAppSystemGestureRecognizer;
    if (!recognizer || !_switchAppSystemGestureShouldBegin(*recognizer)) {
        return;
    }
    const auto application =
        KSShellServices::current().applications().applicationController()->applicationWithBundleIdentifier(bundleIdentifier);
    if (!application) {
        KSLogSystemGestureSwitchApp().info("No application to switch to: %{public}@", bundleIdentifier);
        return;
    }
    const std::weak_ptr<KSUIController> weakSelf = sharedFromThis<KSUIController>();
    KSShellServices::current().workspace().mainWorkspace()->requestTransitionWithOptionsBuilderValidator(
        0,
        [&](const KSMainWorkspace::Request& request) {
            request->setSource(KSActivationSource::NonInteractiveSystemGesture);
            request->setEventLabel(LogFormat::format("%@ - Accessibility", {std::string(kSwitchAppEventLabel)}));
            request->modifyApplicationContext([&](KSWorkspaceApplicationTransitionContext& context) {
                const auto entity = KSWorkspaceApplication::entityForApplication(application);
                entity->setFlagForActivationSetting(SWSettingFlagForBool(reverse),
                                                    kKSAppActivationSettingReverseAnimation);
                entity->setFlagForActivationSetting(SWSettingFlagYes, kKSAppActivationSettingDontResetSwitchAppList);
                context.setActivatingEntity(entity);
            });
        },
        [weakSelf, recognizer](const KSMainWorkspace::Request&) {
            const auto self = weakSelf.lock();
            return self && self->_switchAppSystemGestureShouldBegin(*recognizer);
        });
}

void KSUIController::forceIconInterfaceOrientationDuration(std::int64_t orientation, double duration) {
    _window->homeScreenViewController()->forceIconInterfaceOrientationDuration(
        static_cast<TKInterfaceOrientation>(orientation), duration);
}

void KSUIController::disableAnimationForNextIconRotation() {
    _window->homeScreenViewController()->disableAnimationForNextIconRotation();
}
