// The home UI root's multitasking system gestures of tablets: the pinch that
// goes home, the slide up to the app switcher, and the sideways swipe between
// applications with the list it walks along.
#include "core/KSUIController.h"

#include "alerts/KSAlertItemsController.h"
#include "applications/KSApplication.h"
#include "base/KSLog.h"
#include "base/KSStateDescriptions.h"
#include "core/Kestrine.h"
#include "hardware/KSScrunchSystemGestureRecognizer.h"
#include "hardware/KSSystemGestureManager.h"
#include "lock/KSLockStateAggregator.h"
#include "scenes/KSLayoutElement.h"
#include "scenes/KSLayoutState.h"
#include "scenes/KSMainDisplayLayoutState.h"
#include "scenes/KSSceneLayoutViewController.h"
#include "scenes/KSLayoutRole.h"
#include "switcher/KSMainSwitcherGestureCoordinator.h"
#include "switcher/KSSwitchAppList.h"
#include "switcher/KSSwitchAppSystemGestureRecognizer.h"
#include "switcher/KSSwitchAppSystemGestureWorkspaceTransaction.h"
#include "switcher/KSSwitcherSlideUpSystemGestureRecognizer.h"
#include "workspace/KSActivationSource.h"
#include "workspace/KSMainWorkspace.h"
#include "workspace/KSMainWorkspaceTransitionRequest.h"
#include "workspace/KSScrunchAppsSystemGestureWorkspaceTransaction.h"
#include "applications/KSStateSettings.h"
#include "workspace/KSWorkspaceApplicationTransitionContext.h"
#include "workspace/KSWorkspaceFunctions.h"
#include "workspace/KSWorkspaceHomeScreenEntity.h"

#include "analytics/AnalyticsCounters.h"
#include "foundation/InternalInconsistencyException.h"
#include "foundation/LogFormat.h"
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

} // namespace

void KSUIController::_installSystemGestures() {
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
