/*
 * Decides which requester shows the scene live and keeps the requesters' views in step with that
 * choice. Public calls only change records, stamps or counters, then call _updateActiveRequester,
 * which ranks the records through _bestRequester, tells the observers and refills the active view.
 * Commits, client frames and a new background take the same path, so a refresh is an update whose
 * winner stays the same. The empty string stands for no active requester throughout. Destruction
 * of the scene sets _invalidated, after which nobody can be chosen and the records are dropped.
 */
#include "welkin/WKSceneHostManager.h"

#include "welkin/WKSSceneSettings.h"
#include "welkin/WKScene.h"
#include "welkin/WKSceneContent.h"
#include "welkin/WKSceneLayerManager.h"
#include "welkin/WKSceneManager.h"
#include "welkin/WKSceneSnapshot.h"
#include "welkin/WKSceneSnapshotContext.h"

#include "sillwork/SWDescriptionBuilder.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/InternalInconsistencyException.h"
#include "foundation/Logger.h"
#include "graphics/TKColor.h"
#include "graphics/TKImage.h"
#include "toolkit/TKImageView.h"
#include "toolkit/TKScreen.h"

#include <tuple>
#include <utility>

std::shared_ptr<WKSceneHostManager>
WKSceneHostManager::_hostManagerForSceneIdentifierLayerManagerSceneManager(
    const std::string& sceneIdentifier, std::shared_ptr<WKSceneLayerManager> layerManager,
    const std::weak_ptr<WKSceneManager>& sceneManager) {
    // Uses new because the constructor is private, out of reach of std::make_shared. Registration
    // waits until the shared_ptr exists, since addObserver is given one and the constructor has
    // none to give.
    std::shared_ptr<WKSceneHostManager> manager(
        new WKSceneHostManager(sceneIdentifier, std::move(layerManager), sceneManager));
    if (std::shared_ptr<WKSceneManager> scenes = sceneManager.lock()) {
        scenes->addObserver(manager);
    }
    return manager;
}

WKSceneHostManager::WKSceneHostManager(std::string sceneIdentifier,
                                       std::shared_ptr<WKSceneLayerManager> layerManager,
                                       std::weak_ptr<WKSceneManager> sceneManager)
    : _sceneIdentifier(std::move(sceneIdentifier)), _layerManager(std::move(layerManager)),
      _sceneManager(std::move(sceneManager)) {
    // _contentForRequester dereferences the layer manager without a check, so it has to be there
    // from the start.
    KS_PARAMETER_ASSERT(_layerManager != nullptr);
}

void WKSceneHostManager::enableHostingForRequesterPriority(const std::string& requester,
                                                           std::int64_t priority) {
    KS_ASSERT_MAIN_THREAD();
    if (Requester* record = _enabledRequester(requester, "enable hosting")) {
        record->priority = priority;
        _updateActiveRequester();
    }
}

void WKSceneHostManager::enableHostingForRequesterOrderFront(const std::string& requester, bool orderFront) {
    KS_ASSERT_MAIN_THREAD();
    if (Requester* record = _enabledRequester(requester, "enable hosting")) {
        if (orderFront) {
            // Takes the next number of the count that enabledStamp also uses, so the latest call
            // always has the highest frontStamp. A new requester on a fresh manager gets
            // enabledStamp 1 and then frontStamp 2.
            record->frontStamp = ++_lastStamp;
        }
        _updateActiveRequester();
    }
}

WKSceneHostManager::DisableHostingAssertion::DisableHostingAssertion(std::weak_ptr<WKSceneHostManager> manager,
                                                                     std::string reason)
    : _manager(std::move(manager)), _reason(std::move(reason)) {}

WKSceneHostManager::DisableHostingAssertion::~DisableHostingAssertion() {
    invalidate();
}

void WKSceneHostManager::DisableHostingAssertion::invalidate() {
    // The flag falls before anything else, so an explicit invalidate followed by the destructor
    // gives back one disablement, not two.
    if (!std::exchange(_valid, false)) {
        return;
    }
    if (std::shared_ptr<WKSceneHostManager> manager = _manager.lock()) {
        WKLogSceneManager().debug("Scene %{public}@ may be hosted again (%{public}@ ended)", manager->_sceneIdentifier,
                                  _reason);
        // Only the last release lets a requester in: with two assertions held the count goes from
        // 2 to 1 and _bestRequester still answers empty; at 0 it ranks the records again.
        --manager->_hostingDisablements;
        manager->_updateActiveRequester();
    }
}

