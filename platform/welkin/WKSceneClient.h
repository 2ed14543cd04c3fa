#pragma once

#include "foundation/Object.h"
#include "foundation/Value.h"
#include "graphics/Geometry.h"
#include "graphics/InterfaceOrientation.h"

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class TKApplicationShortcutItemAction;
class TKSystemNavigationAction;
class TKColor;
class RunLoopTimer;
class TKPixelSurface;
class WKApplicationProcess;
class WKProcessObserver;
class WKSAction;
class WKSSceneSettings;
class WKSSceneTransitionContext;
class WKScene;
class WKSceneLayer;
class WKSceneManager;

// The simulated application's side of one of its scenes. The scene manager
// hands it every change of the scene to commit; it commits them in order,
// each after the application's commit latency on the clock:
//
//   1. it writes its client settings: the interface orientation of the
//      change, the application's scripted client settings (its behaviour's
//      dictionary), and the context of its status bar (none while the status
//      bar is hidden); the manager reports what changed;
//   2. it draws a new frame into the scene's layers (WKSceneClientPicture):
//      the content layer and, unless hidden, the status-bar layer above it,
//      at the change's frame and orientation (an application with screens
//      draws the one it is on, and draws again when a tap moves it on); the
//      status bar shows what the status-bar server last posted, and a shown
//      one is drawn again at each post;
//   3. it answers the change's snapshot actions for its scene (unless its
//      behaviour leaves them to expire), and its background fetches with
//      the result its behaviour scripts (after the scripted duration);
//   4. it commits.
//
// A process that has ended fails its commits; a hung one never makes them.
// Once its process has suspended in the background, the client lets go of
// its pictures and layers (the host shows its snapshot in its place) and
// draws nothing for a change that leaves it in the background; the change
// that brings it to the foreground draws it again. One kept running in the
// background (a process assertion, audio) lets go of the frames it keeps to
// draw into once it has been in the background for its suspend delay; the
// shown picture stays.
// The client also keeps whether its scene is active: in the foreground and
// not resigned by a held TKApplicationSceneDeactivationAssertion. Main
// thread only.
class WKSceneClient final : public Object {
public:
    using CommitCompletion = std::function<void(bool success)>;

    // Made by the scene manager for each scene of an application's process.
    WKSceneClient(const std::shared_ptr<WKScene>& scene, std::shared_ptr<WKApplicationProcess> process,
                  std::weak_ptr<WKSceneManager> manager);

    // nullptr once the scene is gone.
    std::shared_ptr<WKScene> scene() const { return _scene.lock(); }
    const std::shared_ptr<WKApplicationProcess>& process() const { return _process; }

    // The colour of the application's pictures.
    const std::shared_ptr<const TKColor>& color() const { return _color; }
    // The frames drawn so far; the last one shows this number.
    long frameCount() const { return _frameCount; }

    bool isActive() const { return _active; }

    // Sends actions to the scene's host: the scene manager's delegate receives
    // them. Refused (logged, the actions invalidated) once the scene is gone.
    void sendActions(const std::vector<std::shared_ptr<WKSAction>>& actions);

    // The screen the application is on, for one that has screens
    // (ApplicationBehavior::screens): it draws that screen in place of its
    // plain picture.
    std::size_t screenIndex() const { return _screenIndex; }
    // A finger tapped the scene at `point` (in the scene's frame, its top-left
    // corner at the origin). On the button of the application's screen it
    // moves on to the next screen and draws it; on the last one's the
    // application finishes its screens (WKApplicationProcess::finishScreens).
    // Answers whether it hit a button.
    bool handleTapAtPoint(const Point& point);

    // The way back the host last offered (a system-navigation action), shown
    // below the left end of the application's status bar while it is valid;
    // a tap there takes it. nullptr when none is offered.
    const std::shared_ptr<TKSystemNavigationAction>& breadcrumbAction() const { return _breadcrumbAction; }

    // Simulation: the application writes these client settings (keys of
    // WKSMutableSceneClientSettings::applyDictionary) over its present ones
    // now, outside a commit; the manager reports what changed. Ignored once
    // the scene is gone.
    void writeClientSettings(const Value& dictionary);

    // The quick action the application was last brought to the front with,
    // from its home-screen icon; nullptr when none was chosen.
    const std::shared_ptr<TKApplicationShortcutItemAction>& shortcutItemAction() const { return _shortcutItemAction; }

    // The actions the host has sent the scene (WKScene::sendActions), oldest first.
    const std::vector<std::shared_ptr<WKSAction>>& receivedActions() const { return _receivedActions; }
    // The URLs that open-URL actions brought with the scene's committed
    // changes (a launch's among them), oldest first; the last kOpenedURLsKept.
    static constexpr std::size_t kOpenedURLsKept = 16;
    const std::vector<std::string>& openedURLs() const { return _openedURLs; }

