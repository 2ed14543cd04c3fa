#pragma once

#include "scenes/KSAppView.h"
#include "scenes/KSLayoutElementContainerView.h"
#include "scenes/KSLayoutElementViewController.h"

#include "welkin/WKSceneMonitorDelegate.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

class KSApplication;
class SWUIAnimationFactory;
class WKScene;
class WKSDisplayLayoutElement;
class WKSceneMonitor;
class WKSSceneSettingsDiffInspector;
class WKTKApplicationSceneClientSettingsDiffInspector;

// The container of an application's layout element: holds the application's
// app view, turned to the container's orientation. Main thread only.
class KSAppContainerView : public KSLayoutElementContainerView {
public:
    using KSLayoutElementContainerView::KSLayoutElementContainerView;

    const std::shared_ptr<KSAppView>& appView() const { return _appView; }
    // The view it replaces is invalidated.
    void setAppView(const std::shared_ptr<KSAppView>& appView);
    KSAppViewDisplayMode displayMode() const;
    void setDisplayMode(KSAppViewDisplayMode mode);

    void setLayoutElementViewAlpha(double alpha) override;
    // Also invalidates and drops the app view.
    void prepareForReuse() override;
    // The app view's frame size, or the container's own size without one.
    Size sizeThatFits(const Size& size) const override;
    // A live snapshot of the application.
    std::shared_ptr<TKView> snapshotView() const;

private:
    std::shared_ptr<KSAppView> _appView;
};

// The layout element view controller of an application. It follows the
// application's scene on its display and keeps the element the display's
// layout publishes for the application up to date (frame, level, keyboard
// focus, backgrounded state); it holds the application's app view, whose
// first display mode comes from the entity's activation settings; and it
// styles and hides the side element's grabber from the application's status
// bar and the requests of other parts of the shell. Main thread only.
class KSAppContainerViewController : public KSLayoutElementViewController, public WKSceneMonitorDelegate {
public:
    static constexpr std::string_view kClassName = "KSAppContainerViewController";
    // The grabber styles: hidden, and the two colours it shows in.
    static constexpr std::int64_t kGrabberStyleDefault = 0;
    static constexpr std::int64_t kGrabberStyleLight = 1;
    static constexpr std::int64_t kGrabberStyleHidden = 2;

    using KSLayoutElementViewController::KSLayoutElementViewController;
    ~KSAppContainerViewController() override;

    std::string className() const override { return std::string(kClassName); }
    std::shared_ptr<KSAppContainerView> appContainerView();

    const std::shared_ptr<KSApplication>& application() const { return _application; }
    const std::string& sceneIdentifier() const { return _sceneIdentifier; }
    const std::shared_ptr<WKScene>& scene() const { return _scene; }
    std::shared_ptr<KSAppView> appView();
    KSAppViewDisplayMode displayMode();
    // Forwarded to the app view; without one `completion` runs at once.
    virtual void setDisplayModeOptionsWithAnimationFactoryCompletion(KSAppViewDisplayMode displayMode,
                                                                     std::uint64_t options,
                                                                     const std::shared_ptr<SWUIAnimationFactory>& factory,
                                                                     std::function<void()> completion);

    // The entity must be an application entity, and a configured controller
    // takes only the application it shows (a new record of it starts over).
    void configureWithEntityForElementLayoutState(const std::shared_ptr<KSWorkspaceEntity>& entity,
                                                  const std::shared_ptr<KSLayoutElement>& element,
                                                  const std::shared_ptr<KSLayoutState>& layoutState) override;
    void prepareForReuse() override;
    std::shared_ptr<TKView> snapshotView();

    // Counted per requester: each hide needs its own show.
    void setSideSwitcherGrabberHiddenForRequester(bool hidden, const void* requester);
    bool isSideSwitcherGrabberHidden() const { return !_sideSwitcherHiddenRequesters.empty(); }
    void viewWillLayoutSubviews() override;

    // "sceneID", "layoutRole", "level", "displayMode".
    std::string description() const override;

    void sceneMonitorSceneWasCreated(const std::shared_ptr<WKSceneMonitor>& monitor,
                                     const std::shared_ptr<WKScene>& scene) override;
    void sceneMonitorSceneSettingsDidChangeWithDiffPreviousSettings(
        const std::shared_ptr<WKSceneMonitor>& monitor, const std::shared_ptr<const WKSSceneSettingsDiff>& diff,
        const std::shared_ptr<const WKSSceneSettings>& previousSettings) override;
    void sceneMonitorEffectiveSceneSettingsDidChangeWithDiffPreviousSettings(
        const std::shared_ptr<WKSceneMonitor>& monitor, const std::shared_ptr<const WKSSceneSettingsDiff>& diff,
        const std::shared_ptr<const WKSSceneSettings>& previousSettings) override;
    void sceneMonitorSceneClientSettingsDidChangeWithDiffTransitionContext(
        const std::shared_ptr<WKSceneMonitor>& monitor, const std::shared_ptr<const WKSSceneClientSettingsDiff>& diff,
        const std::shared_ptr<WKSSceneTransitionContext>& transitionContext) override;
    void sceneMonitorPairingStatusDidChangeForExternalSceneIDs(const std::shared_ptr<WKSceneMonitor>& monitor,
                                                               const std::set<std::string>& sceneIDs) override;

protected:
    std::shared_ptr<KSLayoutElementContainerView> _newContainerView() const override;

private:
    void _configureWithScene(const std::shared_ptr<WKScene>& scene);
    void _invalidateSceneDerivedObjects();
    // Lets the delegate fill in the published element after `extra`.
    void _updateDisplayLayoutElement(const std::function<void(WKSDisplayLayoutElement&)>& extra);
    bool _hasKeyboardFocus() const;
    void _updateEffectiveLayoutElementVisibility();
    void _updateSideSwitcherGrabber();
    void _stopObservingLayoutTransitions();

    std::shared_ptr<KSApplication> _application;
    std::string _sceneIdentifier;
    std::shared_ptr<WKScene> _scene;
    std::shared_ptr<WKSceneMonitor> _monitor;
    std::shared_ptr<WKSSceneSettingsDiffInspector> _settingsInspector;
    std::shared_ptr<WKSSceneSettingsDiffInspector> _effectiveSettingsInspector;
    std::shared_ptr<WKTKApplicationSceneClientSettingsDiffInspector> _clientSettingsInspector;
    std::map<const void*, int> _sideSwitcherHiddenRequesters;
    std::shared_ptr<Object> _layoutTransitionObservation;
};
