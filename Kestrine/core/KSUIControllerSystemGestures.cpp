// The home UI root's multitasking system gestures: on tablets the pinch that
// goes home, the slide up to the app switcher, and the sideways swipe between
// applications with the list it walks along; on devices that read the force
// of a press, the firm press at the leading edge.
#include "core/KSUIController.h"

#include "alerts/KSAlertItemsController.h"
#include "applications/KSApplication.h"
#include "base/KSLog.h"
#include "base/KSStateDescriptions.h"
#include "core/Kestrine.h"
#include "homescreen/KSIconController.h"
#include "hardware/KSScrunchSystemGestureRecognizer.h"
#include "hardware/KSSystemGestureManager.h"
#include "lock/KSLockStateAggregator.h"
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
#include "workspace/KSActivationSource.h"
#include "workspace/KSMainWorkspace.h"
#include "workspace/KSMainWorkspaceTransitionRequest.h"
#include "workspace/KSScrunchAppsSystemGestureWorkspaceTransaction.h"
#include "workspace/KSStateSettings.h"
#include "workspace/KSWorkspaceApplicationTransitionContext.h"
#include "workspace/KSWorkspaceFunctions.h"
#include "workspace/KSWorkspaceHomeFunctions.h"
#include "workspace/KSWorkspaceHomeScreenEntity.h"

#include "alerts/KSAlertManager.h"
#include "alerts/KSRemoteAlertAdapter.h"
#include "analytics/AnalyticsCounters.h"
#include "deviceinfo/DeviceInfo.h"
#include "foundation/InternalInconsistencyException.h"
#include "foundation/LogFormat.h"
#include "kestrineui/KSUIIconFirmpressController.h"
#include "toolkit/TKScreen.h"
#include "welkin/WKWorkspaceEventQueue.h"

namespace {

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

// The counter of each state of the pinch, by its number.
std::optional<std::string> counterForState(TKGestureRecognizerState state) {
    switch (static_cast<int>(state)) {
    case 1:
        return "com.orvane.multitasking.systemgesture.Suspend.began";
    case 3:
        return "com.orvane.multitasking.systemgesture.Suspend.ended";
    case 4:
        return "com.orvane.multitasking.systemgesture.Suspend.failed";
    case 5:
        return "com.orvane.multitasking.systemgesture.Suspend.cancelled";
    default:
        return std::nullopt;
    }
}

// The switcher settings' changes of "useSphelGesture" add or remove the force press.
class SwitcherSettingsObserver final : public TKSettingsKeyObserver {
public:
    explicit SwitcherSettingsObserver(std::weak_ptr<KSUIController> controller) : _controller(std::move(controller)) {}
    void settingsChangedValueForKey(const std::shared_ptr<TKSettings>&, const std::string& key) override {
        if (const auto controller = _controller.lock(); controller && key == "useSphelGesture")
            controller->_addRemoveSwitcherGesture();
    }

private:
    std::weak_ptr<KSUIController> _controller;
};

std::shared_ptr<KSAppSwitcherSettings> switcherSettings() {
    return KSPrototypeController::sharedInstance()->rootSettings()->appSwitcherSettings();
}

} // namespace

void KSUIController::_addRemoveSwitcherGesture() {
    const auto settings = switcherSettings();
    if (!_switcherSettingsObserver) {
        _switcherSettingsObserver = std::make_shared<SwitcherSettingsObserver>(sharedFromThis<KSUIController>());
        settings->addKeyObserverIfPrototyping(_switcherSettingsObserver);
    }
    const auto manager = KSSystemGestureManager::mainDisplayManager();
    if (!settings->useSphelGesture()) {
        if (_switcherForcePressGestureRecognizer) {
            manager->removeGestureRecognizer(_switcherForcePressGestureRecognizer);
            _switcherForcePressGestureRecognizer = nullptr;
        }
        return;
    }
    if (_switcherForcePressGestureRecognizer ||
        !DeviceInfo::capabilityAnswer("hasSphelCapability").asBool().value_or(false)) {
        return;
    }
    _switcherForcePressGestureRecognizer = KSSwitcherForcePressSystemGestureRecognizer::withTargetAction(
        shared_from_this(), [](TKGestureRecognizer& recognizer) {
            KSMainSwitcherGestureCoordinator::sharedInstance()->handleSwitcherForcePressGesture(recognizer);
        });
    _switcherForcePressGestureRecognizer->setMinimumNumberOfTouches(1);
    _switcherForcePressGestureRecognizer->setMaximumNumberOfTouches(1);
    _switcherForcePressGestureRecognizer->setDelegate(
        std::static_pointer_cast<TKGestureRecognizerDelegate>(sharedFromThis<KSUIController>()));
    KSSetStylusTouchesAllowed(*_switcherForcePressGestureRecognizer, false);
    manager->addGestureRecognizerWithType(_switcherForcePressGestureRecognizer, KSSystemGestureTypeSwitcherForcePress);
}

