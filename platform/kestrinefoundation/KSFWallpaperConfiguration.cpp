/*
 * Holds the wallpapers of the lock screen (index 0) and home screen (index 1) in memory and has
 * the store write changes to them. The constructor fills the pair from the store, or with the
 * device's defaults, and notes whether the stored form was missing or unreadable. The setters end
 * in setWallpaperConfigurationForLocations, which goes through _storeConfigurations to
 * _noteChangedLocations, so the delegate hears of a change after the pair has been updated.
 * Configurations are compared by address throughout: two variants share a wallpaper when they hold
 * the same object, and an equal copy counts as a change.
 */
#include "kestrinefoundation/KSFWallpaperConfiguration.h"
#include "kestrinefoundation/KSFWallpaperConfigurationStore.h"

#include "foundation/Logger.h"
#include "foundation/SystemNotificationCenter.h"
#include "graphics/TKImage.h"

#include <fmt/core.h>

namespace {

Logger& wallpaperLog() {
    static Logger& logger = Logger::forSubsystemCategory("com.orvane.KestrineFoundation", "Wallpaper");
    return logger;
}

} // namespace

void _KSFWallpaperPostExternalChangeNotificationBecauseIAmKestrine() {
    SystemNotificationCenter::sharedInstance()->post(KSFWallpaperExternalChangeNotification);
}

KSFWallpaperConfiguration::KSFWallpaperConfiguration(std::int64_t wallpaperType,
                                                     std::shared_ptr<TKImage> wallpaperImage,
                                                     KSFWallpaperOptions options)
    : _wallpaperType(wallpaperType), _wallpaperImage(std::move(wallpaperImage)), _options(std::move(options)) {}

std::shared_ptr<TKImage> KSFWallpaperConfiguration::wallpaperThumbnailImage() const {
    return _wallpaperImage ? _wallpaperImage->thumbnailWithMaxPixelSize(kThumbnailMaxPixelSize) : nullptr;
}

// Gives nothing both when there is no picture and when the thumbnail cannot be encoded. The
// thumbnail is requested again on each call, since no copy is held here.
std::optional<std::vector<std::uint8_t>> KSFWallpaperConfiguration::wallpaperThumbnailImageData() const {
    const auto thumbnail = wallpaperThumbnailImage();
    return thumbnail ? thumbnail->pngData() : std::nullopt;
}

std::string KSFWallpaperConfiguration::description() const {
    return fmt::format("<{}: {}; type = {}; name = \"{}\">", className(), static_cast<const void*>(this),
                       _wallpaperType, _options.name);
}

KSFWallpaperConfigurationManager::KSFWallpaperConfigurationManager()
    : _store(std::make_unique<KSFWallpaperConfigurationStore>()) {
    KSFWallpaperConfigurationStore::ReadResult stored = _store->read();
    switch (stored.state) {
    case KSFWallpaperConfigurationStore::State::Read:
        _configurations = std::move(stored.configurations);
        return;
    case KSFWallpaperConfigurationStore::State::Unreadable:
        _unreadableProblem = stored.problem;
        wallpaperLog().error("The stored wallpapers cannot be read (%{public}@); showing the defaults",
                             _unreadableProblem);
        break;
    case KSFWallpaperConfigurationStore::State::Missing:
        _storedFormMissing = true;
        break;
    }
    // Both the missing and the unreadable form end up here. Only a missing one keeps the encoded
    // bytes in _defaultPictures, for the first write; after an unreadable one, a default that is
    // stored later is encoded again from its image.
    _configurations = KSFWallpaperConfigurationStore::defaultConfigurations(_defaultPictures);
    if (!_storedFormMissing) _defaultPictures.clear();
}

// Defined here because the unique_ptr needs the complete store type to delete it, and the header
// only declares that type.
KSFWallpaperConfigurationManager::~KSFWallpaperConfigurationManager() = default;

void KSFWallpaperConfigurationManager::performMigrationWithFailureHandler(
    const std::function<void()>& failureHandler) {
    const auto fail = [&](const std::string& problem) {
        wallpaperLog().error("Wallpaper migration failed: %{public}@", problem);
        if (failureHandler) failureHandler();
    };
    // Nothing is stored on this path, so the defaults stay on show. Once the folder is moved
    // aside, a later start finds no stored form and goes through the older form and the defaults
    // below.
    if (!_unreadableProblem.empty()) {
        _keepUnreadableStoreAside();
        fail("the stored wallpapers cannot be read");
        return;
    }
    if (!_storedFormMissing) return;
    // Cleared before the work starts, so a second call in this run does nothing even if this one
    // fails. After an unreadable older form nothing has been written, so the next start tries
    // again.
    _storedFormMissing = false;
    // One map collects the bytes of the defaults and of the older form's pictures, because the set
    // stored below may mix the two.
    KSFWallpaperEncodedPictures encoded = std::move(_defaultPictures);
    _defaultPictures.clear();
    KSFWallpaperConfigurationStore::ReadResult older = KSFWallpaperConfigurationStore::readOlderForm(encoded);
    switch (older.state) {
    case KSFWallpaperConfigurationStore::State::Unreadable:
        fail(older.problem);
        return;
    case KSFWallpaperConfigurationStore::State::Read: {
        wallpaperLog().info("Storing the wallpapers of the older form in the current one");
        // A variant the older form has no picture for keeps its default.
        Configurations configurations = older.configurations;
        // With only a home picture in the older form, for example, variant 0 takes the default
        // object already shown. _storeConfigurations then finds that slot unchanged and reports
        // the home location alone.
        for (std::size_t variant = 0; variant < configurations.size(); ++variant) {
            if (!configurations[variant]) configurations[variant] = _configurations[variant];
        }
        _noteChangedLocations(_storeConfigurations(configurations, encoded));
        return;
    }
    case KSFWallpaperConfigurationStore::State::Missing:
        // The first start: the defaults shown now become the stored ones.
        if (const auto error = _store->write(_configurations, encoded)) {
            wallpaperLog().error("Could not store the default wallpapers: %{public}@", *error);
        }
        return;
    }
}

