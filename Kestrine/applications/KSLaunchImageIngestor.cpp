/*
 * Turns the launch images in an application's bundle into snapshots in its manifest, by two
 * routes: PNG files whose names carry modifiers, and entries of the info dictionary. Both settle a
 * candidate's size, orientation and scale, require a file directly inside the resolved bundle
 * directory, and end in one save step, which sets the shared fields before a callback adds the
 * route's own. An unusable candidate is skipped while the rest go on, and the result counts the
 * snapshots saved. Purging selects by the content type that saving assigns, so it covers the
 * images of both routes.
 */
#include "applications/KSLaunchImageIngestor.h"

#include "applications/KSApplication.h"

#include "foundation/FileManager.h"
#include "foundation/InternalInconsistencyException.h"
#include "graphics/TKPixelBuffer.h"
#include "sillwork/SWFloat.h"
#include "sillwork/SWPlatform.h"
#include "toolkit/TKScreen.h"
#include "vistage/VGApplicationSnapshot.h"
#include "vistage/VGApplicationSnapshotManifest.h"
#include "vistage/VGInterfaceOrientation.h"
#include "vistage/VGLogSnapshot.h"
#include "vistage/VGMutableStatusBarSettings.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>

namespace {

// Keys of the info dictionary that the toolkit and the launch-image library define.
constexpr std::string_view kLaunchImageNameKey = "TKLaunchImageName";
constexpr std::string_view kLaunchImageSizeKey = "TKLaunchImageSize";
constexpr std::string_view kLaunchImageOrientationKey = "TKLaunchImageOrientation";
constexpr std::string_view kLaunchImageMinimumOSVersionKey = "TKLaunchImageMinimumOSVersion";
constexpr std::string_view kBundleURLSchemesKey = "BundleURLSchemes";
constexpr std::string_view kStatusBarHiddenKey = "TKStatusBarHidden";
// In points. It is taken off a base size to recognize an image that leaves out the status bar's
// strip.
constexpr double kLegacyStatusBarHeight = 20;
// Saving stamps this number on a snapshot and purging uses it as a bit position, giving the mask 1
// << 2 = 4. If it changed, snapshots saved under the old number would no longer be purged.
constexpr std::int64_t kMainSceneLaunchImageContentType = 2;

// %g drops needless decimals, so 320 by 480 becomes "{320, 480}", a form that sizeFromString reads
// back.
std::string sizeString(const Size& size) {
    char text[64];
    std::snprintf(text, sizeof text, "{%g, %g}", size.width, size.height);
    return text;
}

// "{w, h}"; a zero size for anything else.
Size sizeFromString(const std::string& text) {
    double width = 0, height = 0;
    // A space in the format matches any run of white space or none, so "{320,480}" and "{ 320, 480
    // }" read alike. Both numbers must convert; one alone gives the zero size.
    return std::sscanf(text.c_str(), " { %lf , %lf }", &width, &height) == 2 ? Size{width, height} : Size{};
}

// Orientation 1 is the default used for files without an orientation modifier; any value other
// than 3 and 4 is handled as upright.
bool isLandscape(std::int64_t orientation) {
    return orientation == 3 || orientation == 4;
}

bool hasPNGExtension(const std::string& name) {
    const std::string extension = std::filesystem::path(name).extension().string();
    std::string lower = extension;
    // The parameter is unsigned char because tolower is undefined for negative values, which a
    // non-ASCII byte held in a plain char can be.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    return lower == ".png";
}

// Removes the first match of `pattern` from `text`; its first group, or nothing.
std::optional<std::string> takeFirstMatch(std::string& text, const std::regex& pattern) {
    std::smatch match;
    if (!std::regex_search(text, match, pattern)) {
        return std::nullopt;
    }
    // The match refers into `text`, so the group is copied out before the erase invalidates it.
    // With the scale pattern, "-568h@2x" yields "2" and leaves "-568h".
    std::string group = match[1].str();
    text.erase(match.position(0), match.length(0));
    return group;
}

std::string removingEveryOccurrence(std::string text, const std::string& part) {
    // An empty `part` is found at every position and erases nothing, so without the check the loop
    // would never end.
    for (std::size_t at = text.find(part); !part.empty() && at != std::string::npos;
         at = text.find(part, at)) {
        text.erase(at, part.size());
    }
    return text;
}

// A resource name from outside: one plain component, never "." or "..".
bool isPlainFileName(const std::string& name) {
    // Refusing separators keeps the joined path one level below the bundle. A NUL would end the
    // path early in system calls, so the name checked here and the file opened would differ. Links
    // are dealt with in _pathForResourceInBundle.
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\\') == std::string::npos && name.find('\0') == std::string::npos;
}

// The size-specific form of a launch image's resource name: its height in
// points, as the bundle PNG convention writes it ("Launch-568h").
std::string modifiedImageNameForName(const std::string& name, const Size& size) {
    char suffix[32];
    std::snprintf(suffix, sizeof suffix, "-%gh", size.height);
    return name + suffix;
}

} // namespace

