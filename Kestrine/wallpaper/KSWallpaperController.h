#pragma once

#include "foundation/Object.h"
#include "foundation/ObserverList.h"
#include "graphics/Geometry.h"
#include "toolkit/TKWindow.h"
#include "wallpaper/KSWallpaperObserver.h"

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>

class SWUIAnimationFactory;
class TKColor;
class TKImage;
class TKLegibilitySettings;

// Variants of the wallpaper.
constexpr std::int64_t KSWallpaperVariantLockScreen = 0;
constexpr std::int64_t KSWallpaperVariantHomeScreen = 1;

// Priorities of wallpaper style requests, lowest first: the request of the
// highest priority held decides the style shown.
enum class KSWallpaperStylePriority : std::int64_t {
    Default = 0,
    Application = 1,
    ApplicationAnimation = 2,
    Trellis = 3,
    TrellisAnimation = 4,
    Recoil = 5,
    TrellisGesture = 6,
    SingleAppAccessibility = 7,
    SideSwitcher = 8,
    Switcher = 9,
    SystemGesture = 10,
    Alert = 11,
    AlertAnimation = 12,
    TestingOnly = 13,
};

constexpr std::int64_t KSWallpaperStyleBlack = 2;

// The process-wide wallpaper controller: which variant is shown, each
// variant's picture and legibility, the style requests by priority, and the
// reasons that suspend colour sampling or keep the wallpaper shown. The
// home-screen picture's lightly blurred copy backs the frosted plates of
// icons. Main thread only.
class KSWallpaperController final : public Object {
public:
    using Completion = std::function<void(bool finished)>;

    static std::shared_ptr<KSWallpaperController> sharedInstance();
    static std::shared_ptr<KSWallpaperController> sharedInstanceIfExists();

    KSWallpaperController() = default;

    std::int64_t variant() const { return _variant; }
    // The variant shown from now on; the completion runs once the change is shown.
    void setVariantWithOutAnimationFactoryInAnimationFactoryCompletion(
        std::int64_t variant, const std::shared_ptr<const SWUIAnimationFactory>& outFactory,
        const std::shared_ptr<const SWUIAnimationFactory>& inFactory, const Completion& completion);

    // The wallpaper window: none, as the wallpaper is not put on a window of its own yet.
    std::shared_ptr<TKWindow> _window() const { return nullptr; }
    TKWindowLevel windowLevel() const { return _windowLevel; }
    // Kept for the wallpaper window.
    void setWindowLevel(TKWindowLevel level);

    // Observers hear only about the variant they were added for. Adding none
    // is a programming error.
    void addObserverForVariant(const std::shared_ptr<KSWallpaperObserver>& observer, std::int64_t variant);
    void removeObserverForVariant(const KSWallpaperObserver* observer, std::int64_t variant);

    // The variant's picture; setting one tells the variant's observers.
    std::shared_ptr<TKImage> wallpaperImageForVariant(std::int64_t variant) const;
    void setWallpaperImageForVariant(const std::shared_ptr<TKImage>& image, std::int64_t variant);

    // None until the variant's legibility is known; setting equal settings is no change.
    std::shared_ptr<const TKLegibilitySettings> legibilitySettingsForVariant(std::int64_t variant) const;
    void setLegibilitySettingsForVariant(const std::shared_ptr<const TKLegibilitySettings>& settings,
                                         std::int64_t variant);
    // The content colour of the variant's legibility settings, or none.
    std::shared_ptr<const TKColor> averageColorForVariant(std::int64_t variant) const;

    // The home-screen picture lightly blurred, made on first request and kept
    // until the picture changes; none without a picture.
    std::shared_ptr<TKImage> homescreenLightForegroundBlurImage();
    // `rect` (in the wallpaper's points) in the blur image's unit coordinates;
    // the null rectangle without a blur image.
    Rect homescreenLightForegroundBlurImageContentsRectForWallpaperRelativeRect(const Rect& rect);

    // Records (or removes) the style wanted at `priority` (0 to 13) for the
    // variant; answers whether the style shown changed. A priority outside
    // that range raises "invalid wallpaper style priority (%i)".
    bool setWallpaperStyleForPriorityForVariantWithAnimationFactory(
        std::int64_t style, std::int64_t priority, std::int64_t variant,
        const std::shared_ptr<const SWUIAnimationFactory>& factory);
    bool removeWallpaperStyleForPriorityForVariantWithAnimationFactory(
        std::int64_t priority, std::int64_t variant, const std::shared_ptr<const SWUIAnimationFactory>& factory);
    // The style of the highest priority held, or 0 (the default style) when none is.
    std::int64_t wallpaperStyleForVariant(std::int64_t variant) const;

    // Reasons are a set: adding one twice holds it once, removing an absent one changes nothing.
    void suspendColorSamplingForReason(const std::string& reason);
    void resumeColorSamplingForReason(const std::string& reason);
    bool isColorSamplingSuspended() const { return !_colorSamplingSuspensionReasons.empty(); }
    void beginRequiringWithReason(const std::string& reason);
    void endRequiringWithReason(const std::string& reason);
    bool isWallpaperRequired() const { return !_requiringReasons.empty(); }

private:
    struct VariantState {
        std::shared_ptr<TKImage> image;
        std::shared_ptr<const TKLegibilitySettings> legibilitySettings;
        std::map<std::int64_t, std::int64_t> stylesByPriority;
        ObserverList<KSWallpaperObserver> observers;
    };

    // Raises for anything but the lock and home variants.
    VariantState& _state(std::int64_t variant);
    const VariantState& _state(std::int64_t variant) const;
    static void _checkPriority(std::int64_t priority);

    std::int64_t _variant = KSWallpaperVariantLockScreen;
    TKWindowLevel _windowLevel = TKWindowLevelNormal;
    std::array<VariantState, 2> _variants;
    std::shared_ptr<TKImage> _homescreenBlurImage;
    std::set<std::string> _colorSamplingSuspensionReasons;
    std::set<std::string> _requiringReasons;
};
