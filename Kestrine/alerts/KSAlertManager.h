#pragma once

#include "alerts/KSAlertDelegate.h"
#include "alerts/KSAlertWindowDelegate.h"

#include "foundation/Object.h"
#include "foundation/ObserverList.h"
#include "welkin/WKSceneLayerManagerObserver.h"
#include "workspace/KSFullScreenAlertManager.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <set>
#include <vector>

class KSAlert;
class KSAlertManagerDelegate;
class KSAlertManagerObserver;
class KSAlertWindow;
class KSFullScreenAlert;
class TKScreen;
class WKScene;
class WKSceneHostManager;
class WKSDisplay;

// The stack of full-screen alerts of one screen, the active (top) one at
// index 0, and the window they are shown in. It makes the window on the
// first activation, in a scene of its own inside the shell, takes alerts up
// and down in a fixed order of steps, tears the window down when the last
// alert has left it, and reports every step to its observers. Its delegate
// gives the scene's frame and level and may give the window, the rotation
// defaults and whether a dismissed alert goes at once.
//
// Ownership: the stack holds its alerts; each alert holds the manager as its
// alert manager and delegate, and the manager breaks both links when the
// alert leaves. Observers and the delegate are held weakly. Main thread only.
class KSAlertManager : public Object,
                       public KSAlertDelegate,
                       public KSAlertWindowDelegate,
                       public WKSceneLayerManagerObserver,
                       public KSFullScreenAlertManager {
public:
    // A manager of `screen` with `delegate`; a missing one of either is a
    // programming error. Subclasses are made through the same factory.
    template <class Manager = KSAlertManager>
    static std::shared_ptr<Manager>
    withScreenDelegate(std::shared_ptr<TKScreen> screen,
                       const std::shared_ptr<KSAlertManagerDelegate>& delegate) {
        auto manager = std::make_shared<Manager>(std::move(screen), delegate);
        static_cast<KSAlertManager&>(*manager)._finishInitialization();
        return manager;
    }
    // Use withScreenDelegate.
    KSAlertManager(std::shared_ptr<TKScreen> screen, const std::shared_ptr<KSAlertManagerDelegate>& delegate);
    ~KSAlertManager() override;

    // The display whose screen `screen` is; nullptr for none.
    static std::shared_ptr<WKSDisplay> _displayForScreen(const std::shared_ptr<TKScreen>& screen);

    const std::shared_ptr<TKScreen>& screen() const { return _screen; }
    std::shared_ptr<KSAlertManagerDelegate> delegate() const { return _delegate.lock(); }
    void setDelegate(const std::shared_ptr<KSAlertManagerDelegate>& delegate) { _delegate = delegate; }
    const std::shared_ptr<KSAlertWindow>& alertWindow() const { return _alertWindow; }
    void setAlertWindow(std::shared_ptr<KSAlertWindow> window) { _alertWindow = std::move(window); }
    const std::shared_ptr<KSAlertWindow>& deferredAlertWindow() const { return _deferredAlertWindow; }
    void setDeferredAlertWindow(std::shared_ptr<KSAlertWindow> window) {
        _deferredAlertWindow = std::move(window);
    }
    // The alert scene (made on first need); nullptr when the scene host refused it.
    std::shared_ptr<WKScene> alertScene();
    // The host manager of the alert scene: hosting it shows the alert window's
    // content elsewhere. nullptr when there is no scene.
    std::shared_ptr<WKSceneHostManager> contextHostManager();

    // The top alert, or nullptr.
    std::shared_ptr<KSAlert> activeAlert() const;
    // The alert window holds child alerts besides its active one.
    bool hasStackedAlerts() const override;
    std::vector<std::shared_ptr<KSAlert>> stackedAlertsIncludingActiveAlert(bool includeActive) const;
    bool containsAlert(const std::shared_ptr<KSFullScreenAlert>& alert) const override;
    // Top first.
    std::vector<std::shared_ptr<KSAlert>> allAlerts() const { return _alerts; }
    // The same two, as the workspace sees them.
    std::shared_ptr<KSFullScreenAlert> activeFullScreenAlert() const override;
    std::vector<std::shared_ptr<KSFullScreenAlert>> allFullScreenAlerts() const override;
    std::optional<TKInterfaceOrientation> alertWindowInterfaceOrientation() const override;
    // Only the main screen's manager brings the lock alert up.
    bool isActivatingLockAlert() const override { return false; }

    // Makes the alert the top alert; the top alert again is refused with an error log.
    void activate(const std::shared_ptr<KSAlert>& alert);
    // Takes the alert out of the stack; false (logged) for one that is not in it.
    bool deactivate(const std::shared_ptr<KSFullScreenAlert>& alert) override;
    // Takes every alert out, top first.
    void deactivateAll();
    // Marks every alert with deactivation setting 8 ("alertAfterNextLaunch").
    void setAlertsShouldDeactivateAfterLaunch();
    // Deactivates the marked alerts, bottom first.
    void deactivateAlertsAfterLaunch();
    // An application animates in beneath the alerts: the window stops being opaque.
    void applicationWillAnimateActivation() override;
    void applicationFinishedAnimatingBeneathAlert();

    // nullptr is ignored; an observer already added stays as it is.
    void addObserver(const std::shared_ptr<KSAlertManagerObserver>& observer);
    void removeObserver(const std::shared_ptr<KSAlertManagerObserver>& observer) {
        removeObserver(observer.get());
    }
    void removeObserver(const KSAlertManagerObserver* observer);

    // KSAlertDelegate
    void alertRequestsBackgroundStyleChangeWithAnimationFactory(
        const std::shared_ptr<KSAlert>& alert, const std::shared_ptr<SWUIAnimationFactory>& factory) override;
    void alertDidChangeOrientationEventsEnabled(const std::shared_ptr<KSAlert>& alert) override;
    void alertDidChangeOccluding(const std::shared_ptr<KSAlert>& alert) override;
    void alertWillDismiss(const std::shared_ptr<KSAlert>& alert) override;
    void alertIsReadyToBeDeactivated(const std::shared_ptr<KSAlert>& alert) override;
    void alertIsReadyToBeRemovedFromView(const std::shared_ptr<KSAlert>& alert) override;
    void alertWantsToForceWallpaperTunnelUpdate(const std::shared_ptr<KSAlert>& alert) override;
    bool defaultShouldAutorotateForAlert(const KSAlert* alert) const override;
    TKInterfaceOrientation
    defaultInterfaceOrientationForPresentationOfAlert(const KSAlert* alert) const override;
    TKInterfaceOrientationMask
    defaultSupportedInterfaceOrientationsForAlert(const KSAlert* alert) const override;
    void alertDidChangeFaceContactExpectation(const std::shared_ptr<KSAlert>& alert,
                                              bool expectsFaceContact) override;

    // KSAlertWindowDelegate: the alert defaults for no particular alert.
    bool defaultShouldAutorotateForAlertWindow(const KSAlertWindow& window) const override;
    TKInterfaceOrientation
    defaultInterfaceOrientationForPresentationOfAlertWindow(const KSAlertWindow& window) const override;
    TKInterfaceOrientationMask
    defaultSupportedInterfaceOrientationsForAlertWindow(const KSAlertWindow& window) const override;

    // WKSceneLayerManagerObserver: the scene is in the foreground while the
    // window's layers are in it.
    void sceneLayerManagerDidAddLayer(const std::shared_ptr<WKSceneLayerManager>& manager,
                                      const std::shared_ptr<WKSceneLayer>& layer) override;
    void sceneLayerManagerDidRemoveLayer(const std::shared_ptr<WKSceneLayerManager>& manager,
                                         const std::shared_ptr<WKSceneLayer>& layer) override;

    std::string description() const override { return descriptionWithMultilinePrefix({}); }
    // "alertCount"; the body adds the section "alerts" when there are any.
    SWDescriptionBuilder succinctDescriptionBuilder() const override;
    SWDescriptionBuilder
    descriptionBuilderWithMultilinePrefix(std::string_view multilinePrefix) const override;

protected:
    // After construction, once the manager is held; runs once.
    virtual void _finishInitialization();

    // Hooks for the main screen's manager; called only by the manager itself.
    virtual void _noteWillDisplayAlert(const std::shared_ptr<KSAlert>& alert);
    virtual bool _canAutorotate() const { return true; }
    virtual void _noteAlertWillDismiss(const std::shared_ptr<KSAlert>& /*alert*/) {}
    // `index` is the alert's index at the time it was taken down; std::nullopt when it had left the stack.
    virtual void _noteFinishedWithAlertAtIndex(const std::shared_ptr<KSAlert>& alert,
                                               std::optional<std::size_t> index);
    virtual void _deactivate(const std::shared_ptr<KSAlert>& alert);

    std::shared_ptr<KSAlertManager> _self() { return sharedFromThis<KSAlertManager>(); }
    std::optional<std::size_t> _indexOfAlert(const std::shared_ptr<KSAlert>& alert) const;

private:
    void _activate(const std::shared_ptr<KSAlert>& alert);
    void _createAlertWindowIfNecessaryForAlert(const std::shared_ptr<KSAlert>& alert);
    void _removeFromViewOldAlertIndex(const std::shared_ptr<KSAlert>& alert,
                                      std::optional<std::size_t> index);
    void _makeAlertWindowOpaque(bool opaque);
    void _resetAlertWindowOpacity();
    // The alert scene asks for the proximity sensor to watch for a face while
    // the top alert expects one, and for its plain use otherwise.
    void _updateSceneClientSettings();
    Rect _sceneFrame() const;
    double _sceneLevel() const;
    template <class Method, class... Arguments> void _notify(Method method, const Arguments&... arguments);

    std::shared_ptr<TKScreen> _screen;
    std::shared_ptr<WKScene> _alertScene;
    std::shared_ptr<KSAlertWindow> _alertWindow;
    std::shared_ptr<KSAlertWindow> _deferredAlertWindow;
    std::vector<std::shared_ptr<KSAlert>> _alerts;
    ObserverList<KSAlertManagerObserver> _observers;
    std::set<std::shared_ptr<KSAlert>> _removalPendingAlerts;
    bool _deactivatingAllAlerts = false;
    bool _initialized = false;
    std::weak_ptr<KSAlertManagerDelegate> _delegate;
};

// The main workspace's alert manager (the workspace is made when needed).
std::shared_ptr<KSAlertManager> KSWorkspaceMainAlertManager();