KSLaunchImageIngestor::KSLaunchImageIngestor(const KSApplication& application,
                                             std::shared_ptr<VGApplicationSnapshotManifest> manifest)
    : _application(application), _manifest(std::move(manifest)) {
    // The bundle path is resolved once, links included, so that later lookups can compare parent
    // directories directly. If it cannot be resolved or is no directory, _bundleRealPath stays
    // empty and both routes store nothing; the error code keeps this from throwing.
    std::error_code error;
    const std::filesystem::path real = std::filesystem::canonical(_application.path(), error);
    if (!error && std::filesystem::is_directory(real, error)) {
        _bundleRealPath = real.string();
    }
}

// The info dictionary route checks an orientation against this list before converting it, so an
// unknown word is refused instead of being handed to the conversion.
const std::vector<std::string>& KSLaunchImageIngestor::_validInfoPlistOrientationKeys() {
    static const std::vector<std::string> keys{"Portrait", "PortraitUpsideDown", "Landscape", "LandscapeLeft",
                                               "LandscapeRight"};
    return keys;
}

// Takes the size from the first 24 bytes without decoding the image: an 8-byte signature, the
// chunk length, the chunk type at 12, the width at 16 and the height at 20. A shorter file fails
// the read and gives none.
std::optional<Size> KSLaunchImageIngestor::pngPixelSizeAtPath(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    unsigned char header[24] = {};
    if (!file.read(reinterpret_cast<char*>(header), sizeof header)) {
        return std::nullopt;
    }
    static const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (!std::equal(signature, signature + 8, header) || std::string(header + 12, header + 16) != "IHDR") {
        return std::nullopt;
    }
    // PNG stores numbers with the high byte first. Each byte is widened to unsigned 32 bits before
    // shifting, since a high byte of 0x80 or more would otherwise reach the sign bit of an int.
    // Bytes 00 00 02 80 give 640.
    auto bigEndian = [&](int at) {
        return (std::uint32_t(header[at]) << 24) | (std::uint32_t(header[at + 1]) << 16) |
               (std::uint32_t(header[at + 2]) << 8) | std::uint32_t(header[at + 3]);
    };
    const std::uint32_t width = bigEndian(16), height = bigEndian(20);
    // The two numbers are whatever the file claims, so they must pass the pixel buffer's own
    // limits before they serve as a size.
    if (!TKPixelBuffer::isValidPixelSize(width, height)) {
        return std::nullopt;
    }
    return Size{double(width), double(height)};
}

std::optional<std::string>
KSLaunchImageIngestor::_pathForResourceInBundle(const std::string& fileName) const {
    if (_bundleRealPath.empty() || !isPlainFileName(fileName)) {
        return std::nullopt;
    }
    std::error_code error;
    // canonical fails for a file that does not exist, which is how the search over name suffixes
    // learns that a variant is absent. It also follows links, so the check below sees the real
    // target.
    const std::filesystem::path real =
        std::filesystem::canonical(std::filesystem::path(_bundleRealPath) / fileName, error);
    // The target's parent must be the bundle directory itself. A link leading elsewhere, or into a
    // subdirectory, is refused, and so is anything that is not a regular file.
    if (error || real.parent_path() != std::filesystem::path(_bundleRealPath) ||
        !std::filesystem::is_regular_file(real, error)) {
        return std::nullopt;
    }
    return real.string();
}

