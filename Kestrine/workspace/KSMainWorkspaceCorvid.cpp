// The main workspace's side of the car screen: connecting and disconnecting
// it run as the workspace's own transactions.

#include "workspace/KSMainWorkspace.h"

#include "car/KSCorvidScreenController.h"
#include "car/KSCorvidScreenManager.h"
#include "workspace/KSCorvidConnectWorkspaceTransaction.h"
#include "workspace/KSCorvidDisconnectWorkspaceTransaction.h"
#include "workspace/KSMainWorkspaceTransitionRequest.h"

#include "sillwork/SWEventQueueEvent.h"
#include "welkin/WKWorkspaceEventQueue.h"

namespace {

constexpr const char* kFixupActiveScreenControllerEventName =
    "com.orvane.kestrine.corvid.fixupActiveScreenController";
constexpr const char* kTeardownActiveScreenControllerEventName =
    "com.orvane.kestrine.corvid.teardownActiveScreenController";

void requestCorvidTransition(const std::shared_ptr<KSMainWorkspace>& workspace,
                             const std::shared_ptr<KSCorvidScreenController>& controller, bool connect) {
    workspace->requestTransitionWithBuilder([controller, connect](const KSMainWorkspace::Request& request) {
        request->setEventLabel(connect ? "CorvidConnect" : "CorvidDisconnect");
        request->setTransactionProvider([controller, connect](const KSMainWorkspace::Request& provided)
                                            -> std::shared_ptr<KSMainWorkspaceTransaction> {
            if (connect) {
                return std::make_shared<KSCorvidConnectWorkspaceTransaction>(provided, controller);
            }
            return std::make_shared<KSCorvidDisconnectWorkspaceTransaction>(provided, controller);
        });
    });
}

} // namespace

void KSMainWorkspace::_observeCorvidScreenManager() {
    const auto manager = KSCorvidScreenManager::sharedInstance();
    if (!manager) {
        return;
    }
    manager->addObserver(sharedFromThis<KSMainWorkspace>());
    if (manager->currentScreenController()) {
        corvidScreenManagerDidChangeCurrentController(manager);
    }
}

void KSMainWorkspace::corvidScreenManagerWillChangeCurrentController(
    const std::shared_ptr<KSCorvidScreenManager>& manager) {
    const auto& controller = manager->currentScreenController();
    if (!controller) {
        return;
    }
    controller->removeObserver(this);
    requestCorvidTransition(sharedFromThis<KSMainWorkspace>(), controller, false);
}

void KSMainWorkspace::corvidScreenManagerDidChangeCurrentController(
    const std::shared_ptr<KSCorvidScreenManager>& manager) {
    const auto& controller = manager->currentScreenController();
    if (!controller) {
        return;
    }
    controller->addObserver(sharedFromThis<KSMainWorkspace>());
    const auto state = controller->state();
    if (state == KSCorvidScreenControllerState::Connecting ||
        state == KSCorvidScreenControllerState::Active) {
        corvidScreenControllerDidChangeStateFromState(controller, KSCorvidScreenControllerState::Invalid);
    }
}

void KSMainWorkspace::corvidScreenControllerDidChangeStateFromState(
    const std::shared_ptr<KSCorvidScreenController>& controller,
    KSCorvidScreenControllerState previousState) {
    using State = KSCorvidScreenControllerState;
    const State state = controller->state();
    if (state == State::Connecting) {
        _appendCorvidTransitionEvent(kFixupActiveScreenControllerEventName, controller, true);
    } else if (previousState == State::Active ||
               (previousState == State::Connecting && state != State::Active)) {
        _appendCorvidTransitionEvent(kTeardownActiveScreenControllerEventName, controller, false);
    }
}

void KSMainWorkspace::_appendCorvidTransitionEvent(
    const char* name, const std::shared_ptr<KSCorvidScreenController>& controller, bool connect) {
    const std::weak_ptr<KSMainWorkspace> weakSelf = sharedFromThis<KSMainWorkspace>();
    _eventQueue->executeOrAppendEvent(
        SWEventQueueEvent::eventWithNameHandler(name, [weakSelf, controller, connect] {
            if (const auto workspace = weakSelf.lock()) {
                requestCorvidTransition(workspace, controller, connect);
            }
        }));
}
