#pragma once

#include "foundation/Object.h"
#include "foundation/Value.h"
#include "graphics/Geometry.h"
#include "kestrinefoundation/KSFWallpaperVariant.h"

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class TKImage;

// Kinds of wallpaper: still images (0 and 1), a procedural wallpaper (2) and
// a moving photo (3).
constexpr std::int64_t KSFWallpaperTypeStatic = 0;
constexpr std::int64_t KSFWallpaperTypeStaticCropped = 1;
constexpr std::int64_t KSFWallpaperTypeProcedural = 2;
constexpr std::int64_t KSFWallpaperTypeShimra = 3;

// The bit of a kind of wallpaper in a type mask: 2 for still images, 4 for
// cropped still images, 8 procedural, 16 moving photos.
constexpr std::uint64_t KSFWallpaperTypeMaskForType(std::int64_t type) {
    return std::uint64_t{2} << type;
}

// How a wallpaper is shown.
struct KSFWallpaperOptions {
    double parallaxFactor = 1;
    std::string name;
    bool supportsCropping = true;
    double stillTimeInVideo = 0;
    double zoomScale = 1;
    Rect cropRect;
    bool portrait = true;
    bool hasVideo = false;

    static KSFWallpaperOptions optionsWithNameParallaxFactorZoomScaleSupportsCroppingCropRectPortraitHasVideoStillTimeInVideo(
        std::string name, double parallaxFactor, double zoomScale, bool supportsCropping, const Rect& cropRect,
        bool portrait, bool hasVideo, double stillTimeInVideo) {
        return {parallaxFactor, std::move(name), supportsCropping, stillTimeInVideo, zoomScale, cropRect, portrait,
                hasVideo};
    }
};

// One stored wallpaper: its kind, its picture and how it is shown.
class KSFWallpaperConfiguration final : public Object {
public:
    KSFWallpaperConfiguration(std::int64_t wallpaperType, std::shared_ptr<TKImage> wallpaperImage,
                              KSFWallpaperOptions options);

    std::int64_t wallpaperType() const { return _wallpaperType; }
    const std::shared_ptr<TKImage>& wallpaperImage() const { return _wallpaperImage; }
    // The moving photo's video; empty for other kinds.
    const std::string& videoURL() const { return _videoURL; }
    void setVideoURL(std::string url) { _videoURL = std::move(url); }
    // The procedural wallpaper's identifier and its options dictionary (null
    // without options); empty and null for other kinds.
    const std::string& proceduralWallpaper() const { return _proceduralWallpaper; }
    const Value& proceduralWallpaperOptions() const { return _proceduralWallpaperOptions; }
    void setProceduralWallpaperOptions(std::string identifier, Value options) {
        _proceduralWallpaper = std::move(identifier);
        _proceduralWallpaperOptions = std::move(options);
    }
    const KSFWallpaperOptions& wallpaperOptions() const { return _options; }
    // The picture made small (its longer side at most kThumbnailMaxPixelSize
    // pixels), and that thumbnail encoded as PNG; none without a picture.
    static constexpr int kThumbnailMaxPixelSize = 320;
    std::shared_ptr<TKImage> wallpaperThumbnailImage() const;
    std::optional<std::vector<std::uint8_t>> wallpaperThumbnailImageData() const;

    std::string description() const override;

private:
    std::int64_t _wallpaperType;
    std::shared_ptr<TKImage> _wallpaperImage;
    std::string _videoURL;
    std::string _proceduralWallpaper;
    Value _proceduralWallpaperOptions;
    KSFWallpaperOptions _options;
};

class KSFWallpaperConfigurationManager;
class KSFWallpaperConfigurationStore;

// Pictures whose encoded form is at hand (read from a file), by the
// configuration that shows them.
using KSFWallpaperEncodedPictures = std::map<const KSFWallpaperConfiguration*, std::vector<std::uint8_t>>;

// Posted system-wide when the stored wallpapers change, so that other
// processes read them again.
inline constexpr std::string_view KSFWallpaperExternalChangeNotification =
    "com.orvane.kestrinefoundation.wallpaper.externalchange";
void _KSFWallpaperPostExternalChangeNotificationBecauseIAmKestrine();

class KSFWallpaperConfigurationManagerDelegate {
public:
    virtual ~KSFWallpaperConfigurationManagerDelegate() = default;
    // `locations` are the location bits whose configuration changed.
    virtual void wallpaperConfigurationManagerDidChangeWallpaperConfigurationForVariants(
        KSFWallpaperConfigurationManager& manager, KSFWallpaperLocations locations) = 0;
};