std::shared_ptr<const VGMutableStatusBarSettings> KSLaunchImageIngestor::_statusBarSettings() const {
    auto settings = std::make_shared<VGMutableStatusBarSettings>();
    settings->setHidden(_application.info()->infoDictionary()[kStatusBarHiddenKey].boolValue());
    settings->setStyle(_application.info()->defaultStatusBarStyle());
    return settings;
}

// Recognizes an image that lacks the status bar's strip. It returns the full base size and puts
// the image's own place within it into `contentFrame`.
Size KSLaunchImageIngestor::_snapshotSizeAdjustedForLegacyStatusBar(const Size& size,
                                                                    std::int64_t orientation,
                                                                    Rect& contentFrame) const {
    // Cleared first, so both returns that leave `size` unadjusted also report an empty frame.
    contentFrame = Rect{};
    if (!_application.info()->isStatusBarLegacy()) {
        return size;
    }
    for (const Size& base : {kBaseHandraSize, kBaseSlabraSize}) {
        // If the base were 320 by 480, a 320 by 460 image would be reported as 320 by 480. Its
        // frame starts at y 20 in orientation 1 and at y 0 in orientation 2.
        if (!isLandscape(orientation) && size == Size{base.width, base.height - kLegacyStatusBarHeight}) {
            contentFrame = Rect{{0, orientation == 1 ? kLegacyStatusBarHeight : 0}, size};
            return base;
        }
        // Sizes stay upright even for landscape, so the strip comes off the width: 300 by 480
        // against a base of 320 by 480. The frame starts at x 20 in orientation 4 and at x 0 in
        // orientation 3.
        if (isLandscape(orientation) && size == Size{base.width - kLegacyStatusBarHeight, base.height}) {
            contentFrame = Rect{{orientation == 4 ? kLegacyStatusBarHeight : 0, 0}, size};
            return base;
        }
    }
    return size;
}

bool KSLaunchImageIngestor::_saveLaunchImage(const std::string& path, double scale,
                                             const std::function<void(VGApplicationSnapshot&)>& fill) const {
    std::shared_ptr<VGApplicationSnapshot> snapshot =
        _manifest->createSnapshotWithGroupID(_application.scenes().mainSceneID());
    snapshot->setContentType(kMainSceneLaunchImageContentType);
    snapshot->setFullScreen(true);
    snapshot->setStatusBarSettings(_statusBarSettings());
    snapshot->setBackgroundStyle(_application.info()->defaultBackgroundStyle());
    // The callback runs after the shared fields are set and before the save, so what it sets is
    // stored and may replace a shared value. It is finished before this method returns, which lets
    // callers capture locals by reference.
    fill(*snapshot);
    auto context = std::make_shared<VGSnapshotDataProviderContext>();
    context->setScale(scale);
    // Background style 0 is the one case in which the image is declared opaque.
    context->setOpaque(_application.info()->defaultBackgroundStyle() == 0);
    return _manifest->saveSnapshotAtPathWithContext(snapshot, path, context);
}