void KSUIController::_installSystemGestures() {
    _addRemoveSwitcherGesture();
    if (TKScreen::mainScreen()->userInterfaceIdiom() != TKUserInterfaceIdiom::Pad) {
        return;
    }
    const std::weak_ptr<KSUIController> weakSelf = sharedFromThis<KSUIController>();
    // Fingers only, with this controller deciding whether each may begin.
    const auto install = [this](const std::shared_ptr<TKGestureRecognizer>& recognizer, KSSystemGestureType type) {
        recognizer->setDelegate(std::static_pointer_cast<TKGestureRecognizerDelegate>(sharedFromThis<KSUIController>()));
        KSSetStylusTouchesAllowed(*recognizer, false);
        KSSystemGestureManager::mainDisplayManager()->addGestureRecognizerWithType(recognizer, type);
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
            KSMainSwitcherGestureCoordinator::sharedInstance()->handleSwitcherSlideUpGesture(recognizer);
        });
    install(_switcherSlideUpGestureRecognizer, KSSystemGestureTypeSwitcherSlideUp);

    _switchAppSystemGestureRecognizer = std::make_shared<KSSwitchAppSystemGestureRecognizer>(
        shared_from_this(), [weakSelf](TKGestureRecognizer& recognizer) {
            if (const auto self = weakSelf.lock()) {
                self->_handleSwitchAppGesture(recognizer);
            }
        });
    install(_switchAppSystemGestureRecognizer, KSSystemGestureTypeSwitchApp);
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

bool KSUIController::gestureRecognizerShouldBegin(const std::shared_ptr<TKGestureRecognizer>& recognizer) {
    if (recognizer && recognizer == _scrunchSystemGestureRecognizer) {
        return _scrunchSystemGestureShouldBegin(*recognizer);
    }
    if (recognizer && recognizer == _switchAppSystemGestureRecognizer) {
        return _switchAppSystemGestureShouldBegin(*recognizer);
    }
    if (recognizer && recognizer == _switcherSlideUpGestureRecognizer) {
        return _appSwitcherSystemGestureShouldBegin(*recognizer);
    }
    if (recognizer && recognizer == _switcherForcePressGestureRecognizer) {
        return _appSwitcherForcePressSystemGestureShouldBegin(*recognizer);
    }
    return true;
}

namespace {

// The refusals the slide up and the force press share, after their own first ones.
bool switcherGestureMayBegin(KSSystemGestureType type) {
    Logger& log = KSLogSystemGestureAppSwitcher();
    if (!KSSystemGestureManager::mainDisplayManager()->isGestureWithTypeAllowed(type)) {
        log.info("Not allowing the app switcher gesture because no system gestures are allowed");
        return false;
    }
    if (KSUIController::sharedInstance()->isAppSwitcherShowing()) {
        log.info("Not allowing the app switcher gesture because switcher is showing");
        return false;
    }
    if (const auto icons = KSIconController::sharedInstanceIfExists();
        icons && (icons->isScrolling() || icons->hasAnimatingFolder())) {
        log.info("Not allowing the app switcher gesture because the icon controller is scrolling: %{public}@ "
                 "hasAnimatingFolder:%{public}@",
                 yesOrNo(icons->isScrolling()), yesOrNo(icons->hasAnimatingFolder()));
        return false;
    }
    const bool busy = KSWorkspaceIsBusy();
    const auto app = KSApp();
    const bool ignoringEvents = app && app->isIgnoringInteractionEvents();
    if (busy || ignoringEvents) {
        log.info("Not allowing the app switcher gesture because the workspace is busy: %{public}@ ignoringEvents: "
                 "%{public}@",
                 yesOrNo(busy), yesOrNo(ignoringEvents));
        return false;
    }
    return true;
}

} // namespace

