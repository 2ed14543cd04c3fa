#include "assistant/KSExternalDisplayController.h"

#include "applications/KSApplication.h"
#include "applications/KSApplicationController.h"
#include "assistant/KSExternalDisplayTransactions.h"
#include "base/KSLog.h"
#include "base/KSShellServices.h"
#include "workspace/KSActivationSource.h"
#include "workspace/KSExternalDisplayTearDownSlaveTransaction.h"
#include "workspace/KSExternalDisplayUpdateSlaveTransaction.h"
#include "workspace/KSExternalDisplayWorkspaceTransitionRequest.h"
#include "workspace/KSMainWorkspace.h"
#include "workspace/KSMainWorkspaceTransitionRequest.h"
#include "workspace/KSWorkspaceApplicationTransitionContext.h"
#include "workspace/KSWorkspaceFunctions.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/NotificationCenter.h"
#include "foundation/SingletonRegistry.h"
#include "toolkit/TKScreen.h"
#include "welkin/WKDisplayManager.h"
#include "welkin/WKSDisplay.h"

#include <utility>

namespace {

// An application counts as running above this state (1: terminated).
constexpr std::uint32_t kTerminatedApplicationState = 1;

bool isRunning(const KSApplication& application) {
    return application.lifecycle().applicationState() > kTerminatedApplicationState;
}

bool isSameDisplay(const std::shared_ptr<WKSDisplay>& one, const std::shared_ptr<WKSDisplay>& other) {
    return one && other && one->isEqual(*other);
}

bool sameBundle(const std::shared_ptr<KSApplication>& application, const std::shared_ptr<KSApplication>& expected) {
    return application && expected && application->bundleIdentifier() == expected->bundleIdentifier();
}

} // namespace

std::shared_ptr<KSExternalDisplayController> KSExternalDisplayController::create() {
    KS_ASSERT_MAIN_THREAD();
    KSLogCommon().debug("Creating the external display controller");
    auto controller = std::make_shared<KSExternalDisplayController>();
    controller->_startObserving();
    KSLogCommon().debug("Created the external display controller");
    return controller;
}

std::shared_ptr<KSExternalDisplayController> KSAssistantServices::externalDisplayController() {
    return _made(_externalDisplayController, &KSExternalDisplayController::create);
}

KSExternalDisplayController::~KSExternalDisplayController() {
    NotificationCenter::defaultCenter()->removeObserver(this);
    if (const auto workspace = KSShellServices::current().workspace().mainWorkspaceIfExists()) {
        workspace->removeSlave(this);
    }
    if (const auto manager = WKDisplayManager::sharedInstanceIfExists()) {
        manager->removeObserver(this);
    }
}

void KSExternalDisplayController::_startObserving() {
    const auto self = sharedFromThis<KSExternalDisplayController>();
    KSShellServices::current().workspace().mainWorkspace()->addSlave(self);
    const auto manager = WKDisplayManager::sharedInstance();
    manager->addObserver(self);
    const std::weak_ptr<KSExternalDisplayController> weak = self;
    DispatchQueue::main()->async([weak] {
        const auto controller = weak.lock();
        const auto displays = WKDisplayManager::sharedInstance();
        if (!controller) {
            return;
        }
        for (const auto& display : displays->displays()) {
            controller->displayManagerDidConnectDisplay(displays, display);
        }
    });
    NotificationCenter::defaultCenter()->addObserver(
        weak, std::string(TKScreenModeDidChangeNotification), nullptr, [weak](const Notification& notification) {
            if (const auto controller = weak.lock()) {
                controller->_noteScreenDidChangeMode(notification);
            }
        });
}

bool KSExternalDisplayController::_isHandledDisplay(const std::shared_ptr<WKSDisplay>& display) {
    if (display && (display->isMainDisplay() || display->isCarDisplay())) {
        KSLogCommon().fault("Asking about a display that I don't handle: %@", display);
        return false;
    }
    return true;
}

// --- Displays coming and going

void KSExternalDisplayController::displayManagerDidConnectDisplay(const std::shared_ptr<WKDisplayManager>&,
                                                                  const std::shared_ptr<WKSDisplay>& display) {
    if (!display || display->isMainDisplay() || display->isCarDisplay()) {
        return;
    }
    _currentDisplayInUse = display;
    _handleDisplayConnectIfPossible(display);
}

void KSExternalDisplayController::displayManagerDidDisconnectDisplay(const std::shared_ptr<WKDisplayManager>&,
                                                                     const std::shared_ptr<WKSDisplay>& display) {
    if (!isSameDisplay(display, _currentDisplayInUse)) {
        return;
    }
    if (_displayConnectShouldWaitForAppRunning(display)) {
        _stopListeningForApplicationLaunch();
    }
    // The display stays current until its tear-down transaction is done.
    _displaysAwaitingTearDown.push_back(display);
    _requestTransitionForEvent(Event::Disconnect);
}

