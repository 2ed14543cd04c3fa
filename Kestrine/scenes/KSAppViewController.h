#pragma once

#include "scenes/KSAppView.h"

#include "toolkit/TKViewController.h"
#include "welkin/WKSceneMonitorDelegate.h"

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

class KSApplication;
class KSApplicationSceneUpdateTransaction;
class KSAppViewController;
class KSOrientationTransformWrapperView;
class KSWorkspaceApplication;
class KSWorkspaceEntity;
class WKSAction;

// How much of its application a single-application view controller shows.
enum class KSAppViewControllerMode : std::int64_t {
    // No app view; the application is not active here.
    None = 0,
    // The app view shows static content; the application is not active here.
    Static = 1,
    // The application is activated and its scene shown live.
    Live = 2,
};

// "None", "Static", "Live"; "(unknown)" for any other value.
std::string_view KSAppViewControllerModeDescription(KSAppViewControllerMode mode);

class KSAppViewControllerDelegate {
public:
    virtual ~KSAppViewControllerDelegate() = default;
    virtual void appViewControllerWillActivateApplication(KSAppViewController&) {}
    virtual void appViewControllerDidDeactivateApplication(KSAppViewController&) {}
    virtual void appViewControllerDidTransitionFromModeToMode(KSAppViewController&, KSAppViewControllerMode,
                                                              KSAppViewControllerMode) {}
};

// Shows one application outside the workspace's own layout (for example on
// the lock screen): it makes the application's app view, inside a wrapper
// that turns it into the controller's orientation, activates the
// application's scene on the main display with activation source 7 while
// Live and sends it to the background when it leaves Live. While Live it
// watches the scene: an application that ends is activated again at once.
// With the automatic lifecycle the controller is Live from the moment its
// view starts to appear until it has disappeared, and None once it leaves
// its parent; without it every request applies at once. After invalidate
// the controller stays at None; its owner invalidates it before letting it
// go. Main thread only.
class KSAppViewController : public TKViewController, public WKSceneMonitorDelegate {
public:
    using Actions = std::set<std::shared_ptr<WKSAction>>;

    // The entity must be an application entity (asserted).
    KSAppViewController(std::string identifier, const std::shared_ptr<KSWorkspaceEntity>& entity);
    // The entity as an application entity; a missing entity or one of another
    // kind is a programming error.
    static std::shared_ptr<KSWorkspaceApplication> checkedApplicationEntity(const std::shared_ptr<KSWorkspaceEntity>& entity);
    ~KSAppViewController() override;

    const std::string& identifier() const { return _identifier; }
    const std::shared_ptr<KSApplication>& application() const { return _application; }
    const std::string& bundleIdentifier() const { return _bundleIdentifier; }
    const std::shared_ptr<KSAppView>& appView() const { return _appView; }
    // Made with the view; holds the app view.
    const std::shared_ptr<KSOrientationTransformWrapperView>& orientationWrapperView() const {
        return _orientationWrapperView;
    }
    // The scene updates begun for the application and not yet complete.
    const std::vector<std::shared_ptr<KSApplicationSceneUpdateTransaction>>& activeTransitions() const {
        return _activeTransitions;
    }

    std::shared_ptr<KSAppViewControllerDelegate> delegate() const { return _delegate.lock(); }
    void setDelegate(const std::shared_ptr<KSAppViewControllerDelegate>& delegate) { _delegate = delegate; }
    // Display options of the app view; KSAppViewDisplayModeOptionFallBack unless set.
    std::uint64_t options() const { return _options; }
    void setOptions(std::uint64_t options) { _options = options; }
    // Delivered at once while Live, else with the next activation.
    const Actions& actionsToDeliver() const { return _actionsToDeliver; }
    void setActionsToDeliver(Actions actions);
    bool automatesLifecycle() const { return _automatesLifecycle; }
    void setAutomatesLifecycle(bool automates);
    // Activations then carry the identifier as the ignoring-occlusions reason.
    bool ignoresOcclusions() const { return _ignoresOcclusions; }
    void setIgnoresOcclusions(bool ignores) { _ignoresOcclusions = ignores; }

    KSAppViewControllerMode requestedMode() const { return _requestedMode; }
    void setRequestedMode(KSAppViewControllerMode mode);
    KSAppViewControllerMode currentMode() const { return _currentMode; }

    bool canHostAnApp() const { return true; }
    bool isHostingAnApp() const { return _currentMode == KSAppViewControllerMode::Live; }
    std::shared_ptr<KSApplication> hostedApp() const { return isHostingAnApp() ? _application : nullptr; }
    void hostedAppWillRotateToInterfaceOrientation(TKInterfaceOrientation orientation);

    // Mode None, no delegate, no actions; later requests are ignored.
    void invalidate();

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    void willMoveToParentViewController(const std::shared_ptr<TKViewController>& parent) override;
    // A hosted scene that takes no device-orientation events turns with the
    // window, over the turn's duration and in step with the shell's drawing.
    void viewWillTransitionToSizeWithTransitionCoordinator(
        const Size& size, const std::shared_ptr<TKViewControllerTransitionCoordinator>& coordinator) override;

    // An application whose scene goes while Live is activated again.
    void sceneMonitorSceneWasDestroyed(const std::shared_ptr<WKSceneMonitor>& monitor,
                                       const std::shared_ptr<WKScene>& scene) override;

    // While Live nothing else may send the hosted scene to the background or
    // take away the occlusion-ignoring reason it was activated with: either
    // is logged as an error.
    void sceneMonitorSceneSettingsDidChangeWithDiffPreviousSettings(
        const std::shared_ptr<WKSceneMonitor>& monitor, const std::shared_ptr<const WKSSceneSettingsDiff>& diff,
        const std::shared_ptr<const WKSSceneSettings>& previousSettings) override;

private:
    void _updateForAppearance(bool visible);
    void _applyMode(KSAppViewControllerMode mode);
    void _makeAppViewIfNeeded();
    void _dropAppView();
    void _resetOrientationWrapperView();
    // Watches the scene and brings the application to the foreground.
    void _activateApp();
    void _reallyActivateApp();
    // Interrupts the running updates and sends the scene to the background.
    void _deactivateHostedApp();
    void _sendActions(Actions actions);

    const std::string _identifier;
    std::shared_ptr<KSApplication> _application;
    std::string _bundleIdentifier;
    std::weak_ptr<KSAppViewControllerDelegate> _delegate;
    std::shared_ptr<KSAppView> _appView;
    std::shared_ptr<KSOrientationTransformWrapperView> _orientationWrapperView;
    std::vector<std::shared_ptr<KSApplicationSceneUpdateTransaction>> _activeTransitions;
    // Only while Live.
    std::shared_ptr<WKSceneMonitor> _sceneMonitor;
    std::uint64_t _options = KSAppViewDisplayModeOptionFallBack;
    Actions _actionsToDeliver;
    bool _automatesLifecycle = true;
    bool _ignoresOcclusions = false;
    bool _invalidated = false;
    KSAppViewControllerMode _requestedMode = KSAppViewControllerMode::None;
    KSAppViewControllerMode _currentMode = KSAppViewControllerMode::None;
};
