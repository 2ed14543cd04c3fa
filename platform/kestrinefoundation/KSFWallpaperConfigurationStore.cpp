/*
 * Reads and writes the wallpaper pair as a binary property list with picture files beside it in
 * one folder. Reading checks the whole form and answers either a full result or a problem, never
 * half a set. Writing saves new pictures under names of a new generation, then replaces the
 * property list, then removes files it no longer names, so the stored list refers to existing
 * pictures at each step. The store remembers which file holds which configuration's picture, so an
 * unchanged wallpaper is not encoded again. Default and older-form pictures enter as
 * configurations together with their original bytes, which the caller hands back to write().
 */
#include "kestrinefoundation/KSFWallpaperConfigurationStore.h"

#include "deviceinfo/DeviceInfo.h"
#include "foundation/FileManager.h"
#include "foundation/Logger.h"
#include "foundation/PropertyList.h"
#include "graphics/PNGCodec.h"
#include "graphics/TKImage.h"

#include <fmt/core.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

namespace {

constexpr const char* kFolderName = "Wallpaper";
constexpr const char* kPropertyListName = "Wallpaper.plist";

constexpr std::string_view kVersionKey = "Version";
constexpr std::string_view kGenerationKey = "Generation";
constexpr std::string_view kVariantsShareKey = "VariantsShareConfiguration";
// Indexed by variant, 0 for the lock screen and 1 for the home screen. The same words begin the
// names of new picture files, as in LockScreen-8.png.
constexpr std::array<std::string_view, 2> kVariantKeys = {"LockScreen", "HomeScreen"};

// The keys are the stored format. An option whose key is renamed here would be taken as absent in
// existing files and read as its fallback, without an error.
constexpr std::string_view kTypeKey = "Type";
constexpr std::string_view kImageKey = "Image";
constexpr std::string_view kScaleKey = "Scale";
constexpr std::string_view kVideoURLKey = "VideoURL";
constexpr std::string_view kProceduralIdentifierKey = "ProceduralIdentifier";
constexpr std::string_view kProceduralOptionsKey = "ProceduralOptions";
constexpr std::string_view kOptionsKey = "Options";
constexpr std::string_view kNameKey = "Name";
constexpr std::string_view kParallaxFactorKey = "ParallaxFactor";
constexpr std::string_view kSupportsCroppingKey = "SupportsCropping";
constexpr std::string_view kStillTimeInVideoKey = "StillTimeInVideo";
constexpr std::string_view kZoomScaleKey = "ZoomScale";
constexpr std::string_view kCropRectKey = "CropRect";
constexpr std::string_view kPortraitKey = "Portrait";
constexpr std::string_view kHasVideoKey = "HasVideo";

// The largest picture scale a stored picture may claim.
constexpr double kLargestScale = 16;

constexpr const char* kProfileWallpaperFolder = "Wallpapers";
// Both lists are indexed by variant, like kVariantKeys.
constexpr std::array<const char*, 2> kProfileWallpaperFiles = {"LockScreen.png", "HomeScreen.png"};
constexpr std::array<const char*, 2> kOlderFormFiles = {"LockBackground.jpg", "HomeBackground.jpg"};

Logger& wallpaperLog() {
    static Logger& logger = Logger::forSubsystemCategory("com.orvane.KestrineFoundation", "Wallpaper");
    return logger;
}

// Why a stored value cannot be taken.
struct Unreadable {
    std::string problem;
};

// A screen scale of 0, below 0 or not finite becomes 1, because a picture's scale is stored with
// it and reading refuses a scale that is not above 0.
double deviceScale() {
    const double scale = DeviceInfo::current()->mainScreenScale();
    return std::isfinite(scale) && scale > 0 ? scale : 1;
}

std::string shellFolderPath() {
    return FileManager::join(FileManager::libraryDirectory(), "Kestrine");
}

// A plain name of a file in the folder: no folder part, not hidden.
bool isPlainFileName(const std::string& name) {
    // Refusing a leading dot also refuses "." and "..", so together with the ban on slashes a
    // stored name cannot lead out of the wallpaper folder.
    return !name.empty() && name.front() != '.' && name.find('/') == std::string::npos;
}

// A picture decoded since the store last wrote, with the bytes it came from.
struct DecodedPicture {
    std::vector<std::uint8_t> data;
    double scale = 1;
    std::shared_ptr<TKImage> image;
};

// More than the two variants' pictures are kept only while files change
// under a store that does not write.
constexpr std::size_t kDecodedPicturesKept = 4;

// A start reads the same pictures twice (the migration's manager, then the
// wallpaper controller's): the second reader takes the images the first
// decoded, when the bytes it reads are the same.
std::vector<DecodedPicture>& decodedPictures() {
    // One list for the whole process, shared by all stores, and without a lock.
    static std::vector<DecodedPicture> pictures;
    return pictures;
}

std::shared_ptr<TKImage> decodeOnce(const std::vector<std::uint8_t>& data, double scale) {
    std::vector<DecodedPicture>& pictures = decodedPictures();
    for (const DecodedPicture& picture : pictures) {
        // The scale is compared first, as it is cheap and the same bytes at another scale make a
        // different image. Returning the same image object matters later: write() finds the
        // entries still in use by the image's address.
        if (picture.scale == scale && picture.data == data) return picture.image;
    }
    std::shared_ptr<TKImage> image = TKImage::purgeableImageWithDataScale(data, scale);
    if (!image) return nullptr;
    // The oldest entry makes room: with four pictures held, a fifth pushes out the first. A
    // picture that cannot be decoded is not remembered, so it is tried again each time.
    if (pictures.size() >= kDecodedPicturesKept) pictures.erase(pictures.begin());
    pictures.push_back({data, scale, image});
    return image;
}

// A still image read from `path`, or why it cannot be.
std::shared_ptr<TKImage> decodePicture(const std::string& path, double scale, std::vector<std::uint8_t>* encoded,
                                       std::string& problem) {
    FileManager::ReadResult file = FileManager::readStoredFile(path, StoredFileKind::Wallpaper);
    if (!file) {
        problem = file.problem == FileManager::ReadProblem::Missing ? "the picture " + path + " is missing"
                                                                    : "the picture " + file.reason;
        return nullptr;
    }
    std::optional<std::vector<std::uint8_t>>& data = file.bytes;
    std::shared_ptr<TKImage> image = decodeOnce(*data, scale);
    if (!image) {
        problem = "the picture " + path + " cannot be decoded";
        return nullptr;
    }
    // Moved out last, since decoding and the copy in the list of decoded pictures both need the
    // bytes before this. Callers that pass null do not want them.
    if (encoded) *encoded = std::move(*data);
    return image;
}

// A still image of the file at `path` named after it; none (with `problem`)
// when the file cannot be read or decoded.
std::shared_ptr<const KSFWallpaperConfiguration> stillConfigurationFromFile(
    const std::string& path, KSFWallpaperConfigurationStore::EncodedPictures& encoded, std::string& problem) {
    std::vector<std::uint8_t> data;
    std::shared_ptr<TKImage> image = decodePicture(path, deviceScale(), &data, problem);
    if (!image) return nullptr;
    KSFWallpaperOptions options;
    options.name = FileManager::lastPathComponent(path);
    auto configuration = std::make_shared<const KSFWallpaperConfiguration>(KSFWallpaperTypeStatic, image, options);
    // Keyed by the configuration's address, so the entry is of use only while that configuration
    // lives. With these bytes write() can store a JPEG as it is, instead of encoding its image as
    // PNG.
    encoded.emplace(configuration.get(), std::move(data));
    return configuration;
}

// Typed reads of a stored dictionary: an absent key gives the fallback, a
// value of another type (or a number that is not finite) is unreadable.
const Value& entry(const Value& dictionary, std::string_view key, bool (Value::*isType)() const, bool& bad) {
    // `bad` is set but never cleared here, so one flag can gather the outcome of many reads. A
    // value of the wrong type is still returned, and the caller must look at the flag before
    // relying on it.
    const Value& value = dictionary[key];
    if (!value.isNull() && !(value.*isType)()) bad = true;
    return value;
}

std::optional<double> finiteNumber(const Value& dictionary, std::string_view key, double fallback, bool& bad) {
    const Value& value = entry(dictionary, key, &Value::isNumber, bad);
    if (value.isNull()) return fallback;
    if (!std::isfinite(value.doubleValue())) {
        bad = true;
        return std::nullopt;
    }
    return value.doubleValue();
}

std::optional<KSFWallpaperOptions> optionsFrom(const Value& stored) {
    KSFWallpaperOptions options;
    if (stored.isNull()) return options;
    if (!stored.isDictionary()) return std::nullopt;
    bool bad = false;
    options.name = entry(stored, kNameKey, &Value::isString, bad).stringValue("");
    // The 0 of value_or stands in only when the number was not finite. `bad` is set then, and the
    // options are dropped at the end, so that 0 never reaches a caller.
    options.parallaxFactor = finiteNumber(stored, kParallaxFactorKey, options.parallaxFactor, bad).value_or(0);
    options.supportsCropping = entry(stored, kSupportsCroppingKey, &Value::isBoolean, bad).boolValue(true);
    options.stillTimeInVideo = finiteNumber(stored, kStillTimeInVideoKey, options.stillTimeInVideo, bad).value_or(0);
    options.zoomScale = finiteNumber(stored, kZoomScaleKey, options.zoomScale, bad).value_or(0);
    options.portrait = entry(stored, kPortraitKey, &Value::isBoolean, bad).boolValue(true);
    options.hasVideo = entry(stored, kHasVideoKey, &Value::isBoolean, bad).boolValue(false);
    const Value& crop = entry(stored, kCropRectKey, &Value::isArray, bad);
    // An absent crop rectangle keeps the default one. A present one must be exactly four finite
    // numbers: x, y, width and height, in the order optionsValue writes them.
    if (crop.isArray()) {
        std::array<double, 4> numbers{};
        if (crop.count() != numbers.size()) return std::nullopt;
        for (std::size_t i = 0; i < numbers.size(); ++i) {
            if (!crop[i].isNumber() || !std::isfinite(crop[i].doubleValue())) return std::nullopt;
            numbers[i] = crop[i].doubleValue();
        }
        options.cropRect = Rect{{numbers[0], numbers[1]}, {numbers[2], numbers[3]}};
    }
    if (bad) return std::nullopt;
    return options;
}

Value optionsValue(const KSFWallpaperOptions& options) {
    const Rect& crop = options.cropRect;
    // The counterpart of optionsFrom: a field added to one has to be added to the other with the
    // same key and type, or it is lost or refused at the next start.
    return Value{{std::string(kNameKey), Value(options.name)},
                 {std::string(kParallaxFactorKey), Value(options.parallaxFactor)},
                 {std::string(kSupportsCroppingKey), Value(options.supportsCropping)},
                 {std::string(kStillTimeInVideoKey), Value(options.stillTimeInVideo)},
                 {std::string(kZoomScaleKey), Value(options.zoomScale)},
                 {std::string(kCropRectKey),
                  Value::array({crop.origin.x, crop.origin.y, crop.size.width, crop.size.height})},
                 {std::string(kPortraitKey), Value(options.portrait)},
                 {std::string(kHasVideoKey), Value(options.hasVideo)}};
}

// True for types 0, 1 and 3. These must name a picture file to be read, while a procedural
// wallpaper must name an identifier.
bool typeHasPicture(std::int64_t type) { return type != KSFWallpaperTypeProcedural; }

// One stored configuration; `pictureFile` is the picture's file name, if any.
std::shared_ptr<const KSFWallpaperConfiguration> configurationFrom(const Value& stored, const std::string& folder,
                                                                   std::string& pictureFile, std::string& problem) {
    if (!stored.isDictionary()) {
        problem = "a configuration is no dictionary";
        return nullptr;
    }
    const Value& type = stored[kTypeKey];
    // Types 0 to 3 pass. A new kind of wallpaper needs this upper bound raised, or a stored one
    // makes the whole form unreadable.
    if (!type.isInteger() || type.integerValue() < KSFWallpaperTypeStatic ||
        type.integerValue() > KSFWallpaperTypeShimra) {
        problem = "the wallpaper type " + type.description() + " is unknown";
        return nullptr;
    }
    const std::optional<KSFWallpaperOptions> options = optionsFrom(stored[kOptionsKey]);
    // Starting from the options' outcome lets the single test below cover them too. Past that test
    // both `options` and `scale` hold a value, which the dereferences further down rely on.
    bool bad = !options;
    const Value& videoURL = entry(stored, kVideoURLKey, &Value::isString, bad);
    const Value& procedural = entry(stored, kProceduralIdentifierKey, &Value::isString, bad);
    const Value& proceduralOptions = entry(stored, kProceduralOptionsKey, &Value::isDictionary, bad);
    const Value& image = entry(stored, kImageKey, &Value::isString, bad);
    const std::optional<double> scale = finiteNumber(stored, kScaleKey, 1, bad);
    // A scale must be above 0 and at most 16; an absent one counts as 1.
    if (bad || (scale && (*scale <= 0 || *scale > kLargestScale))) {
        problem = "a configuration holds a value of the wrong type or range";
        return nullptr;
    }
    std::shared_ptr<TKImage> picture;
    if (typeHasPicture(type.integerValue())) {
        if (!image.isString() || !isPlainFileName(image.stringValue())) {
            problem = "a still or moving wallpaper names no picture file";
            return nullptr;
        }
        // Handed back to read(), which records it so that a later write can keep the file. It
        // stays empty for a procedural wallpaper.
        pictureFile = image.stringValue();
        picture = decodePicture(FileManager::join(folder, pictureFile), *scale, nullptr, problem);
        if (!picture) return nullptr;
    } else if (!procedural.isString()) {
        problem = "a procedural wallpaper has no identifier";
        return nullptr;
    }
    auto configuration = std::make_shared<KSFWallpaperConfiguration>(type.integerValue(), picture, *options);
    if (videoURL.isString()) configuration->setVideoURL(videoURL.stringValue());
    if (procedural.isString()) {
        configuration->setProceduralWallpaperOptions(procedural.stringValue(), proceduralOptions);
    }
    return configuration;
}

// Leaves out the picture's file name and scale, which write() adds once it knows the file. An
// empty video address is left out too, and reads back as empty.
Value configurationValue(const KSFWallpaperConfiguration& configuration) {
    Value stored{{std::string(kTypeKey), Value(configuration.wallpaperType())},
                 {std::string(kOptionsKey), optionsValue(configuration.wallpaperOptions())}};
    if (!configuration.videoURL().empty()) stored.set(std::string(kVideoURLKey), Value(configuration.videoURL()));
    if (!configuration.proceduralWallpaper().empty()) {
        stored.set(std::string(kProceduralIdentifierKey), Value(configuration.proceduralWallpaper()));
        if (configuration.proceduralWallpaperOptions().isDictionary()) {
            stored.set(std::string(kProceduralOptionsKey), configuration.proceduralWallpaperOptions());
        }
    }
    return stored;
}

} // namespace