// Reads a file name as the base name followed by modifiers, which are taken off one at a time
// until nothing may remain. With base "Launch", "Launch-568h@2x~handra.png" leaves
// "-568h@2x~handra"; scale 2, the device and height 568 are removed in turn, and the empty rest is
// accepted in orientation 1.
std::size_t KSLaunchImageIngestor::ingestDefaultPNGsInManifestWithLaunchImageBaseName(
    const std::string& baseName) const {
    KS_ASSERT(!baseName.empty(), "Invalid parameter not satisfying: launchImageBaseName != nil");
    const std::string& bundleIdentifier = _application.bundleIdentifier();
    std::set<std::string> schemes;
    const Value& urlTypes = _application.info()->urlTypes();
    // The conditional makes a temporary array that the loop keeps alive. A value that is not an
    // array gives an empty one, so the body does not run.
    for (const Value& entry : urlTypes.isArray() ? urlTypes.arrayValue() : Value::Array{}) {
        if (!entry.isDictionary()) {
            VGLogSnapshot().debug(
                "[legacy ingest] [%{public}@] URL scheme info isn't a dictionary: %{public}@, skipping...",
                bundleIdentifier, entry);
            continue;
        }
        const Value& list = entry[kBundleURLSchemesKey];
        for (const Value& scheme : list.isArray() ? list.arrayValue() : Value::Array{}) {
            if (scheme.isString()) {
                schemes.insert(scheme.stringValue());
            }
        }
    }
    if (_bundleRealPath.empty()) {
        return 0;
    }
    std::vector<std::string> candidates;
    for (const FileManager::Entry& entry : FileManager::contentsOfDirectory(_bundleRealPath)) {
        // This is a prefix test, so base "Launch" also lets "LaunchScreen.png" through; that file
        // is dropped later because "Screen" is left over.
        if (!entry.isDirectory && entry.name.starts_with(baseName) && hasPNGExtension(entry.name)) {
            candidates.push_back(entry.name);
        }
    }
    if (candidates.empty()) {
        VGLogSnapshot().debug("[legacy ingest] [%{public}@] Found no candidate PNGs...", bundleIdentifier);
        return 0;
    }

    static const std::regex scalePattern(R"(@(\d)x)");
    static const std::regex devicePattern(R"(~(slabra|handra))");
    // The first alternative that matches wins, so longer names stand before their own prefixes.
    // With "Portrait" first, "-PortraitUpsideDown" would leave "UpsideDown" behind and the file
    // would be skipped.
    static const std::regex orientationPattern(
        R"(-(PortraitUpsideDown|Portrait|LandscapeLeft|LandscapeRight|Landscape))");
    static const std::regex heightPattern(R"(-(\d{3,4})h)");
    static const std::regex widthPattern(R"(-(\d{3,4})w)");
    // This pattern has to be applied last. It accepts letters, digits and hyphens, so on
    // "-Landscape-568h" it would take the orientation and the height as one scheme.
    static const std::regex schemePattern(R"(-([A-Za-z][A-Za-z\-\+0-9\.]+))");
    const std::optional<std::string> name = _application.snapshots().normalizeSnapshotName(baseName);
    std::size_t stored = 0;
    for (const std::string& fileName : candidates) {
        std::optional<std::string> path = _pathForResourceInBundle(fileName);
        if (!path) {
            VGLogSnapshot().debug(
                "[legacy ingest] [%{public}@] %{public}@ is not a file of the bundle, skipping...",
                bundleIdentifier, fileName);
            continue;
        }
        std::string remainder =
            removingEveryOccurrence(std::filesystem::path(fileName).stem().string(), baseName);
        const std::optional<std::string> scaleDigit = takeFirstMatch(remainder, scalePattern);
        const double scale = scaleDigit ? std::stod(*scaleDigit) : 1;
        // A zero size means not known yet. A device or height modifier may fill it in; otherwise
        // the pixels are measured further down.
        Size size;
        if (const std::optional<std::string> device = takeFirstMatch(remainder, devicePattern)) {
            size = *device == "slabra" ? kBaseSlabraSize : kBaseHandraSize;
        }
        const std::optional<std::string> orientationKey = takeFirstMatch(remainder, orientationPattern);
        const std::int64_t orientation =
            orientationKey ? VGInterfaceOrientationForString(*orientationKey) : 1;
        // A height replaces the one the device gave and needs a width to go with it. "-812h-375w"
        // gives 375 by 812, "-568h" alone takes the base handra width, and "-667h" alone is
        // skipped. A width without a height is not looked for and ends up as leftover text.
        if (const std::optional<std::string> height = takeFirstMatch(remainder, heightPattern)) {
            size.height = std::stod(*height);
            if (const std::optional<std::string> width = takeFirstMatch(remainder, widthPattern)) {
                size.width = std::stod(*width);
            } else if (SWFloatEqualToFloat(size.height, 568)) {
                size.width = kBaseHandraSize.width;
            } else {
                VGLogSnapshot().debug(
                    "[legacy ingest] [%{public}@] Invalid size modifiers for %{public}@, skipping...",
                    bundleIdentifier, fileName);
                continue;
            }
        }
        const std::optional<std::string> scheme = takeFirstMatch(remainder, schemePattern);
        // The scheme has to be one the application declares in its URL types, except that a system
        // application may name any.
        if (scheme && !schemes.contains(*scheme) && !_application.isSystemApplication()) {
            VGLogSnapshot().debug(
                "[legacy ingest] [%{public}@] Invalid scheme ('%{public}@') not declared in plist "
                "for %{public}@, skipping...",
                bundleIdentifier, *scheme, fileName);
            continue;
        }
        // Text that no pattern took means the name does not follow the convention, so the file is
        // refused rather than stored with a partly understood name.
        if (!remainder.empty()) {
            VGLogSnapshot().debug(
                "[legacy ingest] [%{public}@] Extranenous content ('%{public}@') left over after "
                "processing permitted modifiers in %{public}@, skipping...",
                bundleIdentifier, remainder, fileName);
            continue;
        }
        if (size == Size{}) {
            VGLogSnapshot().debug(
                "[legacy ingest] [%{public}@] Need to load the image to get size for %{public}@",
                bundleIdentifier, fileName);
            const std::optional<Size> pixels = pngPixelSizeAtPath(*path);
            if (!pixels) {
                VGLogSnapshot().debug(
                    "[legacy ingest] [%{public}@] No usable image in %{public}@, skipping...",
                    bundleIdentifier, fileName);
                continue;
            }
            // Pixels become points, and a landscape image is turned upright to match the other
            // sizes here. A 2048 by 1536 landscape file at scale 2 is 1024 by 768 points and is
            // kept as 768 by 1024.
            const Size points{pixels->width / scale, pixels->height / scale};
            size = isLandscape(orientation) ? Size{points.height, points.width} : points;
        }
        Rect contentFrame;
        // From here on the reference size may be larger than the image; `contentFrame` then holds
        // the part that the image covers.
        const Size referenceSize = _snapshotSizeAdjustedForLegacyStatusBar(size, orientation, contentFrame);
        VGLogSnapshot().debug("[legacy ingest] [%{public}@] going to save %{public}@", bundleIdentifier,
                              fileName);
        const bool saved = _saveLaunchImage(*path, scale, [&](VGApplicationSnapshot& snapshot) {
            snapshot.setName(name);
            snapshot.setScheme(scheme);
            snapshot.setReferenceSize(referenceSize);
            snapshot.setContentFrame(contentFrame);
            snapshot.setInterfaceOrientation(orientation);
        });
        // A failed save is left out of the count and does not stop the remaining files.
        stored += saved ? 1 : 0;
    }
    return stored;
}

