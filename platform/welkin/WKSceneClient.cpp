/*
 * Plays the application's side of a scene. Settings updates wait in a queue and finish one at a
 * time, each after the application's commit latency: client settings go to the scene manager
 * first, then the actions are taken, the frame is drawn into a content layer and a status bar
 * layer, requests are answered and the completion runs. Taps redraw outside that queue, with the
 * scene's current settings. Replaced surfaces are kept as spares to draw into until the process
 * suspends or a background timer fires. Deferred calls into the client hold it weakly and check
 * that it is still valid.
 */
#include "welkin/WKSceneClient.h"

#include "welkin/TKApplicationShortcutItemAction.h"
#include "welkin/TKSystemNavigationAction.h"

#include "welkin/WKApplicationProcess.h"
#include "welkin/WKProcessObserver.h"
#include "welkin/WKProcessState.h"
#include "welkin/WKSAction.h"
#include "welkin/WKSOpenURLAction.h"
#include "welkin/WKSDisplay.h"
#include "welkin/WKSMutableSceneClientSettings.h"
#include "welkin/WKSSceneSettings.h"
#include "welkin/WKSSceneSnapshotAction.h"
#include "welkin/WKSSceneTransitionContext.h"
#include "welkin/WKScene.h"
#include "welkin/WKSceneClientPicture.h"
#include "welkin/WKSceneHostManager.h"
#include "welkin/WKSceneLayer.h"
#include "welkin/WKSceneLayerManager.h"
#include "welkin/WKSceneManager.h"
#include "welkin/WKSystemService.h"
#include "welkin/WKSystemServiceClient.h"
#include "welkin/TKApplicationSceneDeactivationAssertion.h"
#include "welkin/WKUIFetchContentInBackgroundAction.h"
#include "welkin/WKUIHandleRemoteNotificationAction.h"

#include "sillwork/SWDescriptionBuilder.h"

#include "dispatch/DispatchQueue.h"
#include "dispatch/RunLoop.h"
#include "dispatch/RunLoopTimer.h"
#include "foundation/InternalInconsistencyException.h"
#include "foundation/Logger.h"
#include "graphics/TKColor.h"
#include "graphics/TKPixelSurface.h"
#include "foundation/NotificationCenter.h"
#include "toolkit/TKScreen.h"
#include "toolkit/TKStatusBarServer.h"

#include <algorithm>
#include <utility>