std::string KSFWallpaperConfigurationStore::folderPath() {
    return FileManager::join(shellFolderPath(), kFolderName);
}

std::string KSFWallpaperConfigurationStore::propertyListPath() {
    return FileManager::join(folderPath(), kPropertyListName);
}

KSFWallpaperConfigurationStore::ReadResult KSFWallpaperConfigurationStore::read() {
    ReadResult result;
    const std::string path = propertyListPath();
    // No property list means nothing is stored, whatever else the folder holds; the result goes
    // back untouched, without a problem text.
    if (!FileManager::fileExists(path)) return result;
    // Set ahead of the checks, so each early return below answers Unreadable. It becomes Read only
    // after both variants have been taken.
    result.state = State::Unreadable;
    const PropertyList::ReadResult file = PropertyList::readFile(path, StoredFileKind::Wallpaper);
    const Value& root = file.value;
    if (!file) {
        result.problem = file.error->message;
        return result;
    }
    if (!root.isDictionary()) {
        result.problem = "the stored form is no dictionary";
        return result;
    }
    // Any other version is refused, older or newer, so a change of kCurrentVersion needs a way to
    // read the forms already stored.
    if (root[kVersionKey] != Value(kCurrentVersion)) {
        result.problem = "the stored form's version " + root[kVersionKey].description() + " is not " +
                         std::to_string(kCurrentVersion);
        return result;
    }
    const Value& generation = root[kGenerationKey];
    const Value& share = root[kVariantsShareKey];
    // The generation must be a whole number from 0 up, as write() counts on from it. A shared form
    // holds its configuration under the lock screen's key alone, so a home screen entry beside the
    // sharing flag is a contradiction and is refused.
    if (!generation.isInteger() || generation.isUnsignedInteger() || generation.integerValue() < 0 ||
        !(share.isNull() || share.isBoolean()) || (share.boolValue() && root.contains(kVariantKeys[1]))) {
        result.problem = "the stored form's generation or sharing is wrong";
        return result;
    }
    const std::string folder = folderPath();
    std::map<std::shared_ptr<const KSFWallpaperConfiguration>, std::string> files;
    for (std::size_t variant = 0; variant < kVariantKeys.size(); ++variant) {
        const Value& stored = root[kVariantKeys[variant]];
        if (stored.isNull()) continue;
        std::string pictureFile;
        auto configuration = configurationFrom(stored, folder, pictureFile, result.problem);
        if (!configuration) {
            // One bad variant gives up both: a lock screen already read is dropped here, so the
            // caller never gets half a set with the state Unreadable.
            result.configurations = {};
            return result;
        }
        if (!pictureFile.empty()) files.emplace(configuration, pictureFile);
        result.configurations[variant] = std::move(configuration);
    }
    // The same object goes into both slots, not a copy, since sharing is told by address. Without
    // a lock screen entry both stay empty.
    if (share.boolValue()) result.configurations[1] = result.configurations[0];
    result.state = State::Read;
    // The store's own record changes only after a full success; a failed read leaves the files and
    // generation it knew before.
    _pictureFiles = std::move(files);
    _generation = generation.integerValue();
    return result;
}

