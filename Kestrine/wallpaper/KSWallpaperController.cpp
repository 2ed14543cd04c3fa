/*
 * Owns the wallpaper window and keeps its pictures, effects and blur copies in step with the
 * stored configurations, the orientation and the lock/home switch. Configuration changes go
 * through _updateWallpaperForLocationsOptionsWithCompletion, which builds one shared view or two
 * separate ones and then reapplies scale, alpha, parallax, hiding and rasterization. Style
 * requests are kept per priority and resolved into one effect view per variant. Several features
 * are held by sets of reasons or by a counter, so a begin needs its matching end. Callbacks that
 * may come late hold the controller weakly.
 */
#include "wallpaper/KSWallpaperController.h"
#include "base/KSShellServices.h"
#include "wallpaper/KSWallpaperControllerCoordinator.h"

#include "applications/KSApplication.h"
#include "base/KSLibraryDirectory.h"
#include "base/KSLog.h"
#include "base/KSNotifications.h"
#include "base/KSReduceMotion.h"
#include "base/KSWindowHost.h"
#include "icons/KSModelsHost.h"
#include "settings/KSFWallpaperSettings.h"
#include "settings/KSPrototypeController.h"
#include "settings/KSRootSettings.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/FileManager.h"
#include "foundation/InternalInconsistencyException.h"
#include "foundation/NotificationCenter.h"
#include "foundation/SingletonRegistry.h"
#include "graphics/TKColor.h"
#include "graphics/TKGraphicsContext.h"
#include "graphics/TKImage.h"
#include "rearward/RWLogCategories.h"
#include "sillwork/SWUIAnimationFactory.h"
#include "toolkit/TKAccessibilitySettings.h"
#include "toolkit/TKLayer.h"
#include "toolkit/TKLegibilitySettings.h"
#include "toolkit/TKMotionEffects.h"
#include "toolkit/TKPixelFilters.h"
#include "toolkit/TKScreen.h"
#include "toolkit/TKView.h"
#include "toolkit/TKViewAnimation.h"
#include "kestrinefoundation/KSFFileCache.h"
#include "kestrinefoundation/KSFMappedImageCache.h"
#include "kestrinefoundation/KSFShimraWallpaperView.h"
#include "toolkit/TKGestureRecognizer.h"
#include "wallpaper/KSComposedWallpaperBuilder.h"
#include "wallpaper/KSComposedWallpaperSpecification.h"
#include "wallpaper/KSFakeBlurView.h"
#include "wallpaper/KSWallpaperPreviewSnapshotCache.h"
#include "wallpaper/KSWallpaperTallydLogger.h"
#include "wallpaper/KSWallpaperEffectView.h"

#include <fmt/core.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <limits>
#include <stdexcept>

#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr std::string_view kBatterySaverModeDidChangeNotification = "KSBatterySaverModeDidChangeNotification";
// Held from the start of a variant switch until both of its animation halves have ended.
constexpr const char* kSettingVariantReason = "settingVariant";
constexpr const char* kWallpaperStyleHiddenReason = "WallpaperStyleHidden";
constexpr const char* kScreenIsBlankedReason = "ScreenIsBlanked";
constexpr const char* kBatterySaverReason = "KSWallpaperViewBatterySaverReason";
constexpr const char* kDarkBlurMotionEffectsReason = "KSWallpaperViewHasDarkBlurReason";
constexpr const char* kCacheGroup = "wallpaperController";
// Still images can be shared by the two variants.
constexpr std::uint64_t kSharableWallpaperTypes =
    KSFWallpaperTypeMaskForType(KSFWallpaperTypeStatic) | KSFWallpaperTypeMaskForType(KSFWallpaperTypeStaticCropped);
// Option bit of an update answering a configuration change at run time.
constexpr std::uint64_t kUpdateOptionRuntimeChange = 1;
// Static-view options: decode at once (1), shared contents (4), low memory (8).
constexpr std::uint64_t kStaticOptionsSeparate = 1;
// Decode at once (1) plus shared contents (4).
constexpr std::uint64_t kStaticOptionsShared = 5;
constexpr std::uint64_t kStaticOptionLowMemory = 8;
// One more than 1 GiB (1073741824), so that with the strict less-than in the view factory a
// machine of exactly 1 GiB still counts as low on memory.
constexpr std::uint64_t kLowMemoryLimit = 1073741825;
// The light foreground blur image is at least this many pixels on a side.
constexpr double kLightForegroundBlurImageMinimumPixels = 100;
// About 1.19e-7: the tolerance within which a parallax factor counts as zero and a transition
// fraction as 0 or 1.
constexpr double kEpsilon = std::numeric_limits<float>::epsilon();
const Rect kUnitRect = Rect::make(0, 0, 1, 1);
// The name of a composed wallpaper set for both locations.
constexpr const char* kSharedComposedWallpaperName = "SharedComposedWallpaper";
// The download cache: its folder in the shell's data folder, its limits, and
// how long a failed download waits before it is tried again.
constexpr const char* kDownloadCacheFolder = "Wallpaper";
constexpr const char* kDownloadCacheSubfolder = "Cache";
constexpr std::uint64_t kDownloadCacheMaximumSize = 104857600;
constexpr std::size_t kDownloadCacheMaximumFileCount = 200;
// 14 times 86400, and the lifetime below is 30 times 86400: fourteen and thirty days in seconds.
constexpr double kDownloadCacheMaximumAge = 1209600;
constexpr double kDownloadCacheMaximumLifetime = 2592000;
const std::vector<double> kDownloadRetryIntervals{15, 30, 60, 300, 600};

// Installed memory in bytes, as pages times page size. sysconf gives -1 when it cannot answer;
// that becomes 0 here, which lies under kLowMemoryLimit and so selects the sparing option.
std::uint64_t physicalMemory() {
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGE_SIZE);
    return pages > 0 && pageSize > 0 ? static_cast<std::uint64_t>(pages) * static_cast<std::uint64_t>(pageSize) : 0;
}

bool isValidVariant(std::int64_t variant) {
    return variant == KSWallpaperVariantLockScreen || variant == KSWallpaperVariantHomeScreen;
}

bool reduceTransparencyEnabled() { return TKAccessibilitySettings::sharedInstance()->isReduceTransparencyEnabled(); }

// The views' tilt effects, which the wallpaper's parallax rides on.
TKMotionEffects& motionEffects() { return *TKMotionEffects::sharedInstance(); }

} // namespace

// Builds the controller and then makes it the wallpaper server's delegate. The registration comes
// after the initialisation, so a request from the server finds the window, the views and the
// configuration manager in place.
std::shared_ptr<KSWallpaperController> KSWallpaperController::create() {
    KS_ASSERT_MAIN_THREAD();
    auto controller = withOrientationVariant(1, KSWallpaperVariantHomeScreen);
    KSShellServices::current().wallpaper().wallpaperServer()->setDelegate(controller);
    return controller;
}

std::shared_ptr<KSWallpaperController> KSWallpaperServices::wallpaperController() {
    return _made(_wallpaperController, &KSWallpaperController::create);
}

// Construction takes two steps because the initialisation calls sharedFromThis, which needs a
// shared pointer that already owns the object. Inside a constructor there is none yet.
std::shared_ptr<KSWallpaperController> KSWallpaperController::withOrientationVariant(std::int64_t orientation,
                                                                                      std::int64_t variant) {
    auto controller = std::make_shared<KSWallpaperController>();
    controller->_initWithOrientationVariant(orientation, variant);
    return controller;
}

// The order of the steps counts: the window and its containers come first, because the first
// wallpaper update inserts views into them; then the views are built; then setVariant shows one of
// them; the observers follow once there is state for them to act on.
void KSWallpaperController::_initWithOrientationVariant(std::int64_t orientation, std::int64_t variant) {
    _orientation = orientation;
    // -1 is no variant, so the setVariant below is not taken for a repeat and runs the whole
    // switch. The first wallpaper update still runs with this value, and code on that path has to
    // cope with it.
    _displayedVariant = -1;

    _wallpaperWindow = KSWallpaperWindow::withScreenDebugName(TKScreen::mainScreen(), "Wallpaper");
    // Three below the normal level. The windows of KSViewSnapshotProvider sit one lower still, so
    // this opaque window covers them.
    _wallpaperWindow->setWindowLevel(TKWindowLevelNormal - 3);
    _wallpaperWindow->setBackgroundColor(TKColor::blackColor());
    _wallpaperWindow->setUserInteractionEnabled(false);
    _wallpaperWindow->setHidden(false);

    const Rect bounds = _wallpaperWindow->bounds();
    _wallpaperContainerView = std::make_shared<TKView>(bounds);
    // Used when _updateRasterizationState flattens the container into a bitmap, so that the bitmap
    // has the screen's pixel density.
    _wallpaperContainerView->layer()->setRasterizationScale(TKScreen::mainScreen()->scale());
    _wallpaperContainerView->setClipsToBounds(true);
    _wallpaperContainerView->setAutoresizingMask(TKViewAutoresizingFlexibleWidth | TKViewAutoresizingFlexibleHeight);
    _wallpaperOverlayContainerView = std::make_shared<TKView>(bounds);
    _wallpaperOverlayContainerView->setBackgroundColor(TKColor::clearColor());
    _wallpaperOverlayContainerView->setAutoresizingMask(TKViewAutoresizingFlexibleWidth |
                                                        TKViewAutoresizingFlexibleHeight);
    // Added in this order so that the overlay lies above the pictures and effect views, which go
    // into the first container.
    _wallpaperWindow->addSubview(_wallpaperContainerView);
    _wallpaperWindow->addSubview(_wallpaperOverlayContainerView);

    // Made before the first update, because the change handling in that update invalidates
    // snapshots through it.
    _previewCache = std::make_shared<KSWallpaperPreviewSnapshotCache>(KSFMappedImageCache::wallpaperCache(),
                                                                      sharedFromThis<KSWallpaperController>());
    // Options 0 mark this as no run-time change, so the views are made without the low-memory
    // option whatever the size of the machine.
    _updateWallpaperForLocationsOptionsWithCompletion(KSFWallpaperLocationBoth, 0,
                                                      _KSFWallpaperPostExternalChangeNotificationBecauseIAmKestrine);
    setVariant(variant);

    const auto center = NotificationCenter::defaultCenter();
    const std::weak_ptr<KSWallpaperController> weakSelf = sharedFromThis<KSWallpaperController>();
    // The blocks hold the controller weakly, so a registration does not keep it alive. The
    // destructor takes the registrations back by address.
    center->addObserver(weakSelf, std::string(KSBlankScreenStateChangeNotification), nullptr,
                        [weakSelf](const Notification&) {
                            if (auto self = weakSelf.lock()) self->_handleBlankScreenStateChange();
                        });
    center->addObserver(weakSelf, std::string(KSSignificantTimeChangedNotification), nullptr,
                        [weakSelf](const Notification& notification) {
                            if (auto self = weakSelf.lock()) self->_noteSignificantTimeChanged(notification);
                        });
    center->addObserver(weakSelf, std::string(kBatterySaverModeDidChangeNotification), nullptr,
                        [weakSelf](const Notification&) {
                            if (auto self = weakSelf.lock()) self->_handleBatterySaverModeChange();
                        });
    // Without transparency every blur over the wallpaper is drawn anew: a change of both variants' wallpaper.
    center->addObserver(weakSelf, std::string(TKAccessibilitySettings::kReduceTransparencyStatusDidChangeNotification),
                        nullptr, [weakSelf](const Notification&) {
                            if (auto self = weakSelf.lock()) {
                                self->_handleWallpaperChangedForVariant(KSWallpaperVariantLockScreen);
                                self->_handleWallpaperChangedForVariant(KSWallpaperVariantHomeScreen);
                            }
                        });
    // A changed key in these settings ends in settingsChangedValueForKey, which fetches the blur
    // images of both variants again.
    KSShellServices::current().settings().prototypeController()->rootSettings()->wallpaperSettings()->addKeyObserver(
        sharedFromThis<KSWallpaperController>());
    if (const std::shared_ptr<KSModelsHost>& host = KSShellServices::current().icons().modelsHost()) {
        host->addActiveOrientationObserver(sharedFromThis<KSWallpaperController>());
    }
    _checkForComposedWallpapersAtLaunch();
}

// Undoes what reaches beyond the object: registrations, the views' own work and the motion
// suspension. The prototype controller is asked for through the IfExists accessor, so that tearing
// down does not create it.
KSWallpaperController::~KSWallpaperController() {
    NotificationCenter::defaultCenter()->removeObserver(this);
    if (const auto prototypes = KSShellServices::current().settings().prototypeControllerIfExists()) {
        prototypes->rootSettings()->wallpaperSettings()->removeKeyObserver(this);
    }
    for (auto* view : {&_lockscreenWallpaperView, &_homescreenWallpaperView, &_sharedWallpaperView}) {
        if (*view) (*view)->invalidate();
    }
    // The motion effects object is shared and can outlive this controller; without this call it
    // would stay suspended for the dark blur reason.
    _setSuspendingMotionEffectsForBlur(false);
}

// Names for the log. The switch has no default, so that a compiler can warn about an enumerator
// without a name; a value outside the enumeration gives an empty string.
std::string KSWallpaperOrientationSourceName(KSWallpaperOrientationSource source) {
    switch (source) {
    case KSWallpaperOrientationSource::Default: return "Default";
    case KSWallpaperOrientationSource::KSUIController: return "KSUIController";
    case KSWallpaperOrientationSource::ActiveOrientation: return "ActiveOrientation";
    case KSWallpaperOrientationSource::Switcher: return "Switcher";
    case KSWallpaperOrientationSource::LockScreen: return "LockScreen";
    }
    return std::string();
}