namespace {

Logger& sceneClientLog() {
    static Logger& logger = Logger::forSubsystemCategory("com.orvane.welkin", "SceneClient");
    return logger;
}

// The content layer of the application's window, and its status bar above it.
constexpr double kContentLevel = 0;
constexpr double kStatusBarLevel = 1;

// Falls back to the bundle identifier when the display name is missing, is not a string or is an
// empty string, so the picture has a name to show in each of these cases.
std::string displayName(const ApplicationProfile& application) {
    const Value& name = application.infoDictionary[ApplicationProfile::kBundleDisplayNameKey];
    return name.isString() && !name.stringValue().empty() ? name.stringValue() : application.bundleIdentifier;
}

// The host's snapshot actions for the scene in the change: the client answers
// them once it has drawn the change; one that does not answer leaves them to
// expire.
void answerSnapshotActions(const WKSSceneTransitionContext* context, const std::string& sceneIdentifier,
                           bool answers) {
    if (!context) {
        return;
    }
    for (const std::shared_ptr<WKSAction>& action : context->actions()) {
        auto snapshotAction = std::dynamic_pointer_cast<WKSSceneSnapshotAction>(action);
        // Skips actions of other kinds, those no longer valid and those for another scene, since
        // one transition context can carry actions that are not this scene's. The unanswered log
        // below therefore speaks only of requests this client could have answered.
        if (!snapshotAction || !snapshotAction->isValid() || snapshotAction->sceneID() != sceneIdentifier) {
            continue;
        }
        if (!answers) {
            WKLogSceneManager().info("Scene %{public}@ leaves snapshot action %llu unanswered",
                                     sceneIdentifier, snapshotAction->identifier());
            continue;
        }
        // The error code None reports success. The frame must already be in the layers by now,
        // which is why _finishCommit calls this after _drawFrame.
        snapshotAction->sendResponse(WKSSceneSnapshotActionResponseForErrorCode(
            static_cast<std::int64_t>(WKSSceneSnapshotErrorCode::None)));
    }
}

// The change's background fetches (a fetch, or a remote notification that
// waits for one): the client answers each with its scripted result, that long
// after the commit; one without a result leaves them unanswered.
void answerBackgroundFetchActions(const WKSSceneTransitionContext* context,
                                  const ApplicationBehavior& behavior) {
    // A negative result stands for no scripted result. Ruling it out here also keeps the unsigned
    // cast below in range: -1 would turn into 18446744073709551615.
    if (!context || behavior.backgroundFetchResult < 0) {
        return;
    }
    for (const std::shared_ptr<WKSAction>& action : context->actions()) {
        const bool isFetch =
            std::dynamic_pointer_cast<WKUIFetchContentInBackgroundAction>(action) != nullptr ||
            std::dynamic_pointer_cast<WKUIHandleRemoteNotificationAction>(action) != nullptr;
        // Actions that expect no response, or are no longer valid, are passed over before a
        // delayed answer is queued for them.
        if (!isFetch || !action->expectsResponse() || !action->isValid()) {
            continue;
        }
        const auto result = static_cast<std::uint64_t>(behavior.backgroundFetchResult);
        // The block owns the action and a copy of the result but not the client, so the answer is
        // sent even if the scene has been destroyed in the meantime. The delay counts from the
        // commit that brought the action.
        DispatchQueue::main()->after(behavior.backgroundFetchDuration, [action, result] {
            action->sendResponse(std::make_shared<WKUIFetchContentInBackgroundActionResponse>(result));
        });
    }
}

} // namespace

// Tells the client on the main queue when its process suspends.
class WKSceneClient::SuspensionObserver final : public Object, public WKProcessObserver {
public:
    // Holds the client weakly because the client owns this observer; a strong pointer back would
    // keep both alive for good.
    explicit SuspensionObserver(std::weak_ptr<WKSceneClient> client) : _client(std::move(client)) {}
    void processStateDidChangeFromStateToState(const std::shared_ptr<WKProcess>&,
                                               const std::shared_ptr<const WKProcessState>&,
                                               const std::shared_ptr<const WKProcessState>& toState) override {
        if (toState->taskState() != WKProcessTaskState::Suspended) {
            return;
        }
        // Captures a copy of the weak pointer instead of the observer itself, so the block stays
        // valid if _invalidate lets go of the observer first. The process or the scene may have
        // changed state by the time it runs, so _processDidSuspend checks again.
        DispatchQueue::main()->async([client = _client] {
            if (const std::shared_ptr<WKSceneClient> self = client.lock()) {
                self->_processDidSuspend();
            }
        });
    }

private:
    const std::weak_ptr<WKSceneClient> _client;
};

// The initializers run before the asserts in the body, so they test both pointers themselves;
// otherwise a null one would be dereferenced before the assert could report it. The color is read
// from _process, as the parameter has been moved from by then, and _process must therefore be
// declared before _color. Both layers are made here but join the scene only in _drawFrame.
WKSceneClient::WKSceneClient(const std::shared_ptr<WKScene>& scene,
                             std::shared_ptr<WKApplicationProcess> process,
                             std::weak_ptr<WKSceneManager> manager)
    : _scene(scene), _sceneIdentifier(scene ? scene->identifier() : std::string()),
      _process(std::move(process)), _manager(std::move(manager)),
      _color(WKSceneClientPicture::colorForBundleIdentifier(_process ? _process->bundleIdentifier() : "")),
      _contentLayer(std::make_shared<WKSceneLayer>(kContentLevel)),
      _statusBarLayer(std::make_shared<WKSceneLayer>(kStatusBarLevel)) {
    KS_PARAMETER_ASSERT(scene != nullptr);
    KS_PARAMETER_ASSERT(_process != nullptr);
}