void KSExternalDisplayController::_handleDisplayConnectIfPossible(const std::shared_ptr<WKSDisplay>& display) {
    if (_displayConnectShouldWaitForAppRunning(display)) {
        _startListeningForApplicationLaunch();
    }
    if (_shouldConnectDisplayNow(display)) {
        _connectDisplay(display);
    }
}

void KSExternalDisplayController::_connectDisplay(const std::shared_ptr<WKSDisplay>&) {
    _requestTransitionForEvent(Event::Connect);
}

bool KSExternalDisplayController::_shouldConnectDisplayNow(const std::shared_ptr<WKSDisplay>& display) const {
    if (!display || !_isHandledDisplay(display)) {
        return false;
    }
    if (display->type() != WKSDisplayType::MediaOutput && display->type() != WKSDisplayType::Music) {
        return true;
    }
    const auto expected = expectedForegroundAppsOnDisplay(display);
    return !expected.empty() && isRunning(*expected.front());
}

bool KSExternalDisplayController::_displayConnectShouldWaitForAppRunning(
    const std::shared_ptr<WKSDisplay>& display) const {
    if (!display || !_isHandledDisplay(display)) {
        return false;
    }
    return display->type() != WKSDisplayType::External && display->type() != WKSDisplayType::ProcessOwned;
}

// --- Waiting for the display's application

void KSExternalDisplayController::_startListeningForApplicationLaunch() {
    if (_listeningForApplicationStateChanges) {
        return;
    }
    _listeningForApplicationStateChanges = true;
    const std::weak_ptr<KSExternalDisplayController> weak = sharedFromThis<KSExternalDisplayController>();
    NotificationCenter::defaultCenter()->addObserver(
        weak, std::string(KSApplicationStateDidChangeNotification), nullptr, [weak](const Notification& notification) {
            if (const auto controller = weak.lock()) {
                controller->_appStateDidChange(notification);
            }
        });
}

void KSExternalDisplayController::_stopListeningForApplicationLaunch() {
    if (!_listeningForApplicationStateChanges) {
        return;
    }
    _listeningForApplicationStateChanges = false;
    NotificationCenter::defaultCenter()->removeObserver(this, KSApplicationStateDidChangeNotification, nullptr);
}

void KSExternalDisplayController::_appStateDidChange(const Notification& notification) {
    const auto application = std::dynamic_pointer_cast<KSApplication>(notification.object());
    const auto& previousValue = notification.userInfo()[std::string(KSApplicationStateDidChangePreviousStateKey)];
    if (!application || previousValue.isNull()) {
        return;
    }
    const auto previous = static_cast<std::uint32_t>(previousValue.integerValue());
    const auto display = _currentDisplayInUse;
    if (isRunning(*application) && previous <= kTerminatedApplicationState &&
        _displayConnectShouldWaitForAppRunning(display) && _application(application, display)) {
        _handleDisplayConnectIfPossible(display);
    }
}

bool KSExternalDisplayController::_application(const std::shared_ptr<KSApplication>& application,
                                               const std::shared_ptr<WKSDisplay>& display) const {
    if (!application || !display) {
        return false;
    }
    const auto applications = KSShellServices::current().applications().applicationController();
    switch (display->type()) {
    case WKSDisplayType::External:
        return true;
    case WKSDisplayType::ProcessOwned:
        return display->processIdentifier() != 0 && application->pid() == display->processIdentifier();
    case WKSDisplayType::MediaOutput:
        return sameBundle(application, applications->tunaraOutApplication());
    case WKSDisplayType::Music:
        return sameBundle(application, applications->musicApplication());
    default:
        return false;
    }
}

std::vector<std::shared_ptr<KSApplication>>
KSExternalDisplayController::expectedForegroundAppsOnDisplay(const std::shared_ptr<WKSDisplay>& display) const {
    if (!display || !_isHandledDisplay(display)) {
        return {};
    }
    const auto applications = KSShellServices::current().applications().applicationController();
    std::shared_ptr<KSApplication> expected;
    switch (display->type()) {
    case WKSDisplayType::External:
        expected = KSWorkspaceFrontmostApplication();
        break;
    case WKSDisplayType::ProcessOwned:
        expected = display->processIdentifier() != 0 ? applications->applicationWithPid(display->processIdentifier())
                                                     : nullptr;
        break;
    case WKSDisplayType::MediaOutput:
        expected = applications->tunaraOutApplication();
        break;
    case WKSDisplayType::Music:
        expected = applications->musicApplication();
        break;
    default:
        break;
    }
    if (!expected) {
        return {};
    }
    return {expected};
}

