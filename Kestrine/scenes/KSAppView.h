#pragma once

#include "scenes/KSAppViewBackgroundView.h"

#include "graphics/InterfaceOrientation.h"
#include "toolkit/TKPropertyAnimating.h"
#include "toolkit/TKView.h"
#include "welkin/WKSceneMonitorDelegate.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class KSApplication;
class KSAppView;
class KSAppViewStatusBarDescriptor;
class KSSceneViewAppIconView;
class KSZoomableCrossfadeView;
class SWUIAnimationFactory;
class TKView;
class WKSceneHostView;
class WKSceneMonitor;
class WKSDisplay;
class WKTKApplicationSceneClientSettingsDiffInspector;

// The modes an app view shows its application in.
enum class KSAppViewDisplayMode : std::int64_t {
    // The owner's placeholder view, or nothing in front of the background.
    Placeholder = 0,
    // A still image: the best snapshot or the default launch image.
    StaticContent = 1,
    // A snapshot of the live scene's current content.
    LiveSnapshot = 2,
    // The live scene.
    LiveContent = 3,
    // LiveContent while the application has live content, else the best
    // lesser mode; followed as the application's activation state changes.
    Automatic = 4,
};

// "Placeholder", "StaticContent", "LiveSnapshot", "LiveContent", "Automatic";
// "(Unknown)" for any other value.
std::string KSAppViewDisplayModeDescription(KSAppViewDisplayMode mode);

// Options of a display-mode request.
// A mode whose view cannot be made steps down to a lesser one.
inline constexpr std::uint64_t KSAppViewDisplayModeOptionFallBack = 0x1;
// The crossfade between two modes' views does not fade them as groups.
inline constexpr std::uint64_t KSAppViewDisplayModeOptionNoGroupOpacity = 0x2;
// The crossfade fades both views at once, as for translucent views.
inline constexpr std::uint64_t KSAppViewDisplayModeOptionTranslucentCrossfade = 0x4;
// The crossfade only fades the old view out over the new one (wins over 0x4).
inline constexpr std::uint64_t KSAppViewDisplayModeOptionOpaqueCrossfade = 0x8;
// The crossfade keeps the animation factory's own timing.
inline constexpr std::uint64_t KSAppViewDisplayModeOptionFactoryTiming = 0x10;
// Static content is a launch image, never a snapshot of the scene.
inline constexpr std::uint64_t KSAppViewDisplayModeOptionLaunchImagesOnly = 0x20;
// Static content may be a snapshot of the scene (launch images only wins).
inline constexpr std::uint64_t KSAppViewDisplayModeOptionAnyStaticContent = 0x40;
// Falling back goes straight to Placeholder.
inline constexpr std::uint64_t KSAppViewDisplayModeOptionFallBackToPlaceholder = 0x80;

// Who owns an app view: names the live-content requests of the view and
// ranks them against the other owners' views of the same application.
class KSAppViewHostRequester {
public:
    virtual ~KSAppViewHostRequester() = default;
    virtual std::string appViewRequesterIdentifier(const KSAppView& appView) const = 0;
    virtual std::int64_t appViewRequesterPriority(const KSAppView& appView) const = 0;
};