// Carries actions from the client to the host, the opposite way to WKScene::sendActions. Once the
// client is invalidated, or the scene or the manager has gone, the actions are invalidated instead
// of being passed on.
void WKSceneClient::sendActions(const std::vector<std::shared_ptr<WKSAction>>& actions) {
    KS_ASSERT_MAIN_THREAD();
    std::shared_ptr<WKScene> scene = _scene.lock();
    std::shared_ptr<WKSceneManager> manager = _manager.lock();
    if (!_valid || !scene || !manager) {
        WKLogSceneManager().error("Refusing actions for scene %{public}@: it has been destroyed",
                                  _sceneIdentifier);
        for (const std::shared_ptr<WKSAction>& action : actions) {
            action->invalidate();
        }
        return;
    }
    manager->_clientDidSendActions(scene, actions);
}

// Answers true when the tap was used. The way back in the status bar is tried first and needs no
// scripted screens; a tap that misses it goes on to the button of the current screen.
bool WKSceneClient::handleTapAtPoint(const Point& point) {
    std::shared_ptr<WKScene> scene = _scene.lock();
    if (_valid && scene && !_breadcrumbTitle().empty()) {
        const std::shared_ptr<const WKSSceneSettings>& settings = scene->settings();
        const Size frameSize = settings->frame().standardized().size;
        const TKInterfaceOrientation orientation = settings->interfaceOrientation();
        // The point arrives in the frame's coordinates, while the breadcrumb and button frames are
        // laid out for the interface as it is turned. Point and size must both be converted with
        // the same orientation before they are compared.
        const Point interfacePoint = WKSceneClientPicture::interfacePointForFramePoint(point, frameSize, orientation);
        const Size interfaceSize = TKSizeForInterfaceOrientation(frameSize, orientation);
        if (WKSceneClientPicture::breadcrumbFrameForInterfaceSize(interfaceSize).containsPoint(interfacePoint)) {
            WKLogSceneManager().info("Scene %{public}@: the way back to %{public}@ was tapped", _sceneIdentifier,
                                     _breadcrumbAction->bundleIdForDestination(TKSystemNavigationAction::kDestinationPrevious));
            // The action is taken out of the member before it is answered. The redraw below then
            // finds an empty title and leaves the way back out, and a second tap cannot answer the
            // same action again. The local pointer keeps the action alive for the response.
            const std::shared_ptr<TKSystemNavigationAction> action = std::exchange(_breadcrumbAction, nullptr);
            action->sendResponseForDestination(TKSystemNavigationAction::kDestinationPrevious);
            _drawFrame(*settings);
            scene->hostManager()->_clientDidDraw();
            return true;
        }
    }
    const std::vector<ApplicationScreen>& screens = _process->application().behavior.screens;
    // Refuses taps once the last screen is finished, when the application has no scripted screens,
    // and when the process has ended or hangs. The index check also guards the
    // screens[_screenIndex] accesses below.
    if (!_valid || !scene || _screensFinished || _screenIndex >= screens.size() || _process->exitContext() ||
        _process->isHung()) {
        return false;
    }
    const std::shared_ptr<const WKSSceneSettings>& settings = scene->settings();
    const Size frameSize = settings->frame().standardized().size;
    const TKInterfaceOrientation orientation = settings->interfaceOrientation();
    const Point interfacePoint =
        WKSceneClientPicture::interfacePointForFramePoint(point, frameSize, orientation);
    const Size interfaceSize = TKSizeForInterfaceOrientation(frameSize, orientation);
    if (!WKSceneClientPicture::buttonFrameForInterfaceSize(interfaceSize).containsPoint(interfacePoint)) {
        return false;
    }
    // Screens are logged counting from one: index 0 appears as screen 1.
    WKLogSceneManager().info("Scene %{public}@: the button \"%{public}@\" of screen %zu was tapped",
                             _sceneIdentifier, screens[_screenIndex].button, _screenIndex + 1);
    // A screen that opens an application or a link does not move on: the index stays, so another
    // tap on its button sends the request again.
    if (!screens[_screenIndex].opens.empty() || !screens[_screenIndex].link.empty()) {
        _openApplicationWithLink(screens[_screenIndex].opens, screens[_screenIndex].link);
        return true;
    }
    // With three screens, a tap at index 1 compares 2 with 3 and moves on to index 2; a tap there
    // compares 3 with 3 and finishes. The index therefore never runs past the last screen here,
    // and _drawFrame still has a screen to draw.
    if (_screenIndex + 1 == screens.size()) {
        // It stays on its last screen until it has gone.
        _screensFinished = true;
        _process->finishScreens();
        return true;
    }
    // The new screen is drawn at once, without a commit, so the host manager has to be told
    // separately that the layers changed.
    ++_screenIndex;
    _drawFrame(*settings);
    scene->hostManager()->_clientDidDraw();
    return true;
}