namespace {

// Length of one half of the crossfade: 0.2 to fade out and 0.2 to fade in, 0.4 together.
constexpr double kOrientationCrossfadeDuration = 0.2;

// Rotation of the container in radians: half a turn for upside down, a quarter turn in opposite
// directions for the two landscapes. Portrait and unknown values give 0.
double rotationAngleForOrientation(std::int64_t orientation) {
    switch (static_cast<TKInterfaceOrientation>(orientation)) {
    case TKInterfaceOrientation::PortraitUpsideDown: return M_PI;
    case TKInterfaceOrientation::LandscapeRight: return M_PI_2;
    case TKInterfaceOrientation::LandscapeLeft: return -M_PI_2;
    default: return 0;
    }
}

// Without a models host the style is 0, which _isAcceptingOrientationChangesFromSource reads as no
// rotation at all.
int homeScreenRotationStyle() {
    const std::shared_ptr<KSModelsHost>& host = KSShellServices::current().icons().modelsHost();
    return host ? host->homeScreenRotationStyle() : 0;
}

} // namespace

// Decides whose orientation changes count. The active source is heard; KSUIController and
// ActiveOrientation are heard as well while the active source is Default. With LockScreen active,
// for example, a change from KSUIController is turned down. A home screen rotation style of 0
// refuses them all, the active one included.
bool KSWallpaperController::_isAcceptingOrientationChangesFromSource(KSWallpaperOrientationSource source) const {
    if (homeScreenRotationStyle() == 0) return false;
    if (source == _activeOrientationSource) return true;
    return (source == KSWallpaperOrientationSource::KSUIController ||
            source == KSWallpaperOrientationSource::ActiveOrientation) &&
           _activeOrientationSource == KSWallpaperOrientationSource::Default;
}

void KSWallpaperController::setActiveOrientationSourceAndUpdateToOrientationUsingCrossfadeToBlack(
    KSWallpaperOrientationSource source, std::int64_t orientation, bool crossfade) {
    KS_ASSERT_MAIN_THREAD();
    if (source != _activeOrientationSource) {
        // Stored before the test below, which therefore finds the source active; after this,
        // refusal can come from the rotation style alone.
        _activeOrientationSource = source;
        RWLogOrientationGlobal().log("Set wallpaper orientation source to %{public}@",
                                     KSWallpaperOrientationSourceName(source));
    }
    if (!_isAcceptingOrientationChangesFromSource(source)) return;
    // Without a fade the turn is applied directly. With an unchanged orientation the call just
    // logs and returns, so the wallpaper does not blink to black for nothing.
    if (!crossfade || orientation == _orientation) {
        willAnimateRotationToInterfaceOrientationDuration(orientation, 0);
        return;
    }
    const std::weak_ptr<KSWallpaperController> weakSelf = sharedFromThis<KSWallpaperController>();
    // Fades the container out to the window's black, turns it while it cannot be seen, then fades
    // it in. The turn sits in the first completion, because turning earlier would show it. If the
    // controller is gone by then, nothing more happens.
    TKView::animateWithDurationAnimationsCompletion(
        kOrientationCrossfadeDuration, [this] { _wallpaperContainerView->setAlpha(0); },
        [weakSelf, orientation](bool) {
            const auto self = weakSelf.lock();
            if (!self) return;
            self->willAnimateRotationToInterfaceOrientationDuration(orientation, 0);
            TKView::animateWithDurationAnimationsCompletion(
                kOrientationCrossfadeDuration, [self] { self->_wallpaperContainerView->setAlpha(1); }, nullptr);
        });
}

// Raised by willAnimateRotationToInterfaceOrientationDuration and lowered by
// orientationSourceDidRotateFromInterfaceOrientation. Slots without a view are passed over.
void KSWallpaperController::_setWallpaperViewsRotating(bool rotating) {
    for (const auto* view : {&_sharedWallpaperView, &_homescreenWallpaperView, &_lockscreenWallpaperView}) {
        if (*view) (*view)->setRotating(rotating);
    }
}

// Turns the container, the live blur views and the observers' idea of the geometry together. The
// duration is merely logged here; the timing comes from the animation block the caller runs this
// in. Geometry notices raised on the way are collected and sent once per variant at the end.
void KSWallpaperController::willAnimateRotationToInterfaceOrientationDuration(std::int64_t orientation,
                                                                             double duration) {
    KS_ASSERT_MAIN_THREAD();
    if (orientation == _orientation) {
        RWLogOrientationGlobal().log(
            "Not animating wallpaper orientation to %d in %1.2f because it's already in that orientation",
            orientation, duration);
        return;
    }
    RWLogOrientationGlobal().log("Animating wallpaper orientation to %d in %1.2f", orientation, duration);
    _orientation = orientation;
    _coalescingGeometryChanges = true;
    _setWallpaperViewsRotating(true);
    // The turn is set first and the frame is then fitted to the window, which does not turn, so
    // the rotated container still fills it.
    _wallpaperContainerView->setTransform(AffineTransform::makeRotation(rotationAngleForOrientation(orientation)));
    _wallpaperContainerView->setFrame(_wallpaperWindow->bounds());
    // A view that asks for it is laid out now, before the blur views are turned and the observers
    // are told, so they meet its new layout.
    if (const auto active = _activeWallpaperView(); active && active->needsImmediateLayoutBeforeRotation()) {
        _wallpaperContainerView->layoutIfNeeded();
    }
    // Coalescing is on, so this merely records the home screen's bit. It makes sure that the home
    // observers get a notice even if no view reports a change, and merges with a view's own
    // report.
    _handleWallpaperGeometryChangedForVariant(KSWallpaperVariantHomeScreen);
    for (const std::int64_t variant : {KSWallpaperVariantLockScreen, KSWallpaperVariantHomeScreen}) {
        for (const auto& blur : _liveFakeBlurViewsForVariant(variant)) blur->rotateToInterfaceOrientation(orientation);
    }
    _coalescingGeometryChanges = false;
    // The collected set is copied and cleared, and the flag lowered, before the notices go out.
    // With the flag still up, the calls below would record their bits again instead of telling the
    // observers.
    const KSFWallpaperLocations locations = _locationsWithCoalescedGeometryChanges;
    _locationsWithCoalescedGeometryChanges = 0;
    for (const std::int64_t variant : {KSWallpaperVariantLockScreen, KSWallpaperVariantHomeScreen}) {
        if (locations & KSFWallpaperLocationForVariant(variant)) _handleWallpaperGeometryChangedForVariant(variant);
    }
}

// The gate in front of willAnimateRotationToInterfaceOrientationDuration: a refused source leaves
// the orientation as it is. A source that is accepted without being the active one is logged as an
// alternate.
void KSWallpaperController::orientationSourceWillAnimateRotationToInterfaceOrientationDuration(
    KSWallpaperOrientationSource source, std::int64_t orientation, double duration) {
    if (!_isAcceptingOrientationChangesFromSource(source)) {
        RWLogOrientationGlobal().log("Not accepting changes from alternate orientation source: %{public}@",
                                     KSWallpaperOrientationSourceName(source));
        return;
    }
    if (source != _activeOrientationSource) {
        RWLogOrientationGlobal().log("Doing wallpaper rotation with alternate orientation source: %{public}@",
                                     KSWallpaperOrientationSourceName(source));
    }
    willAnimateRotationToInterfaceOrientationDuration(orientation, duration);
}

// Lowers the rotating flag and nothing else, since the transform and the frame were set when the
// rotation began. Neither the source nor the former orientation plays a part.
void KSWallpaperController::orientationSourceDidRotateFromInterfaceOrientation(KSWallpaperOrientationSource,
                                                                             std::int64_t) {
    _setWallpaperViewsRotating(false);
}

// Skips the source test and takes the interface's current orientation, or portrait without a
// window host. _updateEffectViewForVariantWithFactory calls it with duration 0 when the Black
// style is lifted.
void KSWallpaperController::_forceUpdateToKestrineInterfaceOrientationWithAnimationDuration(double duration) {
    RWLogOrientationGlobal().log("Force wallpaper rotation with alternate orientation source: %{public}@",
                                 KSWallpaperOrientationSourceName(KSWallpaperOrientationSource::ActiveOrientation));
    const std::shared_ptr<KSWindowHost>& host = KSShellServices::current().base().windowHost();
    const auto orientation = host ? host->activeInterfaceOrientation() : TKInterfaceOrientation::Portrait;
    willAnimateRotationToInterfaceOrientationDuration(static_cast<std::int64_t>(orientation), duration);
}

// Follows a change of the active orientation while the wallpaper can be seen, then runs the three
// steps of a rotation in order: announce it, apply it inside the animation, end it in the
// completion.
void KSWallpaperController::activeInterfaceOrientationDidChangeToOrientationWillAnimateWithDurationFromOrientation(
    TKInterfaceOrientation orientation, double duration, TKInterfaceOrientation fromOrientation) {
    const std::shared_ptr<KSModelsHost>& host = KSShellServices::current().icons().modelsHost();
    const auto foreground = host ? host->mainDisplayForegroundApplications()
                                 : std::vector<std::shared_ptr<KSApplication>>();
    const bool anyTranslucent =
        std::ranges::any_of(foreground, [](const auto& application) { return application->isTranslucent(); });
    const auto target = static_cast<std::int64_t>(orientation);
    // With no application in front, the change counts if it differs from the current orientation.
    // With applications in front, at least one must be translucent, as opaque ones cover the
    // wallpaper. One translucent application lets even an unchanged target through, which the
    // later call then ignores.
    if (foreground.empty() ? target == _orientation : !anyTranslucent) return;
    constexpr auto source = KSWallpaperOrientationSource::ActiveOrientation;
    if (!_isAcceptingOrientationChangesFromSource(source)) return;
    orientationSourceWillRotateToInterfaceOrientationDuration(source, target, duration);
    const std::weak_ptr<KSWallpaperController> weakSelf = sharedFromThis<KSWallpaperController>();
    TKView::animateWithDurationAnimationsCompletion(
        duration, [this, target, duration] { orientationSourceWillAnimateRotationToInterfaceOrientationDuration(source, target, duration); },
        [weakSelf, fromOrientation](bool) {
            // Ends the rotation by lowering the views' rotating flag, provided the controller
            // still exists.
            if (const auto self = weakSelf.lock())
                self->orientationSourceDidRotateFromInterfaceOrientation(source, static_cast<std::int64_t>(fromOrientation));
        });
}

// Without a window this answers the level that _initWithOrientationVariant gives a new one.
TKWindowLevel KSWallpaperController::windowLevel() const {
    return _wallpaperWindow ? _wallpaperWindow->windowLevel() : TKWindowLevelNormal - 3;
}

void KSWallpaperController::setWindowLevel(TKWindowLevel level) {
    if (_wallpaperWindow) _wallpaperWindow->setWindowLevel(level);
}

// MARK: - Configuration and views

std::shared_ptr<KSFWallpaperConfigurationManager> KSWallpaperController::wallpaperConfigurationManager() {
    // Made on first use with this controller as its delegate. Code that must not create a manager
    // as a side effect reads the member directly, as variantsShareWallpaper and
    // wallpaperImageForVariant do.
    if (!_wallpaperConfigurationManager) {
        _wallpaperConfigurationManager = std::make_shared<KSFWallpaperConfigurationManager>();
        _wallpaperConfigurationManager->setDelegate(sharedFromThis<KSWallpaperController>());
    }
    return _wallpaperConfigurationManager;
}

bool KSWallpaperController::variantsShareWallpaper() const {
    // False as long as no manager exists, so a caller that needs the real answer has to fetch the
    // manager first.
    return _wallpaperConfigurationManager &&
           _wallpaperConfigurationManager->variantsShareWallpaperConfigurationForTypes(kSharableWallpaperTypes);
}

std::shared_ptr<TKImage> KSWallpaperController::wallpaperImageForVariant(std::int64_t variant) const {
    if (!_wallpaperConfigurationManager) return nullptr;
    const auto configuration = _wallpaperConfigurationManager->wallpaperConfigurationForVariant(variant);
    return configuration ? configuration->wallpaperImage() : nullptr;
}

// Stores the image as a plain static wallpaper, or clears the variant's configuration for a null
// image. The views are not touched here; their update belongs to
// wallpaperConfigurationManagerDidChangeWallpaperConfigurationForVariants, the manager's delegate
// method.
void KSWallpaperController::setWallpaperImageForVariant(const std::shared_ptr<TKImage>& image, std::int64_t variant) {
    KS_PARAMETER_ASSERT(isValidVariant(variant));
    // Compares pointers: the same image object changes nothing, while an equal picture in another
    // object is stored as a new wallpaper.
    if (wallpaperImageForVariant(variant) == image) return;
    auto configuration =
        image ? std::make_shared<const KSFWallpaperConfiguration>(KSFWallpaperTypeStatic, image, KSFWallpaperOptions())
              : nullptr;
    wallpaperConfigurationManager()->setWallpaperConfigurationForLocations(configuration,
                                                                           KSFWallpaperLocationForVariant(variant));
}

void KSWallpaperController::wallpaperConfigurationManagerDidChangeWallpaperConfigurationForVariants(
    KSFWallpaperConfigurationManager&, KSFWallpaperLocations locations) {
    // The run-time bit lets the view factory add the low-memory option on a small machine.
    _updateWallpaperForLocationsOptionsWithCompletion(locations, kUpdateOptionRuntimeChange,
                                                      _KSFWallpaperPostExternalChangeNotificationBecauseIAmKestrine);
}

