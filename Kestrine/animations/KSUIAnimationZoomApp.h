#pragma once

#include "animations/KSAppStatusBarTransitionInfo.h"
#include "animations/KSUIMainScreenAnimationController.h"
#include "graphics/InterfaceOrientation.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class KSAppView;
enum class KSAppViewDisplayMode : std::int64_t;
class KSApplication;
class KSLayoutState;
class KSShellStatusBarAssertion;
class SWAnimationSettings;
struct TKStatusBarAnimationParameters;
class TKStatusBarStyleRequest;
class TKView;
class WKSceneHostManager;
class WKSceneHostView;

// The common base of the animations that zoom an application between full
// screen and the home screen. It settles what does not move: the direction,
// the duration and delay from the request's settings, the status bar seen
// during the zoom, the live hosting of the application's scene for the
// animation, the home-screen wallpaper's style while and after zooming, and
// the clean-up. Subclasses add the motion. Main queue only.
class KSUIAnimationZoomApp : public KSUIMainScreenAnimationController {
public:
    enum class ZoomDirection : std::uint64_t {
        Up = 0,   // the application grows to full screen
        Down = 1, // the application shrinks away to the home screen
    };

    static constexpr const char* kLaunchHostRequester = "com.orvane.kestrine.launchwithzoomanimation";
    static constexpr const char* kSuspendHostRequester = "com.orvane.kestrine.suspendwithzoomanimation";
    static constexpr double kPhoneDefaultDuration = 0.4;
    static constexpr double kTabletDefaultDuration = 0.5;
    // The level of the assertion that hides the real status bar while zooming.
    static constexpr unsigned kHideStatusBarAssertionLevel = 3;

    KSUIAnimationZoomApp(std::shared_ptr<KSWorkspaceTransitionRequest> transitionRequest, ZoomDirection direction);
    ~KSUIAnimationZoomApp() override;

    ZoomDirection zoomDirection() const { return _zoomDirection; }
    // Zooming down, or a launch that was cancelled.
    bool isGoingHome() const;

    // Made on first read from the request's duration and delay.
    std::shared_ptr<const SWAnimationSettings> animationSettings() const override;
    void setAnimationSettings(std::shared_ptr<const SWAnimationSettings> settings) {
        _animationSettings = std::move(settings);
    }

    // Launch: the activating application's setting, else 0.4 s (0.5 s on a
    // tablet). Return home: the deactivating application's.
    double _animationDuration() const;
    double _animationDelay() const;
    bool _shouldHideAppStatusBar() const { return _hideAppStatusBar; }

    // What decides how the status bar changes.
    struct StatusBarState {
        bool goingHome = false;
        bool homeScreenHasOpenFolder = false;
        std::shared_ptr<const TKStatusBarStyleRequest> appStyleRequest;
        TKInterfaceOrientation appOrientation = TKInterfaceOrientation::Portrait;
        bool appStatusBarHidden = false;
        bool appIncludesStatusBarInCompatibilityFrame = false;
        std::shared_ptr<const TKStatusBarStyleRequest> homeStyleRequest;
        TKInterfaceOrientation homeOrientation = TKInterfaceOrientation::Portrait;
    };
    static KSAppStatusBarTransitionInfo statusBarTransitionInfoForState(const StatusBarState& state);

    // The shell's fake status bar goes from the transition's start to its
    // end with the parameters (KSUIController draws it).
    void animateFakeStatusBarWithParameters(const TKStatusBarAnimationParameters& parameters) const;

    const std::string& _hostRequester() const { return _hostRequesterName; }
    const std::shared_ptr<WKSceneHostView>& _contextHostView() const { return _contextHostViewStorage; }
    const std::shared_ptr<KSShellStatusBarAssertion>& _hideStatusBarAssertion() const {
        return _hideStatusBarAssertionStorage;
    }

protected:
    // `sideApplicationAlongside` false: a subclass attaches the side
    // application's animation itself, if at all.
    KSUIAnimationZoomApp(std::shared_ptr<KSWorkspaceTransitionRequest> transitionRequest, ZoomDirection direction,
                         bool sideApplicationAlongside);

    std::optional<std::vector<std::shared_ptr<KSWorkspaceApplication>>> _animationProgressDependencies() const override;
    bool _waitsForApplicationActivationIfNecessary() const override { return _requiresLiveHostView(); }
    void _prepareAnimation() override;
    void _cleanupAnimation() override;

    // The application that zooms: the deactivating one when zooming down, else the activating one.
    std::shared_ptr<KSWorkspaceApplication> _zoomingApp() const;

    // Sets the display mode of an application view that this animation
    // shows. The scene's live layers, which this animation holds while it
    // runs, go to the view when it is to show them live (LiveContent or
    // Automatic): else its host view would show nothing.
    void _setAppViewDisplayModeOptionsWithAnimationFactoryCompletion(
        const std::shared_ptr<KSAppView>& appView, KSAppViewDisplayMode mode, std::uint64_t options,
        const std::shared_ptr<SWUIAnimationFactory>& factory, std::function<void()> completion) const;

private:
    // The number of seconds the zooming application's setting holds, if any.
    std::optional<double> _secondsForSettings(std::uint32_t activationSetting, std::uint32_t deactivationSetting) const;
    // The layout the home screen comes back from, or goes to.
    std::shared_ptr<KSLayoutState> _zoomLayoutState() const;
    // A side application in that layout slides alongside the zoom.
    void _setupCoordinatingTransitions();

    ZoomDirection _zoomDirection;
    mutable std::shared_ptr<const SWAnimationSettings> _animationSettings;
    bool _hideAppStatusBar = false;
    std::shared_ptr<WKSceneHostManager> _transitioningSceneHostManager;
    std::string _hostRequesterName;
    std::shared_ptr<WKSceneHostView> _contextHostViewStorage;
    std::shared_ptr<KSShellStatusBarAssertion> _hideStatusBarAssertionStorage;
    // The application's own view, hidden while its copy zooms down.
    std::shared_ptr<TKView> _hiddenPrimaryElementView;

    KSAppStatusBarTransitionInfo _appStatusBarTransitionInfo() const;

protected:
    // A launch whose application must be seen live, never as a picture.
    virtual bool _requiresLiveHostView() const;
    virtual bool _prefersSceneSnapshot() const;
    // The home-screen wallpaper's choreography; subclasses call it when their motion begins.
    void _animateWallpaperWithFactory(const std::shared_ptr<const SWUIAnimationFactory>& factory);

    friend class KSUIAnimationZoomAppTestApi;
};