void WKSceneClient::_openApplicationWithLink(const std::string& bundleIdentifier, const std::string& link) const {
    // The request comes from the application's own process, as the system service sees it.
    auto client = std::make_shared<WKSystemServiceClient>(SWAuditToken::tokenForPID(_process->pid()));
    // The reply block captures copies of the strings and not the client, so a reply that arrives
    // after the scene has gone can still be logged.
    const std::string sceneIdentifier = _sceneIdentifier;
    // Without an application named, the link opens wherever its scheme is handled.
    Value message{{std::string(WKSystemService::kURLKey), Value(link)}};
    if (!bundleIdentifier.empty()) {
        message.set(std::string(WKSystemService::kBundleIdentifierKey), Value(bundleIdentifier));
    }
    WKSystemServiceFacility::sendMessageToServiceFromClient(
        WKSystemService::kIdentifier, static_cast<std::int64_t>(WKSystemService::MessageType::OpenApplication),
        std::move(message),
        std::move(client),
        [sceneIdentifier, bundleIdentifier](const Value& reply) {
            // Only a reply with an error dictionary is logged; any other reply passes in silence.
            if (reply[WKSystemService::kErrorKey].isDictionary()) {
                WKLogSceneManager().error("Scene %{public}@: opening %{public}@ failed: %@", sceneIdentifier,
                                          bundleIdentifier, reply[WKSystemService::kErrorKey]);
            }
        });
}

// Takes from a commit what the client keeps beyond it: opened URLs, the way back and the shortcut
// item. If a context holds several valid navigation actions or several shortcut items, the last
// one wins; a context without any leaves the earlier one in place.
void WKSceneClient::_takeBreadcrumbFromTransitionContext(const WKSSceneTransitionContext* context) {
    if (!context) {
        return;
    }
    for (const std::shared_ptr<WKSAction>& action : context->actions()) {
        // Only the URL is kept: an action can hold its sender's completion.
        if (const auto openURL = std::dynamic_pointer_cast<WKSOpenURLAction>(action)) {
            _openedURLs.push_back(openURL->url());
            // One URL is added per pass, so dropping a single oldest entry is enough to get back
            // to the limit.
            if (_openedURLs.size() > kOpenedURLsKept) {
                _openedURLs.erase(_openedURLs.begin());
            }
        }
        auto navigation = std::dynamic_pointer_cast<TKSystemNavigationAction>(action);
        if (navigation && navigation->isValid()) {
            _breadcrumbAction = std::move(navigation);
        }
        if (auto shortcut = std::dynamic_pointer_cast<TKApplicationShortcutItemAction>(action)) {
            sceneClientLog().log("%@ opened with shortcut item %@", _sceneIdentifier, shortcut->type());
            _shortcutItemAction = std::move(shortcut);
        }
    }
}

// An empty title means there is no way back: handleTapAtPoint then skips the breadcrumb.
// _drawStatusBar compares the title with the one drawn last, so an action that has become invalid
// leads to a new bar at the next draw.
std::string WKSceneClient::_breadcrumbTitle() const {
    if (!_breadcrumbAction || !_breadcrumbAction->isValid()) {
        return {};
    }
    return _breadcrumbAction->titleForDestination(TKSystemNavigationAction::kDestinationPrevious);
}