// Brings the views in line with the stored configurations and then pushes the controller's current
// state into them. In the shared case both variants are updated whatever `locations` says, because
// one view serves them both. The completion runs before this returns, even when no view had to
// change.
void KSWallpaperController::_updateWallpaperForLocationsOptionsWithCompletion(KSFWallpaperLocations locations,
                                                                             std::uint64_t options,
                                                                             const std::function<void()>& completion) {
    // Fetched first because it creates the manager if needed; variantsShareWallpaper below would
    // otherwise answer false.
    const auto& manager = *wallpaperConfigurationManager();
    if (variantsShareWallpaper()) {
        _updateSharedWallpaper(options);
        if (const auto configuration = manager.wallpaperConfigurationForVariant(KSWallpaperVariantLockScreen)) {
            _saveWallpaperTallydKeysForLocationsWithConfiguration(KSFWallpaperLocationBoth, *configuration);
        }
    } else {
        _updateSeparateWallpaperForLocations(locations, options);
        for (const std::int64_t variant : {KSWallpaperVariantLockScreen, KSWallpaperVariantHomeScreen}) {
            const KSFWallpaperLocations location = KSFWallpaperLocationForVariant(variant);
            const auto configuration = manager.wallpaperConfigurationForVariant(variant);
            if ((locations & location) && configuration) {
                _saveWallpaperTallydKeysForLocationsWithConfiguration(location, *configuration);
            }
        }
    }
    // The setters get their own stored values back: a view made above has not received them yet.
    // The scale is also checked against reduced motion again at this point.
    setHomescreenWallpaperScale(_homescreenWallpaperScale);
    setLockscreenWallpaperScale(_lockscreenWallpaperScale);
    setLockscreenOnlyWallpaperAlpha(_lockscreenOnlyWallpaperAlpha);
    _updateWallpaperParallax();
    // Runs after the views are in place, since it compares the wanted state with what the
    // displayed view shows.
    _updateWallpaperHidden();
    _updateColorSamplingAndAnimation();
    _updateRasterizationState();
    if (completion) completion();
}

// MARK: - Analytics

const std::shared_ptr<KSWallpaperTallydLogger>& KSWallpaperController::wallpaperTallydLogger() {
    if (!_wallpaperTallydLogger) _wallpaperTallydLogger = std::make_shared<KSWallpaperTallydLogger>();
    return _wallpaperTallydLogger;
}

// Writes the values out at once after updating them; _noteSignificantTimeChanged saves them again
// at midnight.
void KSWallpaperController::_saveWallpaperTallydKeysForLocationsWithConfiguration(
    KSFWallpaperLocations locations, const KSFWallpaperConfiguration& configuration) {
    const auto& logger = wallpaperTallydLogger();
    logger->updateWallpaperTallydKeysForLocationsWithHasVideoHasProceduralName(
        locations, !configuration.videoURL().empty(), configuration.wallpaperType() == KSFWallpaperTypeProcedural,
        configuration.wallpaperOptions().name);
    logger->saveWallpaperTallydCurrentValues();
}

void KSWallpaperController::_noteSignificantTimeChanged(const Notification& notification) {
    // Other significant time changes, which do not carry the midnight mark, save nothing.
    if (notification.userInfo()[KSSignificantTimeChangeWasMidnight].boolValue()) {
        wallpaperTallydLogger()->saveWallpaperTallydCurrentValues();
    }
}

// MARK: - Composed wallpapers, the download cache and reloading

void KSWallpaperController::setOverriddenComposedWallpaperSpecification(
    const std::shared_ptr<const KSComposedWallpaperSpecification>& composition) {
    // Compares pointers, so another specification object starts a rebuild even if its contents are
    // equal.
    if (composition == _overriddenComposedWallpaperSpecification)
        return;
    _overriddenComposedWallpaperSpecification = composition;
    _rebuildComposedWallpapers();
}

void KSWallpaperController::_checkForComposedWallpapersAtLaunch() {
    // Without a lock screen specification the stored wallpaper stays as the first update built it.
    if (_lockScreenWallpaperSpecificationFromProfile()) _rebuildComposedWallpapers();
}

void KSWallpaperController::_rebuildComposedWallpapers() {
    const auto lockSpecification = _lockScreenWallpaperSpecificationFromProfile();
    // One picture is built for both locations, so this goes ahead just when there is a lock screen
    // specification and no separate one for the home screen.
    if (!lockSpecification || _homeScreenWallpaperSpecificationFromProfile()) return;
    const auto builder = std::make_shared<KSComposedWallpaperBuilder>(downloadedWallpaperCache());
    const std::weak_ptr<KSWallpaperController> weakSelf = sharedFromThis<KSWallpaperController>();
    // The finished picture arrives in a callback, which passes it on through
    // _background_setWallpaperForLocationsFromImageName. If the controller is gone by then, the
    // picture is dropped.
    builder->buildWallpaperFromSpecification(
        lockSpecification, [weakSelf](std::shared_ptr<TKImage> image, std::vector<KSComposedWallpaperBuilder::DrawnLayer>) {
            if (const auto self = weakSelf.lock()) {
                self->_background_setWallpaperForLocationsFromImageName(KSFWallpaperLocationBoth, image,
                                                                        kSharedComposedWallpaperName);
            }
        });
}

// May be called away from the main thread, so it reads no controller state there: it prepares the
// options and hands the change to the main queue, where the configuration manager is used. The
// options ask for parallax and zoom factors of 1, no cropping, portrait and no video.
void KSWallpaperController::_background_setWallpaperForLocationsFromImageName(KSFWallpaperLocations locations,
                                                                              const std::shared_ptr<TKImage>& image,
                                                                              const std::string& name) {
    const KSFWallpaperOptions options =
        KSFWallpaperOptions::optionsWithNameParallaxFactorZoomScaleSupportsCroppingCropRectPortraitHasVideoStillTimeInVideo(
            name, 1.0, 1.0, false, Rect(), true, false, 0);
    const std::weak_ptr<KSWallpaperController> weakSelf = sharedFromThis<KSWallpaperController>();
    DispatchQueue::main()->async([weakSelf, image, options, locations] {
        if (const auto self = weakSelf.lock()) {
            self->wallpaperConfigurationManager()->setWallpaperImageWallpaperOptionsForVariants(image, options,
                                                                                               locations);
        }
    });
}

// Made on first use and then kept. A failure to create the folder or to set its mode is logged and
// does not prevent the cache from being made.
std::shared_ptr<KSFFileCache> KSWallpaperController::downloadedWallpaperCache() {
    if (_downloadedWallpaperCache) return _downloadedWallpaperCache;
    const std::string folder =
        FileManager::join(FileManager::join(KSLibraryDirectoryPath(), kDownloadCacheFolder), kDownloadCacheSubfolder);
    // Only the shell reads and writes what it downloads.
    std::optional<std::string> error = FileManager::createDirectory(folder, true);
    // Sets owner-only rights outright; a mode given at creation would still be cut by the
    // process's umask. It is skipped when the creation failed, so that the first error is the one
    // logged.
    if (!error && ::chmod(folder.c_str(), S_IRWXU) != 0) error = std::strerror(errno);
    if (error) KSLogCommon().error("Error creating wallpaper download cache directory: %{public}@", *error);
    _downloadedWallpaperCache = std::make_shared<KSFFileCache>(
        std::make_shared<KSFFileCacheFileStore>(folder),
        std::make_shared<KSFFileCacheURLFaultHandler>(kDownloadRetryIntervals),
        KSFFileCache::Limits{kDownloadCacheMaximumSize, kDownloadCacheMaximumFileCount, kDownloadCacheMaximumAge,
                             kDownloadCacheMaximumLifetime});
    return _downloadedWallpaperCache;
}

// Without a flush the views are checked against the current manager and those that still match are
// kept. With a flush the image cache is emptied first, and a new manager and the update follow on
// the main queue. In that case the completion depends on the controller still being there.
void KSWallpaperController::_reloadWallpaperAndFlushCachesCompletionHandler(bool flush,
                                                                           const std::function<void()>& completion) {
    if (!flush) {
        KSLogWallpaper().debug("Reloading wallpaper without flushing caches");
        _updateWallpaperForLocationsOptionsWithCompletion(KSFWallpaperLocationBoth, 0, completion);
        return;
    }
    KSLogWallpaper().debug("Flushing all wallpaper caches and rebuilding everything");
    const std::weak_ptr<KSWallpaperController> weakSelf = sharedFromThis<KSWallpaperController>();
    KSFMappedImageCache::wallpaperCache()->removeAllImagesWithCompletion([weakSelf, completion] {
        DispatchQueue::main()->async([weakSelf, completion] {
            const auto self = weakSelf.lock();
            if (!self) return;
            // The fresh manager reads the stored wallpapers again.
            auto fresh = std::make_shared<KSFWallpaperConfigurationManager>();
            // The old manager loses its delegate before it is replaced, so a late report from it
            // cannot rebuild the views from outdated configurations.
            if (const auto& old = self->_wallpaperConfigurationManager) {
                old->setDelegate(std::weak_ptr<KSFWallpaperConfigurationManagerDelegate>());
            }
            // The delegate is set before the update, so changes made from now on reach this
            // controller.
            fresh->setDelegate(self);
            self->_wallpaperConfigurationManager = fresh;
            self->_updateWallpaperForLocationsOptionsWithCompletion(KSFWallpaperLocationBoth, 0, completion);
        });
    });
}

// Answers from the main queue, where the configuration manager is used. The completion is called
// with no data when the controller is gone or the variant has no configuration, so the asking side
// still gets its answer.
void KSWallpaperController::wallpaperServerFetchThumbnailDataForVariantCompletionHandler(
    KSWallpaperServer&, std::int64_t variant, ThumbnailCompletion completion) {
    const std::weak_ptr<KSWallpaperController> weakSelf = sharedFromThis<KSWallpaperController>();
    DispatchQueue::main()->async([weakSelf, variant, completion] {
        const auto self = weakSelf.lock();
        const auto configuration =
            self ? self->wallpaperConfigurationManager()->wallpaperConfigurationForVariant(variant) : nullptr;
        if (completion) completion(configuration ? configuration->wallpaperThumbnailImageData() : std::nullopt);
    });
}

// Works in a fixed order: find out what changes, clear what no longer fits, build what is missing,
// then tell the blur views and observers. A shared view that already shows the configuration is
// kept, and in that case no change is reported.
void KSWallpaperController::_updateSharedWallpaper(std::uint64_t options) {
    const auto configuration = wallpaperConfigurationManager()->wallpaperConfigurationForVariant(0);
    bool changed[2] = {false, false};
    if (_sharedWallpaperView) {
        if (!configuration || !_sharedWallpaperView->isDisplayingWallpaperWithConfigurationForVariant(*configuration, 0)) {
            _clearWallpaperView(_sharedWallpaperView);
            changed[0] = changed[1] = true;
        }
    } else {
        // Coming from separate views, the comparison has to precede the clearing. If the lock
        // screen showed A, the home screen B, and both now share B, just the lock screen is
        // reported as changed, although both old views go.
        for (std::int64_t variant : {0, 1}) {
            const auto& view = variant == 0 ? _lockscreenWallpaperView : _homescreenWallpaperView;
            changed[variant] = !view || !configuration ||
                               !view->isDisplayingWallpaperWithConfigurationForVariant(*configuration, variant);
        }
        _clearWallpaperView(_lockscreenWallpaperView);
        _clearWallpaperView(_homescreenWallpaperView);
    }
    if (!_sharedWallpaperView && configuration) {
        // _displayedVariant is still -1 during the first update; max turns that into 0, the lock
        // screen, because the view needs a real variant.
        _sharedWallpaperView = vendWallpaperViewForConfigurationForVariantSharedOptions(
            *configuration, std::max<std::int64_t>(_displayedVariant, 0), true, options);
        _insertWallpaperView(_sharedWallpaperView);
    }
    // Reached for a kept view as well as for a new one, since the shared view serves whichever
    // variant is displayed.
    if (_sharedWallpaperView) _sharedWallpaperView->prepareToAppear();
    for (std::int64_t variant : {0, 1}) {
        // Comes after the new view is in place, because the handling reads blur images and
        // legibility from the current view.
        if (changed[variant]) _handleWallpaperChangedForVariant(variant);
    }
}

// Gives the two variants views of their own. Without a shared view to replace, a location that is
// not in `locations` keeps its view untouched: its configuration stays null here, and null neither
// clears nor builds.
void KSWallpaperController::_updateSeparateWallpaperForLocations(KSFWallpaperLocations locations,
                                                                 std::uint64_t options) {
    const auto& manager = *wallpaperConfigurationManager();
    const bool hadShared = _sharedWallpaperView != nullptr;
    // When a shared view goes away both variants need a replacement, so both configurations are
    // read then, whatever `locations` asks for.
    const auto lockConfiguration = (locations & KSFWallpaperLocationLockScreen) || hadShared
                                       ? manager.wallpaperConfigurationForVariant(0)
                                       : nullptr;
    const auto homeConfiguration = (locations & KSFWallpaperLocationHomeScreen) || hadShared
                                       ? manager.wallpaperConfigurationForVariant(1)
                                       : nullptr;
    bool changed[2] = {false, false};
    const auto displays = [](const std::shared_ptr<KSFWallpaperView>& view,
                             const std::shared_ptr<const KSFWallpaperConfiguration>& configuration,
                             std::int64_t variant) {
        // A missing view or a missing configuration counts as not displayed. A requested location
        // with neither is therefore reported as changed as well.
        return view && configuration && view->isDisplayingWallpaperWithConfigurationForVariant(*configuration, variant);
    };
    if (hadShared) {
        // Compared before the shared view is cleared. If it showed A, the lock screen now gets B
        // and the home screen keeps A, the result is {true, false}: both get new views, yet just
        // the lock screen's observers hear of a change.
        changed[0] = !displays(_sharedWallpaperView, lockConfiguration, 0);
        changed[1] = !displays(_sharedWallpaperView, homeConfiguration, 1);
        _clearWallpaperView(_sharedWallpaperView);
    } else {
        if ((locations & KSFWallpaperLocationLockScreen) && !displays(_lockscreenWallpaperView, lockConfiguration, 0)) {
            _clearWallpaperView(_lockscreenWallpaperView);
            changed[0] = true;
        }
        if ((locations & KSFWallpaperLocationHomeScreen) && !displays(_homescreenWallpaperView, homeConfiguration, 1)) {
            _clearWallpaperView(_homescreenWallpaperView);
            changed[1] = true;
        }
    }
    if (lockConfiguration && !_lockscreenWallpaperView) {
        _lockscreenWallpaperView =
            vendWallpaperViewForConfigurationForVariantSharedOptions(*lockConfiguration, 0, false, options);
        _insertWallpaperView(_lockscreenWallpaperView);
    }
    if (homeConfiguration && !_homescreenWallpaperView) {
        _homescreenWallpaperView =
            vendWallpaperViewForConfigurationForVariantSharedOptions(*homeConfiguration, 1, false, options);
        _insertWallpaperView(_homescreenWallpaperView);
    }
    // New views are inserted at the very back, so a rebuilt view of the displayed variant could
    // end up behind the other one. Sending the undisplayed view to the back restores the order.
    // Before the first switch, -1 is treated like the lock screen.
    const auto& hiddenView = _displayedVariant == KSWallpaperVariantHomeScreen ? _lockscreenWallpaperView
                                                                               : _homescreenWallpaperView;
    if (hiddenView) _wallpaperContainerView->sendSubviewToBack(hiddenView);
    if (changed[0]) {
        // The displayed view is readied before observers are told. The view of the other variant
        // waits for setVariant to do this when it comes in.
        if (_displayedVariant == KSWallpaperVariantLockScreen && _lockscreenWallpaperView) {
            _lockscreenWallpaperView->prepareToAppear();
        }
        _handleWallpaperChangedForVariant(0);
    }
    if (changed[1]) {
        if (_displayedVariant == KSWallpaperVariantHomeScreen && _homescreenWallpaperView) {
            _homescreenWallpaperView->prepareToAppear();
        }
        _handleWallpaperChangedForVariant(1);
    }
}