// Unless the application is Regalo linked, a landscape entry needs a width of at least 414: 414 by
// 736 passes, 375 by 667 does not.
bool KSLaunchImageIngestor::_allowIngestionOfLandscapeImagesOfSize(const Size& size) const {
    return _application.info()->isRegaloLinked() || SWFloatGreaterThanOrEqualToFloat(size.width, 414);
}

std::string KSLaunchImageIngestor::_sanitizedImageNameFromNameWithExtensionActualExtension(
    const std::string& name, const std::string& extension, std::string* actualExtension) {
    const std::filesystem::path path(name);
    const std::string found = path.extension().string();
    // The extension includes its dot, so a lone "." counts as none and stays in the name. With
    // "png" as fallback, "Launch.jpg" splits into "Launch" and "jpg", while "Launch" keeps its
    // name and gets "png".
    const bool hasExtension = found.size() > 1;
    if (actualExtension) {
        *actualExtension = hasExtension ? found.substr(1) : extension;
    }
    return hasExtension ? name.substr(0, name.size() - found.size()) : name;
}

std::optional<std::string>
KSLaunchImageIngestor::_preferredImagePathByScaleInBundleResourceNameOfTypeScaleOutScale(
    const std::string& resourceName, const std::string& type, double scale, double* outScale) const {
    struct Suffix {
        const char* text;
        double scale;
    };
    std::vector<Suffix> suffixes;
    // The wanted scale comes first and the others are fallbacks, with a bare name standing for
    // scale 1. At scale 3 the order is "@3x", "@2x", bare, "@1x".
    if (scale == 2) {
        suffixes = {{"@2x", 2}, {"", 1}, {"@1x", 1}, {"@3x", 3}};
    } else if (scale == 3) {
        suffixes = {{"@3x", 3}, {"@2x", 2}, {"", 1}, {"@1x", 1}};
    } else {
        suffixes = {{"", 1}, {"@1x", 1}, {"@2x", 2}, {"@3x", 3}};
    }
    for (const Suffix& suffix : suffixes) {
        // The device forms of one scale are tried before the next scale, so at scale 2
        // "Launch@2x~slabra.png" is chosen ahead of "Launch.png".
        for (const char* device : {"", "~handra", "~slabra"}) {
            if (std::optional<std::string> path =
                    _pathForResourceInBundle(resourceName + suffix.text + device + "." + type)) {
                // Written on success alone, so after a miss the caller's variable keeps its value.
                // It reports the scale of the file found, which may differ from the one asked for.
                if (outScale) {
                    *outScale = suffix.scale;
                }
                return path;
            }
        }
    }
    return std::nullopt;
}