// Appends in the order of arrival and leaves out null entries, so readers of _receivedActions need
// not test for them.
void WKSceneClient::_receiveActions(const std::vector<std::shared_ptr<WKSAction>>& actions) {
    for (const std::shared_ptr<WKSAction>& action : actions) {
        if (action) {
            _receivedActions.push_back(action);
        }
    }
}

std::string WKSceneClient::description() const {
    SWDescriptionBuilder builder(this);
    builder.appendStringWithName(_sceneIdentifier, "scene");
    builder.appendIntegerWithName(_frameCount, "frames");
    builder.appendBoolWithName(_active, "active");
    return builder.build();
}

// Queues the update and starts it unless another is in flight. After _invalidate the call does
// nothing, and the completion is not called.
void WKSceneClient::_commitUpdate(std::shared_ptr<const WKSSceneSettings> settings,
                                  std::shared_ptr<WKSSceneTransitionContext> transitionContext,
                                  CommitCompletion completion) {
    if (!_valid) {
        return;
    }
    _pendingCommits.push_back({std::move(settings), std::move(transitionContext), std::move(completion)});
    _startNextCommit();
}

// Clears _valid first, since the steps after it and any block still queued depend on it:
// _updateActiveState then resolves to inactive, and a pending _finishCommit returns early. Queued
// commits are dropped without their completions being called.
void WKSceneClient::_invalidate() {
    _valid = false;
    if (_suspensionObserver) {
        // The process is given the raw pointer to find the observer by, so this must happen before
        // the reference is released.
        _process->removeObserver(_suspensionObserver.get());
        _suspensionObserver = nullptr;
    }
    _pendingCommits.clear();
    _cancelSpareRelease();
    _updateActiveState();
    if (std::shared_ptr<WKScene> scene = _scene.lock()) {
        scene->layerManager()->removeAllLayers();
    }
}

// Active means valid, in the foreground and not held inactive by a deactivation assertion. Must
// run after each change to one of these; a call that changes nothing returns without logging.
void WKSceneClient::_updateActiveState() {
    std::shared_ptr<WKScene> scene = _scene.lock();
    const bool active = _valid && scene && scene->isValid() && !scene->settings()->isBackgrounded() &&
                        !TKApplicationSceneDeactivationAssertion::_deactivatesScene(scene);
    if (active == _active) {
        return;
    }
    _active = active;
    WKLogSceneManager().info("Scene %{public}@ %{public}@", _sceneIdentifier,
                             active ? "became active" : "resigned active");
}

// At most one commit is in flight, which keeps updates in order. With a latency of L, three
// updates arriving together finish at about L, 2L and 3L, as each starts only when the one before
// is done. The commit stays in the queue during the wait; _finishCommit takes it out.
void WKSceneClient::_startNextCommit() {
    if (_committing || _pendingCommits.empty()) {
        return;
    }
    _committing = true;
    DispatchQueue::main()->after(
        _process->application().behavior.commitLatency, [weakSelf = weak_from_this()] {
            if (auto self = std::static_pointer_cast<WKSceneClient>(weakSelf.lock())) {
                self->_finishCommit();
            }
        });
}

void WKSceneClient::_finishCommit() {
    // Cleared before the early returns, so that a later _commitUpdate can start the queue again.
    _committing = false;
    if (!_valid || _pendingCommits.empty()) {
        return;
    }
    // The commit stays at the front of the queue and no new wait starts here; the next
    // _commitUpdate starts one, and the held commit is then tried first.
    if (_process->isHung()) {
        WKLogSceneManager().info("Scene %{public}@ does not commit: its process does not answer",
                                 _sceneIdentifier);
        return;
    }
    PendingCommit commit = std::move(_pendingCommits.front());
    _pendingCommits.pop_front();
    // For a process that has ended, the commit is still taken out and completed, with false and
    // without drawing, so the host hears of it and the rest of the queue moves on.
    const bool ended = _process->exitContext() != nullptr;
    if (!ended) {
        _writeClientSettings(commit);
        // Writing the client settings calls into the scene manager, so the client is checked again
        // in case it was invalidated during that call.
        if (_valid) {
            // Comes before drawing because the status bar shows the title of the way back that
            // this commit may have brought.
            _takeBreadcrumbFromTransitionContext(commit.transitionContext.get());
            _drawFrame(*commit.settings);
            answerSnapshotActions(commit.transitionContext.get(), _sceneIdentifier,
                                  _process->application().behavior.answersSnapshotRequests);
            answerBackgroundFetchActions(commit.transitionContext.get(), _process->application().behavior);
        }
    }
    commit.completion(!ended);
    // The completion is the caller's code and may have invalidated the client, so validity is
    // checked once more before the next commit starts.
    if (_valid) {
        _startNextCommit();
    }
}

