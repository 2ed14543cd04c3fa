/*
 * Takes one scene from New through Activating and Active to Deactivated, from which there is no
 * way back. Activation runs two transactions in turn: the first launches the application, the
 * second creates the host scene in its process. _finishActivation() then settles the state and
 * answers the completions that were waiting. Settings live in an immutable object that each update
 * replaces, and updates go to the host scene directly only while Active. A monitor reports client
 * setting changes and a host scene destroyed from elsewhere.
 */
#include "welkin/WKUIScene.h"

#include "welkin/WKApplicationProcess.h"
#include "welkin/WKApplicationUpdateScenesTransaction.h"
#include "welkin/WKDisplayManager.h"
#include "welkin/WKMutableProcessExecutionContext.h"
#include "welkin/WKProcessManager.h"
#include "welkin/WKSMutableSceneClientSettings.h"
#include "welkin/WKSMutableSceneSettings.h"
#include "welkin/WKSSceneKind.h"
#include "welkin/WKScene.h"
#include "welkin/WKSceneClientProvider.h"
#include "welkin/WKSceneHostManager.h"
#include "welkin/WKSceneHostView.h"
#include "welkin/WKSceneManager.h"
#include "welkin/WKSceneMonitor.h"
#include "welkin/WKUpdateSceneTransaction.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/InternalInconsistencyException.h"
#include "foundation/LogFormat.h"
#include "sillwork/SWDescriptionBuilder.h"

#include <utility>

namespace {

// The application's scenes of the workspace belong to the workspace.
class WorkspaceClientProvider final : public Object, public WKSceneClientProvider {
public:
    WorkspaceClientProvider(std::weak_ptr<WKProcess> process, std::string workspaceIdentifier)
        : _process(std::move(process)), _workspaceIdentifier(std::move(workspaceIdentifier)) {}

    // Null once the process object is gone, as the provider does not keep it alive.
    std::shared_ptr<WKProcess> clientProcess() const override { return _process.lock(); }
    std::string sceneWorkspaceIdentifier() const override { return _workspaceIdentifier; }

private:
    const std::weak_ptr<WKProcess> _process;
    const std::string _workspaceIdentifier;
};

std::optional<std::string> failureReason(const SWTransaction& transaction) {
    // The transaction's own error comes first; the fixed text serves one that ended without an
    // error.
    if (const auto& error = transaction.error()) {
        return error->localizedFailureReason();
    }
    return std::string("the transaction was interrupted");
}

} // namespace

WKUIScene::WKUIScene(std::string workspaceIdentifier, std::string name, WKUISceneClientIdentity clientIdentity,
                     std::shared_ptr<const WKSSceneKind> kind)
    : _workspaceIdentifier(std::move(workspaceIdentifier)), _name(std::move(name)),
      _clientIdentity(std::move(clientIdentity)), _kind(std::move(kind)),
      _settings(std::make_shared<const WKSSceneSettings>()),
      _defaultClientSettings(std::make_shared<const WKSSceneClientSettings>()) {
    // Both identifiers are needed later: bundleIdentifier launches and finds the application,
    // identifier names the host scene to the monitor, the transactions and the manager.
    KS_PARAMETER_ASSERT(!_clientIdentity.bundleIdentifier.empty());
    KS_PARAMETER_ASSERT(!_clientIdentity.identifier.empty());
    KS_PARAMETER_ASSERT(_kind != nullptr);
}

WKUIScene::~WKUIScene() {
    if (_monitor) {
        _monitor->invalidate();
    }
}

std::shared_ptr<const WKSSceneClientSettings> WKUIScene::clientSettings() const {
    const auto scene = hostScene();
    return scene ? scene->clientSettings() : _defaultClientSettings;
}

std::shared_ptr<WKScene> WKUIScene::hostScene() const {
    const auto scene = _hostScene.lock();
    // An invalid scene counts as none, so callers need just one null check.
    return scene && scene->isValid() ? scene : nullptr;
}

std::shared_ptr<TKView> WKUIScene::contentView() {
    KS_ASSERT_MAIN_THREAD();
    // The view is made on the first request while Active and then kept until deactivation. An
    // earlier request returns null and may be repeated. Workspace "main" and name "home" give the
    // requester "main-home".
    if (!_contentView && isActive()) {
        if (const auto scene = hostScene()) {
            _contentView = scene->hostManager()->hostViewForRequesterEnableAndOrderFront(
                _workspaceIdentifier + "-" + _name, true);
        }
    }
    return _contentView;
}

void WKUIScene::updateSettingsWithBlockCompletion(const SettingsBlock& block, Completion completion) {
    // Capturing the block by reference works because the wrapper is called before this method
    // returns.
    updateSettingsWithTransitionBlockCompletion(
        [&block](WKSMutableSceneSettings& settings) {
            block(settings);
            return std::shared_ptr<WKSSceneTransitionContext>();
        },
        std::move(completion));
}

