#include "kestrinefoundation/KSFWallpaperConfiguration.h"

#include "graphics/TKImage.h"

#include <fmt/core.h>

KSFWallpaperConfiguration::KSFWallpaperConfiguration(std::int64_t wallpaperType,
                                                     std::shared_ptr<TKImage> wallpaperImage,
                                                     KSFWallpaperOptions options)
    : _wallpaperType(wallpaperType), _wallpaperImage(std::move(wallpaperImage)), _options(std::move(options)) {}

std::shared_ptr<TKImage> KSFWallpaperConfiguration::wallpaperThumbnailImage() const {
    return _wallpaperImage ? _wallpaperImage->thumbnailWithMaxPixelSize(kThumbnailMaxPixelSize) : nullptr;
}

std::optional<std::vector<std::uint8_t>> KSFWallpaperConfiguration::wallpaperThumbnailImageData() const {
    const auto thumbnail = wallpaperThumbnailImage();
    return thumbnail ? thumbnail->pngData() : std::nullopt;
}

std::string KSFWallpaperConfiguration::description() const {
    return fmt::format("<{}: {}; type = {}; name = \"{}\">", className(), static_cast<const void*>(this),
                       _wallpaperType, _options.name);
}

std::shared_ptr<const KSFWallpaperConfiguration>
KSFWallpaperConfigurationManager::wallpaperConfigurationForVariant(std::int64_t variant) const {
    if (variant != 0 && variant != 1) return nullptr;
    return _configurations[static_cast<std::size_t>(variant)];
}

std::shared_ptr<const KSFWallpaperConfiguration> KSFWallpaperConfigurationManager::lockScreenWallpaperConfiguration() const {
    return _configurations[0];
}

std::shared_ptr<const KSFWallpaperConfiguration> KSFWallpaperConfigurationManager::homeScreenWallpaperConfiguration() const {
    return _configurations[1];
}

bool KSFWallpaperConfigurationManager::variantsShareWallpaperConfigurationForTypes(std::uint64_t typeMask) const {
    const auto& lock = _configurations[0];
    if (!lock || lock != _configurations[1]) return false;
    const auto type = lock->wallpaperType();
    return type >= 0 && type < 63 && (typeMask & KSFWallpaperTypeMaskForType(type)) != 0;
}

void KSFWallpaperConfigurationManager::setWallpaperConfigurationForLocations(
    const std::shared_ptr<const KSFWallpaperConfiguration>& configuration, KSFWallpaperLocations locations) {
    KSFWallpaperLocations changed = 0;
    KSFWallpaperEnumerateVariantsForLocations(locations, [&](std::int64_t variant) {
        auto& stored = _configurations[static_cast<std::size_t>(variant)];
        if (stored == configuration) return;
        stored = configuration;
        changed |= KSFWallpaperLocationForVariant(variant);
    });
    if (changed == 0) return;
    if (auto delegate = _delegate.lock()) {
        delegate->wallpaperConfigurationManagerDidChangeWallpaperConfigurationForVariants(*this, changed);
    }
}

std::string KSFWallpaperConfigurationManager::description() const {
    auto name = [](const std::shared_ptr<const KSFWallpaperConfiguration>& configuration) {
        return configuration ? configuration->description() : std::string("(none)");
    };
    return fmt::format("<{}: {}; lock = {}; home = {}>", className(), static_cast<const void*>(this),
                       name(_configurations[0]), name(_configurations[1]));
}

void KSFWallpaperConfigurationManager::setWallpaperImageWallpaperOptionsForVariants(
    const std::shared_ptr<TKImage>& image, const KSFWallpaperOptions& options, KSFWallpaperLocations locations) {
    setWallpaperConfigurationForLocations(
        image ? std::make_shared<const KSFWallpaperConfiguration>(KSFWallpaperTypeStatic, image, options) : nullptr,
        locations);
}

void KSFWallpaperConfigurationManager::setProceduralWallpaperIdentifierOptionsForVariants(
    const std::optional<std::string>& identifier, const Value& options, KSFWallpaperLocations locations) {
    if (identifier) {
        auto configuration =
            std::make_shared<KSFWallpaperConfiguration>(KSFWallpaperTypeProcedural, nullptr, KSFWallpaperOptions{});
        configuration->setProceduralWallpaperOptions(*identifier, options.isDictionary() ? options : Value());
        setWallpaperConfigurationForLocations(configuration, locations);
        return;
    }
    KSFWallpaperLocations procedural = 0;
    KSFWallpaperEnumerateVariantsForLocations(locations, [&](std::int64_t variant) {
        const auto& stored = _configurations[static_cast<std::size_t>(variant)];
        if (stored && stored->wallpaperType() == KSFWallpaperTypeProcedural) {
            procedural |= KSFWallpaperLocationForVariant(variant);
        }
    });
    if (procedural != 0) {
        setWallpaperConfigurationForLocations(nullptr, procedural);
    }
}
