#include "icons/KSIconWallpaperBackgroundProvider.h"

#include "base/KSColorHelpers.h"
#include "base/KSShellServices.h"
#include "dispatch/DispatchQueue.h"
#include "foundation/SingletonRegistry.h"
#include "graphics/TKColor.h"
#include "icons/KSHomeScreenWallpaperSource.h"
#include "icons/KSIconWallpaperBackgroundClient.h"
#include "settings/KSIconColorSettings.h"
#include "settings/KSPrototypeController.h"
#include "settings/KSRootSettings.h"

#include <algorithm>
#include <cmath>

namespace {

// The hue given to grey and nearly black wallpapers: 215°.
constexpr double kNeutralHue = 215.0 / 360.0;
constexpr double kNeutralThreshold = 0.05;

struct HSB {
    double hue;
    double saturation;
    double brightness;
};

HSB hsbOfColor(const TKColor& color) {
    const double r = color.red(), g = color.green(), b = color.blue();
    const double maximum = std::max({r, g, b});
    const double delta = maximum - std::min({r, g, b});
    HSB hsb{0, maximum > 0 ? delta / maximum : 0, maximum};
    if (delta > 0) {
        double sixths = 0;
        if (maximum == r) sixths = std::fmod((g - b) / delta + 6, 6);
        else if (maximum == g) sixths = (b - r) / delta + 2;
        else sixths = (r - g) / delta + 4;
        hsb.hue = sixths / 6;
    }
    return hsb;
}

std::shared_ptr<const TKColor> colorWithHSBAlpha(const HSB& hsb, double alpha) {
    const double sixths = hsb.hue * 6;
    const double chroma = hsb.brightness * hsb.saturation;
    const double second = chroma * (1 - std::fabs(std::fmod(sixths, 2) - 1));
    const double base = hsb.brightness - chroma;
    double r = 0, g = 0, b = 0;
    switch (static_cast<int>(sixths) % 6) {
    case 0: r = chroma, g = second; break;
    case 1: r = second, g = chroma; break;
    case 2: g = chroma, b = second; break;
    case 3: g = second, b = chroma; break;
    case 4: r = second, b = chroma; break;
    default: r = chroma, b = second; break;
    }
    return TKColor::withRedGreenBlueAlpha(r + base, g + base, b + base, alpha);
}

// `value` pushed towards `maximum` by `boost` of the remaining distance,
// squared; capped at the maximum. A maximum of 0 (or below) leaves nothing to
// boost towards, and the value is capped at it without dividing by it.
double boosted(double value, double maximum, double boost) {
    if (value >= maximum) return maximum;
    if (boost == 0 || maximum <= 0) return value;
    const double remaining = maximum - value;
    return value + remaining * remaining * boost / (maximum * maximum);
}

} // namespace

std::shared_ptr<KSIconWallpaperBackgroundProvider> KSIconWallpaperBackgroundProvider::create() {
    KS_ASSERT_MAIN_THREAD();
    auto provider = std::make_shared<KSIconWallpaperBackgroundProvider>(
        KSShellServices::current().settings().prototypeController()->rootSettings()->iconColorSettings());
    provider->_colorSettings->addKeyObserverIfPrototyping(provider);
    if (const auto wallpaper = KSShellServices::current().icons().homeScreenWallpaperSource()) {
        const std::weak_ptr<KSIconWallpaperBackgroundProvider> weakProvider = provider;
        provider->_wallpaperObservation = wallpaper->observeHomeScreenWallpaperChanges([weakProvider] {
            if (const auto self = weakProvider.lock())
                self->_homescreenWallpaperDidChange();
        });
    }
    return provider;
}

std::shared_ptr<KSIconWallpaperBackgroundProvider> KSIconServices::iconWallpaperBackgroundProvider() {
    return _made(_iconWallpaperBackgroundProvider, &KSIconWallpaperBackgroundProvider::create);
}

KSIconWallpaperBackgroundProvider::KSIconWallpaperBackgroundProvider(std::shared_ptr<KSIconColorSettings> colorSettings)
    : _colorSettings(std::move(colorSettings)) {
    KS_PARAMETER_ASSERT(_colorSettings != nullptr);
    _updateBackgrounds();
}

