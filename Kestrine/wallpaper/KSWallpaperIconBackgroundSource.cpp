/*
 * Passes requests for the home screen's blur image, its contents rectangle and its average color
 * straight to the shell's wallpaper controller, so nothing is stored here. Watching for changes
 * works through a separate object: it registers with the controller for the home-screen variant,
 * turns three kinds of notice into one callback without arguments, and unregisters in its
 * destructor.
 */
#include "wallpaper/KSWallpaperIconBackgroundSource.h"

#include "base/KSShellServices.h"
#include "wallpaper/KSWallpaperController.h"
#include "wallpaper/KSWallpaperObserver.h"

#include "foundation/Object.h"

namespace {

// Observes the home-screen variant until it goes.
class HomeScreenWallpaperObservation final : public Object, public KSWallpaperObserver {
public:
    explicit HomeScreenWallpaperObservation(std::function<void()> changed) : _changed(std::move(changed)) {}
    ~HomeScreenWallpaperObservation() override {
        // Asks only for a controller that already exists, since making one just to unregister from
        // it would be wasted work; with none there is nothing to leave.
        if (const auto wallpaper = KSShellServices::current().wallpaper().wallpaperControllerIfExists()) {
            wallpaper->removeObserverForVariant(this, KSWallpaperVariantHomeScreen);
        }
    }

    void wallpaperDidChangeForVariant(std::int64_t variant) override { _homeScreenDidChange(variant); }
    void wallpaperLegibilitySettingsDidChangeForVariant(const std::shared_ptr<const TKLegibilitySettings>&,
                                                        std::int64_t variant) override {
        _homeScreenDidChange(variant);
    }
    void wallpaperGeometryDidChangeForVariant(std::int64_t variant) override {
        _homeScreenDidChange(variant);
    }

private:
    void _homeScreenDidChange(std::int64_t variant) {
        // A notice for variant 0, the lock screen, stops here; one for variant 1 runs the
        // callback.
        if (variant == KSWallpaperVariantHomeScreen)
            _changed();
    }

    std::function<void()> _changed;
};

} // namespace

std::shared_ptr<TKImage> KSWallpaperIconBackgroundSource::homeScreenBlurImage() {
    return KSShellServices::current().wallpaper().wallpaperController()->homescreenLightForegroundBlurImage();
}

Rect KSWallpaperIconBackgroundSource::homeScreenBlurImageContentsRectForWallpaperRelativeRect(
    const Rect& rect) {
    return KSShellServices::current()
        .wallpaper().wallpaperController()
        ->homescreenLightForegroundBlurImageContentsRectForWallpaperRelativeRect(rect);
}

std::shared_ptr<const TKColor> KSWallpaperIconBackgroundSource::homeScreenAverageColor() {
    return KSShellServices::current().wallpaper().wallpaperController()->averageColorForVariant(
        KSWallpaperVariantHomeScreen);
}

std::shared_ptr<Object>
KSWallpaperIconBackgroundSource::observeHomeScreenWallpaperChanges(std::function<void()> changed) {
    // Registration waits until the shared pointer exists, because the controller is handed the
    // observer as one; the constructor could not supply it.
    auto observation = std::make_shared<HomeScreenWallpaperObservation>(std::move(changed));
    KSShellServices::current().wallpaper().wallpaperController()->addObserverForVariant(observation,
                                                                            KSWallpaperVariantHomeScreen);
    return observation;
}
