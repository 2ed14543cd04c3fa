// The scene manager's snapshot work: snapshot actions attached to the updates
// that take other applications' scenes to the background or under the lock
// screen, and the snapshot requests their clients send.
#include "base/KSShellServices.h"
#include "scenes/KSSceneManager.h"

#include "applications/KSApplication.h"
#include "applications/KSApplicationController.h"

#include "dispatch/DispatchQueue.h"
#include "kestrineservices/KSLoggingSubsystem.h"
#include "vistage/VGLogSnapshot.h"
#include "welkin/WKProcess.h"
#include "welkin/WKSSceneSettings.h"
#include "welkin/WKSSceneSnapshotAction.h"
#include "welkin/WKSSceneSnapshotRequest.h"
#include "welkin/WKSSceneSnapshotRequestAction.h"
#include "welkin/WKSSceneTransitionContext.h"
#include "welkin/WKScene.h"
#include "welkin/WKSceneSnapshotContext.h"

#include <algorithm>

namespace {

// Resolves the scene's client process to an application by bundle identifier. The result is null
// when there is no registry or no client process, so a caller that dereferences it must check
// first.
std::shared_ptr<KSApplication> applicationOfClient(const WKScene& scene) {
    const auto registry = KSShellServices::current().applications().applicationControllerIfExists();
    const auto& process = scene.clientProcess();
    return registry && process ? registry->applicationWithBundleIdentifier(process->bundleIdentifier())
                               : nullptr;
}

// Null settings count as not backgrounded. An update from null to backgrounded settings is
// therefore a move to the background, and one from backgrounded to null a move to the foreground.
bool backgrounded(const std::shared_ptr<const WKSSceneSettings>& settings) {
    return settings && settings->isBackgrounded();
}

bool underLock(const std::shared_ptr<const WKSSceneSettings>& settings) {
    return settings && settings->underLock();
}

void respond(WKSSceneSnapshotRequestAction& action, std::int64_t code) {
    action.sendResponse(WKSSceneSnapshotActionResponseForErrorCode(code));
}

} // namespace

// Compares the settings the scene still has with the ones it is about to get, so it must run
// before the scene takes the new ones; afterwards both sides would be equal and no change would be
// seen. It must also run before the transition context is sent, because new snapshot actions
// travel in it.
void KSSceneManager::_updateSnapshotsForSceneWithSettingsTransitionContext(
    const std::shared_ptr<WKScene>& scene, const std::shared_ptr<const WKSSceneSettings>& settings,
    const std::shared_ptr<WKSSceneTransitionContext>& transitionContext) {
    if (!_externalApplicationScenes.containsObject(scene)) {
        return;
    }
    const auto& oldSettings = scene->settings();
    // These flags are true on a change only. A scene that was backgrounded and stays so gives
    // false for both moves, so repeated updates in the background ask for no further snapshots.
    const bool movedToBackground = !backgrounded(oldSettings) && backgrounded(settings);
    const bool movingToForeground = backgrounded(oldSettings) && !backgrounded(settings);
    const bool nowUnderLock = underLock(settings) && !underLock(oldSettings);
    const bool watchdogUpdate = transitionContext && transitionContext->watchdogPolicy() ==
                                                         WKSSceneTransitionContext::WatchdogPolicy::AlwaysRun;
    // Taking new snapshots wins over moving to the foreground. If a backgrounded scene becomes
    // foreground and under lock in one update, both flags are true, and the update is logged and
    // handled as a snapshot for the lock.
    const bool takingNewSnapshots = movedToBackground || nowUnderLock;
    if (!takingNewSnapshots && !movingToForeground && !watchdogUpdate) {
        return;
    }
    // Cancelling has to come before requesting: it matches by scene identifier alone, so in the
    // other order it would invalidate the action just added. For an update to the foreground or
    // one with a watchdog, cancelling is all that happens.
    _cancelSnapshotsForScene(*scene, takingNewSnapshots ? "we are taking new snapshots"
                                     : movingToForeground
                                         ? "the scene is moving to the foreground"
                                         : "another scene update with a watchdog is happening");
    if (takingNewSnapshots) {
        VGLogSnapshot().debug("%@ Requesting snapshot(s) because %@.", _snapshotLogPrefix(*scene),
                              movedToBackground ? "the scene moved to the background"
                                                : "the scene is now under lock");
        _requestSnapshotsForScene(scene, settings, transitionContext);
    }
}