// --- Mode changes

void KSExternalDisplayController::_noteScreenDidChangeMode(const Notification& notification) {
    const auto screen = std::dynamic_pointer_cast<TKScreen>(notification.object());
    if (!screen) {
        KSLogCommon().fault("got a screen mode change notification without a screen -> %@", notification.name());
        return;
    }
    const auto manager = WKDisplayManager::sharedInstance();
    if (_currentDisplayInUse && manager->screenForDisplay(_currentDisplayInUse) == screen) {
        _requestTransitionForEvent(Event::Update);
    }
}

// --- Transitions

std::optional<std::string> KSExternalDisplayController::_eventLabelForEvent(Event event) {
    switch (event) {
    case Event::Connect:
        return std::string(kConnectEventLabel);
    case Event::Disconnect:
        return std::string(kDisconnectEventLabel);
    case Event::Update:
        return std::string(kUpdateEventLabel);
    }
    return std::nullopt;
}

KSExternalDisplayController::Event
KSExternalDisplayController::_eventForMainDisplayTransitionRequest(const KSMainWorkspaceTransitionRequest& request) {
    const auto& label = request.eventLabel();
    if (label == kConnectEventLabel) {
        return Event::Connect;
    }
    if (label == kDisconnectEventLabel) {
        return Event::Disconnect;
    }
    // Every other main-display transition is an update of the external display.
    return Event::Update;
}

void KSExternalDisplayController::_requestTransitionForEvent(Event event) {
    KSShellServices::current().workspace().mainWorkspace()->requestTransitionWithBuilder(
        [event](const KSMainWorkspace::Request& request) {
            request->setSource(KSActivationSource::ExternalDisplay);
            request->setEventLabel(_eventLabelForEvent(event));
            request->setTransactionProvider([event](const KSMainWorkspace::Request& provided)
                                                -> std::shared_ptr<KSMainWorkspaceTransaction> {
                switch (event) {
                case Event::Connect:
                    return std::make_shared<KSExternalDisplayConnectTransaction>(provided);
                case Event::Disconnect:
                    return std::make_shared<KSExternalDisplayDisconnectTransaction>(provided);
                case Event::Update:
                    return std::make_shared<KSExternalDisplayUpdateTransaction>(provided);
                }
                return nullptr;
            });
        });
}

std::vector<std::shared_ptr<KSWorkspaceTransaction>> KSExternalDisplayController::masterSlaveTransactionsForTransitionRequest(
    KSMainWorkspace&, const std::shared_ptr<KSMainWorkspaceTransitionRequest>& request) {
    if (!request) {
        return {};
    }
    auto display = _currentDisplayInUse;
    if (_eventForMainDisplayTransitionRequest(*request) == Event::Disconnect && !_displaysAwaitingTearDown.empty()) {
        display = _displaysAwaitingTearDown.front();
        _displaysAwaitingTearDown.erase(_displaysAwaitingTearDown.begin());
    }
    if (request->alertContext() || !display ||
        (request->applicationContext() && request->applicationContext()->isBackground())) {
        return {};
    }
    if (!_isHandledDisplay(display) || display->type() == WKSDisplayType::Other) {
        return {};
    }
    if (auto transaction = _slaveTransactionForMainDisplayTransitionRequest(request, display)) {
        return {std::move(transaction)};
    }
    return {};
}

std::shared_ptr<KSWorkspaceTransaction> KSExternalDisplayController::_slaveTransactionForMainDisplayTransitionRequest(
    const std::shared_ptr<KSMainWorkspaceTransitionRequest>& request, const std::shared_ptr<WKSDisplay>& display) {
    if (!request->isFinalized()) {
        KSLogCommon().fault("External Display transactions require a finalized main display transaction");
        return nullptr;
    }
    const Event event = _eventForMainDisplayTransitionRequest(*request);
    auto slaveRequest = KSExternalDisplayWorkspaceTransitionRequest::withDisplay(display);
    slaveRequest->setEventLabel(_eventLabelForEvent(event));
    if (event != Event::Disconnect) {
        return std::make_shared<KSExternalDisplayUpdateSlaveTransaction>(std::move(slaveRequest));
    }
    auto tearDown = std::make_shared<KSExternalDisplayTearDownSlaveTransaction>(std::move(slaveRequest));
    const std::weak_ptr<KSExternalDisplayController> weak = sharedFromThis<KSExternalDisplayController>();
    tearDown->setCompletionBlock([weak, display](bool) {
        const auto controller = weak.lock();
        if (controller && isSameDisplay(controller->_currentDisplayInUse, display)) {
            controller->_currentDisplayInUse.reset();
        }
    });
    return tearDown;
}
