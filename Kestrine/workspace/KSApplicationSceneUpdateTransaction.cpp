/*
 * Gathers in the constructor everything one scene update needs and hands it to the base
 * transaction in a single call; the overrides then follow the base through commit and completion.
 * Two decisions made at construction shape the rest. A suspended activation leaves out the
 * occlusion and fence steps, and whether the transaction waits for scene commits picks the hook
 * that clears the application's activation state. Each override runs the base's version first and
 * adds its own work after it.
 */
#include "workspace/KSApplicationSceneUpdateTransaction.h"

#include "applications/KSApplication.h"
#include "applications/KSActivationSettings.h"
#include "applications/KSStateSettings.h"
#include "workspace/KSWorkspaceActivationResult.h"
#include "workspace/KSWorkspaceApplication.h"
#include "workspace/KSWorkspaceApplicationTransitionContext.h"
#include "workspace/KSWorkspaceTransitionRequest.h"

#include "foundation/InternalInconsistencyException.h"
#include "sillwork/SWDescriptionBuilder.h"
#include "toolkit/TKDrawingFence.h"
#include "welkin/WKDisplayManager.h"
#include "welkin/WKMutableProcessExecutionContext.h"
#include "welkin/WKSDisplay.h"
#include "welkin/WKSMutableSceneParameters.h"
#include "welkin/WKSAction.h"
#include "welkin/WKSMutableSceneSettings.h"
#include "welkin/WKSSceneKind.h"
#include "welkin/WKSSceneTransitionContext.h"
#include "welkin/WKScene.h"
#include "welkin/WKSceneManager.h"

namespace {

// Checked before the scene host's transaction is made, which needs the identifier.
std::string bundleIdentifierOf(const std::shared_ptr<KSWorkspaceApplication>& application,
                               const std::shared_ptr<KSWorkspaceTransitionRequest>& request) {
    // Order matters: both pointers are checked before the lines that call through them. An absent
    // identifier and an empty one both fail the last check, so the dereference in the return has a
    // value.
    KS_PARAMETER_ASSERT(request);
    KS_PARAMETER_ASSERT(application);
    KS_PARAMETER_ASSERT(request->applicationContext());
    KS_PARAMETER_ASSERT(application->bundleIdentifier() && !application->bundleIdentifier()->empty());
    return *application->bundleIdentifier();
}

} // namespace

// The members keep the application and the context alive for the life of the transaction, while
// the callback given to the base holds them weakly and so adds no ownership of its own.
KSApplicationSceneUpdateTransaction::KSApplicationSceneUpdateTransaction(
    std::shared_ptr<KSWorkspaceApplication> application,
    const std::shared_ptr<KSWorkspaceTransitionRequest>& request)
    : WKApplicationUpdateScenesTransaction(
          bundleIdentifierOf(application, request),
          [weakApplication = std::weak_ptr<KSWorkspaceApplication>(application),
           weakContext = std::weak_ptr<KSWorkspaceApplicationTransitionContext>(request->applicationContext())]()
              -> std::shared_ptr<const WKProcessExecutionContext> {
              // Asked for the execution context once either object is gone, the callback answers
              // nullptr instead of using it.
              const auto application = weakApplication.lock();
              const auto context = weakContext.lock();
              return application && context ? context->executionContextForApplication(*application) : nullptr;
          }),
      _appContext(std::move(application)), _transitionContext(request->applicationContext()) {
    // Finalized before the display, the scene identifier and the settings are read below, so they
    // are taken from the finalized request.
    request->finalize();
    // A request without a display counts as one for the main display, and so takes the main
    // display's branch below.
    _display = request->display() ? request->display() : WKDisplayManager::sharedInstance()->mainDisplay();
    _suspendedActivation = _appContext->boolForActivationSetting(kKSAppActivationSettingSuspended);
    _sceneIdentifier = _transitionContext->sceneIdentifierForApplication(*_appContext);
    // Either condition alone turns waiting off: a suspended activation does not wait even if the
    // context asks for it. This also moves the clearing of the activation state from after the
    // commit to before it.
    if (_suspendedActivation || !_transitionContext->waitsForSceneUpdates()) {
        setWaitsForSceneCommits(false);
    }
    // Only the main display gets a scene transition context. On other displays the member stays
    // null, which is why later uses test it first.
    if (_display->isMainDisplay()) {
        // There may be no such scene yet. Then, or when the scene is no longer valid, even a
        // suspended activation takes its settings from the context.
        const auto scene = WKSceneManager::sharedInstance()->sceneWithIdentifier(_sceneIdentifier);
        // A suspended activation of a running scene leaves it as it is.
        _settings = _suspendedActivation && scene && scene->isValid()
                        ? scene->settings()->mutableCopy()
                        : _transitionContext->sceneSettingsForApplication(*_appContext);
        // The fence and the watchdog policy set below go on this copy, not on the context's own
        // object.
        _sceneTransitionContext = _transitionContext->sceneTransitionContextForApplication(*_appContext)->copy();
        // Worked out from the scene settings as they stand here, before an occlusion reason is
        // added to them.
        _clientSettings =
            _transitionContext->sceneClientSettingsForApplicationWithSceneSettings(*_appContext, *_settings);
        if (!_suspendedActivation) {
            // An unset reason, or one that is not a string, adds nothing.
            const Value reason = _appContext->objectForActivationSetting(kKSAppActivationSettingIgnoringOcclusionsReason);
            if (reason.isString()) {
                _settings->addIgnoreOcclusionReason(reason.stringValue());
            }
            // The scene's drawing of the change goes out in the frame of the shell's animation.
            if (_transitionContext->fencesAnimations() && !_sceneTransitionContext->animationFence()) {
                // Reached only when the context brought no fence of its own; one that is already
                // there is kept.
                _sceneTransitionContext->setAnimationFence(TKDrawingFence::systemAnimationFenceCreatingIfNecessary(true));
            }
        }
        // Outside the block above, so it holds for suspended activations too.
        if (_transitionContext->alwaysRunsWatchdog()) {
            _sceneTransitionContext->setWatchdogPolicy(WKSSceneTransitionContext::WatchdogPolicy::AlwaysRun);
        }
    } else {
        // Off the main display a running scene is not looked up: suspended or not, the settings
        // come from the context.
        _settings = _transitionContext->sceneSettingsForApplication(*_appContext);
        _clientSettings =
            _transitionContext->sceneClientSettingsForApplicationWithSceneSettings(*_appContext, *_settings);
    }
    auto parameters =
        std::make_shared<WKSMutableSceneParameters>(WKSSceneKind::applicationSceneKind());
    parameters->setSettings(_settings);
    parameters->setClientSettings(_clientSettings);
    // The transition context passed here is null for displays other than the main one.
    updateSceneWithIdentifierParametersTransitionContext(_sceneIdentifier, parameters, _sceneTransitionContext);
    // The update carries the fence on; this transaction holds it no longer.
    if (_sceneTransitionContext && _sceneTransitionContext->animationFence()) {
        _sceneTransitionContext->animationFence()->invalidate();
    }
}