// Takes the member by reference, so the slot itself ends up empty and the caller can test it to
// see whether a new view is needed. The view is told to stop its work before it leaves the
// container.
void KSWallpaperController::_clearWallpaperView(std::shared_ptr<KSFWallpaperView>& view) {
    if (!view) return;
    view->invalidate();
    view->setGeneratesBlurredImages(false);
    view->removeFromSuperview();
    view.reset();
}

void KSWallpaperController::_insertWallpaperView(const std::shared_ptr<KSFWallpaperView>& view) {
    // Index 0 puts the picture beneath the effect views, which are added on top of the container's
    // other subviews. A null view, for a type without one, is ignored.
    if (view) _wallpaperContainerView->insertSubviewAtIndex(view, 0);
}

// Makes and configures a view for one configuration; putting it into the container is left to the
// caller. The result is null for a type without a view, and the callers store that as an empty
// slot.
std::shared_ptr<KSFWallpaperView> KSWallpaperController::vendWallpaperViewForConfigurationForVariantSharedOptions(
    const KSFWallpaperConfiguration& configuration, std::int64_t variant, bool shared, std::uint64_t options) {
    std::uint64_t viewOptions = shared ? kStaticOptionsShared : kStaticOptionsSeparate;
    // On a machine of 1 GiB or less a run-time change adds 8: a shared view goes from 5 to 13, a
    // separate one from 1 to 9.
    if ((options & kUpdateOptionRuntimeChange) && physicalMemory() < kLowMemoryLimit) {
        viewOptions |= kStaticOptionLowMemory;
    }
    std::shared_ptr<KSFWallpaperView> view;
    switch (configuration.wallpaperType()) {
    case KSFWallpaperTypeStatic:
    case KSFWallpaperTypeStaticCropped:
        view = KSFStaticWallpaperView::withFrameWallpaperImageCacheGroupVariantOptions(
            _wallpaperContainerView->bounds(), configuration.wallpaperImage(), kCacheGroup, variant, viewOptions);
        break;
    case KSFWallpaperTypeShimra: {
        // No clip is decoded here: the still picture shows, and the stand-in
        // over it keeps the clip's playback states while it is pressed.
        view = KSFStaticWallpaperView::withFrameWallpaperImageCacheGroupVariantOptions(
            _wallpaperContainerView->bounds(), configuration.wallpaperImage(), kCacheGroup, variant, viewOptions);
        const auto player = KSFShimraWallpaperView::withFrameAndPlaybackDuration(view->bounds(), kShimraPlaybackDuration);
        player->setAutoresizingMask(TKViewAutoresizingFlexibleWidth | TKViewAutoresizingFlexibleHeight);
        player->shimraGestureRecognizer()->setEnabled(_shimraWallpaperMode == kShimraModeInteractive);
        view->addSubview(player);
        break;
    }
    default:
        // Procedural wallpapers have no view here; only the window's black
        // shows for them.
        KSLogCommon().error("No wallpaper view for wallpaper type %li", configuration.wallpaperType());
        return nullptr;
    }
    view->setAutoresizingMask(TKViewAutoresizingFlexibleWidth | TKViewAutoresizingFlexibleHeight);
    const auto self = sharedFromThis<KSWallpaperController>();
    view->setDelegate(self);
    view->setInternalObserver(self);
    const double parallax = configuration.wallpaperOptions().parallaxFactor;
    view->setParallaxFactor(parallax);
    view->setParallaxEnabled(std::fabs(parallax) >= kEpsilon);
    view->setWallpaperName(configuration.wallpaperOptions().name);
    // Tells the view whether it stands for both variants or for one.
    view->setSharesContentsAcrossVariants(shared);
    view->setVariantsThatDarkenContentsToEnsureLegibility(0);
    view->setVariantWithAnimationFactoryForced(variant, nullptr, true);
    return view;
}

// MARK: - Variant

void KSWallpaperController::setVariant(std::int64_t variant) {
    setVariantWithOutAnimationFactoryInAnimationFactoryCompletion(variant, nullptr, nullptr, nullptr);
}

// Switches the displayed variant with two animations, one for what leaves and one for what comes
// in. The completion runs once, after both have ended, with the `finished` value of the one that
// ended last. Asking for the variant already displayed completes at once with true, even if the
// switch to it is still animating.
void KSWallpaperController::setVariantWithOutAnimationFactoryInAnimationFactoryCompletion(
    std::int64_t variant, const std::shared_ptr<const SWUIAnimationFactory>& outFactory,
    const std::shared_ptr<const SWUIAnimationFactory>& inFactory, const Completion& completion) {
    KS_PARAMETER_ASSERT(isValidVariant(variant));
    if (variant == _displayedVariant) {
        if (completion) completion(true);
        return;
    }
    // Set before anything else, because helpers called below, such as _updateWallpaperHidden, read
    // it to know which views count.
    _displayedVariant = variant;
    // This hold and the next one last until halfDone has been called twice. During the fades the
    // container's contents keep changing, so a flattened copy of it would have to be redrawn again
    // and again.
    suspendColorSamplingForReason(kSettingVariantReason);
    _beginDisallowRasterizationBlock();

    const auto& incomingInfo = variant == KSWallpaperVariantLockScreen ? _lockscreenStyleInfo : _homescreenStyleInfo;
    const auto& outgoingInfo = variant == KSWallpaperVariantLockScreen ? _homescreenStyleInfo : _lockscreenStyleInfo;
    const KSWallpaperStyleTransitionState incomingState = incomingInfo->styleTransitionState();
    const bool incomingSuspendsMotion = _shouldSuspendMotionEffectsForState(incomingState);
    const auto incomingEffectView = incomingInfo->wallpaperEffectView();
    const auto outgoingEffectView = outgoingInfo->wallpaperEffectView();
    // Shown but fully transparent, so that the incoming animation has something to fade in.
    if (incomingEffectView) {
        incomingEffectView->setHidden(false);
        incomingEffectView->setAlpha(0);
    }

    std::shared_ptr<KSFWallpaperView> incomingView, outgoingView;
    // A shared picture stays where it is and changes its variant with the incoming animation; just
    // the effect views over it are faded. Hiding is looked at anew because the reasons for it are
    // kept per variant.
    if (_sharedWallpaperView) {
        _updateWallpaperHidden();
        _updateWallpaperParallax();
        _sharedWallpaperView->setVariantWithAnimationFactory(variant, inFactory);
    } else {
        incomingView = variant == KSWallpaperVariantLockScreen ? _lockscreenWallpaperView : _homescreenWallpaperView;
        outgoingView = variant == KSWallpaperVariantLockScreen ? _homescreenWallpaperView : _lockscreenWallpaperView;
        // Puts the outgoing picture beneath the incoming one, which then fades in over it.
        if (outgoingView) _wallpaperContainerView->sendSubviewToBack(outgoingView);
        if (incomingView) {
            incomingView->setHidden(false);
            incomingView->setAlpha(0);
        }
        // An opaque effect already covers the outgoing picture, so taking the picture away now is
        // not seen.
        if (outgoingView && outgoingEffectView && outgoingEffectView->currentTransitionStateIsOpaque()) {
            outgoingView->setAlpha(0);
        }
    }
    // A suspension the incoming look does not need ends before the animation, so the tilt is live
    // while the picture appears. A suspension it does need waits for halfDone, because until then
    // the wallpaper can still be seen.
    if (!incomingSuspendsMotion) _setSuspendingMotionEffectsForBlur(false);
    // The lock screen's picture has an alpha of its own; the home screen's ends at 1.
    const double targetAlpha = variant == KSWallpaperVariantLockScreen ? _lockscreenOnlyWallpaperAlpha : 1;
    // An incoming picture that ends opaque comes in over the outgoing one,
    // which stays whole beneath it until it is in: a quick out beside a slow
    // in (the unlock's hand-over) would otherwise show the window's black
    // between them. One that ends see-through shows what lies behind it, so
    // the outgoing picture leaves as it comes in.
    const std::shared_ptr<KSFWallpaperView> heldOutgoingView =
        incomingView && outgoingView && targetAlpha >= 1 ? outgoingView : nullptr;
    const auto letGo = [](const std::shared_ptr<KSFWallpaperView>& view) {
        view->setHidden(true);
        view->prepareToDisappear();
    };

    // Both halves must end before the switch is over, in whichever order they do.
    auto halvesLeft = std::make_shared<int>(2);
    const std::weak_ptr<KSWallpaperController> weakSelf = sharedFromThis<KSWallpaperController>();
    // Called once by each half. With an out animation of 0.1 and an in animation of 0.4, the first
    // call takes the count from 2 to 1 and returns; the second reaches 0 and ends the switch.
    const auto halfDone = [weakSelf, halvesLeft, incomingState, completion](bool finished) {
        if (--*halvesLeft > 0) return;
        // A controller that has gone needs no cleaning up, but the caller's completion is still
        // called.
        if (auto self = weakSelf.lock()) {
            self->resumeColorSamplingForReason(kSettingVariantReason);
            self->_endDisallowRasterizationBlock();
            self->_updateMotionEffectsForState(incomingState);
        }
        if (completion) completion(finished);
    };

    SWUIAnimationFactory::animateWithFactoryActionsCompletion(
        outFactory,
        [outgoingEffectView, outgoingView, heldOutgoingView] {
            if (outgoingEffectView) outgoingEffectView->setAlpha(0);
            // A held picture keeps its alpha here and is let go by the completion of the incoming
            // half.
            if (outgoingView && !heldOutgoingView) outgoingView->setAlpha(0);
        },
        [outgoingEffectView, outgoingView, heldOutgoingView, incomingView, letGo, halfDone](bool finished) {
            if (outgoingEffectView) outgoingEffectView->setHidden(true);
            if (outgoingView && !heldOutgoingView) letGo(outgoingView);
            if (incomingView) incomingView->prepareToAppear();
            halfDone(finished);
        });

    // One view carries the zoom for both variants, so it moves to the incoming variant's scale
    // along with the incoming animation.
    if (_sharedWallpaperView) {
        _sharedWallpaperView->setZoomFactorWithAnimationFactory(
            variant == KSWallpaperVariantLockScreen ? _lockscreenWallpaperScale : _homescreenWallpaperScale, inFactory);
    }
    SWUIAnimationFactory::animateWithFactoryActionsCompletion(
        inFactory,
        [this, incomingEffectView, incomingView, targetAlpha] {
            if (incomingEffectView) incomingEffectView->setAlpha(1);
            // Beneath an opaque effect the picture's fade would not be seen, so it is skipped, and
            // the completion sets the final alpha instead.
            if (incomingView && !(incomingEffectView && incomingEffectView->currentTransitionStateIsOpaque())) {
                incomingView->setAlpha(targetAlpha);
            }
            for (const auto& view : {_homescreenWallpaperView, _lockscreenWallpaperView, _sharedWallpaperView}) {
                // Takes back a rectangle set through setLockscreenWallpaperContentsRect; the unit
                // rectangle shows the whole picture again.
                if (view) view->setContentsRect(kUnitRect);
            }
        },
        [weakSelf, variant, incomingView, heldOutgoingView, targetAlpha, letGo, halfDone](bool finished) {
            // Also covers the case in which the animation left the picture transparent beneath an
            // opaque effect.
            if (incomingView) incomingView->setAlpha(targetAlpha);
            // Unless a later switch has brought the held picture back.
            const auto self = weakSelf.lock();
            // Going from lock to home and back before the first fade ends makes the lock screen's
            // picture current again; the comparison then fails, and the first switch leaves that
            // picture visible.
            if (heldOutgoingView && self && self->_displayedVariant == variant) {
                heldOutgoingView->setAlpha(0);
                letGo(heldOutgoingView);
            }
            halfDone(finished);
        });
}

// MARK: - Observers