std::shared_ptr<WKSceneHostManager::DisableHostingAssertion>
WKSceneHostManager::disableHostingForReason(const std::string& reason) {
    KS_ASSERT_MAIN_THREAD();
    WKLogSceneManager().debug("Scene %{public}@ is hosted by no one for %{public}@", _sceneIdentifier, reason);
    // The records keep their priorities and stamps meanwhile, and requesters may still enable
    // hosting; that takes effect once the count is back at 0.
    ++_hostingDisablements;
    _updateActiveRequester();
    // The caller has to keep the result: dropping it runs the destructor, which ends the
    // disablement at once.
    return std::make_shared<DisableHostingAssertion>(std::weak_ptr<WKSceneHostManager>(sharedFromThis<WKSceneHostManager>()), reason);
}

void WKSceneHostManager::disableHostingForRequester(const std::string& requester) {
    KS_ASSERT_MAIN_THREAD();
    auto found = _requesters.find(requester);
    if (found == _requesters.end()) {
        return;
    }
    // Taken out of the record so that the view outlives the erase and can be cleared after the
    // next requester has taken over.
    std::shared_ptr<WKSceneHostView> hostView = std::move(found->second.hostView);
    // Forgets the priority, stamps and hidden contexts as well; a requester that comes back starts
    // afresh. Erasing before the update keeps _bestRequester from choosing it again.
    _requesters.erase(found);
    _updateActiveRequester();
    // The update can't stop this view itself, because it looks views up in _requesters and the
    // record is gone.
    if (hostView) {
        hostView->_stopHostingClearing(true);
    }
}

bool WKSceneHostManager::isHostingEnabledForRequester(const std::string& requester) const {
    const auto found = _requesters.find(requester);
    return found != _requesters.end() && found->second.enabled;
}

std::shared_ptr<WKSceneHostView> WKSceneHostManager::hostViewForRequester(const std::string& requester) {
    return hostViewForRequesterAppearanceStyle(requester, WKSceneHostAppearanceStyle::Default);
}

std::shared_ptr<WKSceneHostView>
WKSceneHostManager::hostViewForRequesterAppearanceStyle(const std::string& requester,
                                                        WKSceneHostAppearanceStyle style) {
    KS_ASSERT_MAIN_THREAD();
    // An empty name would equal _activeRequester while nobody is active, and so pass for the
    // active requester below.
    KS_PARAMETER_ASSERT(!requester.empty());
    std::shared_ptr<WKScene> scene = _scene();
    if (_invalidated || !scene) {
        WKLogSceneManager().error(
            "No host view of scene %{public}@ for %{public}@: the scene has been destroyed", _sceneIdentifier,
            requester);
        return nullptr;
    }
    // May create a record that is not enabled. _bestRequester passes over such records, so asking
    // for a view never changes who hosts.
    Requester& record = _requesters[requester];
    if (!record.hostView) {
        record.hostView = std::make_shared<WKSceneHostView>(
            requester, style, Rect{{0, 0}, scene->settings()->frame().standardized().size}, scene);
        // A requester can be active before it has a view. Updates until then had nothing to fill,
        // so the new view gets its content here instead of waiting for the next commit.
        if (requester == _activeRequester) {
            _showLiveContentInView(record);
        } else {
            _showPlaceholderContentInView(record);
        }
    }
    return record.hostView;
}

std::shared_ptr<WKSceneHostView>
WKSceneHostManager::hostViewForRequesterEnableAndOrderFront(const std::string& requester,
                                                            bool enableAndOrderFront) {
    // Enabling comes first so that the requester is normally active by the time its view is made,
    // and the view starts with live content rather than a placeholder.
    if (enableAndOrderFront) {
        enableHostingForRequesterOrderFront(requester, true);
    }
    return hostViewForRequester(requester);
}

void WKSceneHostManager::setContextIdHiddenForRequester(std::uint32_t contextID, bool hidden,
                                                        const std::string& requester) {
    KS_ASSERT_MAIN_THREAD();
    KS_PARAMETER_ASSERT(!requester.empty());
    if (contextID == 0 || _invalidated) {
        return;
    }
    // Creates the record when needed, so contexts can be hidden before the requester enables
    // hosting or has a view.
    std::set<std::uint32_t>& hiddenContextIDs = _requesters[requester].hiddenContextIDs;
    if (hidden) {
        hiddenContextIDs.insert(contextID);
    } else {
        hiddenContextIDs.erase(contextID);
    }
    // The active view is redrawn through the update, without the hidden layer. Another requester's
    // view is touched only if it still wants a placeholder.
    if (requester == _activeRequester) {
        _updateActiveRequester();
    } else {
        _showPlaceholderContentInView(_requesters[requester]);
    }
}

void WKSceneHostManager::setDefaultBackgroundColorWhileHosting(std::shared_ptr<const TKColor> color) {
    KS_ASSERT_MAIN_THREAD();
    _defaultBackgroundColorWhileHosting = std::move(color);
    // The winner stays the same, but the update passes the new color to the active view in any
    // case.
    _updateActiveRequester();
}