void WKSceneClient::_writeClientSettings(const PendingCommit& commit) {
    std::shared_ptr<WKScene> scene = _scene.lock();
    std::shared_ptr<WKSceneManager> manager = _manager.lock();
    if (!scene || !manager) {
        return;
    }
    std::shared_ptr<WKSMutableSceneClientSettings> clientSettings = scene->clientSettings()->mutableCopy();
    // The order matters: the orientation the host asked for comes first, the scripted settings are
    // applied over it, and the status bar context is worked out last because the script may have
    // changed whether the bar is hidden. A hidden bar gets context 0.
    clientSettings->setInterfaceOrientation(commit.settings->interfaceOrientation());
    clientSettings->applyDictionary(_process->application().behavior.clientSettings);
    clientSettings->setStatusBarContextID(clientSettings->statusBarHidden() ? 0
                                                                            : _statusBarLayer->contextID());
    manager->_clientDidUpdateClientSettings(scene, clientSettings->copy(), commit.transitionContext);
}

void WKSceneClient::writeClientSettings(const Value& dictionary) {
    KS_ASSERT_MAIN_THREAD();
    std::shared_ptr<WKScene> scene = _scene.lock();
    std::shared_ptr<WKSceneManager> manager = _manager.lock();
    if (!_valid || !scene || !manager) {
        return;
    }
    // Starts from a copy of the scene's current client settings and applies the dictionary to it.
    // No commit stands behind this change, so it is passed on without a transition context.
    std::shared_ptr<WKSMutableSceneClientSettings> clientSettings = scene->clientSettings()->mutableCopy();
    clientSettings->applyDictionary(dictionary);
    manager->_clientDidUpdateClientSettings(scene, clientSettings->copy(), nullptr);
}

// Takes the settings as a parameter because _drawFrame asks about those it is about to draw, while
// _processDidSuspend asks about the scene's current ones.
bool WKSceneClient::_isSuspendedInTheBackground(const WKSSceneSettings& settings) const {
    return settings.isBackgrounded() && _process->state()->taskState() == WKProcessTaskState::Suspended;
}

void WKSceneClient::_processDidSuspend() {
    const std::shared_ptr<WKScene> scene = _scene.lock();
    // Runs later than the state change that caused it. If the process has resumed or the scene has
    // come to the foreground since, the pictures are still needed and nothing is released.
    if (!_valid || !scene || !_isSuspendedInTheBackground(*scene->settings())) {
        return;
    }
    WKLogSceneManager().info("Scene %{public}@ lets go of its pictures: its process is suspended", _sceneIdentifier);
    scene->layerManager()->removeAllLayers();
    // The surfaces are dropped but the scales kept. Forgetting _shownPicture and _statusBarSurface
    // along with them makes the next frame draw both anew instead of taking them for still
    // present.
    _contentLayer->setSurfaceScale(nullptr, _contentLayer->scale());
    _statusBarLayer->setSurfaceScale(nullptr, _statusBarLayer->scale());
    _shownPicture.reset();
    _statusBarSurface = nullptr;
    _releaseSpares();
}