ObserverList<KSWallpaperObserver>* KSWallpaperController::_observersForVariant(std::int64_t variant) {
    // Null for an unknown variant, which callers treat as having no observers.
    switch (variant) {
    case KSWallpaperVariantLockScreen: return &_lockscreenObservers;
    case KSWallpaperVariantHomeScreen: return &_homescreenObservers;
    default: return nullptr;
    }
}

void KSWallpaperController::addObserverForVariant(const std::shared_ptr<KSWallpaperObserver>& observer,
                                                  std::int64_t variant) {
    // A null observer is a programming error and raises, while an unknown variant is passed over
    // without a word, both here and on removal.
    if (!observer) RaiseInternalInconsistency(className() + " cannot be observed by a nil object");
    if (auto* observers = _observersForVariant(variant)) observers->add(observer);
}

void KSWallpaperController::removeObserverForVariant(const KSWallpaperObserver* observer, std::int64_t variant) {
    if (auto* observers = _observersForVariant(variant)) observers->remove(observer);
}

// Outdated copies are dropped first, then the blur views are brought up to date, and the observers
// come last, so an observer that asks for colours or images in its callback gets the new ones. The
// will and did notices follow one another directly, both after the view has changed.
void KSWallpaperController::_handleWallpaperChangedForVariant(std::int64_t variant) {
    if (_previewCache) _previewCache->invalidateSnapshotsForLocations(KSFWallpaperLocationForVariant(variant));
    if (variant == KSWallpaperVariantHomeScreen) {
        // Dropped together with its position; homescreenLightForegroundBlurImage makes a new one
        // when it is next asked.
        _homescreenLightForegroundBlurImage = nullptr;
        _homescreenLightForegroundBlurImageDisplayRect = Rect::null();
    }
    // A new view has not yet been told whether blurred images are wanted, and it must know before
    // the blur views fetch from it.
    _updateBlurGeneration();
    _reconfigureBlurViewsForVariant(variant);
    _updateBlurImagesForVariant(variant);
    auto* observers = _observersForVariant(variant);
    if (!observers) return;
    observers->notify(&KSWallpaperObserver::wallpaperWillChangeForVariant, variant);
    observers->notify(&KSWallpaperObserver::wallpaperDidChangeForVariant, variant);
}

// The settings come from the current view and are null without one; the observers are told in
// either case.
void KSWallpaperController::_handleWallpaperLegibilitySettingsChangedForVariant(std::int64_t variant) {
    _reconfigureBlurViewsForVariant(variant);
    auto* observers = _observersForVariant(variant);
    if (!observers) return;
    const auto view = _wallpaperViewForVariant(variant);
    const auto settings = view ? view->legibilitySettings() : nullptr;
    observers->notify(&KSWallpaperObserver::wallpaperLegibilitySettingsDidChangeForVariant, settings, variant);
}

void KSWallpaperController::_handleWallpaperGeometryChangedForVariant(std::int64_t variant) {
    // During a rotation this just notes the location.
    // willAnimateRotationToInterfaceOrientationDuration calls again when the turn is complete, so
    // several reports become one notice.
    if (_coalescingGeometryChanges) {
        _locationsWithCoalescedGeometryChanges |= KSFWallpaperLocationForVariant(variant);
        return;
    }
    // The blur image itself stays good; its place in the container is worked out again on the next
    // request.
    if (variant == KSWallpaperVariantHomeScreen) _homescreenLightForegroundBlurImageDisplayRect = Rect::null();
    if (auto* observers = _observersForVariant(variant)) {
        observers->notify(&KSWallpaperObserver::wallpaperGeometryDidChangeForVariant, variant);
    }
}

// Finds the variants a view stands for by comparing addresses. The shared view stands for both,
// lock screen first. A view that has already been replaced matches neither, so a late report from
// it has no effect.
void KSWallpaperController::_forVariantsOfView(const KSFWallpaperView& view,
                                               const std::function<void(std::int64_t)>& body) const {
    const bool shared = &view == _sharedWallpaperView.get();
    if (shared || &view == _lockscreenWallpaperView.get()) body(KSWallpaperVariantLockScreen);
    if (shared || &view == _homescreenWallpaperView.get()) body(KSWallpaperVariantHomeScreen);
}

void KSWallpaperController::providerLegibilitySettingsChanged(KSFLegibilitySettingsProvider& provider) {
    // The interface is also open to providers that are not wallpaper views; those belong to no
    // variant and are ignored.
    const auto* view = dynamic_cast<const KSFWallpaperView*>(&provider);
    if (!view) return;
    _forVariantsOfView(*view, [this](std::int64_t variant) { _handleWallpaperLegibilitySettingsChangedForVariant(variant); });
}

void KSWallpaperController::wallpaperViewDidInvalidateGeometry(KSFWallpaperView& view) {
    _forVariantsOfView(view, [this](std::int64_t variant) { _handleWallpaperGeometryChangedForVariant(variant); });
}

void KSWallpaperController::wallpaperViewDidChangeWantsRasterization(KSFWallpaperView&) {
    _updateRasterizationState();
}

// Which key changed does not matter: the images of both variants are fetched again.
void KSWallpaperController::settingsChangedValueForKey(const std::shared_ptr<TKSettings>&, const std::string&) {
    _updateBlurImagesForVariant(KSWallpaperVariantLockScreen);
    _updateBlurImagesForVariant(KSWallpaperVariantHomeScreen);
}

void KSWallpaperController::wallpaperViewDidInvalidateBlurs(KSFWallpaperView& view) {
    _forVariantsOfView(view, [this](std::int64_t variant) { _updateBlurImagesForVariant(variant); });
}

// A zoom changes how a blur copy lines up with the picture, not the blurred image, so the blur
// views are reconfigured without fetching a new one.
void KSWallpaperController::wallpaperViewDidChangeZoomFactor(KSFWallpaperView& view, double) {
    _forVariantsOfView(view, [this](std::int64_t variant) { _reconfigureBlurViewsForVariant(variant); });
}

// MARK: - Fake blur views

std::vector<std::weak_ptr<KSFakeBlur>>& KSWallpaperController::_fakeBlurViewsForVariant(std::int64_t variant) {
    // Anything other than the lock screen lands in the home screen's list, unlike
    // _observersForVariant, which has no list for unknown variants.
    return variant != KSWallpaperVariantLockScreen ? _homescreenBlurViews : _lockscreenBlurViews;
}

// Returns owning pointers in a list of its own. The views cannot disappear while a caller works on
// them, and one that registers or unregisters meanwhile does not disturb the caller's loop.
std::vector<std::shared_ptr<KSFakeBlur>> KSWallpaperController::_liveFakeBlurViewsForVariant(std::int64_t variant) {
    std::vector<std::shared_ptr<KSFakeBlur>> live;
    for (const auto& weak : _fakeBlurViewsForVariant(variant)) {
        if (auto view = weak.lock()) live.push_back(std::move(view));
    }
    return live;
}

// Held weakly, so registering does not keep a view alive. The first live view for a variant
// switches on blur generation in that variant's wallpaper view.
void KSWallpaperController::_registerFakeBlurView(const std::shared_ptr<KSFakeBlur>& view) {
    if (!view) return;
    _fakeBlurViewsForVariant(view->variant()).push_back(view);
    _updateBlurGeneration();
}

// Takes a plain pointer because the view may be on its way out. A view in its destructor can no
// longer be locked, so its entry goes as an expired one, not by the comparison. Both lists are
// searched, as its variant is not asked for.
void KSWallpaperController::_unregisterFakeBlurView(const KSFakeBlur* view) {
    for (auto* table : {&_lockscreenBlurViews, &_homescreenBlurViews}) {
        std::erase_if(*table, [view](const std::weak_ptr<KSFakeBlur>& weak) {
            const auto held = weak.lock();
            return !held || held.get() == view;
        });
    }
    _updateBlurGeneration();
}

std::size_t KSWallpaperController::_fakeBlurViewCountForVariant(std::int64_t variant) const {
    const auto& table = variant != KSWallpaperVariantLockScreen ? _homescreenBlurViews : _lockscreenBlurViews;
    return static_cast<std::size_t>(std::count_if(table.begin(), table.end(), [](const std::weak_ptr<KSFakeBlur>& weak) {
        return !weak.expired();
    }));
}

// Wallpaper views prepare blurred images just while a live blur view needs them. With one blur
// view on the lock screen and none on the home screen, a shared view generates them; of two
// separate views, the lock screen's does.
void KSWallpaperController::_updateBlurGeneration() {
    const bool lock = _fakeBlurViewCountForVariant(KSWallpaperVariantLockScreen) > 0;
    const bool home = _fakeBlurViewCountForVariant(KSWallpaperVariantHomeScreen) > 0;
    if (_sharedWallpaperView) _sharedWallpaperView->setGeneratesBlurredImages(lock || home);
    if (_lockscreenWallpaperView) _lockscreenWallpaperView->setGeneratesBlurredImages(lock);
    if (_homescreenWallpaperView) _homescreenWallpaperView->setGeneratesBlurredImages(home);
}

std::shared_ptr<KSFWallpaperView> KSWallpaperController::_sourceForFakeBlurView(const KSFakeBlur& view) const {
    return _wallpaperViewForVariant(view.variant());
}

void KSWallpaperController::_reconfigureBlurViewsForVariant(std::int64_t variant) {
    const auto source = _wallpaperViewForVariant(variant);
    // Without a wallpaper view the blur views keep what they have.
    if (!source) return;
    for (const auto& view : _liveFakeBlurViewsForVariant(variant)) view->reconfigureWithSource(*source);
}

void KSWallpaperController::_updateBlurImagesForVariant(std::int64_t variant) {
    const auto source = _wallpaperViewForVariant(variant);
    if (!source) return;
    for (const auto& view : _liveFakeBlurViewsForVariant(variant)) view->updateImageWithSource(*source);
}

// The style merely picks the kind of view: a plain tint when transparency is reduced and the style
// is not Normal, otherwise a fake blur. The style is not set on the view here, nor is the view
// registered.
std::shared_ptr<KSFakeBlur> KSWallpaperController::_newFakeBlurViewForVariantStyleTransformOptions(
    std::int64_t variant, KSWallpaperStyle style, std::uint64_t transformOptions) {
    if (style != KSWallpaperStyleNormal && reduceTransparencyEnabled()) {
        auto tint = KSAccessibilityTintView::initWithVariant(variant);
        tint->setTransformOptions(transformOptions);
        return tint;
    }
    auto blur = KSFakeBlurView::initWithVariant(variant);
    blur->setTransformOptions(transformOptions);
    // A new blur view starts out in the current orientation, without an animation even if the
    // caller is inside one. Later turns reach it from
    // willAnimateRotationToInterfaceOrientationDuration once it is registered.
    TKViewAnimation::performWithoutAnimation([&blur, this] { blur->rotateToInterfaceOrientation(_orientation); });
    return blur;
}

// Draws the blurred wallpaper as it appears on the screen, then cuts `rect`, in the container's
// points, out of it. The style goes in as the request and is also handed over as the place for the
// style found. The result is null without a wallpaper view, a blurred image or a bitmap, or when
// `rect` lies outside.
std::shared_ptr<TKImage> KSWallpaperController::_getImageInRectWithZoomFactorForVariantStyle(
    const Rect& rect, double zoomFactor, std::int64_t variant, KSWallpaperStyle& style) {
    const auto source = _wallpaperViewForVariant(variant);
    if (!source) return nullptr;
    const auto blurred = KSFakeBlurView::imageForStyleWithSource(style, *source, &style);
    if (!blurred) return nullptr;
    const double scale = TKScreen::mainScreen()->scale();
    const Rect bounds = _wallpaperContainerView ? _wallpaperContainerView->bounds() : TKScreen::mainScreen()->bounds();
    const auto context = TKGraphicsContext::bitmapContextWithSizeScaleColorModelOpaque(bounds.size, scale,
                                                                                     TKBitmapColorModel::RGB, true);
    if (!context) return nullptr;
    // The picture as the wallpaper shows it: filling the bounds, centred.
    const Size size = blurred->size();
    // The larger ratio fills both sides. A 100 by 100 image in bounds of 400 by 800 gives max(4,
    // 8) = 8, so it is shown at 800 by 800, starting at x -200. The lower limit of 1 keeps an
    // empty image from causing a division by zero.
    const double fill = std::max(bounds.size.width / std::max(size.width, 1.0), bounds.size.height / std::max(size.height, 1.0));
    const Size shown{size.width * fill, size.height * fill};
    Rect drawn = RoundToScale(Rect{{bounds.midX() - shown.width / 2, bounds.midY() - shown.height / 2}, shown}, scale);
    const double zoom = zoomFactor * source->contentScaleFactor();
    if (zoom != 1) {
        const Point centre{bounds.midX(), bounds.midY()};
        // Scales about the centre. With bounds 400 wide, a left edge at -200 and a width of 800, a
        // zoom of 1.5 gives 200 + (-400 * 1.5) = -400 and a width of 1200, whose middle is still
        // 200.
        drawn = Rect{{centre.x + (drawn.minX() - centre.x) * zoom, centre.y + (drawn.minY() - centre.y) * zoom},
                     {drawn.size.width * zoom, drawn.size.height * zoom}};
    }
    // With reduced transparency the area is a flat average colour instead of a blur, and black
    // when no average is known.
    if (reduceTransparencyEnabled()) {
        const auto color = averageColorForVariant(variant);
        context->setFillColor(color ? *color : *TKColor::blackColor());
        context->fillRect(drawn);
    } else {
        context->drawImageInRect(*blurred, drawn);
    }
    const auto whole = context->makeImage();
    TKPixelBuffer pixels(*whole->uprightPixelBuffer());
    // From points to pixels, cut to the bitmap: at a scale of 2, a rectangle at (10, 20) of 30 by
    // 40 becomes (20, 40) of 60 by 80.
    const Rect crop = Rect{{rect.minX() * scale, rect.minY() * scale}, {rect.size.width * scale, rect.size.height * scale}}
                          .intersection(Rect{{0, 0}, {double(pixels.width()), double(pixels.height())}});
    if (crop.isEmpty()) return nullptr;
    // Rounding the origin down and the size up keeps the cut inside the bitmap: in one 100 wide, a
    // start of 0.6 and a width of 99.4 become 0 and 100.
    TKPixelBuffer part = TKPixelFilters::crop(pixels, int(std::floor(crop.minX())), int(std::floor(crop.minY())),
                                              int(std::ceil(crop.size.width)), int(std::ceil(crop.size.height)));
    return TKImage::imageWithPixelBufferScaleOrientationAlphaInfo(std::make_shared<const TKPixelBuffer>(std::move(part)),
                                                                  scale, TKImageOrientation::Up, TKImageAlphaInfo::None);
}