    // "<WKSceneClient: 0x...; scene = com.orvane.test.mail; frames = 3; active = YES>"
    std::string description() const override;

private:
    friend class WKScene;
    friend class WKSceneManager;
    friend class TKApplicationSceneDeactivationAssertion;

    struct PendingCommit {
        std::shared_ptr<const WKSSceneSettings> settings;
        std::shared_ptr<WKSSceneTransitionContext> transitionContext;
        CommitCompletion completion;
    };

    // For the scene: the host's actions arrive.
    void _receiveActions(const std::vector<std::shared_ptr<WKSAction>>& actions);
    // For the manager.
    void _commitUpdate(std::shared_ptr<const WKSSceneSettings> settings,
                       std::shared_ptr<WKSSceneTransitionContext> transitionContext,
                       CommitCompletion completion);
    // The scene is destroyed: the client stops and lets go of its layers.
    void _invalidate();
    // Works out whether the scene is active and takes the new state.
    void _updateActiveState();

    // The process has suspended: what the client drew goes, unless the scene
    // has come to the foreground meanwhile.
    void _processDidSuspend();
    class SuspensionObserver;
    bool _isSuspendedInTheBackground(const WKSSceneSettings& settings) const;
    std::shared_ptr<WKProcessObserver> _suspensionObserver;
    // A frame in the background arms the timer that lets the spares go after
    // the suspend delay (once: a later frame there leaves it running); a frame
    // in the foreground, or the scene's end, cancels it.
    void _armSpareRelease();
    void _cancelSpareRelease();
    void _releaseSpares();
    std::shared_ptr<RunLoopTimer> _spareReleaseTimer;

    void _startNextCommit();
    void _finishCommit();
    void _writeClientSettings(const PendingCommit& commit);
    void _drawFrame(const WKSSceneSettings& settings);

    const std::weak_ptr<WKScene> _scene;
    const std::string _sceneIdentifier;
    const std::shared_ptr<WKApplicationProcess> _process;
    const std::weak_ptr<WKSceneManager> _manager;
    const std::shared_ptr<const TKColor> _color;
    const std::shared_ptr<WKSceneLayer> _contentLayer;
    const std::shared_ptr<WKSceneLayer> _statusBarLayer;
    // The content of the frame before the one shown, drawn into again when
    // no one else (a snapshot, a host view) still holds it.
    std::shared_ptr<TKPixelSurface> _spareContentSurface;
    // What a picture of the application's content was drawn for: the same
    // again needs only its frame number drawn anew.
    struct ContentPicture {
        Size size;
        double scale = 0;
        TKInterfaceOrientation orientation = TKInterfaceOrientation::Unknown;
        std::string name;
        friend bool operator==(const ContentPicture&, const ContentPicture&) = default;
    };
    // What the shown surface and the spare one show; none for a screen's picture.
    std::optional<ContentPicture> _shownPicture;
    std::optional<ContentPicture> _sparePicture;
    // Takes the newest valid way back among the change's actions, its quick
    // action, and keeps them all.
    void _takeBreadcrumbFromTransitionContext(const WKSSceneTransitionContext* context);
    // What a screen's opening button does: asks the system service, from the
    // application's process, to open another application with a link.
    void _openApplicationWithLink(const std::string& bundleIdentifier, const std::string& link) const;
    std::string _breadcrumbTitle() const;

    std::shared_ptr<TKSystemNavigationAction> _breadcrumbAction;
    std::shared_ptr<TKApplicationShortcutItemAction> _shortcutItemAction;
    // The status bar shows what the status-bar server last posted: drawn with
    // each frame when anything it shows has changed, and again for each post
    // while it is shown.
    void _drawStatusBar(const Size& size, double scale, TKInterfaceOrientation orientation);
    void _statusBarDataDidChange();
    bool _observesStatusBarData = false;
    // What the status bar's picture was drawn for.
    std::string _statusBarBreadcrumbTitle;
    std::shared_ptr<TKPixelSurface> _statusBarSurface;
    // The bar drawn before the shown one, drawn into again when no one else holds it.
    std::shared_ptr<TKPixelSurface> _spareStatusBarSurface;
    Size _statusBarSize;
    TKInterfaceOrientation _statusBarOrientation{};
    int _statusBarDataPostCount = -1;
    std::deque<PendingCommit> _pendingCommits;
    std::vector<std::shared_ptr<WKSAction>> _receivedActions;
    std::vector<std::string> _openedURLs;
    bool _committing = false;
    long _frameCount = 0;
    std::size_t _screenIndex = 0;
    bool _screensFinished = false;
    bool _active = false;
    bool _valid = true;
};