bool KSUIController::_appSwitcherSystemGestureShouldBegin(TKGestureRecognizer&) {
    if (!switcherGestureMayBegin(KSSystemGestureTypeSwitcherSlideUp))
        return false;
    if (const auto app = KSApp(); app && app->isTypingActive()) {
        KSLogSystemGestureAppSwitcher().info("Not allowing the app switcher gesture because user is typing");
        return false;
    }
    return true;
}

bool KSUIController::_appSwitcherForcePressSystemGestureShouldBegin(TKGestureRecognizer&) {
    if (!switcherGestureMayBegin(KSSystemGestureTypeSwitcherForcePress))
        return false;
    Logger& log = KSLogSystemGestureAppSwitcher();
    if (KSUIIconFirmpressController::_isPeekingOrShowing()) {
        log.info("Not allowing the app switcher gesture because icon firmpress is peeking or showing");
        return false;
    }
    const auto app = KSApp();
    const auto orientation = app ? app->activeInterfaceOrientation() : TKInterfaceOrientation::Portrait;
    if (orientation != TKInterfaceOrientation::Portrait && orientation != TKInterfaceOrientation::PortraitUpsideDown) {
        log.info("Not allowing the app switcher gesture because active interface orientation isn't portrait");
        return false;
    }
    const auto workspace = KSMainWorkspace::sharedInstanceIfExists();
    const auto alert = workspace && workspace->alertManager() ? workspace->alertManager()->activeAlert() : nullptr;
    const auto remote = std::dynamic_pointer_cast<KSRemoteAlertAdapter>(alert);
    if (alert && !(remote && remote->dismissalAnimationStyle() == 2)) {
        log.info("Not allowing app switcher gesture because we have an alert up");
        return false;
    }
    return true;
}

bool KSUIController::_scrunchSystemGestureShouldBegin(TKGestureRecognizer&) {
    Logger& log = KSLogSystemGestureScrunch();
    if (!KSSystemGestureManager::mainDisplayManager()->isGestureWithTypeAllowed(KSSystemGestureTypeSuspendApp)) {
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
        KSAlertItemsController::sharedInstance()->deactivateAlertForMenuClickOrSystemGestureWithAnimation(true);
        log.info("Not allowing the scrunch because we are trying to dismiss the visible alert instead");
        return false;
    }
    if (isAppSwitcherShowing()) {
        log.info("Not allowing the scrunch because the app switcher is showing");
        return false;
    }
    if (const auto lockState = KSLockStateAggregator::sharedInstance()->lockState()) {
        log.info("Not allowing the scrunch because we have a lock state: %lu", lockState);
        return false;
    }
    if (const auto app = KSApp(); app && app->isTypingActive()) {
        log.info("Not allowing the scrunch because user is typing");
        return false;
    }
    return true;
}

void KSUIController::_handleScrunchGesture(TKGestureRecognizer& recognizer) {
    if (const auto counter = counterForState(recognizer.state())) {
        AnalyticsCounters::sharedInstance()->addValueForScalarKey(*counter, 1);
    }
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
    if (!KSMainWorkspace::sharedInstance()->requestTransitionWithOptionsBuilderValidator(kScrunchRequestOptions,
                                                                                         builder, validator)) {
        // Fails the running gesture.
        recognizer->setEnabled(false);
        recognizer->setEnabled(true);
    }
}