void WKUIScene::updateSettingsWithTransitionBlockCompletion(const SettingsTransitionBlock& block,
                                                            Completion completion) {
    KS_ASSERT_MAIN_THREAD();
    KS_PARAMETER_ASSERT(block != nullptr);
    if (_state == State::Deactivated) {
        if (completion) {
            completion(false, std::string("the scene has deactivated"));
        }
        return;
    }
    // The block edits a copy, so whoever holds the previous settings object sees no change.
    auto settings = _settings->mutableCopy();
    const auto transitionContext = block(*settings);
    _settings = settings->copy();
    if (_state == State::Active) {
        _updateLiveScene(transitionContext, std::move(completion));
    } else if (completion) {
        // Answered by _finishActivation(). Two updates made while New build on each other, and
        // creation receives the combined settings.
        _pendingCompletions.push_back(std::move(completion));
    }
}

void WKUIScene::activateWithCompletion(Completion completion) {
    KS_ASSERT_MAIN_THREAD();
    // Activation can start once. Any later call, even while Active, is answered with false and no
    // reason.
    if (_state != State::New) {
        if (completion) {
            completion(false, std::nullopt);
        }
        return;
    }
    _state = State::Activating;
    if (completion) {
        _pendingCompletions.push_back(std::move(completion));
    }
    const auto self = sharedFromThis<WKUIScene>();
    // The delegate is told before the launch begins, so settings it changes here still reach the
    // creation transaction.
    if (const auto delegate = _delegate.lock()) {
        delegate->sceneWillActivate(self);
    }
    _launch = std::make_shared<WKApplicationUpdateScenesTransaction>(_clientIdentity.bundleIdentifier, [] {
        auto context = std::make_shared<WKMutableProcessExecutionContext>();
        context->setLaunchIntent(WKProcessLaunchIntent::Foreground);
        return context;
    });
    const std::weak_ptr<WKUIScene> weakSelf = self;
    // The scene owns the launch and the launch owns this block, so a strong reference would form a
    // cycle. If deactivation has already cleared _launch, the result is ignored.
    _launch->setCompletionBlock([weakSelf](bool) {
        if (const auto scene = weakSelf.lock(); scene && scene->_launch) {
            const auto launch = std::exchange(scene->_launch, nullptr);
            scene->_launchFinished(!launch->isFailed() && !launch->isInterrupted(),
                                   launch->isFailed() || launch->isInterrupted() ? failureReason(*launch)
                                                                                 : std::nullopt);
        }
    });
    _launch->begin();
}

void WKUIScene::_launchFinished(bool success, const std::optional<std::string>& error) {
    if (_state != State::Activating) {
        return;
    }
    if (!success) {
        _finishActivation(false, error);
        return;
    }
    _createHostScene();
}

void WKUIScene::_createHostScene() {
    std::shared_ptr<WKApplicationProcess> process;
    for (const auto& candidate :
         WKProcessManager::sharedInstance()->applicationProcessesForBundleIdentifier(_clientIdentity.bundleIdentifier)) {
        // The loop does not stop at a match, so the last one wins: of A running, B exited and C
        // running, C is taken.
        if (candidate->isRunning() && !candidate->exitContext()) {
            process = candidate;
        }
    }
    if (!process) {
        _finishActivation(false, LogFormat::format("%@ does not run", {_clientIdentity.bundleIdentifier}));
        return;
    }
    const auto self = sharedFromThis<WKUIScene>();
    const std::weak_ptr<WKUIScene> weakSelf = self;
    // The monitor is in place before creation begins, so client setting changes during Activating
    // can already reach the delegate.
    _monitor = std::make_shared<WKSceneMonitor>(_clientIdentity.identifier);
    _monitor->setDelegate(self);
    _creation = std::make_shared<WKUpdateSceneTransaction>(
        _clientIdentity.identifier, process, WKDisplayManager::sharedInstance()->mainDisplay(), _settings, nullptr,
        [provider = std::make_shared<WorkspaceClientProvider>(process, _workspaceIdentifier)] { return provider; },
        [weakSelf]() -> std::shared_ptr<const WKSSceneClientSettings> {
            // The initial client settings start out empty, and stay so if the scene or its
            // delegate is gone.
            auto clientSettings = std::make_shared<WKSMutableSceneClientSettings>();
            if (const auto scene = weakSelf.lock()) {
                if (const auto delegate = scene->_delegate.lock()) {
                    delegate->sceneConfigureInitialClientSettings(scene, *clientSettings);
                }
            }
            return clientSettings->copy();
        });
    _creation->setCompletionBlock([weakSelf](bool) {
        if (const auto scene = weakSelf.lock(); scene && scene->_creation) {
            const auto creation = std::exchange(scene->_creation, nullptr);
            const bool failed = creation->isFailed() || creation->isInterrupted();
            // Stored before _finishActivation(), which needs it to confirm success or to destroy
            // the scene after a failure.
            scene->_hostScene = creation->scene();
            scene->_finishActivation(!failed, failed ? failureReason(*creation) : std::nullopt);
        }
    });
    _creation->begin();
}

