#pragma once

#include "welkin/WKSceneHostManagerObserver.h"
#include "welkin/WKSceneHostView.h"
#include "welkin/WKSceneManagerObserver.h"

#include "foundation/Object.h"
#include "foundation/ObserverList.h"
#include "sillwork/SWInvalidatable.h"

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>

class TKColor;
class TKView;
class WKScene;
class WKSceneContent;
class WKSceneLayerManager;
class WKSceneManager;
class WKSceneSnapshot;
class WKSceneSnapshotContext;

// Hosts one scene's layers in views for the parts of the shell that show
// the scene. Each part is a requester, named by a string of its own, with a
// host view of its own; a requester enables hosting with a priority or by
// ordering itself to the front, and disables it when it is done.
//
// Only one requester hosts the scene at a time (the active requester): the
// last one that ordered itself to the front while enabled, else the enabled
// requester with the highest priority, the later enabled among equals. Its
// host view shows the scene live, following every commit of the scene; the
// others show what their appearance style says. When the active requester
// disables hosting, the next one by the same rule takes over. A requester can
// hide single contexts of the scene in its own view and snapshots.
//
// Hosting can also be disabled for a reason, whatever the requesters: while
// an assertion so taken is held, no requester is active and every view shows
// what its appearance style says; the best requester takes over again when
// the last one is invalidated.
//
// Made by the scene (WKScene::hostManager); it is invalidated, for good, when
// its scene is destroyed: the views then show nothing and requests are
// refused. Main thread only.
class WKSceneHostManager final : public Object, public WKSceneManagerObserver {
public:
    // The priority of a requester that enables hosting without one.
    static constexpr std::int64_t kDefaultPriority = 0;

    // Enables hosting for the requester at `priority` (a requester already
    // enabled takes the new priority). Refused, logged, once invalidated.
    void enableHostingForRequesterPriority(const std::string& requester, std::int64_t priority);
    // Enables hosting for the requester, keeping the priority it had
    // (kDefaultPriority for a new one); `orderFront` makes it the active
    // requester, over every priority, until another orders itself to the front.
    void enableHostingForRequesterOrderFront(const std::string& requester, bool orderFront);
    // Ends hosting for the requester and forgets it: its view shows nothing
    // from now on. An unknown requester changes nothing.
    void disableHostingForRequester(const std::string& requester);
    // Whether the requester has enabled hosting and not disabled it since.
    bool isHostingEnabledForRequester(const std::string& requester) const;

    // Keeps every requester from hosting the scene until the assertion is
    // invalidated (or destroyed). Several may be held at once, for the same
    // reason or others.
    class DisableHostingAssertion final : public Object, public SWInvalidatable {
    public:
        DisableHostingAssertion(std::weak_ptr<WKSceneHostManager> manager, std::string reason);
        ~DisableHostingAssertion() override;
        const std::string& reason() const { return _reason; }
        bool isValid() const { return _valid; }
        void invalidate() override;

    private:
        const std::weak_ptr<WKSceneHostManager> _manager;
        const std::string _reason;
        bool _valid = true;
    };
    std::shared_ptr<DisableHostingAssertion> disableHostingForReason(const std::string& reason);
    // Whether an assertion of disableHostingForReason is held.
    bool isHostingDisabled() const { return _hostingDisablements > 0; }

    // The requester's host view, made on first request with the appearance
    // style (later requests return the same view, in its first style), the
    // size of the scene's frame at the origin. Asking does not enable
    // hosting. nullptr, logged, once invalidated.
    std::shared_ptr<WKSceneHostView> hostViewForRequester(const std::string& requester);
    std::shared_ptr<WKSceneHostView> hostViewForRequesterAppearanceStyle(const std::string& requester,
                                                                         WKSceneHostAppearanceStyle style);
    // With `enableAndOrderFront`, enables hosting for the requester ordered
    // to the front first.
    std::shared_ptr<WKSceneHostView> hostViewForRequesterEnableAndOrderFront(const std::string& requester,
                                                                             bool enableAndOrderFront);

    // Hides (or shows again) the layer of one context of the scene in the
    // requester's view and snapshot contexts. Context 0 names none and is ignored.
    void setContextIdHiddenForRequester(std::uint32_t contextID, bool hidden, const std::string& requester);

    // Shown behind the live content in the active requester's view; nullptr: none.
    const std::shared_ptr<const TKColor>& defaultBackgroundColorWhileHosting() const {
        return _defaultBackgroundColorWhileHosting;
    }
    void setDefaultBackgroundColorWhileHosting(std::shared_ptr<const TKColor> color);