// Drops both kinds of pending snapshot for the scene, but ends them differently: outgoing actions
// are invalidated, while incoming requests are answered with Cancelled so that the client gets a
// reply.
void KSSceneManager::_cancelSnapshotsForScene(const WKScene& scene, std::string_view reason) {
    const std::string prefix = _snapshotLogPrefix(scene);
    std::erase_if(_outgoingSnapshots, [&](const std::shared_ptr<WKSSceneSnapshotAction>& action) {
        if (action->sceneID() != scene.identifier()) {
            return false;
        }
        VGLogSnapshot().debug("%@ Cancelling outgoing snapshot action (%p) because %@.", prefix, action.get(),
                              reason);
        action->invalidate();
        return true;
    });
    // Walks a copy, because the loop erases from the member and that would upset iteration over
    // it.
    const std::vector<IncomingSnapshot> incoming = _incomingSnapshots;
    for (const IncomingSnapshot& request : incoming) {
        if (request.context->sceneID() != scene.identifier()) {
            continue;
        }
        VGLogSnapshot().debug("%@ Cancelling incoming snapshot action (%p) because %@.", prefix,
                              request.action.get(), reason);
        // The request leaves the list before it is answered. A save still running for it then
        // finds nothing held in _snapshotSaveDidCompleteWithCode, which deletes the image instead
        // of replying a second time.
        std::erase_if(_incomingSnapshots,
                      [&](const IncomingSnapshot& held) { return held.action == request.action; });
        respond(*request.action, static_cast<std::int64_t>(WKSSceneSnapshotErrorCode::Cancelled));
    }
}

void KSSceneManager::_requestSnapshotsForScene(
    const std::shared_ptr<WKScene>& scene, const std::shared_ptr<const WKSSceneSettings>& settings,
    const std::shared_ptr<WKSSceneTransitionContext>& transitionContext) {
    const auto requests =
        _snapshotRequestsForApplicationSceneSettings(applicationOfClient(*scene), scene, settings);
    if (requests.empty()) {
        return;
    }
    // Checked after the requests are known, so the error is logged only when there was a snapshot
    // to attach.
    if (!transitionContext) {
        KSLogCommon().error(
            "%{public}@: ERROR: No transition context exists for update to scene %{public}@; unable "
            "to include snapshot actions.",
            className(), scene->identifier());
        return;
    }
    // The host may answer on any thread; the set is touched on the main queue only.
    const std::weak_ptr<KSSceneManager> weakSelf = sharedFromThis<KSSceneManager>();
    // The response handler needs the action, which doesn't exist until its constructor has been
    // given the handler. This shared box is captured empty and filled right after construction,
    // before the action is attached to the context. It holds a weak pointer so that the action
    // doesn't keep itself alive through its own handler.
    const auto weakAction = std::make_shared<std::weak_ptr<WKSSceneSnapshotAction>>();
    const auto action = std::make_shared<WKSSceneSnapshotAction>(
        scene, requests, kSnapshotActionExpirationInterval,
        [weakSelf, weakAction](const std::shared_ptr<const WKSActionResponse>& /*response*/) {
            // Any response ends the tracking, whatever it contains. If the action was cancelled in
            // the meantime, there is nothing left to erase.
            DispatchQueue::main()->async([weakSelf, weakAction] {
                const auto self = weakSelf.lock();
                const auto answered = weakAction->lock();
                if (self && answered) {
                    std::erase(self->_outgoingSnapshots, answered);
                }
            });
        });
    *weakAction = action;
    _outgoingSnapshots.push_back(action);
    // Appends to the actions already there: a context that came with two leaves with three, the
    // snapshot action last.
    std::vector<std::shared_ptr<WKSAction>> actions = transitionContext->actions();
    actions.push_back(action);
    transitionContext->setActions(actions);
}

// Unlike _cancelSnapshotsForScene, this invalidates incoming requests too, without sending them an
// error code. Saves under way for them are discarded on completion, since their requests are no
// longer held.
void KSSceneManager::_invalidateSnapshotsForScene(const WKScene& scene) {
    std::erase_if(_outgoingSnapshots, [&](const std::shared_ptr<WKSSceneSnapshotAction>& action) {
        if (action->sceneID() != scene.identifier()) {
            return false;
        }
        action->invalidate();
        return true;
    });
    std::erase_if(_incomingSnapshots, [&](const IncomingSnapshot& request) {
        if (request.context->sceneID() != scene.identifier()) {
            return false;
        }
        request.action->invalidate();
        return true;
    });
}