std::shared_ptr<WKSceneSnapshotContext>
WKSceneHostManager::snapshotContextForRequester(const std::string& requester) const {
    KS_ASSERT_MAIN_THREAD();
    std::shared_ptr<WKScene> scene = _scene();
    if (_invalidated || !scene) {
        WKLogSceneManager().error(
            "No snapshot context of scene %{public}@ for %{public}@: the scene has been "
            "destroyed",
            _sceneIdentifier, requester);
        return nullptr;
    }
    auto context = std::make_shared<WKSceneSnapshotContext>();
    context->setSceneID(_sceneIdentifier);
    context->setSettings(scene->settings());
    context->setFrame({{0, 0}, scene->settings()->frame().standardized().size});
    context->setScale(TKScreen::mainScreen()->scale());
    // Looks the requester up without creating a record; an unknown one gets a context that
    // excludes nothing.
    if (auto found = _requesters.find(requester); found != _requesters.end()) {
        context->setContextIDsToExclude(found->second.hiddenContextIDs);
    }
    return context;
}

std::shared_ptr<TKView> WKSceneHostManager::snapshotViewWithContext(
    const std::shared_ptr<const WKSceneSnapshotContext>& context) const {
    KS_ASSERT_MAIN_THREAD();
    std::shared_ptr<WKScene> scene = _scene();
    // A null snapshot may be passed on: snapshotViewForSnapshot answers it with nullptr.
    return scene ? snapshotViewForSnapshot(scene->createSnapshotWithContext(context)) : nullptr;
}

std::shared_ptr<TKView>
WKSceneHostManager::snapshotViewForSnapshot(const std::shared_ptr<WKSceneSnapshot>& snapshot) const {
    KS_ASSERT_MAIN_THREAD();
    std::shared_ptr<TKImage> image = snapshot ? snapshot->image() : nullptr;
    if (!image) {
        return nullptr;
    }
    auto view = std::make_shared<TKImageView>(std::move(image));
    view->setFrame({{0, 0}, snapshot->context()->frame().standardized().size});
    return view;
}

void WKSceneHostManager::addObserver(const std::shared_ptr<WKSceneHostManagerObserver>& observer) {
    KS_ASSERT_MAIN_THREAD();
    _observers.add(observer);
}

void WKSceneHostManager::removeObserver(const WKSceneHostManagerObserver* observer) {
    KS_ASSERT_MAIN_THREAD();
    _observers.remove(observer);
}

std::string WKSceneHostManager::description() const {
    SWDescriptionBuilder builder(this);
    builder.appendStringWithName(_sceneIdentifier, "scene");
    builder.appendStringWithName(_activeRequester.empty() ? "(none)" : _activeRequester, "activeRequester");
    builder.appendUnsignedIntegerWithName(_requesters.size(), "requesters");
    builder.appendBoolWithNameIfEqualTo(_invalidated, "invalidated", true);
    return builder.build();
}

void WKSceneHostManager::clientDidDrawFrame() {
    KS_ASSERT_MAIN_THREAD();
    if (!_invalidated) {
        _updateActiveRequester();
    }
}

void WKSceneHostManager::sceneManagerDidCommitUpdateForSceneTransactionIDSuccess(
    const std::shared_ptr<WKSceneManager>& /*manager*/, const std::shared_ptr<WKScene>& scene,
    std::uint64_t /*transactionID*/, bool /*success*/) {
    // Commits of other scenes arrive here too and are skipped. The success flag is not considered:
    // the view is refreshed either way.
    if (_isOwnScene(*scene)) {
        _updateActiveRequester();
    }
}

void WKSceneHostManager::_clientDidDraw() {
    if (!_invalidated) {
        _updateActiveRequester();
    }
}

void WKSceneHostManager::sceneManagerDidDestroyScene(const std::shared_ptr<WKSceneManager>& manager,
                                                     const std::shared_ptr<WKScene>& scene) {
    if (!_isOwnScene(*scene) || _invalidated) {
        return;
    }
    // Set before the update, so that _bestRequester answers empty and the active requester is
    // deactivated, with its observers told, while the records still exist.
    _invalidated = true;
    _updateActiveRequester();
    // Clears every view, including those that were not active and that the update therefore left
    // alone.
    for (auto& [name, record] : _requesters) {
        if (record.hostView) {
            record.hostView->_stopHostingClearing(true);
        }
    }
    _requesters.clear();
    manager->removeObserver(this);
}

std::shared_ptr<WKScene> WKSceneHostManager::_scene() const {
    std::shared_ptr<WKSceneManager> manager = _sceneManager.lock();
    std::shared_ptr<WKScene> scene = manager ? manager->sceneWithIdentifier(_sceneIdentifier) : nullptr;
    return scene && _isOwnScene(*scene) ? scene : nullptr;
}