// The defaults are read into new objects, so a variant that already shows its default still counts
// as changed. A variant the device has no default for loses its wallpaper.
void KSFWallpaperConfigurationManager::restoreDefaultWallpaperForAllVariantsAndNotify(bool notify) {
    KSFWallpaperEncodedPictures encoded;
    const Configurations defaults = KSFWallpaperConfigurationStore::defaultConfigurations(encoded);
    const KSFWallpaperLocations changed = _storeConfigurations(defaults, encoded);
    if (notify) _noteChangedLocations(changed);
}

void KSFWallpaperConfigurationManager::_keepUnreadableStoreAside() {
    const std::optional<std::string> aside = KSFWallpaperConfigurationStore::moveAside();
    wallpaperLog().error("Kept the unreadable stored wallpapers aside as %{public}@",
                         aside ? *aside : std::string("(nothing)"));
    // The store starts afresh.
    _store = std::make_unique<KSFWallpaperConfigurationStore>();
    // Marks the problem as dealt with. Otherwise the next _storeConfigurations would move the
    // newly written folder aside as well.
    _unreadableProblem.clear();
}

KSFWallpaperLocations KSFWallpaperConfigurationManager::_storeConfigurations(
    const Configurations& configurations, const KSFWallpaperEncodedPictures& encoded) {
    // Has to come before the write, which would replace the unreadable property list and remove
    // the pictures it does not name itself.
    if (!_unreadableProblem.empty()) _keepUnreadableStoreAside();
    if (const auto error = _store->write(configurations, encoded)) {
        wallpaperLog().error("Could not store the wallpapers: %{public}@", *error);
    } else {
        // Something is stored now, and the store knows the files of what it wrote.
        _storedFormMissing = false;
        // `encoded` may be a reference to this very map, so it must not be used after this line.
        // When the write fails the bytes stay, and a later attempt can still store them.
        _defaultPictures.clear();
    }
    KSFWallpaperLocations changed = 0;
    for (std::size_t variant = 0; variant < _configurations.size(); ++variant) {
        if (_configurations[variant] == configurations[variant]) continue;
        _configurations[variant] = configurations[variant];
        changed |= KSFWallpaperLocationForVariant(static_cast<std::int64_t>(variant));
    }
    return changed;
}

void KSFWallpaperConfigurationManager::_noteChangedLocations(KSFWallpaperLocations changed) {
    if (changed == 0) return;
    // The delegate is held weakly, and one that is gone is passed over. The pair is already
    // updated here, so a delegate that asks the manager gets the new wallpapers.
    if (auto delegate = _delegate.lock()) {
        delegate->wallpaperConfigurationManagerDidChangeWallpaperConfigurationForVariants(*this, changed);
    }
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
    // The bounds keep the shift in the mask defined: type 62 gives the top bit of 64. A shared
    // procedural wallpaper (type 2) has bit 8, so a mask of 10 matches it and a mask of 6 does
    // not.
    return type >= 0 && type < 63 && (typeMask & KSFWallpaperTypeMaskForType(type)) != 0;
}

void KSFWallpaperConfigurationManager::setWallpaperConfigurationForLocations(
    const std::shared_ptr<const KSFWallpaperConfiguration>& configuration, KSFWallpaperLocations locations) {
    // The change is made on a copy, so that _storeConfigurations can still compare it with the old
    // pair. Both variants receive the same pointer when both are located, which is what makes them
    // shared.
    Configurations configurations = _configurations;
    KSFWallpaperEnumerateVariantsForLocations(locations, [&](std::int64_t variant) {
        configurations[static_cast<std::size_t>(variant)] = configuration;
    });
    if (configurations == _configurations) return;
    // A default shown before anything was stored is stored as the device gives it.
    _noteChangedLocations(_storeConfigurations(configurations, _defaultPictures));
}

std::string KSFWallpaperConfigurationManager::description() const {
    auto name = [](const std::shared_ptr<const KSFWallpaperConfiguration>& configuration) {
        return configuration ? configuration->description() : std::string("(none)");
    };
    return fmt::format("<{}: {}; lock = {}; home = {}>", className(), static_cast<const void*>(this),
                       name(_configurations[0]), name(_configurations[1]));
}

// Without an image the configuration is null, which removes the wallpaper of the locations
// whatever its kind.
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
        // Set while the object is still mutable; from the next call on it is shared as const.
        // Options that are not a dictionary are stored as null.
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
    // When no located variant shows a procedural wallpaper the mask stays 0 and nothing is
    // written.
    if (procedural != 0) {
        setWallpaperConfigurationForLocations(nullptr, procedural);
    }
}