    // A new context for a snapshot of the whole scene as the requester sees
    // it: the scene's identifier and current settings, its frame's size at
    // the origin, the main screen's scale, the requester's hidden contexts
    // excluded. nullptr once invalidated.
    std::shared_ptr<WKSceneSnapshotContext> snapshotContextForRequester(const std::string& requester) const;
    // A view of the scene's snapshot with the context, or of a snapshot
    // already made, at its frame's size at the origin; nullptr when no
    // snapshot can be made (or drawn).
    std::shared_ptr<TKView>
    snapshotViewWithContext(const std::shared_ptr<const WKSceneSnapshotContext>& context) const;
    std::shared_ptr<TKView> snapshotViewForSnapshot(const std::shared_ptr<WKSceneSnapshot>& snapshot) const;

    // The scene's client drew a new frame outside a commit (a shell window
    // drawing into its local scene): the active requester's view shows it.
    void clientDidDrawFrame();

    void addObserver(const std::shared_ptr<WKSceneHostManagerObserver>& observer);
    void removeObserver(const WKSceneHostManagerObserver* observer);

    bool isInvalidated() const { return _invalidated; }

    // "<WKSceneHostManager: 0x...; scene = com.orvane.test.mail; activeRequester = KSAppView-...; requesters
    // = 2>"
    std::string description() const override;

    // The scene's commits and its end.
    void sceneManagerDidCommitUpdateForSceneTransactionIDSuccess(
        const std::shared_ptr<WKSceneManager>& manager, const std::shared_ptr<WKScene>& scene,
        std::uint64_t transactionID, bool success) override;
    void sceneManagerDidDestroyScene(const std::shared_ptr<WKSceneManager>& manager,
                                     const std::shared_ptr<WKScene>& scene) override;

private:
    friend class WKSceneClient;

    // The scene's application drew a frame of its own (not for a change the
    // host committed): the live view shows it.
    void _clientDidDraw();

    friend class WKScene;

    struct Requester {
        bool enabled = false;
        std::int64_t priority = kDefaultPriority;
        // When it was enabled and last ordered to the front (0: never), on
        // the manager's own count.
        std::uint64_t enabledStamp = 0;
        std::uint64_t frontStamp = 0;
        std::set<std::uint32_t> hiddenContextIDs;
        std::shared_ptr<WKSceneHostView> hostView;
    };

    // For the scene, which it watches through the scene manager.
    static std::shared_ptr<WKSceneHostManager>
    _hostManagerForSceneIdentifierLayerManagerSceneManager(const std::string& sceneIdentifier,
                                                           std::shared_ptr<WKSceneLayerManager> layerManager,
                                                           const std::weak_ptr<WKSceneManager>& sceneManager);
    WKSceneHostManager(std::string sceneIdentifier, std::shared_ptr<WKSceneLayerManager> layerManager,
                       std::weak_ptr<WKSceneManager> sceneManager);

    // The scene while it lives (a later scene with the same identifier has
    // its own manager).
    std::shared_ptr<WKScene> _scene() const;
    bool _isOwnScene(const WKScene& scene) const;
    Requester* _enabledRequester(const std::string& requester, const char* action);
    // Works out the active requester, tells the observers of a change, and
    // brings the views up to date. Changes the observers make meanwhile are
    // taken in the same call.
    void _updateActiveRequester();
    std::string _bestRequester() const;
    std::shared_ptr<const WKSceneContent> _contentForRequester(const Requester& requester) const;
    void _showLiveContentInView(const Requester& requester);
    // A still of the scene in the requester's view while another hosts, when
    // its style keeps a picture and it has none of its own yet.
    void _showPlaceholderContentInView(const Requester& requester);

    const std::string _sceneIdentifier;
    const std::shared_ptr<WKSceneLayerManager> _layerManager;
    const std::weak_ptr<WKSceneManager> _sceneManager;
    std::map<std::string, Requester> _requesters;
    std::string _activeRequester;
    std::uint64_t _lastStamp = 0;
    bool _updatingActiveRequester = false;
    bool _activeRequesterNeedsUpdate = false;
    std::shared_ptr<const TKColor> _defaultBackgroundColorWhileHosting;
    ObserverList<WKSceneHostManagerObserver> _observers;
    bool _invalidated = false;
    // Assertions of disableHostingForReason held.
    std::size_t _hostingDisablements = 0;
};
