#pragma once

#include "base/KSSecureWindow.h"
#include "foundation/Object.h"
#include "foundation/ObserverList.h"
#include "graphics/Geometry.h"
#include "kestrinefoundation/KSFLegibilitySettingsProvider.h"
#include "kestrinefoundation/KSFWallpaperConfiguration.h"
#include "kestrinefoundation/KSFWallpaperView.h"
#include "kestrineui/KSUIActiveOrientationObserver.h"
#include "toolkit/TKSettingsKeyObserver.h"
#include "toolkit/TKWindow.h"
#include "wallpaper/KSWallpaperObserver.h"
#include "wallpaper/KSWallpaperServer.h"
#include "wallpaper/KSWallpaperStyle.h"
#include "wallpaper/KSWallpaperStyleInfo.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

class KSComposedWallpaperSpecification;
class KSFakeBlur;
class KSFFileCache;
class KSFShimraWallpaperView;
class KSWallpaperPreviewSnapshotCache;
class KSWallpaperTallydLogger;
class Notification;
class KSWallpaperControllerCoordinator;
class KSWallpaperEffectView;
class SWUIAnimationFactory;
class TKColor;
class TKImage;
class TKLegibilitySettings;
class TKView;

// Variants of the wallpaper.
constexpr std::int64_t KSWallpaperVariantLockScreen = 0;
constexpr std::int64_t KSWallpaperVariantHomeScreen = 1;

// Who the wallpaper takes its orientation from: at rest (Default) the home
// screen's rotations and the shell's active orientation; the switcher and the
// lock screen take it over while they are shown.
enum class KSWallpaperOrientationSource : std::int64_t {
    Default = 0,
    KSUIController = 1,
    ActiveOrientation = 2,
    Switcher = 3,
    LockScreen = 4,
};
// The source's name in the log; empty for a value that names no source.
std::string KSWallpaperOrientationSourceName(KSWallpaperOrientationSource source);

// The window the wallpaper lives in, below every other window of the shell.
class KSWallpaperWindow final : public KSWindowSubclass<KSWallpaperWindow, KSSecureWindow> {};