// Shows one application's scene on one display, in one of the display modes,
// with a background in the application's wallpaper style behind every mode.
//
// Every place that draws an application makes its own app view; each asks
// the scene's host manager for the live content under a requester string of
// its own (unique per view) and its owner's priority, and the host manager
// gives the live layers to one of them. A mode change crossfades from the
// view of the old mode to the view of the new one. Owners call invalidate
// before they drop the view; an invalidated view still on screen shows the
// invalid colour. Made with make(); main thread only.
class KSAppView : public TKView,
                  public TKPropertyAnimating,
                  public WKSceneMonitorDelegate,
                  public KSAppViewHostRequester {
public:
    using Completion = std::function<void()>;

    // Priority and identifier of a view made without a requester.
    static constexpr std::int64_t kDefaultRequesterPriority = 2;
    static constexpr const char* kRequesterIdentifier = "KSAppView";
    // The priority of a view that is its own requester.
    static constexpr std::int64_t kOwnRequesterPriority = 3;

    // `requester` nullptr: the defaults; the view itself: it is its own requester.
    static std::shared_ptr<KSAppView> make(std::shared_ptr<KSApplication> application, const Size& referenceSize,
                                           TKInterfaceOrientation orientation, std::shared_ptr<WKSDisplay> display,
                                           const KSAppViewHostRequester* requester);
    // With the view as its own requester.
    static std::shared_ptr<KSAppView> make(std::shared_ptr<KSApplication> application, const Size& referenceSize,
                                           TKInterfaceOrientation orientation, std::shared_ptr<WKSDisplay> display);
    ~KSAppView() override;

    // 0.35 s, for owners that do not time mode changes themselves.
    static std::shared_ptr<SWUIAnimationFactory> defaultDisplayModeAnimationFactory();

    const std::shared_ptr<KSApplication>& application() const { return _application; }
    const std::shared_ptr<WKSDisplay>& display() const { return _display; }
    const Size& referenceSize() const { return _referenceSize; }
    TKInterfaceOrientation orientation() const { return _orientation; }
    void setOrientation(TKInterfaceOrientation orientation);
    // In static content a change rebuilds the image for the new geometry.
    void updateReferenceSizeAndOrientation(const Size& referenceSize, TKInterfaceOrientation orientation);

    // --- Display modes
    KSAppViewDisplayMode displayMode() const { return _displayMode; }
    // Never Automatic.
    KSAppViewDisplayMode effectiveDisplayMode() const { return _effectiveDisplayMode; }
    std::uint64_t displayModeOptions() const { return _options; }
    // Answers the display mode after the request (the mode reached when it
    // fell back). `completion` runs once, when the change is shown. After
    // invalidate a programming error.
    KSAppViewDisplayMode setDisplayModeOptionsWithAnimationFactoryCompletion(
        KSAppViewDisplayMode mode, std::uint64_t options, const std::shared_ptr<SWUIAnimationFactory>& factory,
        Completion completion);
    KSAppViewDisplayMode setDisplayModeWithAnimationFactoryCompletion(
        KSAppViewDisplayMode mode, const std::shared_ptr<SWUIAnimationFactory>& factory, Completion completion) {
        return setDisplayModeOptionsWithAnimationFactoryCompletion(mode, 0, factory, std::move(completion));
    }

    const std::shared_ptr<TKView>& placeholderView() const { return _clientPlaceholderView; }
    void setPlaceholderViewWithAnimationFactory(const std::shared_ptr<TKView>& view,
                                                const std::shared_ptr<SWUIAnimationFactory>& factory);
    void setPlaceholderView(const std::shared_ptr<TKView>& view) { setPlaceholderViewWithAnimationFactory(view, nullptr); }
    const std::shared_ptr<TKView>& sceneSnapshotView() const { return _sceneSnapshotView; }
    void setSceneSnapshotView(const std::shared_ptr<TKView>& view);
    const std::shared_ptr<TKView>& staticContentView() const { return _staticContentView; }
    const std::shared_ptr<WKSceneHostView>& contextHostView() const { return _contextHostView; }
    const std::shared_ptr<TKView>& backgroundView() const { return _backgroundView; }
    // nullptr: a new background view of the app view's bounds.
    void setBackgroundView(std::shared_ptr<TKView> view);

    // --- Status bar
    const std::shared_ptr<KSAppViewStatusBarDescriptor>& statusBarDescriptor() const { return _statusBarDescriptor; }
    void setStatusBarDescriptor(std::shared_ptr<KSAppViewStatusBarDescriptor> descriptor);
    bool forcesStatusBarHidden() const;
    void setForcesStatusBarHidden(bool hidden);

    // --- Snapshots
    // A view of the live scene's current content; nullptr without live content.
    std::shared_ptr<TKView> liveSnapshotView() const;
    // Saves a snapshot of the scene as the application's suspend snapshot.
    void saveSuspendSnapshot();
    // The icon-and-name view the resize placeholders of this view share.
    const std::shared_ptr<KSSceneViewAppIconView>& cachedResizeIconView() const { return _cachedResizeIconView; }
    void setCachedResizeIconView(std::shared_ptr<KSSceneViewAppIconView> view) {
        _cachedResizeIconView = std::move(view);
    }

    // The wallpaper style the application asks for behind its content.
    KSWallpaperStyle _wallpaperStyle() const;

    // --- Live content
    const std::string& contextHostingRequester() const { return _contextHostingRequester; }
    std::int64_t contextHostingPriority() const { return _contextHostingPriority; }
    bool isInvalidated() const { return _invalidated; }
    // Stops asking for the scene's live layers (until the scene is made
    // again): for an owner that keeps the view on screen as its placeholder
    // while another view shows the scene.
    void disableContextHosting();
    // Ends every registration with the scene host; see the class comment.
    void invalidate();

    // As its own requester.
    std::string appViewRequesterIdentifier(const KSAppView&) const override { return kRequesterIdentifier; }
    std::int64_t appViewRequesterPriority(const KSAppView&) const override { return kOwnRequesterPriority; }

    void sceneMonitorSceneWasCreated(const std::shared_ptr<WKSceneMonitor>& monitor,
                                     const std::shared_ptr<WKScene>& scene) override;
    void sceneMonitorSceneWasDestroyed(const std::shared_ptr<WKSceneMonitor>& monitor,
                                       const std::shared_ptr<WKScene>& scene) override;
    void sceneMonitorSceneClientSettingsDidChangeWithDiffTransitionContext(
        const std::shared_ptr<WKSceneMonitor>& monitor, const std::shared_ptr<const WKSSceneClientSettingsDiff>& diff,
        const std::shared_ptr<WKSSceneTransitionContext>& transitionContext) override;

    // The corner radius of the view's layer; changes animate inside a view
    // animation, as its depth does.
    void setCornerRadius(double radius);
    double cornerRadius() const;

    Size sizeThatFits(const Size& size) const override;
    void layoutSubviews() override;
    // The bundle identifier, "displayMode", "forceStatusBarHidden" when true and the breadcrumb titles.
    std::string description() const override;

    // The application's scene on `display` (the main display when nullptr).
    static std::string sceneIdentifierForApplicationOnDisplay(const KSApplication& application,
                                                              const std::shared_ptr<WKSDisplay>& display);

private:
    // "zPosition" and "cornerRadius" too.
    bool _shouldAnimatePropertyWithKey(const std::string& key) const override;
    KSAppView(std::shared_ptr<KSApplication> application, const Size& referenceSize,
              TKInterfaceOrientation orientation, std::shared_ptr<WKSDisplay> display);
    void _setUpWithRequester(const KSAppViewHostRequester* requester);

    void _setEffectiveDisplayMode(KSAppViewDisplayMode mode, std::uint64_t options,
                                  const std::shared_ptr<SWUIAnimationFactory>& factory, Completion completion);
    void _configureViewForEffectiveDisplayMode(KSAppViewDisplayMode mode);
    std::shared_ptr<TKView> _viewForDisplayMode(KSAppViewDisplayMode mode) const;
    static KSAppViewDisplayMode _bestDisplayModeLessThanMode(KSAppViewDisplayMode mode);
    void _crossfade(const std::shared_ptr<TKView>& from, const std::shared_ptr<TKView>& to, std::uint64_t options,
                    bool immediate, const std::shared_ptr<SWUIAnimationFactory>& factory, Completion completion);
    void _crossfadeBetween(const std::shared_ptr<TKView>& from, const std::shared_ptr<TKView>& to,
                           std::uint64_t options, const std::shared_ptr<SWUIAnimationFactory>& factory,
                           Completion completion);
    void _configureStaticContentView();
    std::shared_ptr<TKView> _snapshotOrDefaultImageView() const;
    void _configureSceneSnapshotView();
    void _configureContextHostView();
    void _attachContextHostView();
    void _clearSnapshotViews();
    bool _hasLiveContent() const;
    void _updateActivationStateObservation();
    void _recheckLiveContentDependencies();
    void _enableContextHosting();
    void _updateStatusBarVisibility();
    void _updateStatusBarVisibilityForContextHostView();
    void _hotSwapStaticContentView();
    void _hotSwapLiveSnapshotView();
    void _applyWallpaperStyleToBackground();
    void _assertNotInvalidated() const;
    std::shared_ptr<WKScene> _scene() const;

    const std::shared_ptr<KSApplication> _application;
    Size _referenceSize;
    TKInterfaceOrientation _orientation;
    const std::shared_ptr<WKSDisplay> _display;
    KSAppViewDisplayMode _displayMode = KSAppViewDisplayMode::Placeholder;
    KSAppViewDisplayMode _effectiveDisplayMode = KSAppViewDisplayMode::Placeholder;
    std::uint64_t _options = 0;
    std::shared_ptr<WKSceneMonitor> _sceneMonitor;
    std::shared_ptr<WKTKApplicationSceneClientSettingsDiffInspector> _clientSettingsInspector;
    bool _invalidated = false;
    std::int64_t _contextHostingPriority = kDefaultRequesterPriority;
    std::string _contextHostingRequester;
    std::shared_ptr<TKView> _clientPlaceholderView;
    std::shared_ptr<TKView> _staticContentView;
    std::shared_ptr<TKView> _sceneSnapshotView;
    std::shared_ptr<WKSceneHostView> _contextHostView;
    std::shared_ptr<TKView> _backgroundView;
    std::shared_ptr<KSAppViewStatusBarDescriptor> _statusBarDescriptor;
    std::shared_ptr<KSSceneViewAppIconView> _cachedResizeIconView;
    std::shared_ptr<Object> _activationStateObservation;
    // Counts the crossfades begun, so that only the latest one tidies up.
    std::uint64_t _crossfadeGeneration = 0;
    // The running crossfade of two modes' views, which holds both while it runs.
    std::shared_ptr<KSZoomableCrossfadeView> _crossfadeView;
};