std::optional<std::string>
KSLaunchImageIngestor::_preferredImagePathInBundleBaseResourceNameOfTypeSizeScaleOutScale(
    const std::string& resourceName, const std::string& type, const Size& size, double scale,
    double* outScale) const {
    const std::int64_t deviceClass = SWPlatform::sharedInstance()->deviceClass();
    const Size screen = TKScreen::mainScreen()->bounds().size;
    // Device classes 0 and 1 try the name with the height in it first. Class 2 does so on a screen
    // taller than 1024 points, and any class does when `size` is not the main screen's size.
    bool sizeSpecificFirst = deviceClass == 0 || deviceClass == 1;
    if (!sizeSpecificFirst) {
        sizeSpecificFirst = (deviceClass == 2 && screen.height > 1024) || size != screen;
    }
    if (sizeSpecificFirst) {
        if (std::optional<std::string> path =
                _preferredImagePathByScaleInBundleResourceNameOfTypeScaleOutScale(
                    modifiedImageNameForName(resourceName, size), type, scale, outScale)) {
            return path;
        }
    }
    // Reached when no file carries the height or when that form was not tried, so the plain name
    // serves as the general fallback.
    return _preferredImagePathByScaleInBundleResourceNameOfTypeScaleOutScale(resourceName, type, scale,
                                                                             outScale);
}