void WKSceneClient::_armSpareRelease() {
    // A running timer is left alone, so repeated frames in the background do not push the release
    // back: the delay counts from the first of them.
    if (_spareReleaseTimer && _spareReleaseTimer->isValid()) {
        return;
    }
    _spareReleaseTimer = RunLoopTimer::withTimeInterval(
        _process->application().behavior.suspendDelay, false, [weakSelf = weak_from_this()](RunLoopTimer&) {
            auto self = std::static_pointer_cast<WKSceneClient>(weakSelf.lock());
            const std::shared_ptr<WKScene> scene = self ? self->_scene.lock() : nullptr;
            // The scene can have come to the foreground without a frame drawn since to cancel the
            // timer, so its current settings decide.
            if (self && self->_valid && scene && scene->settings()->isBackgrounded()) {
                WKLogSceneManager().debug("Scene %{public}@ lets go of its spare frames: in the background for "
                                          "its suspend delay",
                                          self->_sceneIdentifier);
                self->_releaseSpares();
            }
        });
    RunLoop::main().addTimerForMode(_spareReleaseTimer, RunLoopMode::Common);
}

void WKSceneClient::_cancelSpareRelease() {
    if (_spareReleaseTimer) {
        _spareReleaseTimer->invalidate();
        _spareReleaseTimer = nullptr;
    }
}

// The spare content surface and the record of what it shows go together, as _drawFrame relies on
// the record to tell what the surface holds.
void WKSceneClient::_releaseSpares() {
    _spareContentSurface = nullptr;
    _sparePicture.reset();
    _spareStatusBarSurface = nullptr;
}

void WKSceneClient::_drawFrame(const WKSSceneSettings& settings) {
    std::shared_ptr<WKScene> scene = _scene.lock();
    if (!scene) {
        return;
    }
    // The observer is added at the first draw and not in the constructor, where shared_from_this()
    // cannot be used yet. It comes before the early returns, so a scene that draws nothing now
    // still hears of later suspensions.
    if (!_suspensionObserver) {
        _suspensionObserver = std::make_shared<SuspensionObserver>(
            std::static_pointer_cast<WKSceneClient>(shared_from_this()));
        _process->addObserver(_suspensionObserver);
    }
    if (_isSuspendedInTheBackground(settings)) {
        WKLogSceneManager().debug("Scene %{public}@ draws nothing: its process is suspended", _sceneIdentifier);
        return;
    }
    if (settings.isBackgrounded()) {
        _armSpareRelease();
    } else {
        _cancelSpareRelease();
    }
    const Size size = settings.frame().standardized().size;
    if (settings.frame().isEmpty()) {
        WKLogSceneManager().debug("Scene %{public}@ has an empty frame: nothing to draw", _sceneIdentifier);
        return;
    }
    const double scale = TKScreen::mainScreen()->scale();
    const TKInterfaceOrientation orientation = settings.interfaceOrientation();
    const std::vector<ApplicationScreen>& screens = _process->application().behavior.screens;
    std::shared_ptr<TKPixelSurface> spare = std::move(_spareContentSurface);
    // A count above one means something else still holds the surface; drawing into it would change
    // a picture in use, so a new one is drawn instead.
    if (spare && spare.use_count() > 1) {
        spare = nullptr;
    }
    std::optional<ContentPicture> picture;
    // A picture record exists only for an application without scripted screens. For scripted
    // screens it stays empty, and the spare is not handed to screenSurface.
    if (_screenIndex >= screens.size()) {
        picture = ContentPicture{size, scale, orientation, displayName(_process->application())};
    }
    // The spare is passed on with a flag telling whether it already shows the same size, scale,
    // orientation and name. If frames A and B were shown in turn, A is the spare when the third is
    // drawn, and can be used again if its record matches. The number passed is that of the frame
    // being made: 5 when four have been drawn.
    std::shared_ptr<TKPixelSurface> content =
        picture ? WKSceneClientPicture::contentSurface(size, scale, orientation, *_color, picture->name,
                                                       _frameCount + 1, std::move(spare),
                                                       _sparePicture == picture)
                : WKSceneClientPicture::screenSurface(size, scale, orientation, *_color, screens[_screenIndex]);
    if (!content) {
        return;
    }
    ++_frameCount;
    const std::shared_ptr<WKSceneLayerManager>& layers = scene->layerManager();
    // The frame before is kept to draw into, in the background too: an
    // application that comes back before its process suspends shows its
    // picture again without drawing it or faulting in a new screen of
    // memory. The suspension lets both go (_processDidSuspend), or, for a
    // process kept running, the suspend delay in the background.
    _spareContentSurface = _contentLayer->surface();
    // The record moves along with the surface: what was shown now describes the spare, and the new
    // record describes the frame set below. The old surface has to be fetched from the layer
    // before setSurfaceScale replaces it.
    _sparePicture = std::exchange(_shownPicture, picture);
    _contentLayer->setSurfaceScale(std::move(content), scale);
    // Done for each frame because _processDidSuspend takes the layers out of the scene; the first
    // frame after that puts the content back.
    layers->addLayer(_contentLayer);
    // A status bar forced transparent by the host draws no foreground; on a
    // car display the car's own bar stands beside the application instead,
    // and the other displays have none.
    const bool offMainDisplay = scene->display() && !scene->display()->isMainDisplay();
    // Whether the bar is hidden is read from the scene's client settings, not from the commit, so
    // _writeClientSettings must have run before the draw.
    if (offMainDisplay || scene->clientSettings()->statusBarHidden() ||
        settings.forcedStatusBarForegroundTransparent()) {
        // The bar's surface and the values it was drawn with are kept, so a bar that comes back
        // unchanged is shown without being drawn again.
        layers->removeLayer(_statusBarLayer);
        return;
    }
    _drawStatusBar(size, scale, orientation);
    layers->addLayer(_statusBarLayer);
    // Registered once, by the first frame that shows a status bar; later frames only test the
    // flag.
    if (!_observesStatusBarData) {
        _observesStatusBarData = true;
        NotificationCenter::defaultCenter()->addObserver(
            weak_from_this(), TKStatusBarServer::kDidPostStatusBarDataNotification, nullptr,
            [weakSelf = weak_from_this()](const Notification&) {
                if (auto self = std::static_pointer_cast<WKSceneClient>(weakSelf.lock())) {
                    self->_statusBarDataDidChange();
                }
            });
    }
}