// MARK: - Legibility and colour

std::shared_ptr<KSFWallpaperView> KSWallpaperController::_wallpaperViewForVariant(std::int64_t variant) const {
    // A shared view answers for whatever variant is asked, even an unknown one. The colour and
    // legibility getters rely on this when they check the variant just for separate views.
    if (_sharedWallpaperView) return _sharedWallpaperView;
    switch (variant) {
    case KSWallpaperVariantLockScreen: return _lockscreenWallpaperView;
    case KSWallpaperVariantHomeScreen: return _homescreenWallpaperView;
    default: return nullptr;
    }
}

void KSWallpaperController::letPicturesGoWhileScreenIsDark() {
    for (const auto* view : {&_lockscreenWallpaperView, &_homescreenWallpaperView, &_sharedWallpaperView}) {
        if (*view) (*view)->letPictureGoWhileScreenIsDark();
    }
}

std::shared_ptr<const TKLegibilitySettings>
KSWallpaperController::legibilitySettingsForVariant(std::int64_t variant) const {
    // With separate views an unknown variant is a caller's mistake and throws. A valid variant
    // without a view gives null.
    if (!_sharedWallpaperView && !isValidVariant(variant)) {
        throw std::invalid_argument("Invalid wallpaper variant to legibilitySettingsForVariant:");
    }
    const auto view = _wallpaperViewForVariant(variant);
    return view ? view->legibilitySettings() : nullptr;
}

std::shared_ptr<const TKColor> KSWallpaperController::averageColorForVariant(std::int64_t variant) const {
    if (!_sharedWallpaperView && !isValidVariant(variant)) {
        throw std::invalid_argument("Invalid wallpaper variant to averageColorForVariant:");
    }
    const auto view = _wallpaperViewForVariant(variant);
    return view ? view->averageColor() : nullptr;
}

std::shared_ptr<const TKColor> KSWallpaperController::averageColorInRectForVariant(const Rect& rect,
                                                                                   std::int64_t variant) const {
    return averageColorInRectForVariantWithSmudgeRadius(rect, variant, 0);
}

// Falls back to the variant's overall average when the rectangle is null or empty, when there is
// no view, or when the view has no colour for that area. The fallback throws for an unknown
// variant with separate views, and can itself be null.
std::shared_ptr<const TKColor> KSWallpaperController::averageColorInRectForVariantWithSmudgeRadius(
    const Rect& rect, std::int64_t variant, double radius) const {
    if (!rect.isNull() && !rect.isEmpty()) {
        if (const auto view = _wallpaperViewForVariant(variant)) {
            if (auto color = view->averageColorInRectWithSmudgeRadius(rect, radius)) return color;
        }
    }
    return averageColorForVariant(variant);
}

double KSWallpaperController::contrastForVariant(std::int64_t variant) const {
    const auto view = _wallpaperViewForVariant(variant);
    return view ? view->contrast() : KSFWallpaperViewUnknownContrast;
}

double KSWallpaperController::contrastInRectForVariant(const Rect& rect, std::int64_t variant) const {
    const auto view = _wallpaperViewForVariant(variant);
    return view ? view->contrastInRect(rect) : KSFWallpaperViewUnknownContrast;
}

// Without a usable rectangle or a view this returns 0 and leaves `within` and `between` unwritten,
// so the caller has to initialise them. contrastInRectForVariant answers the unknown-contrast
// value instead when there is no view.
double KSWallpaperController::contrastInRectContrastWithinBoxesContrastBetweenBoxesForVariant(
    const Rect& rect, double* within, double* between, std::int64_t variant) const {
    if (rect.isNull() || rect.isEmpty()) return 0;
    const auto view = _wallpaperViewForVariant(variant);
    return view ? view->contrastInRectContrastWithinBoxesContrastBetweenBoxes(rect, within, between) : 0;
}

std::shared_ptr<TKImage> KSWallpaperController::homescreenLightForegroundBlurImage() {
    // The finished image is kept until the home wallpaper changes. The flag stops a nested
    // request, made while the image is being drawn, from starting a second one; such a request
    // gets null.
    if (_homescreenLightForegroundBlurImage || _creatingHomescreenLightForegroundBlurImage) {
        return _homescreenLightForegroundBlurImage;
    }
    const auto view = _wallpaperViewForVariant(KSWallpaperVariantHomeScreen);
    if (!view) return nullptr;
    _creatingHomescreenLightForegroundBlurImage = true;
    // The frosted light plate behind icons: the wallpaper blurred, with the
    // light wash and its own colour over it, so the plate stands out from the
    // wallpaper around it.
    const auto parameters = KSWallpaperBackdropParametersForStyle(
        KSWallpaperStyleForegroundLightTintedBlur, averageColorForVariant(KSWallpaperVariantHomeScreen));
    auto image = view->imageForBackdropParametersIncludeTint(parameters, true);
    if (!image) {
        // Lowered on failure too, so that the next request tries again instead of getting null
        // from then on.
        _creatingHomescreenLightForegroundBlurImage = false;
        return nullptr;
    }
    // The position depends on the image's size, so it has to be worked out again for the new
    // image.
    _homescreenLightForegroundBlurImageDisplayRect = Rect::null();
    // Enlarges when both sides are short: 50 by 25 pixels gives a factor of 100 / 50 = 2 and
    // becomes 100 by 50, while 120 by 40 stays as it is. If no bitmap can be made, the small image
    // is used.
    if (image->pixelWidth() < kLightForegroundBlurImageMinimumPixels &&
        image->pixelHeight() < kLightForegroundBlurImageMinimumPixels) {
        // Fit 100 by 100 pixels, keeping the aspect ratio.
        const double factor = kLightForegroundBlurImageMinimumPixels /
                              std::max(image->pixelWidth(), image->pixelHeight());
        const Size size = {image->size().width * factor, image->size().height * factor};
        if (auto context = TKGraphicsContext::bitmapContextWithSizeScaleColorModelOpaque(
                size, image->scale(), TKBitmapColorModel::RGB, false)) {
            context->drawImageInRect(*image, Rect::make(0, 0, size.width, size.height));
            image = context->makeImage();
        }
    }
    _homescreenLightForegroundBlurImage = image;
    _creatingHomescreenLightForegroundBlurImage = false;
    return _homescreenLightForegroundBlurImage;
}

// Turns a rectangle in the container's coordinates into fractions of the light blur image, so that
// a plate can show the part of it that lies behind. Null when there is no image.
Rect KSWallpaperController::homescreenLightForegroundBlurImageContentsRectForWallpaperRelativeRect(const Rect& rect) {
    const auto image = homescreenLightForegroundBlurImage();
    if (!image) return Rect::null();
    // Worked out once and kept until the image is remade or the geometry changes.
    if (_homescreenLightForegroundBlurImageDisplayRect.isNull()) {
        const auto view = _wallpaperViewForVariant(KSWallpaperVariantHomeScreen);
        const double contentScale = view ? view->contentScaleFactor() : 1;
        const Size size = {image->size().width * contentScale, image->size().height * contentScale};
        // The fractions below divide by this size, so it must not be zero; the message carries
        // what led to it.
        KS_ASSERT(size.width >= kEpsilon && size.height >= kEpsilon,
                  fmt::format("_homescreenLightForegroundBlurImage={} homescreenWallpaperView={} contentScale={:f} "
                              "blurImagePointSize={}x{}",
                              image->description(), view ? view->description() : "(null)", contentScale, size.width,
                              size.height));
        const Rect bounds = _wallpaperContainerView->bounds();
        const double scale = TKScreen::mainScreen()->scale();
        // Rounds to whole pixels: at a scale of 2, 10.3 becomes 21 / 2 = 10.5.
        const auto round = [scale](double value) { return std::round(value * scale) / scale; };
        _homescreenLightForegroundBlurImageDisplayRect =
            Rect::make(round(bounds.midX() - size.width / 2), round(bounds.midY() - size.height / 2), size.width,
                       size.height);
    }
    // With a container of 400 by 800 and an image shown at 800 by 800, the image starts at (-200,
    // 0). A rectangle at (0, 0) of 100 by 100 then gives (0.25, 0) and 0.125 by 0.125. Values
    // outside 0 to 1 are not cut off.
    const Rect& display = _homescreenLightForegroundBlurImageDisplayRect;
    return Rect::make((rect.origin.x - display.origin.x) / display.size.width,
                      (rect.origin.y - display.origin.y) / display.size.height, rect.size.width / display.size.width,
                      rect.size.height / display.size.height);
}

// MARK: - Styles

void KSWallpaperController::_checkPriority(std::int64_t priority) {
    // Checked before the number is used to look up a request; valid priorities run from 0 to one
    // less than the count.
    KS_ASSERT(priority >= 0 && priority < KSWallpaperStylePriorityCount,
              fmt::format("invalid wallpaper style priority ({})", priority));
}

std::shared_ptr<KSWallpaperStyleInfo> KSWallpaperController::wallpaperStyleInfoForVariant(std::int64_t variant) const {
    switch (variant) {
    case KSWallpaperVariantLockScreen: return _lockscreenStyleInfo;
    case KSWallpaperVariantHomeScreen: return _homescreenStyleInfo;
    default: return nullptr;
    }
}

KSWallpaperStyleTransitionState KSWallpaperController::currentHomescreenStyleTransitionState() const {
    return _homescreenStyleInfo->styleTransitionState();
}

bool KSWallpaperController::setWallpaperStyleForPriorityForVariantWithAnimationFactory(
    KSWallpaperStyle style, std::int64_t priority, std::int64_t variant,
    const std::shared_ptr<const SWUIAnimationFactory>& factory) {
    // A plain style is stored as a transition from the style to itself at fraction 0, so single
    // styles and transitions share one path.
    return setWallpaperStyleTransitionStateForPriorityForVariantWithAnimationFactory(
        KSWallpaperStyleTransitionStateMake(style, style, 0), priority, variant, factory);
}

bool KSWallpaperController::setWallpaperStyleTransitionStateForPriorityForVariantWithAnimationFactory(
    const KSWallpaperStyleTransitionState& state, std::int64_t priority, std::int64_t variant,
    const std::shared_ptr<const SWUIAnimationFactory>& factory) {
    _checkPriority(priority);
    KSLogCommon().info("Set wallpaper style state for priority %li for variant %{public}@ to %{public}@", priority,
                       KSFStringForWallpaperVariant(variant), KSStringFromWallpaperStyleTransitionState(state));
    const auto info = wallpaperStyleInfoForVariant(variant);
    KS_PARAMETER_ASSERT(info != nullptr);
    // The request is stored first and stays stored even if a delay or a higher priority keeps it
    // from showing now. _updateEffectViewForVariantWithFactory decides what is seen.
    info->setPriorityInfoForPriority({true, state}, priority);
    return _updateEffectViewForVariantWithFactory(variant, factory);
}

// Takes back one priority's request, and the highest one left decides the look. With none left the
// variant returns to the default state.
bool KSWallpaperController::removeWallpaperStyleForPriorityForVariantWithAnimationFactory(
    std::int64_t priority, std::int64_t variant, const std::shared_ptr<const SWUIAnimationFactory>& factory) {
    _checkPriority(priority);
    const auto info = wallpaperStyleInfoForVariant(variant);
    KS_PARAMETER_ASSERT(info != nullptr);
    info->removePriorityInfoForPriority(priority);
    return _updateEffectViewForVariantWithFactory(variant, factory);
}

const std::shared_ptr<KSWallpaperControllerCoordinator>& KSWallpaperController::trellisCoordinator() {
    if (!_trellisCoordinator) {
        // The coordinator receives this controller by reference and is owned by it, so it must not
        // be kept beyond the controller's life.
        _trellisCoordinator = std::make_shared<KSWallpaperControllerCoordinator>(*this);
    }
    return _trellisCoordinator;
}

bool KSWallpaperController::setHomescreenStyleForBundleIdentifierWithPriorityAnimationFactory(
    KSWallpaperStyle style, const std::optional<std::string>& bundleIdentifier, std::int64_t priority,
    const std::shared_ptr<const SWUIAnimationFactory>& factory) {
    return trellisCoordinator()->setHomescreenStyleForBundleIDPriorityAnimationFactory(style, bundleIdentifier,
                                                                                       priority, factory);
}

bool KSWallpaperController::setHomescreenStyleTransitionStateForBundleIdentifierWithPriorityAnimationFactory(
    const KSWallpaperStyleTransitionState& state, const std::optional<std::string>& bundleIdentifier,
    std::int64_t priority, const std::shared_ptr<const SWUIAnimationFactory>& factory) {
    return trellisCoordinator()->setHomescreenStyleTransitionStateForBundleIDPriorityAnimationFactory(
        state, bundleIdentifier, priority, factory);
}

bool KSWallpaperController::removeHomescreenStyleForBundleIdentifierWithPriorityAnimationFactory(
    const std::optional<std::string>& bundleIdentifier, std::int64_t priority,
    const std::shared_ptr<const SWUIAnimationFactory>& factory) {
    return trellisCoordinator()->removeHomescreenStyleForBundleIDPriorityAnimationFactory(bundleIdentifier, priority,
                                                                                          factory);
}