// The stored wallpaper of each variant, kept between starts by
// KSFWallpaperConfigurationStore. One configuration set for both locations is
// shared by the two variants. A change is told to the delegate; the delegate
// that shows the wallpapers posts KSFWallpaperExternalChangeNotification once
// it shows them. Main thread only.
class KSFWallpaperConfigurationManager final : public Object {
public:
    // Reads the stored wallpapers. Where none are stored, or what is stored
    // cannot be read (logged; performMigrationWithFailureHandler deals with
    // it), the device's default wallpapers are shown, and nothing is written.
    KSFWallpaperConfigurationManager();
    ~KSFWallpaperConfigurationManager() override;

    void setDelegate(const std::weak_ptr<KSFWallpaperConfigurationManagerDelegate>& delegate) {
        _delegate = delegate;
    }

    // None for a variant without a wallpaper, or for anything but 0 and 1.
    std::shared_ptr<const KSFWallpaperConfiguration> wallpaperConfigurationForVariant(std::int64_t variant) const;
    std::shared_ptr<const KSFWallpaperConfiguration> lockScreenWallpaperConfiguration() const;
    std::shared_ptr<const KSFWallpaperConfiguration> homeScreenWallpaperConfiguration() const;
    // True when both variants hold the same configuration and its kind's bit
    // (KSFWallpaperTypeMaskForType) is in `typeMask`.
    bool variantsShareWallpaperConfigurationForTypes(std::uint64_t typeMask) const;

    // Stores `configuration` (none removes) for the locations and tells the
    // delegate which locations changed; storing what is there changes nothing.
    void setWallpaperConfigurationForLocations(const std::shared_ptr<const KSFWallpaperConfiguration>& configuration,
                                               KSFWallpaperLocations locations);

    // Stores a still image with its options for the locations, as
    // setWallpaperConfigurationForLocations.
    void setWallpaperImageWallpaperOptionsForVariants(const std::shared_ptr<TKImage>& image,
                                                      const KSFWallpaperOptions& options,
                                                      KSFWallpaperLocations locations);

    // Stores the procedural wallpaper `identifier` with its options (a
    // dictionary, or null) for the locations; without an identifier, takes
    // the procedural wallpaper off those of the locations that show one and
    // leaves the others as they are.
    void setProceduralWallpaperIdentifierOptionsForVariants(const std::optional<std::string>& identifier,
                                                            const Value& options, KSFWallpaperLocations locations);

    // Brings the stored wallpapers into the current form: on the first start
    // the older form's pictures, or else the device's defaults, are stored;
    // a current form is left as it is. A stored form that cannot be read is
    // kept aside (never written over), logged, and `failureHandler` is
    // called; nothing else is thrown away.
    void performMigrationWithFailureHandler(const std::function<void()>& failureHandler);

    // Stores the device's default wallpapers for both variants; tells the
    // delegate only when `notify` is true.
    void restoreDefaultWallpaperForAllVariantsAndNotify(bool notify);

    // The stored thumbnails follow the configurations; nothing is kept apart
    // from them, so there is nothing to regenerate.
    void regenerateStaticWallpaperThumbnailImages() {}

    std::string description() const override;

private:
    using Configurations = std::array<std::shared_ptr<const KSFWallpaperConfiguration>, 2>;
    // Stores `configurations`, then takes them; answers the locations whose
    // configuration changed. A failed write is logged; the wallpapers are
    // taken all the same.
    KSFWallpaperLocations _storeConfigurations(const Configurations& configurations,
                                               const KSFWallpaperEncodedPictures& encoded);
    void _noteChangedLocations(KSFWallpaperLocations changed);
    // Never written over: an unreadable store is moved aside before anything is stored.
    void _keepUnreadableStoreAside();

    Configurations _configurations;
    std::unique_ptr<KSFWallpaperConfigurationStore> _store;
    // Why the stored form could not be read when the manager was made; empty when it could.
    std::string _unreadableProblem;
    bool _storedFormMissing = false;
    // The defaults' pictures as read while nothing is stored, kept for the
    // first write to store as they are.
    KSFWallpaperEncodedPictures _defaultPictures;
    std::weak_ptr<KSFWallpaperConfigurationManagerDelegate> _delegate;
};
