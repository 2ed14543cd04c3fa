#include "scenes/KSSceneLayoutWorkspaceTransaction.h"

#include "applications/KSApplication.h"
#include "scenes/KSLayoutElement.h"
#include "scenes/KSLayoutState.h"
#include "scenes/KSSceneLayoutViewController.h"
#include "workspace/KSApplicationSceneUpdateTransaction.h"
#include "workspace/KSWorkspaceApplication.h"
#include "workspace/KSWorkspaceApplicationTransitionContext.h"
#include "workspace/KSWorkspaceFunctions.h"
#include "workspace/KSWorkspaceTransitionRequest.h"

#include "foundation/InternalInconsistencyException.h"
#include "welkin/WKSDisplay.h"
#include "welkin/WKSMutableSceneParameters.h"
#include "welkin/WKSMutableSceneSettings.h"
#include "welkin/WKSSceneSpecification.h"
#include "welkin/WKScene.h"
#include "welkin/WKSceneManager.h"
#include "welkin/WKSynchronizedTransactionGroup.h"

#include <algorithm>
#include <utility>

namespace {

const std::shared_ptr<KSWorkspaceApplicationTransitionContext>&
foregroundContextOf(const std::shared_ptr<KSWorkspaceTransitionRequest>& request) {
    KS_PARAMETER_ASSERT(request);
    const auto& context = request->applicationContext();
    KS_PARAMETER_ASSERT(context);
    if (context->isBackground()) {
        RaiseInternalInconsistency("Invalid parameter not satisfying: ![context isBackground]");
    }
    return context;
}

// A scene update that only sends a running scene to the background.
std::shared_ptr<WKApplicationUpdateScenesTransaction> backgroundingUpdate(const std::string& bundleIdentifier,
                                                                          const WKScene& scene) {
    auto settings = scene.settings()->mutableCopy();
    settings->setBackgrounded(true);
    auto parameters =
        std::make_shared<WKSMutableSceneParameters>(WKSSceneSpecification::applicationSceneSpecification());
    parameters->setSettings(settings);
    parameters->setClientSettings(scene.clientSettings());
    auto update = std::make_shared<WKApplicationUpdateScenesTransaction>(bundleIdentifier, nullptr);
    update->setWaitsForSceneCommits(false);
    update->updateSceneWithIdentifierParametersTransitionContext(scene.identifier(), parameters, nullptr);
    return update;
}

} // namespace

KSSceneLayoutWorkspaceTransaction::KSSceneLayoutWorkspaceTransaction(std::shared_ptr<KSWorkspaceTransitionRequest> request)
    : KSWorkspaceTransaction(request), _transitionContext(foregroundContextOf(request)) {
    if (!_transitionContext->waitsForSceneUpdates()) {
        _options |= kOptionDoesNotWaitForSceneUpdates;
    }
    _targetLayoutState = _transitionContext->layoutState();
    _collectApplications();
}

KSSceneLayoutWorkspaceTransaction::ApplicationMap KSSceneLayoutWorkspaceTransaction::applications() const {
    ApplicationMap all = _deactivatingApplications;
    for (const auto& [identifier, application] : _activatingApplications) {
        all[identifier] = application;
    }
    return all;
}

void KSSceneLayoutWorkspaceTransaction::_begin() {
    KSWorkspaceTransaction::_begin();
    addMilestone(std::string(kLayoutTransitionMilestone));
    _beginLayoutTransition();
}

void KSSceneLayoutWorkspaceTransaction::_beginLayoutTransition() {
    _committed = false;
    _performed = false;
    _ended = false;
    _group.reset();
    _sceneUpdateTransactions.clear();
    _targetLayoutState = _transitionContext->layoutState();
    _collectApplications();
    if (const auto delegate = _delegate.lock()) {
        delegate->transactionWillBeginLayoutTransition(sharedFromThis<KSSceneLayoutWorkspaceTransaction>());
    }
    _makeSceneUpdates();
    if (!_group || (_options & kOptionNotSynchronized)) {
        _committed = true;
        _commitLayout();
    }
}