std::size_t KSLaunchImageIngestor::ingestInfoPlistImagesInManifest() const {
    const std::string& bundleIdentifier = _application.bundleIdentifier();
    const Value& list = _application.info()->launchImageInfo();
    // Copied into a local array, which is empty when the value is missing or is no array; both
    // cases end in the early return.
    const Value::Array entries = list.isArray() ? list.arrayValue() : Value::Array{};
    if (entries.empty()) {
        VGLogSnapshot().debug("[.plist ingest] [%{public}@] Found no candidate plist entries...",
                              bundleIdentifier);
        return 0;
    }
    // This helper just logs; each caller must still `continue` to skip the entry.
    auto typeRefusal = [&](std::string_view key, const Value& value, const Value& entry) {
        VGLogSnapshot().debug("[.plist ingest] [%{public}@] Incorrect %{public}@ type (requires String) in "
                              "('%{public}@'), skipping...\n%{public}@",
                              bundleIdentifier, key, value, entry);
    };
    std::size_t stored = 0;
    for (const Value& entry : entries) {
        if (!entry.isDictionary()) {
            continue;
        }
        // A missing size means "{320, 480}", written as text so that it passes through the same
        // type check and parsing as a given one. A size of the wrong type is refused, not
        // defaulted.
        const Value sizeValue = entry[kLaunchImageSizeKey].isNull() ? Value(sizeString(Size{320, 480}))
                                                                    : entry[kLaunchImageSizeKey];
        if (!sizeValue.isString()) {
            typeRefusal(kLaunchImageSizeKey, sizeValue, entry);
            continue;
        }
        const Value orientationValue = entry[kLaunchImageOrientationKey].isNull()
                                           ? Value("Portrait")
                                           : entry[kLaunchImageOrientationKey];
        const std::vector<std::string>& validKeys = _validInfoPlistOrientationKeys();
        if (!orientationValue.isString() || std::find(validKeys.begin(), validKeys.end(),
                                                      orientationValue.stringValue()) == validKeys.end()) {
            VGLogSnapshot().debug(
                "[.plist ingest] [%{public}@] Incorrect %{public}@ type (requires String) or invalid "
                "value ('%{public}@'), skipping...\n%{public}@",
                bundleIdentifier, kLaunchImageOrientationKey, orientationValue, entry);
            continue;
        }
        // Unlike size and orientation, the minimum version has no default: an entry without one is
        // not a string and is skipped.
        const Value& version = entry[kLaunchImageMinimumOSVersionKey];
        if (!version.isString()) {
            typeRefusal(kLaunchImageMinimumOSVersionKey, version, entry);
            continue;
        }
        const Value& nameValue = entry[kLaunchImageNameKey];
        if (!nameValue.isString() || !isPlainFileName(nameValue.stringValue())) {
            typeRefusal(kLaunchImageNameKey, nameValue, entry);
            continue;
        }
        const Size size = sizeFromString(sizeValue.stringValue());
        const std::int64_t orientation = VGInterfaceOrientationForString(orientationValue.stringValue());
        // This check needs both the parsed size and the converted orientation, so it comes after
        // the single-field checks and before any file lookup.
        if (isLandscape(orientation) && !_allowIngestionOfLandscapeImagesOfSize(size)) {
            VGLogSnapshot().debug(
                "[.plist ingest] [%{public}@] Incorrect combination of %{public}@ and %{public}@ "
                "('%{public}@' and '%{public}@'), skipping...\n%{public}@",
                bundleIdentifier, kLaunchImageOrientationKey, kLaunchImageSizeKey, orientationValue,
                sizeValue, entry);
            continue;
        }
        std::string extension;
        const std::string resourceName = _sanitizedImageNameFromNameWithExtensionActualExtension(
            nameValue.stringValue(), "png", &extension);
        double scale = TKScreen::mainScreen()->scale();
        const std::optional<std::string> path =
            _preferredImagePathInBundleBaseResourceNameOfTypeSizeScaleOutScale(resourceName, extension, size,
                                                                               scale, &scale);
        if (!path) {
            typeRefusal("image path", nameValue, entry);
            continue;
        }
        VGLogSnapshot().debug("[.plist ingest] [%{public}@] going to save %{public}@", bundleIdentifier,
                              *path);
        // This route records the required version from the entry and uses the declared size as it
        // stands, without the status bar adjustment. Name, scheme and content frame are not set
        // here.
        const bool saved = _saveLaunchImage(*path, scale, [&](VGApplicationSnapshot& snapshot) {
            snapshot.setReferenceSize(size);
            snapshot.setInterfaceOrientation(orientation);
            snapshot.setRequiredOSVersion(version.stringValue());
        });
        stored += saved ? 1 : 0;
    }
    return stored;
}

void KSLaunchImageIngestor::purgeLaunchImagesInManifest() const {
    _manifest->deleteSnapshotsForGroupIDPredicateBuilder(
        _application.scenes().mainSceneID(), [](VGApplicationSnapshotPredicate& predicate) {
            // The predicate takes a bit mask, not the type number, so other content types in the
            // main scene's group do not match.
            predicate.setContentTypeMask(std::uint64_t{1} << kMainSceneLaunchImageContentType);
        });
}