void KSApplicationSceneUpdateTransaction::_didComplete() {
    WKApplicationUpdateScenesTransaction::_didComplete();
    // Read after the base has completed, so the result carries the final outcome.
    _sendActivationResultWithSuccess(!isFailed());
}

void KSApplicationSceneUpdateTransaction::_performSynchronizedCommit(
    const std::shared_ptr<WKApplicationProcess>& process) {
    WKApplicationUpdateScenesTransaction::_performSynchronizedCommit(process);
    // Success is reported as soon as the commit has been performed, without waiting for
    // completion.
    _sendActivationResultWithSuccess(true);
}

void KSApplicationSceneUpdateTransaction::_noteWillCommitUpdateForScene(const std::shared_ptr<WKScene>& scene) {
    WKApplicationUpdateScenesTransaction::_noteWillCommitUpdateForScene(scene);
    // This hook and the next test the same flag in opposite senses, so the state is cleared on one
    // side of the commit. A suspended activation, which never waits, clears it here.
    if (!waitsForSceneCommits()) {
        _clearApplicationActivationState();
    }
}

void KSApplicationSceneUpdateTransaction::_noteDidCommitUpdateForScene(const std::shared_ptr<WKScene>& scene) {
    WKApplicationUpdateScenesTransaction::_noteDidCommitUpdateForScene(scene);
    if (waitsForSceneCommits()) {
        _clearApplicationActivationState();
    }
}

void KSApplicationSceneUpdateTransaction::_sendActivationResultWithSuccess(bool success) {
    // Read at the moment of sending, so the flag can still be changed after construction. The call
    // takes failure rather than success, hence the negation.
    if (_shouldSendActivationResult) {
        KSWorkspaceSendActivationResultForTransaction(*_transitionContext, *this, !success);
    }
}

void KSApplicationSceneUpdateTransaction::_clearApplicationActivationState() {
    _addAuditHistoryItem("Clearing app activation state");
    // An entity without an application record leaves only the audit entry. The settings are
    // cleared on the record, not on the entity this transaction holds.
    if (const auto& record = _appContext->application()) {
        record->setFlagForStateSetting(SWSettingFlagNotSet, kKSStateSettingAnimate);
        record->clearProcessSettings();
        record->clearActivationSettings();
    }
}

Value::Dictionary KSApplicationSceneUpdateTransaction::_customizedDescriptionProperties() const {
    Value::Dictionary properties = WKApplicationUpdateScenesTransaction::_customizedDescriptionProperties();
    properties["Application"] = Value(_appContext->succinctDescription());
    properties["SceneID"] = Value(_sceneIdentifier);
    properties["Display"] = Value(_display->description());
    properties["Launch Suspended"] = Value(_suspendedActivation ? "YES" : "NO");
    if (_sceneTransitionContext && !_sceneTransitionContext->actions().empty()) {
        const auto& actions = _sceneTransitionContext->actions();
        // One action gives "Action" with a single description, two or more give "Actions" with an
        // array, and none gives neither key.
        if (actions.size() == 1) {
            properties["Action"] = Value(SWDescriptionBuilder::descriptionForObject(actions.front()));
        } else {
            Value::Array described;
            for (const auto& action : actions) {
                described.emplace_back(SWDescriptionBuilder::descriptionForObject(action));
            }
            properties["Actions"] = Value(std::move(described));
        }
    }
    return properties;
}