// Added on top of the container, above the pictures. The state is set before the view goes in, so
// it does not appear first without its look.
std::shared_ptr<KSWallpaperEffectView> KSWallpaperController::_newWallpaperEffectViewForVariantTransitionState(
    std::int64_t variant, const KSWallpaperStyleTransitionState& state) {
    auto view = KSWallpaperEffectView::withWallpaperVariant(variant);
    view->setTransitionState(state);
    view->setFrame(_wallpaperContainerView->bounds());
    view->setAutoresizingMask(TKViewAutoresizingFlexibleWidth | TKViewAutoresizingFlexibleHeight);
    _wallpaperContainerView->addSubview(view);
    return view;
}

// Works out the variant's look from the stored requests and moves the effect view to it. Returns
// true when the animation step was run or the update was put off by a delay, and false when there
// was nothing to animate: an unchanged look, or a variant that is not displayed.
bool KSWallpaperController::_updateEffectViewForVariantWithFactory(
    std::int64_t variant, const std::shared_ptr<const SWUIAnimationFactory>& factory) {
    // The request is already stored; endDelayingHomescreenStyleChangesForReasonAnimationFactory
    // comes back for it when the last delay ends.
    if (variant == KSWallpaperVariantHomeScreen && shouldDelayHomescreenStyleUpdates()) return true;
    const auto info = wallpaperStyleInfoForVariant(variant);
    if (!info) return false;

    // Resolution: the look of the highest request, Hidden counting as Normal while the wallpaper is required.
    KSWallpaperStyleTransitionState oldState = info->styleTransitionState();
    KSWallpaperStyleTransitionState newState;
    // Stops after the first valid priority. Without a valid request the block does not run, and
    // newState keeps its default.
    info->enumerateValidPrioritiesUsingBlock([&](std::int64_t priority, bool& stop) {
        newState = info->priorityInfoForPriority(priority).styleTransitionState;
        stop = true;
    });
    // The old state is adjusted as well. Otherwise a Hidden left there from before would lead into
    // the branch below that swaps the views without a fade.
    if (isWallpaperRequired()) {
        if (KSWallpaperStyleTransitionStateContainsStyle(newState, KSWallpaperStyleHidden)) newState = {};
        if (KSWallpaperStyleTransitionStateContainsStyle(oldState, KSWallpaperStyleHidden)) oldState = {};
    }
    info->setStyleTransitionState(newState);
    std::shared_ptr<KSWallpaperEffectView> effectView = info->wallpaperEffectView();
    const bool newHidden = KSWallpaperStyleTransitionStateContainsStyle(newState, KSWallpaperStyleHidden);

    // A variant that is not displayed is updated without animation, and its effect view stays
    // hidden until setVariant brings it in. For Hidden the effect view is dropped and the hiding
    // reason recorded.
    if (variant != _displayedVariant) {
        if (newHidden) {
            if (effectView) effectView->removeFromSuperview();
            info->setWallpaperEffectView(nullptr);
            _setWallpaperHiddenVariantReason(true, variant, kWallpaperStyleHiddenReason);
            return false;
        }
        if (effectView) {
            effectView->setTransitionState(newState);
        } else {
            effectView = _newWallpaperEffectViewForVariantTransitionState(variant, newState);
            info->setWallpaperEffectView(effectView);
        }
        effectView->setHidden(true);
        _setWallpaperHiddenVariantReason(false, variant, kWallpaperStyleHiddenReason);
        return false;
    }

    std::shared_ptr<KSWallpaperEffectView> oldEffectView, newEffectView;
    // When the wallpaper is, was or becomes hidden there are no two visible looks to fade between.
    // The effect view is dropped and, unless the new look is Hidden, made again. The two local
    // views stay null, so the animation below handles just motion and rasterization.
    if (newHidden || KSWallpaperStyleTransitionStateContainsStyle(oldState, KSWallpaperStyleHidden) ||
        _isWallpaperHiddenForVariant(variant)) {
        _setWallpaperHiddenVariantReason(newHidden, variant, kWallpaperStyleHiddenReason);
        if (effectView) effectView->removeFromSuperview();
        info->setWallpaperEffectView(nullptr);
        if (!newHidden) info->setWallpaperEffectView(_newWallpaperEffectViewForVariantTransitionState(variant, newState));
        _updateMotionEffectsForState(newState);
        // Nothing is left to fade: the change is shown as it is.
    } else {
        // The same look again needs no animation, so lower-priority requests that do not show
        // cause no flicker.
        if (KSWallpaperStyleTransitionStateEqualToState(oldState, newState)) return false;
        // The wallpaper did not follow the interface while Black covered it.
        if (KSWallpaperStyleTransitionStateContainsStyle(oldState, KSWallpaperStyleBlack) &&
            !KSWallpaperStyleTransitionStateContainsStyle(newState, KSWallpaperStyleBlack)) {
            _forceUpdateToKestrineInterfaceOrientationWithAnimationDuration(0);
        }
        // The zero state needs no effect view, so the old one fades out without a successor.
        if (KSWallpaperStyleTransitionStateIsZero(newState)) {
            newEffectView = nullptr;
        } else if (effectView && effectView->prepareToAnimateToTransitionState(newState)) {
            newEffectView = effectView;
        } else {
            newEffectView = _newWallpaperEffectViewForVariantTransitionState(variant, newState);
            newEffectView->setAlpha(0);
        }
        info->setWallpaperEffectView(newEffectView);
        oldEffectView = effectView;
    }

    const std::weak_ptr<KSWallpaperController> weakSelf = sharedFromThis<KSWallpaperController>();
    SWUIAnimationFactory::animateWithFactoryActionsCompletion(
        factory,
        [this, newState, oldEffectView, newEffectView] {
            // A suspension that is no longer needed ends as the animation starts; a new one waits
            // for the completion, when the dark blur covers the wallpaper.
            if (!_shouldSuspendMotionEffectsForState(newState)) _setSuspendingMotionEffectsForBlur(false);
            _beginDisallowRasterizationBlock();
            if (newEffectView) {
                newEffectView->setAlpha(1);
                newEffectView->setTransitionState(newState);
            }
            // The old view fades out when nothing follows it or when a different, see-through view
            // does. An opaque successor covers it as it appears; fading both at once would let the
            // wallpaper shine through between them.
            if (oldEffectView && (!newEffectView || (newEffectView != oldEffectView &&
                                                     !newEffectView->currentTransitionStateIsOpaque()))) {
                oldEffectView->setAlpha(0);
            }
            // With no effect left the picture itself must be visible, and setVariant can have left
            // it transparent beneath an opaque effect.
            if (!newEffectView && oldEffectView) {
                if (const auto view = _activeWallpaperView()) view->setAlpha(1);
            }
        },
        [weakSelf, newState, oldEffectView, newEffectView](bool) {
            // A reused view is both old and new and has to stay; a replaced one goes once the fade
            // is over.
            if (oldEffectView && oldEffectView != newEffectView) oldEffectView->removeFromSuperview();
            if (auto self = weakSelf.lock()) {
                // Matches the begin in the animation block.
                self->_endDisallowRasterizationBlock();
                self->_updateMotionEffectsForState(newState);
            }
        });
    return true;
}

void KSWallpaperController::beginDelayingHomescreenStyleChangesForReason(const std::string& reason) {
    KS_PARAMETER_ASSERT(!reason.empty());
    _homescreenStyleChangeDelayReasons.insert(reason);
}

// The update runs when the last reason goes. With A and B held, ending A changes nothing, and
// ending B applies the requests stored in the meantime in one step. Ending a reason that is not
// held, with none left, does nothing.
void KSWallpaperController::endDelayingHomescreenStyleChangesForReasonAnimationFactory(
    const std::string& reason, const std::shared_ptr<const SWUIAnimationFactory>& factory) {
    KS_PARAMETER_ASSERT(!reason.empty());
    const bool wasDelaying = shouldDelayHomescreenStyleUpdates();
    _homescreenStyleChangeDelayReasons.erase(reason);
    if (wasDelaying && !shouldDelayHomescreenStyleUpdates()) {
        _updateEffectViewForVariantWithFactory(KSWallpaperVariantHomeScreen, factory);
    }
}

// True when a full dark blur shows: at fraction 1 with a dark end, at fraction 0 with a dark
// start, or at whatever fraction when both ends are dark. Half-way into a dark blur, at 0.5, the
// wallpaper still shows and the answer is false.
bool KSWallpaperController::_shouldSuspendMotionEffectsForState(const KSWallpaperStyleTransitionState& state) {
    const KSWallpaperStyle start = KSWallpaperBlurOnlyStyleForStyle(state.startStyle);
    const KSWallpaperStyle end = KSWallpaperBlurOnlyStyleForStyle(state.endStyle);
    return (end == KSWallpaperStyleDarkBlurOnly && std::fabs(state.transitionFraction - 1) < kEpsilon) ||
           (start == KSWallpaperStyleDarkBlurOnly && std::fabs(state.transitionFraction) < kEpsilon) ||
           (start == KSWallpaperStyleDarkBlurOnly && end == KSWallpaperStyleDarkBlurOnly);
}

void KSWallpaperController::_updateMotionEffectsForState(const KSWallpaperStyleTransitionState& state) {
    _setSuspendingMotionEffectsForBlur(_shouldSuspendMotionEffectsForState(state));
}

void KSWallpaperController::_setSuspendingMotionEffectsForBlur(bool suspending) {
    // Under a full dark blur nothing of the parallax shows.
    if (suspending == _isSuspendingMotionEffectsForBlur) return;
    // The stored flag keeps suspending and ending paired on the shared motion effects object,
    // however often the same state is reported.
    _isSuspendingMotionEffectsForBlur = suspending;
    if (suspending) {
        motionEffects().suspendForReason(kDarkBlurMotionEffectsReason);
    } else {
        motionEffects().endSuspensionForReason(kDarkBlurMotionEffectsReason);
    }
}

// MARK: - Reasons

void KSWallpaperController::beginRequiringWithReason(const std::string& reason) {
    // While a requirement is held, the reasons for hiding are set aside but not erased; they count
    // again when the last requirement ends.
    _requireWallpaperReasons.insert(reason);
    _updateWallpaperHidden();
}

// The styles are resolved again because a Hidden request was treated as Normal during the
// requirement. The hidden state is checked last, for reasons that do not come from styles. A
// reason that was not held changes nothing.
void KSWallpaperController::endRequiringWithReason(const std::string& reason) {
    if (_requireWallpaperReasons.erase(reason) == 0) return;
    _updateEffectViewForVariantWithFactory(KSWallpaperVariantLockScreen, nullptr);
    _updateEffectViewForVariantWithFactory(KSWallpaperVariantHomeScreen, nullptr);
    _updateWallpaperHidden();
}

void KSWallpaperController::suspendColorSamplingForReason(const std::string& reason) {
    // insert reports whether the reason is new. Giving the same reason twice counts once, so a
    // single resume with it is enough.
    if (_suspendColorSamplingReasons.insert(reason).second) _updateColorSamplingAndAnimation();
}

void KSWallpaperController::resumeColorSamplingForReason(const std::string& reason) {
    if (_suspendColorSamplingReasons.erase(reason) > 0) _updateColorSamplingAndAnimation();
}

void KSWallpaperController::suspendWallpaperAnimationForReason(const std::string& reason) {
    if (_suspendWallpaperAnimationReasons.insert(reason).second) _updateColorSamplingAndAnimation();
}

void KSWallpaperController::resumeWallpaperAnimationForReason(const std::string& reason) {
    if (_suspendWallpaperAnimationReasons.erase(reason) > 0) _updateColorSamplingAndAnimation();
}

// Pushes both switches into the existing views. It also runs at the end of a wallpaper update, so
// a view made during a suspension is suspended too.
void KSWallpaperController::_updateColorSamplingAndAnimation() {
    for (const auto& view : {_lockscreenWallpaperView, _homescreenWallpaperView, _sharedWallpaperView}) {
        if (!view) continue;
        view->setContinuousColorSamplingEnabled(_suspendColorSamplingReasons.empty());
        view->setWallpaperAnimationEnabled(_suspendWallpaperAnimationReasons.empty());
    }
}

bool KSWallpaperController::_isWallpaperHiddenForVariant(std::int64_t variant) const {
    const auto& reasons = variant == KSWallpaperVariantLockScreen ? _hideLockscreenWallpaperReasons
                                                                  : _hideHomescreenWallpaperReasons;
    // A held requirement outweighs the reasons for hiding.
    return _requireWallpaperReasons.empty() && !reasons.empty();
}

// Reasons add up: if both the Hidden style and a blanked screen hide the lock screen's wallpaper,
// lighting the screen removes one reason and the wallpaper stays hidden until the style changes
// too.
void KSWallpaperController::_setWallpaperHiddenVariantReason(bool hidden, std::int64_t variant,
                                                             const std::string& reason) {
    auto& reasons = variant == KSWallpaperVariantLockScreen ? _hideLockscreenWallpaperReasons
                                                            : _hideHomescreenWallpaperReasons;
    if (hidden) {
        reasons.insert(reason);
    } else {
        reasons.erase(reason);
    }
    _updateWallpaperHidden();
}