void WKSceneClient::_drawStatusBar(const Size& size, double scale, TKInterfaceOrientation orientation) {
    const std::string breadcrumb = _breadcrumbTitle();
    const int dataPostCount = TKStatusBarServer::postCount();
    // Draws only when something visible in the bar has changed. The post count stands in for the
    // status bar data: if it is the same as at the last draw, with equal size, scale, orientation
    // and title, the surface is used again.
    if (!_statusBarSurface || _statusBarSize != size || _statusBarOrientation != orientation ||
        _statusBarLayer->scale() != scale || _statusBarBreadcrumbTitle != breadcrumb ||
        _statusBarDataPostCount != dataPostCount) {
        // Two surfaces take turns. With A shown and B spare, A becomes the spare and B is offered
        // to draw into; at the next change they swap back. The shown surface is thus not drawn
        // over while it is in the layer.
        std::shared_ptr<TKPixelSurface> spare = std::exchange(_spareStatusBarSurface, _statusBarSurface);
        if (spare && spare.use_count() > 1) {
            spare = nullptr;
        }
        _statusBarSurface =
            WKSceneClientPicture::statusBarSurface(size, scale, orientation, breadcrumb, std::move(spare));
        _statusBarSize = size;
        _statusBarOrientation = orientation;
        _statusBarBreadcrumbTitle = breadcrumb;
        _statusBarDataPostCount = dataPostCount;
    }
    _statusBarLayer->setSurfaceScale(_statusBarSurface, scale);
}

void WKSceneClient::_statusBarDataDidChange() {
    const std::shared_ptr<WKScene> scene = _scene.lock();
    if (!_valid || !scene) {
        return;
    }
    const auto& layers = scene->layerManager()->layers();
    // A bar that is not among the layers, because it is hidden or the process is suspended, is not
    // redrawn here. The changed post count makes _drawStatusBar catch up when the bar is next
    // shown.
    if (std::ranges::find(layers, _statusBarLayer) != layers.end()) {
        _drawStatusBar(_statusBarSize, _statusBarLayer->scale(), _statusBarOrientation);
    }
}