// Returns true on every path, including refusals. Except for an already invalid action, a request
// is answered here at once or, for an accepted Perform, when its save completes or it is
// cancelled.
bool KSSceneManager::_handleSnapshotRequestForScene(
    const std::shared_ptr<WKSSceneSnapshotRequestAction>& action, const std::shared_ptr<WKScene>& scene) {
    const std::string prefix = _snapshotLogPrefix(*scene);
    if (!action->isValid()) {
        VGLogSnapshot().debug("%@ Ignoring invalid snapshot action: %@", prefix, action);
        return true;
    }
    // A client speaks only for the scene it sent the request on, whatever
    // scene its context names: it must not delete or replace other scenes' snapshots.
    const auto context = action->context()->copy();
    // Cancelling and invalidating also find incoming requests by this identifier, so it has to be
    // that of the real scene.
    context->setSceneID(scene->identifier());
    const IncomingSnapshot request{action, context};
    const auto application = applicationOfClient(*scene);
    if (!application) {
        respond(*action, static_cast<std::int64_t>(WKSSceneSnapshotErrorCode::Failed));
        return true;
    }
    switch (action->type()) {
    case WKSSceneSnapshotRequestActionType::Invalidate:
        VGLogSnapshot().debug("%@ Got snapshot-invalidate request with context: %@", prefix, context);
        application->snapshots().deleteSnapshotForContext(context);
        respond(*action, static_cast<std::int64_t>(WKSSceneSnapshotErrorCode::None));
        break;
    case WKSSceneSnapshotRequestActionType::Perform: {
        VGLogSnapshot().debug("%@ Got snapshot-perform request (%p) with context: %@", prefix, action.get(),
                              context);
        // Either condition is enough: a scene that isn't backgrounded but is under lock may still
        // have its snapshot taken.
        if (!backgrounded(scene->settings()) && !underLock(scene->settings())) {
            KSLogCommon().error("Ignoring snapshot request from %{public}@ because it is not backgrounded.",
                                scene->identifier());
            respond(*action, static_cast<std::int64_t>(WKSSceneSnapshotErrorCode::SceneNotBackgrounded));
            break;
        }
        // Held while the save runs so that a cancellation can find it; the completion takes a
        // missing entry to mean the request was withdrawn.
        _incomingSnapshots.push_back(request);
        const std::weak_ptr<KSSceneManager> weakSelf = sharedFromThis<KSSceneManager>();
        // The handler keeps the application alive, so the saved image can be deleted even when the
        // manager is gone by then.
        application->snapshots().saveSnapshotForSceneContextCompletion(
            scene, context,
            [weakSelf, scene, request, application](KSApplicationSnapshots::SnapshotSaveResult result) {
                // The list of incoming requests belongs to the main queue, so the result is taken
                // there whichever thread the save finishes on.
                DispatchQueue::main()->async([weakSelf, scene, request, application, result] {
                    if (const auto self = weakSelf.lock()) {
                        self->_snapshotSaveDidCompleteWithCode(scene, request,
                                                               static_cast<std::int64_t>(result));
                    } else {
                        application->snapshots().deleteSnapshotForContext(request.context);
                    }
                });
            });
        break;
    }
    default:
        respond(*action, static_cast<std::int64_t>(WKSSceneSnapshotErrorCode::InvalidRequest));
        break;
    }
    return true;
}

// Decides whether a finished save counts. If the request is still held and valid, the client gets
// the save's result number unchanged as its code, failures included. If it was withdrawn or has
// become invalid, no reply is sent and the image is deleted.
void KSSceneManager::_snapshotSaveDidCompleteWithCode(const std::shared_ptr<WKScene>& scene,
                                                      const IncomingSnapshot& request, std::int64_t code) {
    const std::string prefix = _snapshotLogPrefix(*scene);
    // The number of erased entries tells whether the request was still held, so the lookup and the
    // removal are one step.
    const bool held = std::erase_if(_incomingSnapshots, [&](const IncomingSnapshot& incoming) {
                          return incoming.action == request.action;
                      }) > 0;
    if (held && request.action->isValid()) {
        respond(*request.action, code);
        return;
    }
    if (held) {
        VGLogSnapshot().debug("%@ Snapshot request (%p) was invalidated before it completed!", prefix,
                              request.action.get());
    }
    VGLogSnapshot().debug("%@ Deleting any snapshot taken for now-invalidated action (%p).", prefix,
                          request.action.get());
    if (const auto application = applicationOfClient(*scene)) {
        application->snapshots().deleteSnapshotForContext(request.context);
    }
}