// Compares what the displayed variant's view shows with what is wanted and acts on a difference.
// Hiding takes both variants' views and effects along; showing brings back the shared view and
// those of the displayed variant, and leaves the other variant's to setVariant.
void KSWallpaperController::_updateWallpaperHidden() {
    const bool shouldHide = _isWallpaperHiddenForVariant(_displayedVariant);
    // Without a view for the displayed variant this is false, so hiding can still reach the effect
    // views.
    const bool hidden = (_sharedWallpaperView && _sharedWallpaperView->isHidden()) ||
                        (_displayedVariant == KSWallpaperVariantLockScreen && _lockscreenWallpaperView &&
                         _lockscreenWallpaperView->isHidden()) ||
                        (_displayedVariant == KSWallpaperVariantHomeScreen && _homescreenWallpaperView &&
                         _homescreenWallpaperView->isHidden());
    const auto lockEffect = _lockscreenStyleInfo->wallpaperEffectView();
    const auto homeEffect = _homescreenStyleInfo->wallpaperEffectView();
    if (!hidden && shouldHide) {
        for (const std::shared_ptr<TKView>& view :
             {std::shared_ptr<TKView>(_sharedWallpaperView), std::shared_ptr<TKView>(_lockscreenWallpaperView),
              std::shared_ptr<TKView>(_homescreenWallpaperView), std::shared_ptr<TKView>(lockEffect),
              std::shared_ptr<TKView>(homeEffect)}) {
            if (view) view->setHidden(true);
        }
    } else if (hidden && !shouldHide) {
        const bool lock = _displayedVariant == KSWallpaperVariantLockScreen;
        const bool home = _displayedVariant == KSWallpaperVariantHomeScreen;
        if (_sharedWallpaperView) _sharedWallpaperView->setHidden(false);
        if (lock && _lockscreenWallpaperView) _lockscreenWallpaperView->setHidden(false);
        if (lock && lockEffect) lockEffect->setHidden(false);
        if (home && _homescreenWallpaperView) _homescreenWallpaperView->setHidden(false);
        if (home && homeEffect) homeEffect->setHidden(false);
    }
}

// The reason is set for both variants, so the wallpaper stays hidden if the variant is switched
// while the screen is blanked. Without a models host the screen counts as lit.
void KSWallpaperController::_handleBlankScreenStateChange() {
    const std::shared_ptr<KSModelsHost>& host = KSShellServices::current().icons().modelsHost();
    const bool blanked = host && host->isScreenBlanked();
    _setWallpaperHiddenVariantReason(blanked, KSWallpaperVariantLockScreen, kScreenIsBlankedReason);
    _setWallpaperHiddenVariantReason(blanked, KSWallpaperVariantHomeScreen, kScreenIsBlankedReason);
}

// Stops wallpaper animation and tilt together under one reason, so that the dark blur's own
// suspension is not disturbed. Without a models host the mode counts as off.
void KSWallpaperController::_handleBatterySaverModeChange() {
    const std::shared_ptr<KSModelsHost>& host = KSShellServices::current().icons().modelsHost();
    if (host && host->isBatterySaverModeActive()) {
        KSLogCommon().info("Disabling dynamic wallpapers and parallax for battery saver mode");
        suspendWallpaperAnimationForReason(kBatterySaverReason);
        motionEffects().suspendForReason(kBatterySaverReason);
    } else {
        KSLogCommon().info("Re-enabling dynamic wallpapers and parallax for battery saver mode");
        resumeWallpaperAnimationForReason(kBatterySaverReason);
        motionEffects().endSuspensionForReason(kBatterySaverReason);
    }
}

void KSWallpaperController::setDisallowsRasterizationForVariantWithReason(bool disallows, std::int64_t variant,
                                                                          const std::string& reason) {
    if (!isValidVariant(variant)) return;
    auto& reasons = variant == KSWallpaperVariantLockScreen ? _disallowRasterizationReasonsLockVariant
                                                            : _disallowRasterizationReasonsHomeVariant;
    // insert tells whether the reason was new and erase how many were removed, so the state is
    // worked out again just after a real change.
    const bool changed = disallows ? reasons.insert(reason).second : reasons.erase(reason) > 0;
    if (changed) _updateRasterizationState();
}

// Counted, because animations can overlap and do not carry separate reasons. For two overlapping
// fades the count goes 0, 1, 2, 1, 0, and the state is worked out again at the first step and the
// last one.
void KSWallpaperController::_beginDisallowRasterizationBlock() {
    if (_disallowRasterizationBlockCount++ == 0) _updateRasterizationState();
}

void KSWallpaperController::_endDisallowRasterizationBlock() {
    // An end without a begin would take the count below zero, and rasterization would then stay
    // off.
    KS_ASSERT(_disallowRasterizationBlockCount > 0, "unpaired disallowRastrizationBlock decrement");
    if (--_disallowRasterizationBlockCount == 0) _updateRasterizationState();
}

// The container is flattened into a bitmap when no counted animation runs, no reason is held
// against it for the displayed variant, and the active view wants it. A missing view counts as not
// wanting it.
void KSWallpaperController::_updateRasterizationState() {
    if (!_wallpaperContainerView) return;
    bool rasterize = _disallowRasterizationBlockCount == 0;
    if (_displayedVariant == KSWallpaperVariantLockScreen) {
        rasterize = rasterize && _disallowRasterizationReasonsLockVariant.empty();
    } else if (_displayedVariant == KSWallpaperVariantHomeScreen) {
        rasterize = rasterize && _disallowRasterizationReasonsHomeVariant.empty();
    }
    const auto view = _activeWallpaperView();
    rasterize = rasterize && view && view->wantsRasterization();
    const auto& layer = _wallpaperContainerView->layer();
    // Written just when it differs, so that a repeated call leaves the layer untouched.
    if (layer->shouldRasterize() != rasterize) layer->setShouldRasterize(rasterize);
}

// MARK: - Zoom, alpha, contents rectangle, parallax

namespace {

// With reduced motion the wallpaper never zooms.
double zoomScaleAllowed(double scale) {
    return KSReduceMotionEnabled() ? 1 : scale;
}

} // namespace

void KSWallpaperController::setHomescreenWallpaperScaleWithAnimationFactory(
    double scale, const std::shared_ptr<const SWUIAnimationFactory>& factory) {
    // The permitted value is stored, not the requested one: 1.2 under reduced motion is kept as 1
    // and stays 1 until a scale is set again.
    _homescreenWallpaperScale = zoomScaleAllowed(scale);
    if (_homescreenWallpaperView)
        _homescreenWallpaperView->setZoomFactorWithAnimationFactory(_homescreenWallpaperScale, factory);
    // The shared view carries the scale of the displayed variant. A scale set for the other one is
    // stored, and setVariant applies it on the switch.
    if (_sharedWallpaperView && _displayedVariant == KSWallpaperVariantHomeScreen) {
        _sharedWallpaperView->setZoomFactorWithAnimationFactory(_homescreenWallpaperScale, factory);
    }
}

void KSWallpaperController::setLockscreenWallpaperScaleWithAnimationFactory(
    double scale, const std::shared_ptr<const SWUIAnimationFactory>& factory) {
    // Mirrors the home screen's setter: stored for later switches and sent to the shared view
    // while the lock screen is displayed.
    _lockscreenWallpaperScale = zoomScaleAllowed(scale);
    if (_lockscreenWallpaperView)
        _lockscreenWallpaperView->setZoomFactorWithAnimationFactory(_lockscreenWallpaperScale, factory);
    if (_sharedWallpaperView && _displayedVariant == KSWallpaperVariantLockScreen) {
        _sharedWallpaperView->setZoomFactorWithAnimationFactory(_lockscreenWallpaperScale, factory);
    }
}

void KSWallpaperController::setLockscreenOnlyWallpaperAlpha(double alpha) {
    // Limited to 0 to 1, so 1.3 becomes 1, and stored even when the lock screen is not displayed:
    // setVariant uses it as the incoming alpha. A shared view is left alone, since its alpha would
    // affect the home screen too.
    _lockscreenOnlyWallpaperAlpha = std::clamp(alpha, 0.0, 1.0);
    if (!_lockscreenWallpaperView || _displayedVariant != KSWallpaperVariantLockScreen) return;
    if (!TKViewAnimation::isInAnimationBlock()) {
        _lockscreenWallpaperView->setAlpha(_lockscreenOnlyWallpaperAlpha);
        return;
    }
    // Inside a caller's animation the container must not be flattened while the alpha changes; the
    // completion of the nested animation ends the hold.
    _beginDisallowRasterizationBlock();
    // The block owns the view it changes, so replacing the member in the meantime does not matter.
    const auto view = _lockscreenWallpaperView;
    const double target = _lockscreenOnlyWallpaperAlpha;
    const std::weak_ptr<KSWallpaperController> weakSelf = sharedFromThis<KSWallpaperController>();
    TKView::animateWithDurationAnimationsCompletion(
        0, [view, target] { view->setAlpha(target); },
        [weakSelf](bool) {
            if (auto self = weakSelf.lock()) self->_endDisallowRasterizationBlock();
        });
}

// Moves the visible part of the picture, provided the view has content beyond its visible bounds
// to move into. The next variant switch sets the unit rectangle again.
void KSWallpaperController::setLockscreenWallpaperContentsRect(const Rect& rect) {
    if (_lockscreenWallpaperView && _lockscreenWallpaperView->hasContentOutsideVisibleBounds()) {
        _lockscreenWallpaperView->setContentsRect(rect);
    }
    if (_sharedWallpaperView && _displayedVariant == KSWallpaperVariantLockScreen &&
        _sharedWallpaperView->hasContentOutsideVisibleBounds()) {
        _sharedWallpaperView->setContentsRect(rect);
    }
}

void KSWallpaperController::_updateWallpaperParallax() {
    const auto& manager = *wallpaperConfigurationManager();
    const auto factorFor = [&manager](std::int64_t variant) {
        const auto configuration = manager.wallpaperConfigurationForVariant(variant);
        // Without a configuration the factor is 0, which also turns parallax off in the step
        // below.
        return configuration ? configuration->wallpaperOptions().parallaxFactor : 0.0;
    };
    const auto apply = [](const std::shared_ptr<KSFWallpaperView>& view, double factor) {
        if (!view) return;
        view->setParallaxFactor(factor);
        view->setParallaxEnabled(std::fabs(factor) >= kEpsilon);
    };
    if (_sharedWallpaperView) {
        // Both variants have the same configuration here, so the lock screen's factor stands for
        // the two.
        apply(_sharedWallpaperView, factorFor(0));
    } else {
        apply(_lockscreenWallpaperView, factorFor(0));
        apply(_homescreenWallpaperView, factorFor(1));
    }
}

// MARK: - Moving photo

namespace {

std::shared_ptr<KSFShimraWallpaperView> shimraPlayerOf(const std::shared_ptr<KSFWallpaperView>& view) {
    if (!view) return nullptr;
    for (const auto& subview : view->subviews()) {
        if (auto player = std::dynamic_pointer_cast<KSFShimraWallpaperView>(subview)) return player;
    }
    return nullptr;
}

} // namespace

std::shared_ptr<KSFShimraWallpaperView> KSWallpaperController::shimraWallpaperView() const {
    // The lock screen's own view comes first, then the shared one. The home screen's separate view
    // is not searched.
    if (auto player = shimraPlayerOf(_lockscreenWallpaperView)) return player;
    return shimraPlayerOf(_sharedWallpaperView);
}

void KSWallpaperController::_switchShimraWallpaperToMode(std::int64_t mode) {
    _shimraWallpaperMode = mode;
    if (const auto player = shimraWallpaperView()) {
        player->shimraGestureRecognizer()->setEnabled(mode == kShimraModeInteractive);
    }
}

void KSWallpaperController::updateShimraWallpaperForLockedState() { _switchShimraWallpaperToMode(kShimraModeInteractive); }

bool KSWallpaperController::updateShimraWallpaperForUnlockedState() {
    const auto player = shimraWallpaperView();
    if (player && player->shimraPlaybackState() != KSFShimraWallpaperView::Finished &&
        player->shimraPlaybackState() != KSFShimraWallpaperView::NotPlaying) {
        return false;
    }
    _switchShimraWallpaperToMode(kShimraModeStill);
    return true;
}

// MARK: - Overlay

void KSWallpaperController::startHostingWallpaperOverlay(const std::shared_ptr<TKView>& overlay) {
    // One overlay at a time: the present one has to be given back through
    // relinquishHostingOfWallpaperOverlay first. A null overlay is ignored.
    KS_ASSERT(!_wallpaperOverlay,
              "Cannot start hosting a new wallpaper overlay before the current one has been relinquished.");
    if (!overlay) return;
    _wallpaperOverlay = overlay;
    overlay->setFrame(_wallpaperOverlayContainerView->bounds());
    overlay->setAutoresizingMask(TKViewAutoresizingFlexibleWidth | TKViewAutoresizingFlexibleHeight);
    _wallpaperOverlayContainerView->addSubview(overlay);
}

// Hands ownership back to the caller and empties the slot, so another overlay can be hosted
// afterwards. Null when there was none.
std::shared_ptr<TKView> KSWallpaperController::relinquishHostingOfWallpaperOverlay() {
    auto overlay = std::move(_wallpaperOverlay);
    _wallpaperOverlay = nullptr;
    if (overlay) overlay->removeFromSuperview();
    return overlay;
}

// The delay reasons appear just when there are some, each followed by a comma and a space. Doubled
// braces in the format strings print as single ones.
std::string KSWallpaperController::description() const {
    std::string text = fmt::format("<{}: {}; interfaceOrientation = {};\n\tHomeScreen = {{ StyleInfo = {};", className(),
                                   static_cast<const void*>(this), _orientation, _homescreenStyleInfo->description());
    if (!_homescreenStyleChangeDelayReasons.empty()) {
        text += " homescreenStyleChangeDelayReasons = (";
        for (const auto& reason : _homescreenStyleChangeDelayReasons) text += reason + ", ";
        text += ");";
    }
    text += fmt::format(" }};\n\tLockScreen = {{ StyleInfo = {}; }};\n\twallpaperConfigurationManager = {}>",
                        _lockscreenStyleInfo->description(),
                        _wallpaperConfigurationManager ? _wallpaperConfigurationManager->description() : "(null)");
    return text;
}