// The one owner of the wallpaper on the main display. It keeps a window of its
// own below every other window, fills it with the wallpaper views of the
// current configuration (one view shared by both variants, or one per
// variant) and switches between the lock-screen look (variant 0) and the
// home-screen look (variant 1). Each variant shows the style request of the
// highest priority held; reasons held by name hide, keep, zoom or suspend the
// wallpaper; observers hear about a variant's picture, legibility and
// geometry. Main thread only.
class KSWallpaperController final : public Object,
                                    public KSFWallpaperConfigurationManagerDelegate,
                                    public KSFWallpaperViewInternalObserver,
                                    public KSFLegibilitySettingsProviderDelegate,
                                    public KSUIActiveOrientationObserver,
                                    public KSWallpaperServerDelegate,
                                    public TKSettingsKeyObserver {
public:
    using Completion = std::function<void(bool finished)>;

    // Made once, in portrait and showing the home variant.
    static std::shared_ptr<KSWallpaperController> create();
    // A controller of its own (the shared instance is one of these).
    static std::shared_ptr<KSWallpaperController> withOrientationVariant(std::int64_t orientation,
                                                                         std::int64_t variant);

    KSWallpaperController() = default;
    ~KSWallpaperController() override;

    // --- Window.
    std::shared_ptr<TKWindow> _window() const { return _wallpaperWindow; }
    TKWindowLevel windowLevel() const;
    void setWindowLevel(TKWindowLevel level);
    std::int64_t orientation() const { return _orientation; }

    // --- Orientation. The wallpaper turns its container itself and follows
    // one source at a time; with the cross-fade it goes through black.
    void setActiveOrientationSourceAndUpdateToOrientationUsingCrossfadeToBlack(KSWallpaperOrientationSource source,
                                                                              std::int64_t orientation,
                                                                              bool crossfade);
    KSWallpaperOrientationSource activeOrientationSource() const { return _activeOrientationSource; }
    void orientationSourceWillRotateToInterfaceOrientationDuration(KSWallpaperOrientationSource, std::int64_t,
                                                                   double) {}
    void orientationSourceWillAnimateRotationToInterfaceOrientationDuration(KSWallpaperOrientationSource source,
                                                                            std::int64_t orientation,
                                                                            double duration);
    void orientationSourceDidRotateFromInterfaceOrientation(KSWallpaperOrientationSource source,
                                                            std::int64_t fromOrientation);
    // The rotation itself: animated when called inside an animation block.
    void willAnimateRotationToInterfaceOrientationDuration(std::int64_t orientation, double duration);
    bool isCoalescingGeometryChanges() const { return _coalescingGeometryChanges; }
    // KSUIActiveOrientationObserver
    void activeInterfaceOrientationWillChangeToOrientation(TKInterfaceOrientation) override {}
    void activeInterfaceOrientationDidChangeToOrientationWillAnimateWithDurationFromOrientation(
        TKInterfaceOrientation orientation, double duration, TKInterfaceOrientation fromOrientation) override;

    // --- Variant. -1 until the first switch.
    std::int64_t variant() const { return _displayedVariant; }
    void setVariant(std::int64_t variant);
    // The completion runs once both the outgoing look has faded and the
    // incoming one shown (at once for the variant already shown).
    void setVariantWithOutAnimationFactoryInAnimationFactoryCompletion(
        std::int64_t variant, const std::shared_ptr<const SWUIAnimationFactory>& outFactory,
        const std::shared_ptr<const SWUIAnimationFactory>& inFactory, const Completion& completion);
    bool variantsShareWallpaper() const;

    // --- Views.
    const std::shared_ptr<KSFWallpaperView>& lockscreenWallpaperView() const { return _lockscreenWallpaperView; }
    const std::shared_ptr<KSFWallpaperView>& homescreenWallpaperView() const { return _homescreenWallpaperView; }
    const std::shared_ptr<KSFWallpaperView>& sharedWallpaperView() const { return _sharedWallpaperView; }
    const std::shared_ptr<TKView>& wallpaperContainerView() const { return _wallpaperContainerView; }
    // A new view for the configuration, not yet inserted; none for a kind of
    // wallpaper that cannot be shown.
    std::shared_ptr<KSFWallpaperView> vendWallpaperViewForConfigurationForVariantSharedOptions(
        const KSFWallpaperConfiguration& configuration, std::int64_t variant, bool shared, std::uint64_t options);
    KSFWallpaperLocations variantsThatDarkenWallpaperToEnsureLegibilityForWallpaperType(std::int64_t) const {
        return 0;
    }

    // --- Observers: held weakly, per variant; other variants are ignored.
    void addObserverForVariant(const std::shared_ptr<KSWallpaperObserver>& observer, std::int64_t variant);
    void removeObserverForVariant(const KSWallpaperObserver* observer, std::int64_t variant);

    // --- Configuration.
    std::shared_ptr<KSFWallpaperConfigurationManager> wallpaperConfigurationManager();
    // The variant's picture (from its configuration); setting one stores a
    // still-image configuration for that variant alone.
    std::shared_ptr<TKImage> wallpaperImageForVariant(std::int64_t variant) const;
    void setWallpaperImageForVariant(const std::shared_ptr<TKImage>& image, std::int64_t variant);

    // --- Composed wallpapers. The lock screen's composed wallpaper, shared
    // with the home screen once built ("SharedComposedWallpaper"); clearing
    // it keeps what it built. Setting the same composition again changes nothing.
    const std::shared_ptr<const KSComposedWallpaperSpecification>& overriddenComposedWallpaperSpecification() const {
        return _overriddenComposedWallpaperSpecification;
    }
    void setOverriddenComposedWallpaperSpecification(
        const std::shared_ptr<const KSComposedWallpaperSpecification>& composition);
    // The cache of downloaded wallpaper assets, in the shell's own data folder
    // ("Wallpaper/Cache", mode 0700), made on first use.
    std::shared_ptr<KSFFileCache> downloadedWallpaperCache();
    // The lock-screen and home-screen previews, dropped as their wallpaper changes.
    const std::shared_ptr<KSWallpaperPreviewSnapshotCache>& previewCache() const { return _previewCache; }
    // The screen has gone dark: the wallpaper views let go of the pictures
    // they can decode again, until they are next drawn.
    void letPicturesGoWhileScreenIsDark();
    // KSWallpaperServerDelegate: answered on the main queue.
    void wallpaperServerFetchThumbnailDataForVariantCompletionHandler(KSWallpaperServer& server, std::int64_t variant,
                                                                     ThumbnailCompletion completion) override;

    // --- Analytics: what each location shows, sent after every update and
    // again each midnight.
    const std::shared_ptr<KSWallpaperTallydLogger>& wallpaperTallydLogger();
    void setWallpaperTallydLogger(const std::shared_ptr<KSWallpaperTallydLogger>& logger) {
        _wallpaperTallydLogger = logger;
    }

    // --- Legibility and colour. Legibility of a variant other than 0 and 1
    // without a shared view raises.
    std::shared_ptr<const TKLegibilitySettings> legibilitySettingsForVariant(std::int64_t variant) const;
    // The content colour of the variant's legibility settings, or none.
    std::shared_ptr<const TKColor> averageColorForVariant(std::int64_t variant) const;
    std::shared_ptr<const TKColor> averageColorInRectForVariant(const Rect& rect, std::int64_t variant) const;
    std::shared_ptr<const TKColor> averageColorInRectForVariantWithSmudgeRadius(const Rect& rect, std::int64_t variant,
                                                                               double radius) const;
    double contrastForVariant(std::int64_t variant) const;
    double contrastInRectForVariant(const Rect& rect, std::int64_t variant) const;
    double contrastInRectContrastWithinBoxesContrastBetweenBoxesForVariant(const Rect& rect, double* within,
                                                                           double* between,
                                                                           std::int64_t variant) const;
    std::shared_ptr<KSFWallpaperView> _activeWallpaperView() const { return _wallpaperViewForVariant(_displayedVariant); }

    // The home-screen wallpaper lightly blurred and tinted, made on first
    // request and kept until the home wallpaper changes; none without one.
    std::shared_ptr<TKImage> homescreenLightForegroundBlurImage();
    // `rect` (wallpaper coordinates) in the unit coordinates of that image as
    // it lies centred on the wallpaper; the null rectangle without an image.
    Rect homescreenLightForegroundBlurImageContentsRectForWallpaperRelativeRect(const Rect& rect);

    // --- Styles. Priorities outside 0 to 13 raise. Each answers whether the
    // look of the variant changes.
    bool setWallpaperStyleForPriorityForVariantWithAnimationFactory(
        KSWallpaperStyle style, std::int64_t priority, std::int64_t variant,
        const std::shared_ptr<const SWUIAnimationFactory>& factory);
    bool setWallpaperStyleTransitionStateForPriorityForVariantWithAnimationFactory(
        const KSWallpaperStyleTransitionState& state, std::int64_t priority, std::int64_t variant,
        const std::shared_ptr<const SWUIAnimationFactory>& factory);
    bool removeWallpaperStyleForPriorityForVariantWithAnimationFactory(
        std::int64_t priority, std::int64_t variant, const std::shared_ptr<const SWUIAnimationFactory>& factory);
    // None for variants other than 0 and 1.
    std::shared_ptr<KSWallpaperStyleInfo> wallpaperStyleInfoForVariant(std::int64_t variant) const;
    const std::shared_ptr<KSWallpaperStyleInfo>& homescreenStyleInfo() const { return _homescreenStyleInfo; }
    const std::shared_ptr<KSWallpaperStyleInfo>& lockscreenStyleInfo() const { return _lockscreenStyleInfo; }
    KSWallpaperStyleTransitionState currentHomescreenStyleTransitionState() const;
    // Home-screen style requests made while a delay is held take effect,
    // together, when the last reason ends.
    void beginDelayingHomescreenStyleChangesForReason(const std::string& reason);
    void endDelayingHomescreenStyleChangesForReasonAnimationFactory(
        const std::string& reason, const std::shared_ptr<const SWUIAnimationFactory>& factory);
    bool shouldDelayHomescreenStyleUpdates() const { return !_homescreenStyleChangeDelayReasons.empty(); }
    // Per-application home-screen styles (KSWallpaperControllerCoordinator).
    bool setHomescreenStyleForBundleIdentifierWithPriorityAnimationFactory(
        KSWallpaperStyle style, const std::optional<std::string>& bundleIdentifier, std::int64_t priority,
        const std::shared_ptr<const SWUIAnimationFactory>& factory);
    bool setHomescreenStyleTransitionStateForBundleIdentifierWithPriorityAnimationFactory(
        const KSWallpaperStyleTransitionState& state, const std::optional<std::string>& bundleIdentifier,
        std::int64_t priority, const std::shared_ptr<const SWUIAnimationFactory>& factory);
    bool removeHomescreenStyleForBundleIdentifierWithPriorityAnimationFactory(
        const std::optional<std::string>& bundleIdentifier, std::int64_t priority,
        const std::shared_ptr<const SWUIAnimationFactory>& factory);
    const std::shared_ptr<KSWallpaperControllerCoordinator>& trellisCoordinator();
    bool isSuspendingMotionEffectsForBlur() const { return _isSuspendingMotionEffectsForBlur; }

    // --- Reasons. Each is a set: adding one twice holds it once.
    // While any require reason is held nothing hides the wallpaper and Hidden counts as Normal.
    void beginRequiringWithReason(const std::string& reason);
    void endRequiringWithReason(const std::string& reason);
    bool isWallpaperRequired() const { return !_requireWallpaperReasons.empty(); }
    void suspendColorSamplingForReason(const std::string& reason);
    void resumeColorSamplingForReason(const std::string& reason);
    bool isColorSamplingSuspended() const { return !_suspendColorSamplingReasons.empty(); }
    void suspendWallpaperAnimationForReason(const std::string& reason);
    void resumeWallpaperAnimationForReason(const std::string& reason);
    bool isWallpaperAnimationSuspended() const { return !_suspendWallpaperAnimationReasons.empty(); }
    void setDisallowsRasterizationForVariantWithReason(bool disallows, std::int64_t variant,
                                                       const std::string& reason);

    // --- Zoom, alpha, contents rectangle. With reduce motion on the scale is always 1.
    double homescreenWallpaperScale() const { return _homescreenWallpaperScale; }
    double lockscreenWallpaperScale() const { return _lockscreenWallpaperScale; }
    void setHomescreenWallpaperScale(double scale) { setHomescreenWallpaperScaleWithAnimationFactory(scale, nullptr); }
    void setHomescreenWallpaperScaleWithAnimationFactory(double scale,
                                                         const std::shared_ptr<const SWUIAnimationFactory>& factory);
    void setLockscreenWallpaperScale(double scale) { setLockscreenWallpaperScaleWithAnimationFactory(scale, nullptr); }
    void setLockscreenWallpaperScaleWithAnimationFactory(double scale,
                                                         const std::shared_ptr<const SWUIAnimationFactory>& factory);
    double lockscreenOnlyWallpaperAlpha() const { return _lockscreenOnlyWallpaperAlpha; }
    // Clamped to 0...1; shown on the lock view whenever the lock variant is.
    void setLockscreenOnlyWallpaperAlpha(double alpha);
    void setLockscreenWallpaperContentsRect(const Rect& rect);

    // --- Moving photo. A lock (or shared) wallpaper whose configuration is a
    // moving photo shows its still picture with a playback stand-in over it,
    // which plays the clip for kShimraPlaybackDuration seconds when pressed in
    // the interactive mode of the locked device; in the still mode of the
    // unlocked device it takes no press.
    static constexpr double kShimraPlaybackDuration = 3;
    static constexpr std::int64_t kShimraModeInteractive = 0;
    static constexpr std::int64_t kShimraModeStill = 1;
    // The lock view's stand-in, else the shared view's, else none.
    std::shared_ptr<KSFShimraWallpaperView> shimraWallpaperView() const;
    std::int64_t shimraWallpaperMode() const { return _shimraWallpaperMode; }
    void updateShimraWallpaperForLockedState();
    // false while the clip plays (the caller switches once it ends), else
    // switches to the still mode and answers true.
    bool updateShimraWallpaperForUnlockedState();

    // --- Overlay hosted above the wallpaper.
    void startHostingWallpaperOverlay(const std::shared_ptr<TKView>& overlay);
    std::shared_ptr<TKView> relinquishHostingOfWallpaperOverlay();

    // --- Fake blur views: held weakly per variant (the home table for a
    // non-zero variant). A wallpaper view keeps its blurred images only
    // while a blur view of a variant it serves is registered.
    void _registerFakeBlurView(const std::shared_ptr<KSFakeBlur>& view);
    void _unregisterFakeBlurView(const KSFakeBlur* view);
    // The wallpaper view of the blur view's variant.
    std::shared_ptr<KSFWallpaperView> _sourceForFakeBlurView(const KSFakeBlur& view) const;
    // A flat tint view for a style other than Normal while Reduce
    // Transparency is on, else a fake blur view turned to the controller's orientation.
    std::shared_ptr<KSFakeBlur> _newFakeBlurViewForVariantStyleTransformOptions(std::int64_t variant,
                                                                               KSWallpaperStyle style,
                                                                               std::uint64_t transformOptions);
    // `rect` (points) of the variant's wallpaper in `style` as it fills the
    // screen, zoomed by `zoomFactor`; `style` becomes the style the picture
    // really shows. None without a wallpaper view.
    std::shared_ptr<TKImage> _getImageInRectWithZoomFactorForVariantStyle(const Rect& rect, double zoomFactor,
                                                                         std::int64_t variant,
                                                                         KSWallpaperStyle& style);

    std::string description() const override;

    // --- Callbacks of the configuration manager and the wallpaper views.
    // Shows the changed wallpapers, then posts the external change.
    void wallpaperConfigurationManagerDidChangeWallpaperConfigurationForVariants(
        KSFWallpaperConfigurationManager& manager, KSFWallpaperLocations locations) override;
    void wallpaperViewDidInvalidateGeometry(KSFWallpaperView& view) override;
    void wallpaperViewDidChangeWantsRasterization(KSFWallpaperView& view) override;
    void wallpaperViewDidInvalidateBlurs(KSFWallpaperView& view) override;
    void wallpaperViewDidChangeZoomFactor(KSFWallpaperView& view, double zoomFactor) override;
    void providerLegibilitySettingsChanged(KSFLegibilitySettingsProvider& provider) override;
    // A change of the wallpaper's tunable settings renews the blur views' images.
    void settingsChangedValueForKey(const std::shared_ptr<TKSettings>& settings, const std::string& key) override;

private:
    void _initWithOrientationVariant(std::int64_t orientation, std::int64_t variant);
    void _updateWallpaperForLocationsOptionsWithCompletion(KSFWallpaperLocations locations, std::uint64_t options,
                                                           const std::function<void()>& completion);
    void _updateSharedWallpaper(std::uint64_t options);
    void _saveWallpaperTallydKeysForLocationsWithConfiguration(KSFWallpaperLocations locations,
                                                               const KSFWallpaperConfiguration& configuration);
    void _noteSignificantTimeChanged(const Notification& notification);
    std::shared_ptr<const KSComposedWallpaperSpecification> _lockScreenWallpaperSpecificationFromProfile() const {
        return _overriddenComposedWallpaperSpecification;
    }
    std::shared_ptr<const KSComposedWallpaperSpecification> _homeScreenWallpaperSpecificationFromProfile() const {
        return nullptr;
    }
    void _rebuildComposedWallpapers();
    void _checkForComposedWallpapersAtLaunch();
    void _updateSeparateWallpaperForLocations(KSFWallpaperLocations locations, std::uint64_t options);
    void _switchShimraWallpaperToMode(std::int64_t mode);
    void _clearWallpaperView(std::shared_ptr<KSFWallpaperView>& view);
    void _insertWallpaperView(const std::shared_ptr<KSFWallpaperView>& view);
    // Calls `body` with each variant `view` serves: 0 for the lock or shared view, 1 for the home or shared view.
    void _forVariantsOfView(const KSFWallpaperView& view, const std::function<void(std::int64_t)>& body) const;

    void _handleWallpaperChangedForVariant(std::int64_t variant);
    void _handleWallpaperLegibilitySettingsChangedForVariant(std::int64_t variant);
    void _handleWallpaperGeometryChangedForVariant(std::int64_t variant);
    void _setWallpaperViewsRotating(bool rotating);
    ObserverList<KSWallpaperObserver>* _observersForVariant(std::int64_t variant);

    std::vector<std::weak_ptr<KSFakeBlur>>& _fakeBlurViewsForVariant(std::int64_t variant);
    std::vector<std::shared_ptr<KSFakeBlur>> _liveFakeBlurViewsForVariant(std::int64_t variant);
    void _updateBlurGeneration();
    void _reconfigureBlurViewsForVariant(std::int64_t variant);
    void _updateBlurImagesForVariant(std::int64_t variant);

    bool _updateEffectViewForVariantWithFactory(std::int64_t variant,
                                                const std::shared_ptr<const SWUIAnimationFactory>& factory);
    static bool _shouldSuspendMotionEffectsForState(const KSWallpaperStyleTransitionState& state);
    void _updateMotionEffectsForState(const KSWallpaperStyleTransitionState& state);
    void _setSuspendingMotionEffectsForBlur(bool suspending);

    void _updateWallpaperHidden();
    void _updateWallpaperParallax();
    void _updateColorSamplingAndAnimation();
    void _updateRasterizationState();
    void _handleBlankScreenStateChange();
    void _handleBatterySaverModeChange();
    static void _checkPriority(std::int64_t priority);

    std::shared_ptr<KSWallpaperWindow> _wallpaperWindow;
    std::shared_ptr<TKView> _wallpaperContainerView;
    std::shared_ptr<TKView> _wallpaperOverlayContainerView;
    std::int64_t _orientation = 1;
    KSWallpaperOrientationSource _activeOrientationSource = KSWallpaperOrientationSource::Default;
    bool _coalescingGeometryChanges = false;
    KSFWallpaperLocations _locationsWithCoalescedGeometryChanges = 0;
    std::shared_ptr<KSFWallpaperView> _lockscreenWallpaperView;
    std::shared_ptr<KSFWallpaperView> _homescreenWallpaperView;
    std::shared_ptr<KSFWallpaperView> _sharedWallpaperView;
    ObserverList<KSWallpaperObserver> _lockscreenObservers;
    ObserverList<KSWallpaperObserver> _homescreenObservers;
    std::set<std::string> _suspendColorSamplingReasons;
    std::set<std::string> _suspendWallpaperAnimationReasons;
    std::set<std::string> _requireWallpaperReasons;
    std::set<std::string> _hideHomescreenWallpaperReasons;
    std::set<std::string> _hideLockscreenWallpaperReasons;
    std::int64_t _displayedVariant = -1;
    double _lockscreenOnlyWallpaperAlpha = 1;
    std::int64_t _disallowRasterizationBlockCount = 0;
    std::set<std::string> _disallowRasterizationReasonsHomeVariant;
    std::set<std::string> _disallowRasterizationReasonsLockVariant;
    std::vector<std::weak_ptr<KSFakeBlur>> _lockscreenBlurViews;
    std::vector<std::weak_ptr<KSFakeBlur>> _homescreenBlurViews;
    std::shared_ptr<TKImage> _homescreenLightForegroundBlurImage;
    Rect _homescreenLightForegroundBlurImageDisplayRect = Rect::null();
    bool _creatingHomescreenLightForegroundBlurImage = false;
    bool _isSuspendingMotionEffectsForBlur = false;
    std::set<std::string> _homescreenStyleChangeDelayReasons;
    std::shared_ptr<KSFWallpaperConfigurationManager> _wallpaperConfigurationManager;
    std::shared_ptr<TKView> _wallpaperOverlay;
    std::int64_t _shimraWallpaperMode = kShimraModeInteractive;
    double _homescreenWallpaperScale = 1;
    double _lockscreenWallpaperScale = 1;
    std::shared_ptr<KSWallpaperStyleInfo> _homescreenStyleInfo = std::make_shared<KSWallpaperStyleInfo>();
    std::shared_ptr<KSWallpaperStyleInfo> _lockscreenStyleInfo = std::make_shared<KSWallpaperStyleInfo>();
    std::shared_ptr<KSWallpaperControllerCoordinator> _trellisCoordinator;
    std::shared_ptr<const KSComposedWallpaperSpecification> _overriddenComposedWallpaperSpecification;
    std::shared_ptr<KSFFileCache> _downloadedWallpaperCache;
    std::shared_ptr<KSWallpaperTallydLogger> _wallpaperTallydLogger;
    std::shared_ptr<KSWallpaperPreviewSnapshotCache> _previewCache;

    friend class KSWallpaperControllerTestApi;

    void _forceUpdateToKestrineInterfaceOrientationWithAnimationDuration(double duration);
    bool _isAcceptingOrientationChangesFromSource(KSWallpaperOrientationSource source) const;
    // Every location shown again; with flushing, after emptying the wallpaper
    // image cache and starting a fresh configuration manager.
    void _reloadWallpaperAndFlushCachesCompletionHandler(bool flush, const std::function<void()>& completion);
    // From any thread: stores the image as a still wallpaper of the locations, on the main queue.
    void _background_setWallpaperForLocationsFromImageName(KSFWallpaperLocations locations,
                                                           const std::shared_ptr<TKImage>& image,
                                                           const std::string& name);
    std::shared_ptr<KSFWallpaperView> _wallpaperViewForVariant(std::int64_t variant) const;
    void _setWallpaperHiddenVariantReason(bool hidden, std::int64_t variant, const std::string& reason);
    bool _isWallpaperHiddenForVariant(std::int64_t variant) const;
    void _beginDisallowRasterizationBlock();
    void _endDisallowRasterizationBlock();
    // --- Effect views.
    std::shared_ptr<KSWallpaperEffectView>
    _newWallpaperEffectViewForVariantTransitionState(std::int64_t variant,
                                                     const KSWallpaperStyleTransitionState& state);
    std::size_t _fakeBlurViewCountForVariant(std::int64_t variant) const;
};