void KSSceneLayoutWorkspaceTransaction::_collectApplications() {
    _activatingApplications.clear();
    _deactivatingApplications.clear();
    const auto noteActivating = [&](const std::shared_ptr<KSWorkspaceApplication>& application) {
        if (application && application->application()) {
            _activatingApplications.emplace(_transitionContext->sceneIdentifierForApplication(*application),
                                            application);
        }
    };
    // The applications the new layout holds (as the context names them, when
    // it does), and those the context activates outside a role.
    if (_targetLayoutState) {
        for (const auto& element : _targetLayoutState->elements()) {
            const auto named = element->identifier() ? _transitionContext->entityForIdentifier(*element->identifier())
                                                     : nullptr;
            const auto entity = named ? named : element->workspaceEntity();
            noteActivating(entity ? entity->workspaceApplication() : nullptr);
        }
    }
    for (const auto& application : _transitionContext->applications()) {
        noteActivating(application);
    }
    const auto isActivating = [&](const std::string& bundleIdentifier) {
        return std::ranges::any_of(_activatingApplications, [&](const auto& item) {
            return item.second->bundleIdentifier() == bundleIdentifier;
        });
    };
    const auto noteLeaving = [&](std::shared_ptr<KSWorkspaceApplication> application) {
        if (application && application->application() && !isActivating(*application->bundleIdentifier())) {
            _deactivatingApplications.emplace(_transitionContext->sceneIdentifierForApplication(*application),
                                              std::move(application));
        }
    };
    if (const auto previous = _transitionContext->previousLayoutState()) {
        for (const auto& element : previous->elements()) {
            const auto entity = element->workspaceEntity();
            noteLeaving(entity ? entity->workspaceApplication() : nullptr);
        }
    }
    // Scenes brought to the foreground outside a layout transition leave too.
    if (display() && display()->isMainDisplay()) {
        for (const auto& record : KSWorkspaceForegroundApplications()) {
            noteLeaving(KSWorkspaceApplication::entityForApplication(record));
        }
    }
}

void KSSceneLayoutWorkspaceTransaction::_makeSceneUpdates() {
    if (_options & kOptionNoSceneUpdates) {
        return;
    }
    std::vector<std::shared_ptr<WKApplicationUpdateScenesTransaction>> updates;
    const auto self = sharedFromThis<KSSceneLayoutWorkspaceTransaction>();
    for (const auto& [sceneIdentifier, application] : _activatingApplications) {
        auto update = std::make_shared<KSApplicationSceneUpdateTransaction>(application, transitionRequest());
        update->addObserver(self);
        _sceneUpdateTransactions.push_back(update);
        updates.push_back(std::move(update));
    }
    const auto sceneManager = WKSceneManager::sharedInstance();
    for (const auto& [sceneIdentifier, application] : _deactivatingApplications) {
        const auto scene = sceneManager->sceneWithIdentifier(sceneIdentifier);
        if (scene && scene->isValid() && !scene->settings()->isBackgrounded()) {
            updates.push_back(backgroundingUpdate(*application->bundleIdentifier(), *scene));
        }
    }
    if (updates.empty()) {
        return;
    }
    _group = std::make_shared<WKSynchronizedTransactionGroup>();
    for (const auto& update : updates) {
        _group->addSynchronizedTransaction(update);
    }
    if (!(_options & kOptionNotSynchronized)) {
        _group->setSynchronizationDelegate(
            std::static_pointer_cast<WKSynchronizedTransactionDelegate>(
                std::static_pointer_cast<WKSynchronizedTransactionGroupDelegate>(self)));
    }
    addChildTransaction(_group);
}

bool KSSceneLayoutWorkspaceTransaction::isReadyForSynchronizedCommit() const {
    return _group && _group->isReadyForSynchronizedCommit();
}

void KSSceneLayoutWorkspaceTransaction::synchronizedTransactionReadyToCommit(
    const std::shared_ptr<SWTransaction>& transaction) {
    if (transaction != _group || _committed) {
        return;
    }
    if (const auto delegate = synchronizationDelegate()) {
        delegate->synchronizedTransactionReadyToCommit(sharedFromThis<KSSceneLayoutWorkspaceTransaction>());
    } else {
        performSynchronizedCommit();
    }
}

void KSSceneLayoutWorkspaceTransaction::performSynchronizedCommit() {
    if (_committed || !_group) {
        return;
    }
    _committed = true;
    const auto self = sharedFromThis<KSSceneLayoutWorkspaceTransaction>();
    const std::vector<std::shared_ptr<SWTransaction>> committing{self};
    const auto delegate = synchronizationDelegate();
    if (delegate) {
        delegate->synchronizedTransactionWillCommitSynchronizedTransactions(self, committing);
    }
    _group->performSynchronizedCommit();
    if (delegate) {
        delegate->synchronizedTransactionDidCommitSynchronizedTransactions(self, committing);
    }
    _commitLayout();
}

bool KSSceneLayoutWorkspaceTransaction::synchronizedTransactionGroupShouldFailForSynchronizedTransaction(
    const std::shared_ptr<WKSynchronizedTransactionGroup>&, const std::shared_ptr<SWTransaction>&) {
    return false;
}