KSIconWallpaperBackgroundProvider::~KSIconWallpaperBackgroundProvider() {
    _colorSettings->removeKeyObserver(this);
}

std::shared_ptr<const TKColor>
KSIconWallpaperBackgroundProvider::solidColorForAverageColor(const std::shared_ptr<const TKColor>& averageColor,
                                                             const KSIconColorSettings& settings) {
    HSB hsb = averageColor ? hsbOfColor(*averageColor) : HSB{0, 0, 0};
    if (hsb.brightness < kNeutralThreshold || hsb.saturation < kNeutralThreshold) hsb.hue = kNeutralHue;
    hsb.saturation = boosted(hsb.saturation, settings.maxSaturation(), settings.maxSaturationBoost());
    hsb.brightness = boosted(hsb.brightness, settings.maxBrightness(), settings.maxBrightnessBoost());
    return KSComposedColor(colorWithHSBAlpha(hsb, settings.colorAlpha()),
                           TKColor::withWhiteAlpha(1, settings.whiteAlpha()), TKBlendMode::Normal);
}

void KSIconWallpaperBackgroundProvider::addClient(KSIconWallpaperBackgroundClient* client) {
    KS_PARAMETER_ASSERT(client != nullptr);
    if (std::find(_clients.begin(), _clients.end(), client) == _clients.end()) _clients.push_back(client);
    _updateClient(*client);
}

void KSIconWallpaperBackgroundProvider::removeClient(KSIconWallpaperBackgroundClient* client) {
    std::erase(_clients, client);
}

void KSIconWallpaperBackgroundProvider::noteClientWallpaperRelativeBoundsDidChange(
    KSIconWallpaperBackgroundClient* client) {
    if (client && client->isBlurring()) _updateBlurForClient(*client);
}

void KSIconWallpaperBackgroundProvider::settingsChangedValueForKey(const std::shared_ptr<TKSettings>&,
                                                                   const std::string&) {
    _updateBackgrounds();
    _updateAllClients();
}

void KSIconWallpaperBackgroundProvider::_homescreenWallpaperDidChange() {
    _updateBackgrounds();
    _updateAllClients();
}

void KSIconWallpaperBackgroundProvider::_updateBackgrounds() {
    const auto wallpaper = KSShellServices::current().icons().homeScreenWallpaperSource();
    _blurImage = wallpaper ? wallpaper->homeScreenBlurImage() : nullptr;
    _solidColor = solidColorForAverageColor(wallpaper ? wallpaper->homeScreenAverageColor() : nullptr, *_colorSettings);
}

void KSIconWallpaperBackgroundProvider::_updateAllClients() {
    // A plate's observer may make or destroy plates while it hears of a
    // change: go through a copy and skip any plate gone in the meantime.
    const auto clients = _clients;
    for (auto* client : clients) {
        if (std::find(_clients.begin(), _clients.end(), client) != _clients.end()) _updateClient(*client);
    }
}

void KSIconWallpaperBackgroundProvider::_updateClient(KSIconWallpaperBackgroundClient& client) {
    const bool blurring = _blurImage && client.wantsBlur(*_colorSettings);
    if (blurring) {
        _updateBlurForClient(client);
    } else {
        client.setWallpaperBackgroundRectForContentsWithFallbackColor(Rect::null(), nullptr, _solidColor);
    }
    client.setBlurring(blurring);
}

void KSIconWallpaperBackgroundProvider::_updateBlurForClient(KSIconWallpaperBackgroundClient& client) {
    const auto wallpaper = KSShellServices::current().icons().homeScreenWallpaperSource();
    if (!_blurImage || !wallpaper) {
        client.setWallpaperBackgroundRectForContentsWithFallbackColor(Rect::null(), nullptr, _solidColor);
        return;
    }
    const Rect rect =
        wallpaper->homeScreenBlurImageContentsRectForWallpaperRelativeRect(client.wallpaperRelativeBounds());
    client.setWallpaperBackgroundRectForContentsWithFallbackColor(rect, _blurImage, nullptr);
}