void WKUIScene::_finishActivation(bool success, const std::optional<std::string>& error) {
    if (_state != State::Activating) {
        return;
    }
    // A successful transaction is not enough: without a valid host scene the activation counts as
    // failed.
    if (success && hostScene()) {
        _state = State::Active;
    } else {
        success = false;
        _deactivateWithError(error, true);
    }
    // The list is emptied first, so a completion that calls back into this scene cannot change the
    // list being walked.
    auto completions = std::exchange(_pendingCompletions, {});
    for (const Completion& completion : completions) {
        completion(success, success ? std::nullopt : error);
    }
}

void WKUIScene::_updateLiveScene(const std::shared_ptr<WKSSceneTransitionContext>& transitionContext,
                                 Completion completion) {
    const auto scene = hostScene();
    const auto process = scene ? std::dynamic_pointer_cast<WKApplicationProcess>(scene->clientProcess()) : nullptr;
    // Also taken when the client process is not a WKApplicationProcess, as the cast then gives
    // null.
    if (!process) {
        if (completion) {
            completion(false, std::string("the scene has no client"));
        }
        return;
    }
    auto update = std::make_shared<WKUpdateSceneTransaction>(_clientIdentity.identifier, process, scene->display(),
                                                             _settings, transitionContext, nullptr, nullptr);
    // The update is held weakly because it owns this block. If it is gone by then, a failure is
    // passed on without a reason.
    update->setCompletionBlock([update = std::weak_ptr<WKUpdateSceneTransaction>(update),
                                completion = std::move(completion)](bool succeeded) {
        if (!completion) {
            return;
        }
        const auto held = update.lock();
        completion(succeeded, succeeded || !held ? std::nullopt : failureReason(*held));
    });
    update->begin();
}

void WKUIScene::deactivate() {
    KS_ASSERT_MAIN_THREAD();
    if (_state == State::Activating) {
        // Goes through _finishActivation() so that waiting completions are answered with false. In
        // New or Deactivated this method does nothing.
        _finishActivation(false, std::string("the scene was deactivated"));
        return;
    }
    if (_state == State::Active) {
        _deactivateWithError(std::nullopt, true);
    }
}

void WKUIScene::_deactivateWithError(const std::optional<std::string>& error, bool destroyHostScene) {
    const bool wasActive = _state == State::Active;
    // State and monitor are settled before the host scene is destroyed; otherwise that destruction
    // could come back through the monitor as an unexpected end.
    _state = State::Deactivated;
    if (_monitor) {
        _monitor->invalidate();
        _monitor = nullptr;
    }
    _launch = nullptr;
    _creation = nullptr;
    if (destroyHostScene && hostScene()) {
        WKSceneManager::sharedInstance()->destroySceneWithTransitionContext(_clientIdentity.identifier, nullptr);
    }
    _hostScene.reset();
    if (_contentView) {
        _contentView->removeFromSuperview();
        _contentView = nullptr;
    }
    // Told last, when the host scene and view are already released. A failed activation was never
    // Active, so it is reported through the completions alone.
    if (wasActive) {
        if (const auto delegate = _delegate.lock()) {
            delegate->sceneDidDeactivateWithError(sharedFromThis<WKUIScene>(), error);
        }
    }
}

void WKUIScene::sceneMonitorSceneClientSettingsDidChangeWithDiffTransitionContext(
    const std::shared_ptr<WKSceneMonitor>& /*monitor*/, const std::shared_ptr<const WKSSceneClientSettingsDiff>& diff,
    const std::shared_ptr<WKSSceneTransitionContext>& /*transitionContext*/) {
    if (_state == State::Deactivated) {
        return;
    }
    if (const auto delegate = _delegate.lock()) {
        delegate->sceneDidUpdateClientSettingsWithDiff(sharedFromThis<WKUIScene>(), diff);
    }
}

void WKUIScene::sceneMonitorSceneWasDestroyed(const std::shared_ptr<WKSceneMonitor>& /*monitor*/,
                                              const std::shared_ptr<WKScene>& /*scene*/) {
    // The host scene is already being destroyed, hence the false: it must not be destroyed a
    // second time. While Activating, the creation transaction decides the outcome instead.
    if (_state == State::Active) {
        _deactivateWithError(LogFormat::format("the scene of %@ was destroyed: its process ended",
                                               {_clientIdentity.bundleIdentifier}),
                             false);
    }
}

std::string WKUIScene::description() const {
    static constexpr const char* kStateNames[] = {"new", "activating", "active", "deactivated"};
    SWDescriptionBuilder builder(this);
    builder.appendStringWithName(_name, "name");
    builder.appendStringWithName(_workspaceIdentifier, "workspace");
    // The state's number is the index, so the names must follow the order of State and cover each
    // value.
    builder.appendStringWithName(kStateNames[static_cast<int>(_state)], "state");
    return builder.build();
}
