#include "wallpaper/KSWallpaperController.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/InternalInconsistencyException.h"
#include "foundation/SingletonRegistry.h"
#include "graphics/TKImage.h"
#include "sillwork/SWUIAnimationFactory.h"
#include "toolkit/TKLegibilitySettings.h"
#include "toolkit/TKPixelFilters.h"

#include <string>

namespace {

// The blur of the plates' frosted glass, in points of the picture.
constexpr double kLightForegroundBlurRadius = 10;

} // namespace

std::shared_ptr<KSWallpaperController> KSWallpaperController::sharedInstance() {
    KS_ASSERT_MAIN_THREAD();
    return SharedInstance<KSWallpaperController>::get([] { return std::make_shared<KSWallpaperController>(); });
}

std::shared_ptr<KSWallpaperController> KSWallpaperController::sharedInstanceIfExists() {
    return SharedInstance<KSWallpaperController>::ifExists();
}

KSWallpaperController::VariantState& KSWallpaperController::_state(std::int64_t variant) {
    KS_PARAMETER_ASSERT(variant == KSWallpaperVariantLockScreen || variant == KSWallpaperVariantHomeScreen);
    return _variants[static_cast<std::size_t>(variant)];
}

const KSWallpaperController::VariantState& KSWallpaperController::_state(std::int64_t variant) const {
    return const_cast<KSWallpaperController*>(this)->_state(variant);
}

void KSWallpaperController::setVariantWithOutAnimationFactoryInAnimationFactoryCompletion(
    std::int64_t variant, const std::shared_ptr<const SWUIAnimationFactory>&,
    const std::shared_ptr<const SWUIAnimationFactory>& inFactory, const Completion& completion) {
    _state(variant);
    // Without a wallpaper view there is nothing to fade out, so only the in
    // factory times the change.
    SWUIAnimationFactory::animateWithFactoryActionsCompletion(
        inFactory, [this, variant] { _variant = variant; },
        [completion](bool finished) {
            if (completion) completion(finished);
        });
}

void KSWallpaperController::setWindowLevel(TKWindowLevel level) {
    _windowLevel = level;
}

void KSWallpaperController::addObserverForVariant(const std::shared_ptr<KSWallpaperObserver>& observer,
                                                  std::int64_t variant) {
    if (!observer) RaiseInternalInconsistency(className() + " cannot be observed by a nil object");
    _state(variant).observers.add(observer);
}

void KSWallpaperController::removeObserverForVariant(const KSWallpaperObserver* observer, std::int64_t variant) {
    _state(variant).observers.remove(observer);
}

std::shared_ptr<TKImage> KSWallpaperController::wallpaperImageForVariant(std::int64_t variant) const {
    return _state(variant).image;
}

void KSWallpaperController::setWallpaperImageForVariant(const std::shared_ptr<TKImage>& image,
                                                        std::int64_t variant) {
    VariantState& state = _state(variant);
    if (state.image == image) return;
    state.image = image;
    if (variant == KSWallpaperVariantHomeScreen) _homescreenBlurImage = nullptr;
    state.observers.notify(&KSWallpaperObserver::wallpaperDidChangeForVariant, variant);
}

std::shared_ptr<const TKLegibilitySettings>
KSWallpaperController::legibilitySettingsForVariant(std::int64_t variant) const {
    return _state(variant).legibilitySettings;
}

void KSWallpaperController::setLegibilitySettingsForVariant(
    const std::shared_ptr<const TKLegibilitySettings>& settings, std::int64_t variant) {
    VariantState& state = _state(variant);
    const bool same = settings && state.legibilitySettings ? settings->isEqual(*state.legibilitySettings)
                                                           : settings == state.legibilitySettings;
    if (same) return;
    state.legibilitySettings = settings;
    state.observers.notify(&KSWallpaperObserver::wallpaperLegibilitySettingsDidChangeForVariant, settings,
                           variant);
}

std::shared_ptr<const TKColor> KSWallpaperController::averageColorForVariant(std::int64_t variant) const {
    const auto& settings = _state(variant).legibilitySettings;
    return settings ? settings->contentColor() : nullptr;
}

std::shared_ptr<TKImage> KSWallpaperController::homescreenLightForegroundBlurImage() {
    const auto& picture = _state(KSWallpaperVariantHomeScreen).image;
    if (!picture) return nullptr;
    if (!_homescreenBlurImage) {
        TKPixelBuffer pixels(*picture->uprightPixelBuffer());
        TKPixelFilters::gaussianBlur(pixels, kLightForegroundBlurRadius * picture->scale(),
                                     TKPixelFilters::Edges::Clamped);
        _homescreenBlurImage = TKImage::imageWithPixelBufferScaleOrientationAlphaInfo(
            std::make_shared<const TKPixelBuffer>(std::move(pixels)), picture->scale(), TKImageOrientation::Up,
            picture->alphaInfo());
    }
    return _homescreenBlurImage;
}

Rect KSWallpaperController::homescreenLightForegroundBlurImageContentsRectForWallpaperRelativeRect(
    const Rect& rect) {
    const auto image = homescreenLightForegroundBlurImage();
    if (!image) return Rect::null();
    const Size size = image->size();
    return Rect::make(rect.origin.x / size.width, rect.origin.y / size.height, rect.size.width / size.width,
                      rect.size.height / size.height);
}

void KSWallpaperController::_checkPriority(std::int64_t priority) {
    if (priority < 0 || priority > static_cast<std::int64_t>(KSWallpaperStylePriority::TestingOnly)) {
        RaiseInternalInconsistency("invalid wallpaper style priority (" + std::to_string(priority) + ")");
    }
}

bool KSWallpaperController::setWallpaperStyleForPriorityForVariantWithAnimationFactory(
    std::int64_t style, std::int64_t priority, std::int64_t variant,
    const std::shared_ptr<const SWUIAnimationFactory>&) {
    _checkPriority(priority);
    const std::int64_t before = wallpaperStyleForVariant(variant);
    _state(variant).stylesByPriority[priority] = style;
    return wallpaperStyleForVariant(variant) != before;
}

bool KSWallpaperController::removeWallpaperStyleForPriorityForVariantWithAnimationFactory(
    std::int64_t priority, std::int64_t variant, const std::shared_ptr<const SWUIAnimationFactory>&) {
    _checkPriority(priority);
    const std::int64_t before = wallpaperStyleForVariant(variant);
    _state(variant).stylesByPriority.erase(priority);
    return wallpaperStyleForVariant(variant) != before;
}

std::int64_t KSWallpaperController::wallpaperStyleForVariant(std::int64_t variant) const {
    const auto& styles = _state(variant).stylesByPriority;
    return styles.empty() ? 0 : styles.rbegin()->second;
}

void KSWallpaperController::suspendColorSamplingForReason(const std::string& reason) {
    _colorSamplingSuspensionReasons.insert(reason);
}

void KSWallpaperController::resumeColorSamplingForReason(const std::string& reason) {
    _colorSamplingSuspensionReasons.erase(reason);
}

void KSWallpaperController::beginRequiringWithReason(const std::string& reason) {
    _requiringReasons.insert(reason);
}

void KSWallpaperController::endRequiringWithReason(const std::string& reason) {
    _requiringReasons.erase(reason);
}