bool WKSceneHostManager::_isOwnScene(const WKScene& scene) const {
    // Compares managers, not identifiers, since a later scene may carry the same identifier.
    return scene.hostManager().get() == this;
}

WKSceneHostManager::Requester* WKSceneHostManager::_enabledRequester(const std::string& requester,
                                                                     const char* action) {
    KS_PARAMETER_ASSERT(!requester.empty());
    if (_invalidated) {
        WKLogSceneManager().error(
            "Refusing to %{public}s for %{public}@: scene %{public}@ has been destroyed", action, requester,
            _sceneIdentifier);
        return nullptr;
    }
    Requester& record = _requesters[requester];
    // Enabling again keeps the old stamp. With A at stamp 1 and B at stamp 2, both at priority 0,
    // B stays active even if A enables once more.
    if (!record.enabled) {
        record.enabled = true;
        record.enabledStamp = ++_lastStamp;
    }
    return &record;
}

void WKSceneHostManager::_updateActiveRequester() {
    // Reached when an observer or view calls back during an update. The call returns before its
    // change has taken effect; the running loop picks it up in another round.
    if (_updatingActiveRequester) {
        _activeRequesterNeedsUpdate = true;
        return;
    }
    _updatingActiveRequester = true;
    // Keeps the manager alive while observers run, and is the reference they are handed.
    std::shared_ptr<WKSceneHostManager> self = sharedFromThis<WKSceneHostManager>();
    do {
        _activeRequesterNeedsUpdate = false;
        const std::string next = _bestRequester();
        if (next != _activeRequester) {
            // The new name is in place before the observers hear of it, so a view first requested
            // by an observer for that requester is filled live at once.
            const std::string previous = std::exchange(_activeRequester, next);
            WKLogSceneManager().debug("Scene %{public}@ is hosted for %{public}@ instead of %{public}@",
                                      _sceneIdentifier, next.empty() ? "no one" : next,
                                      previous.empty() ? "no one" : previous);
            if (!previous.empty()) {
                _observers.enumerate([&](WKSceneHostManagerObserver& observer) {
                    observer.sceneHostManagerWillDeactivateRequester(self, previous);
                });
            }
            if (!next.empty()) {
                _observers.enumerate([&](WKSceneHostManagerObserver& observer) {
                    observer.sceneHostManagerWillActivateRequester(self, next);
                });
            }
            // Looked up only now because an observer may have removed the record. The view is
            // stopped without clearing, unlike that of a requester which is forgotten.
            if (auto found = _requesters.find(previous);
                found != _requesters.end() && found->second.hostView) {
                found->second.hostView->_stopHostingClearing(false);
            }
        }
        // Runs even when the winner is unchanged; this is how commits, client frames, hidden
        // contexts and the background reach the active view.
        if (auto found = _requesters.find(_activeRequester); found != _requesters.end()) {
            _showLiveContentInView(found->second);
        }
    } while (_activeRequesterNeedsUpdate);
    _updatingActiveRequester = false;
}

std::string WKSceneHostManager::_bestRequester() const {
    if (_invalidated || _hostingDisablements > 0) {
        return {};
    }
    const std::pair<const std::string, Requester>* best = nullptr;
    // Tuples compare from left to right, so any front order beats every priority. A enabled at
    // priority 10 ranks (0, 10, 1); B then ordered front at priority 0 ranks (3, 0, 2) and wins.
    // Without front orders the priority decides, then the later enabling.
    auto rank = [](const Requester& record) {
        return std::make_tuple(record.frontStamp, record.priority, record.enabledStamp);
    };
    for (const auto& entry : _requesters) {
        // Enabled records never tie, because each enabling takes a new number from the count.
        if (entry.second.enabled && (!best || rank(entry.second) > rank(best->second))) {
            best = &entry;
        }
    }
    return best ? best->first : std::string();
}

std::shared_ptr<const WKSceneContent> WKSceneHostManager::_contentForRequester(const Requester& requester) const {
    // Built anew for each showing, because a content record is immutable and keeps the pictures of
    // the moment it was made.
    return WKSceneContent::contentOfLayersExcludingContextIDs(_layerManager->layers(), requester.hiddenContextIDs);
}

void WKSceneHostManager::_showLiveContentInView(const Requester& requester) {
    if (requester.hostView) {
        requester.hostView->_showLiveContentBackgroundColor(_contentForRequester(requester),
                                                            _defaultBackgroundColorWhileHosting);
    }
}

void WKSceneHostManager::_showPlaceholderContentInView(const Requester& requester) {
    // The view is asked first, so no content is gathered for one that would not use it.
    if (requester.hostView && requester.hostView->_wantsPlaceholderContent()) {
        requester.hostView->_showPlaceholderContent(_contentForRequester(requester));
    }
}