// Answers nothing on success and the problem's text on failure. A failure leaves _pictureFiles and
// _generation as they were, so the next attempt uses the same generation number again.
std::optional<std::string> KSFWallpaperConfigurationStore::write(const Configurations& configurations,
                                                                 const EncodedPictures& encoded) {
    const std::int64_t generation = _generation + 1;
    const std::string folder = folderPath();
    // Two empty variants are not shared; they are simply left out. For a shared pair the loop runs
    // once and stores the lock screen's entry only.
    const bool shared = configurations[0] && configurations[0] == configurations[1];
    Value root{{std::string(kVersionKey), Value(kCurrentVersion)}, {std::string(kGenerationKey), Value(generation)}};
    if (shared) root.set(std::string(kVariantsShareKey), Value(true));
    std::map<std::shared_ptr<const KSFWallpaperConfiguration>, std::string> files;
    for (std::size_t variant = 0; variant < (shared ? 1 : configurations.size()); ++variant) {
        const auto& configuration = configurations[variant];
        if (!configuration) continue;
        Value stored = configurationValue(*configuration);
        if (const std::shared_ptr<TKImage>& image = configuration->wallpaperImage()) {
            std::string name;
            // A picture already on file keeps its name, even when its configuration moves: a home
            // wallpaper read from HomeScreen-3.jpg and then set for the lock screen is still
            // stored under that name.
            if (const auto known = _pictureFiles.find(configuration); known != _pictureFiles.end()) {
                name = known->second;
            } else {
                const auto found = encoded.find(configuration.get());
                // The original bytes are preferred, and the image is encoded as PNG only without
                // them. The extension follows the bytes: after generation 7, a new home picture
                // given as JPEG becomes HomeScreen-8.jpg.
                std::optional<Bytes> data = found != encoded.end() ? std::optional(found->second) : image->pngData();
                if (!data) return "the picture of the " + std::string(kVariantKeys[variant]) + " cannot be encoded";
                name = fmt::format("{}-{}.{}", kVariantKeys[variant], generation, PNGCodec::isPNGData(*data) ? "png" : "jpg");
                // The number in the name is one above that of the stored form, so the write does
                // not touch a picture the present property list names. If it fails, the earlier
                // set is still whole.
                if (auto error = FileManager::writeAtomically(FileManager::join(folder, name), *data)) return error;
            }
            stored.set(std::string(kImageKey), Value(name));
            stored.set(std::string(kScaleKey), Value(image->scale()));
            files.emplace(configuration, name);
        }
        root.set(std::string(kVariantKeys[variant]), std::move(stored));
    }
    // This is the step that makes the new set the stored one. It has to follow the pictures, or
    // the list could name files that do not exist, and precede the removal below, or the old list
    // could lose its pictures.
    if (auto error = PropertyList::writeFile(root, propertyListPath(), PropertyList::Format::Binary)) {
        return error->message;
    }
    _pictureFiles = std::move(files);
    _generation = generation;
    // Only the pictures of what is stored now can be read again.
    std::erase_if(decodedPictures(), [&](const DecodedPicture& picture) {
        return std::none_of(configurations.begin(), configurations.end(), [&](const auto& configuration) {
            return configuration && configuration->wallpaperImage() == picture.image;
        });
    });
    // The pictures of earlier sets are no longer named by the property list.
    std::set<std::string> named{kPropertyListName};
    for (const auto& [configuration, name] : _pictureFiles) named.insert(name);
    for (const FileManager::Entry& file : FileManager::contentsOfDirectory(folder)) {
        // Folders and temporary files are passed over. Everything else the new list does not name
        // goes, including pictures left by an earlier write that failed before its property list
        // was stored.
        if (file.isDirectory || named.count(file.name) || FileManager::isTemporaryFileName(file.name)) continue;
        // A file that cannot be removed is only logged, because the new set is already stored. The
        // next successful write tries it again.
        if (auto error = FileManager::removeItem(FileManager::join(folder, file.name))) {
            wallpaperLog().error("Could not remove the earlier wallpaper %{public}@: %{public}@", file.name, *error);
        }
    }
    return std::nullopt;
}