void KSSceneLayoutWorkspaceTransaction::_commitLayout() {
    if (const auto& controller = layoutController(); controller && _targetLayoutState) {
        controller->setLayoutState(_targetLayoutState);
    }
    const auto delegate = _delegate.lock();
    if (!delegate) {
        _performed = true;
        _evaluateTransitionEnd();
        return;
    }
    std::weak_ptr<KSSceneLayoutWorkspaceTransaction> weakSelf = sharedFromThis<KSSceneLayoutWorkspaceTransaction>();
    const auto context = _transitionContext;
    delegate->transactionPerformTransitionWithCompletion(
        sharedFromThis<KSSceneLayoutWorkspaceTransaction>(), [weakSelf, context] {
            const auto self = weakSelf.lock();
            // A completion of an earlier transition is late and changes nothing.
            if (self && self->_transitionContext == context && !self->_performed) {
                self->_performed = true;
                self->_evaluateTransitionEnd();
            }
        });
}

void KSSceneLayoutWorkspaceTransaction::_evaluateTransitionEnd() {
    if (!_performed || _ended || isComplete()) {
        return;
    }
    if (!(_options & kOptionDoesNotWaitForSceneUpdates) && _group && !_group->isComplete()) {
        return;
    }
    _ended = true;
    const auto delegate = _delegate.lock();
    if (!delegate || (_options & kOptionEndsWithoutContinuation)) {
        if (delegate) {
            delegate->transactionDidEndLayoutTransitionWithContinuation(
                sharedFromThis<KSSceneLayoutWorkspaceTransaction>(), nullptr);
        }
        satisfyMilestone(std::string(kLayoutTransitionMilestone));
        return;
    }
    std::weak_ptr<KSSceneLayoutWorkspaceTransaction> weakSelf = sharedFromThis<KSSceneLayoutWorkspaceTransaction>();
    auto called = std::make_shared<bool>(false);
    delegate->transactionDidEndLayoutTransitionWithContinuation(
        sharedFromThis<KSSceneLayoutWorkspaceTransaction>(),
        [weakSelf, called](std::shared_ptr<KSWorkspaceApplicationTransitionContext> context, std::uint64_t options) {
            if (*called) {
                RaiseInternalInconsistency("can't call this more than once");
            }
            *called = true;
            if (const auto self = weakSelf.lock()) {
                self->_continueWithContextOptions(std::move(context), options);
            }
        });
}

void KSSceneLayoutWorkspaceTransaction::_continueWithContextOptions(
    std::shared_ptr<KSWorkspaceApplicationTransitionContext> context, std::uint64_t options) {
    if (isComplete()) {
        return;
    }
    if (!context) {
        satisfyMilestone(std::string(kLayoutTransitionMilestone));
        return;
    }
    _transitionContext = std::move(context);
    transitionRequest()->setApplicationContext(_transitionContext);
    if (const auto& controller = layoutController()) {
        _transitionContext->setLayoutDelegate(controller);
    }
    _transitionContext->finalize();
    _options = options;
    _beginLayoutTransition();
}

bool KSSceneLayoutWorkspaceTransaction::_shouldFailForChildTransaction(const std::shared_ptr<SWTransaction>& child) const {
    return !std::dynamic_pointer_cast<WKSynchronizedTransactionGroup>(child) &&
           KSWorkspaceTransaction::_shouldFailForChildTransaction(child);
}

void KSSceneLayoutWorkspaceTransaction::_childTransactionDidComplete(const std::shared_ptr<SWTransaction>& child) {
    KSWorkspaceTransaction::_childTransactionDidComplete(child);
    if (child == _group) {
        _evaluateTransitionEnd();
    }
}

template <class Call> void KSSceneLayoutWorkspaceTransaction::_notifySceneUpdateObservers(Call&& call) {
    enumerateObserversWithBlock([&](SWTransactionObserver& observer) {
        if (auto* sceneObserver = dynamic_cast<WKApplicationUpdateScenesTransactionObserver*>(&observer)) {
            call(*sceneObserver);
        }
    });
}

void KSSceneLayoutWorkspaceTransaction::transactionWillCommitSceneUpdate(
    const std::shared_ptr<WKApplicationUpdateScenesTransaction>& transaction,
    const std::shared_ptr<WKUpdateSceneTransaction>& sceneUpdate) {
    _notifySceneUpdateObservers([&](WKApplicationUpdateScenesTransactionObserver& observer) {
        observer.transactionWillCommitSceneUpdate(transaction, sceneUpdate);
    });
}

void KSSceneLayoutWorkspaceTransaction::transactionDidCommitSceneUpdate(
    const std::shared_ptr<WKApplicationUpdateScenesTransaction>& transaction,
    const std::shared_ptr<WKUpdateSceneTransaction>& sceneUpdate) {
    _notifySceneUpdateObservers([&](WKApplicationUpdateScenesTransactionObserver& observer) {
        observer.transactionDidCommitSceneUpdate(transaction, sceneUpdate);
    });
}