bool KSUIController::_switchAppSystemGestureShouldBegin(TKGestureRecognizer&) {
    if (_switchAppGestureTransaction) {
        return true;
    }
    Logger& log = KSLogSystemGestureSwitchApp();
    if (!KSSystemGestureManager::mainDisplayManager()->isGestureWithTypeAllowed(KSSystemGestureTypeSwitchApp)) {
        log.info("Not allowing the switch app gesture because no system gestures are allowed");
        return false;
    }
    if (const auto lockState = KSLockStateAggregator::sharedInstance()->lockState()) {
        log.info("Not allowing the switch app gesture because we have a lock state: %lu", lockState);
        return false;
    }
    if (WKWorkspaceEventQueue::sharedInstance()->isLocked()) {
        log.info("Not allowing the switch app gesture because the workspace is locked");
        return false;
    }
    const int alertState = _dismissSheetsAndDetermineAlertStateForMenuClickOrSystemGesture();
    if (!(alertState & kKSAlertStateCanDeactivateForMenuClick)) {
        log.info("Not allowing the switch app gesture because there is an alert on screen that we can't dismiss: %d",
                 alertState);
        return false;
    }
    const auto layoutController = KSSceneLayoutViewController::mainDisplayLayoutViewController();
    const auto layout =
        std::dynamic_pointer_cast<KSMainDisplayLayoutState>(layoutController ? layoutController->layoutState() : nullptr);
    if (layout && layout->elementWithRole(KSLayoutRole::Side) &&
        layout->sideAppPresentationStyle() == KSSideAppPresentationStyle::Overlay) {
        log.info("Not allowing the switch app gesture because a side application is over the primary one");
        return false;
    }
    const auto application = KSWorkspaceFrontmostApplication();
    if (!application || !switchAppList()->containsBundleID(application->bundleIdentifier())) {
        log.info("Not allowing the switch app gesture because the top app is not in the list: %@", application);
        return false;
    }
    if (const auto app = KSApp(); app && app->isTypingActive()) {
        log.info("Not allowing the switch app gesture because user is typing");
        return false;
    }
    return true;
}

void KSUIController::_handleSwitchAppGesture(TKGestureRecognizer& recognizer) {
    if (recognizer.state() == TKGestureRecognizerState::Began && !_switchAppGestureTransaction) {
        _switchAppGestureBegan();
    } else if (const auto transaction = _switchAppGestureTransaction) {
        transaction->systemGestureStateChanged(recognizer);
    }
}

void KSUIController::_switchAppGestureBegan() {
    KSLogSystemGestureSwitchApp().debug("Gesture began");
    const auto recognizer = _switchAppSystemGestureRecognizer;
    const std::uint64_t sequence = recognizer->sequenceNumber();
    const std::weak_ptr<KSUIController> weakSelf = sharedFromThis<KSUIController>();
    const auto builder = [weakSelf, recognizer](const KSMainWorkspace::Request& request) {
        request->setSource(KSActivationSource::SystemGesture);
        request->setEventLabel(std::string(kSwitchAppEventLabel));
        request->setTransactionProvider([weakSelf, recognizer](const KSMainWorkspace::Request& request) {
            auto transaction = std::make_shared<KSSwitchAppSystemGestureWorkspaceTransaction>(request);
            transaction->setGestureRecognizer(recognizer);
            if (const auto self = weakSelf.lock()) {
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
    const auto validator = [recognizer, sequence](const KSMainWorkspace::Request&) {
        return recognizer->sequenceNumber() == sequence && recognizer->state() == TKGestureRecognizerState::Began;
    };
    if (!KSMainWorkspace::sharedInstance()->requestTransitionWithOptionsBuilderValidator(0, builder, validator)) {
        // Fails the running gesture.
        recognizer->setEnabled(false);
        recognizer->setEnabled(true);
    }
}

void KSUIController::transactionDidComplete(const std::shared_ptr<SWTransaction>& transaction) {
    if (!transaction) {
        return;
    }
    if (transaction == _switchAppGestureTransaction) {
        KSLogSystemGestureSwitchApp().debug("Switch app transaction completed: %@", transaction);
        _switchAppGestureTransaction = nullptr;
        return;
    }
    if (transaction != _scrunchAppsTransaction) {
        return;
    }
    KSLogSystemGestureScrunch().debug("Scrunch transaction completed: %@", transaction);
    _scrunchAppsTransaction = nullptr;
}