// Moves the whole folder, pictures included. A store object made before still holds its own record
// of files, so the manager makes a new one afterwards.
std::optional<std::string> KSFWallpaperConfigurationStore::moveAside() {
    return FileManager::moveAside(folderPath());
}

KSFWallpaperConfigurationStore::Configurations
KSFWallpaperConfigurationStore::defaultConfigurations(EncodedPictures& encoded) {
    Configurations configurations;
    const std::string device = DeviceInfo::current()->resourceFolder();
    if (device.empty()) return configurations;
    const std::string folder = FileManager::join(device, kProfileWallpaperFolder);
    for (std::size_t variant = 0; variant < configurations.size(); ++variant) {
        const std::string path = FileManager::join(folder, kProfileWallpaperFiles[variant]);
        // A device may have a picture for one variant only; the other stays empty. An unreadable
        // default is logged and leaves its variant empty too, without affecting the other one.
        if (!FileManager::fileExists(path)) continue;
        std::string problem;
        configurations[variant] = stillConfigurationFromFile(path, encoded, problem);
        if (!configurations[variant]) wallpaperLog().error("Unreadable default wallpaper: %{public}@", problem);
    }
    return configurations;
}

// Stricter than the defaults: one unreadable picture gives up both variants, so that the caller
// does not store half of the older form. The files are only read here, neither moved nor removed.
KSFWallpaperConfigurationStore::ReadResult KSFWallpaperConfigurationStore::readOlderForm(EncodedPictures& encoded) {
    ReadResult result;
    for (std::size_t variant = 0; variant < kOlderFormFiles.size(); ++variant) {
        const std::string path = FileManager::join(shellFolderPath(), kOlderFormFiles[variant]);
        if (!FileManager::fileExists(path)) continue;
        // The two variants get separate configurations even when their files are identical. They
        // may then use one decoded image, but they do not count as shared and are stored as two
        // entries.
        result.configurations[variant] = stillConfigurationFromFile(path, encoded, result.problem);
        if (!result.configurations[variant]) {
            result.state = State::Unreadable;
            result.configurations = {};
            return result;
        }
        result.state = State::Read;
    }
    return result;
}
