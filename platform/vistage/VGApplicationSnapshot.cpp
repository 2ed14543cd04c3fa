/*
 * Keeps one snapshot's properties together with an image that may be in memory, on disk, or on its
 * way there. Setting an image first lets go of the previous one; reading it fills the in-memory
 * copy from the file when needed and reports the use to a shared store, held weakly. The mutex
 * guards the cached image and the pending write, and is released before the store is called or a
 * write is waited for. Properties travel through a dictionary, which serves both for storing a
 * record and for copying it into a variant.
 */
#include "vistage/VGApplicationSnapshot.h"

#include "vistage/VGLogSnapshot.h"

#include "foundation/FileManager.h"
#include "foundation/Strings.h"
#include "graphics/TKImage.h"
#include "graphics/TKPixelBuffer.h"

#include <fmt/format.h>

#include <utility>

namespace {

// An absent string becomes a null value, which readOptionalString turns back into nothing, so
// absence survives storing and reading.
Value optionalString(const std::optional<std::string>& string) {
    return string ? Value(*string) : Value();
}

std::optional<std::string> readOptionalString(const Value& value) {
    return value.asString();
}

constexpr std::string_view kPNGExtension = ".png";

} // namespace

VGApplicationSnapshot::VGApplicationSnapshot(std::string identifier, std::string groupID, Date creationDate)
    : _identifier(std::move(identifier)), _groupID(std::move(groupID)), _creationDate(creationDate) {}

std::optional<std::string>
VGApplicationSnapshot::normalizeSnapshotName(const std::optional<std::string>& name) {
    if (!name) {
        return std::nullopt;
    }
    std::string normalized = StringByTrimmingWhitespaceAndNewlines(*name);
    // The strict comparison leaves a name that is just ".png" as it is, so cutting the ending
    // never empties a name. " Home.PNG " becomes "Home": the spaces go first, then the last 4
    // characters, matched in either case.
    if (normalized.size() > kPNGExtension.size() &&
        StringCaseInsensitiveCompare(
            std::string_view(normalized).substr(normalized.size() - kPNGExtension.size()), kPNGExtension) ==
            0) {
        normalized.resize(normalized.size() - kPNGExtension.size());
    }
    if (normalized.empty()) {
        return std::nullopt;
    }
    return normalized;
}

// Only the store is told here; a pending write is neither waited for nor cancelled. The store gets
// a plain pointer because no shared pointer to this object can be obtained any more.
VGApplicationSnapshot::~VGApplicationSnapshot() {
    if (_cachedImage) {
        if (const std::shared_ptr<VGSnapshotImageStore> store = _store.lock()) {
            store->noteImageDropped(this);
        }
    }
}

void VGApplicationSnapshot::_setImage(std::string path, double scale, bool opaque) {
    // Has to come before the lock: purgeImage takes the same mutex, which is not recursive. It
    // also waits for a write still pending for the previous image, so this call can block.
    purgeImage();
    std::lock_guard lock(_imageMutex);
    _imagePath = std::move(path);
    _imageScale = scale;
    _imageOpaque = opaque;
}

void VGApplicationSnapshot::_setImageKeptInMemory(std::string path, double scale, bool opaque,
                                                  std::shared_ptr<TKImage> image,
                                                  std::shared_ptr<VGSnapshotImageStore::Write> write) {
    purgeImage();
    {
        std::lock_guard lock(_imageMutex);
        _imagePath = std::move(path);
        _imageScale = scale;
        _imageOpaque = opaque;
        // Copied rather than moved, because the image is needed again below to report its size to
        // the store.
        _cachedImage = image;
        _write = std::move(write);
    }
    _noteImageUsed(image);
}

// Variants read from a dictionary are made before any store is set, so the store has to be passed
// on to them here. Those made later copy it in _makeVariant.
void VGApplicationSnapshot::_setImageStore(const std::shared_ptr<VGSnapshotImageStore>& store) {
    _store = store;
    for (const auto& [identifier, variant] : _variants) {
        variant->_setImageStore(store);
    }
}

void VGApplicationSnapshot::_noteImageUsed(const std::shared_ptr<TKImage>& image) const {
    const std::shared_ptr<VGSnapshotImageStore> store = _store.lock();
    // The lock yields null when no shared pointer owns this object; the use then goes unreported,
    // as it does without a store or an image. The store is told the pixel buffer's size in bytes.
    const auto self = std::static_pointer_cast<const VGApplicationSnapshot>(weak_from_this().lock());
    if (store && self && image) {
        store->noteImageUsed(self, image->pixelBuffer()->byteCount());
    }
}

void VGApplicationSnapshot::_discardImage() const {
    std::shared_ptr<VGSnapshotImageStore::Write> write;
    {
        std::lock_guard lock(_imageMutex);
        // Taking the write out before purging is what keeps this from blocking: purgeImage then
        // finds no write to wait for. Called on its own, purgeImage would wait for the file
        // instead of cancelling it.
        write = std::exchange(_write, nullptr);
    }
    if (write) {
        write->cancel();
    }
    purgeImage();
}

bool VGApplicationSnapshot::isValid() const {
    // A snapshot whose expiration date equals the current time is already expired. Without a date
    // it does not expire.
    if (_expirationDate && *_expirationDate <= Date::now()) {
        return false;
    }
    if (_imagePath.empty()) {
        return false;
    }
    // The write is copied under the mutex and then asked for its state outside it. Once it is no
    // longer pending, whether it succeeded or failed, the file on disk decides.
    std::shared_ptr<VGSnapshotImageStore::Write> write;
    {
        std::lock_guard lock(_imageMutex);
        write = _write;
    }
    // A file on its way counts as there; once written, it must still be.
    return (write && write->state() == VGSnapshotImageStore::Write::State::Pending) ||
           FileManager::fileExists(_imagePath);
}

std::shared_ptr<TKImage> VGApplicationSnapshot::imageForInterfaceOrientation(std::int64_t) const {
    std::shared_ptr<TKImage> image;
    {
        std::lock_guard lock(_imageMutex);
        // Reading under the mutex makes a second caller wait and then share the image instead of
        // reading the file again. A failed read leaves the cache empty, so the next call tries
        // once more.
        if (!_cachedImage && !_imagePath.empty()) {
            if (std::optional<FileManager::Bytes> data =
                    FileManager::readFile(_imagePath, StoredFileKind::Picture)) {
                _cachedImage = TKImage::imageWithDataScale(*data, _imageScale);
            }
        }
        image = _cachedImage;
    }
    _noteImageUsed(image);
    return image;
}

// Does not read the file and does not count as a use, so asking here leaves the store's record of
// recent use unchanged.
std::shared_ptr<TKImage> VGApplicationSnapshot::cachedImageForInterfaceOrientation(std::int64_t) const {
    std::lock_guard lock(_imageMutex);
    return _cachedImage;
}

void VGApplicationSnapshot::purgeImage() const {
    std::shared_ptr<VGSnapshotImageStore::Write> write;
    std::shared_ptr<TKImage> image;
    {
        std::lock_guard lock(_imageMutex);
        // Both are taken out in one step, so a repeated call finds nothing to wait for and does
        // not tell the store twice. The wait comes after the mutex is released, so other callers
        // are not held up by the file being written.
        write = std::exchange(_write, nullptr);
        image = std::exchange(_cachedImage, nullptr);
    }
    // The file stands in for the image from now on.
    if (write && write->wait() == VGSnapshotImageStore::Write::State::Failed) {
        VGLogSnapshot().error("The snapshot %{public}@ lets go of its image, whose file could not be written",
                              _imagePath);
    }
    if (image) {
        if (const std::shared_ptr<VGSnapshotImageStore> store = _store.lock()) {
            store->noteImageDropped(this);
        }
    }
}

Value VGApplicationSnapshot::valueForSortKey(VGApplicationSnapshotSortKey key) const {
    switch (key) {
    case VGApplicationSnapshotSortKey::Name:
        return optionalString(_name);
    case VGApplicationSnapshotSortKey::Scheme:
        return optionalString(_scheme);
    case VGApplicationSnapshotSortKey::LaunchInterfaceIdentifier:
        return optionalString(_launchInterfaceIdentifier);
    case VGApplicationSnapshotSortKey::InterfaceOrientationMask:
        // The mask is compared, not the raw orientation: orientation 1 gives 2 and orientation 3
        // gives 8.
        return Value(static_cast<std::int64_t>(interfaceOrientationMask()));
    case VGApplicationSnapshotSortKey::ImageScale:
        return Value(_imageScale);
    case VGApplicationSnapshotSortKey::ContentTypeMask:
        return Value(static_cast<std::int64_t>(contentTypeMask()));
    case VGApplicationSnapshotSortKey::StatusBarSettings:
        return _statusBarSettings
                   ? Value(std::const_pointer_cast<VGMutableStatusBarSettings>(_statusBarSettings))
                   : Value();
    case VGApplicationSnapshotSortKey::RequiredOSVersion:
        return optionalString(_requiredOSVersion);
    case VGApplicationSnapshotSortKey::CreationDate:
        return Value(_creationDate);
    }
    // Reached by a key outside the enumeration, such as 5, which has no enumerator; it compares as
    // null.
    return Value();
}

std::shared_ptr<VGApplicationSnapshot>
VGApplicationSnapshot::variantWithIdentifier(const std::string& variantID) const {
    const auto variant = _variants.find(variantID);
    return variant == _variants.end() ? nullptr : variant->second;
}

// Copies the snapshot by writing its properties to a dictionary and reading them back under a new
// identifier: "A" with variant "small" gives "A-small". The copy starts without an image path and
// at scale 1, and properties set on the snapshot afterwards do not reach it. It joins the snapshot
// only through _setVariant.
std::shared_ptr<VGApplicationSnapshot>
VGApplicationSnapshot::_makeVariant(const std::string& variantID) const {
    Value properties = _propertiesRepresentation();
    properties.set("identifier", _identifier + "-" + variantID);
    std::shared_ptr<VGApplicationSnapshot> variant = withDictionary(properties);
    if (variant) {
        variant->_variantID = variantID;
        variant->_store = _store;
    }
    return variant;
}

void VGApplicationSnapshot::_setVariant(const std::string& variantID,
                                        std::shared_ptr<VGApplicationSnapshot> variant) {
    // A variant already held under this identifier is replaced.
    _variants[variantID] = std::move(variant);
}

std::vector<std::shared_ptr<VGApplicationSnapshot>> VGApplicationSnapshot::_allVariants() const {
    std::vector<std::shared_ptr<VGApplicationSnapshot>> variants;
    for (const auto& [identifier, variant] : _variants) {
        variants.push_back(variant);
    }
    return variants;
}

Value VGApplicationSnapshot::dictionaryRepresentation() const {
    Value dictionary = _propertiesRepresentation();
    dictionary.set("imagePath", _imagePath);
    dictionary.set("imageScale", _imageScale);
    dictionary.set("imageOpaque", _imageOpaque);
    if (!_variants.empty()) {
        Value variants(Value::Dictionary{});
        // Only the image fields are stored for a variant, since reading rebuilds the rest from the
        // snapshot. A property changed on a variant alone is therefore lost when the record is
        // stored.
        for (const auto& [identifier, variant] : _variants) {
            Value image(Value::Dictionary{});
            image.set("imagePath", variant->_imagePath);
            image.set("imageScale", variant->_imageScale);
            image.set("imageOpaque", variant->_imageOpaque);
            variants.set(identifier, std::move(image));
        }
        dictionary.set("variants", std::move(variants));
    }
    return dictionary;
}

// Feeds both the stored form and _makeVariant, so a new property has to be added here and in
// withDictionary, or reloaded records and variants lose it.
Value VGApplicationSnapshot::_propertiesRepresentation() const {
    Value dictionary(Value::Dictionary{});
    dictionary.set("identifier", _identifier);
    dictionary.set("groupID", _groupID);
    dictionary.set("creationDate", _creationDate);
    dictionary.set("name", optionalString(_name));
    dictionary.set("scheme", optionalString(_scheme));
    dictionary.set("launchInterfaceIdentifier", optionalString(_launchInterfaceIdentifier));
    dictionary.set("contentType", _contentType);
    dictionary.set("fullScreen", _fullScreen);
    dictionary.set("holdsStatusBar", _holdsStatusBar);
    dictionary.set("referenceSize", Value::array({_referenceSize.width, _referenceSize.height}));
    // The raw frame is stored, not the result of contentFrame(), so an empty frame stays empty and
    // keeps standing for the whole picture.
    dictionary.set("contentFrame", Value::array({_contentFrame.origin.x, _contentFrame.origin.y,
                                                 _contentFrame.size.width, _contentFrame.size.height}));
    dictionary.set("interfaceOrientation", _interfaceOrientation);
    dictionary.set("requiredOSVersion", optionalString(_requiredOSVersion));
    // The keys are left out when there are no settings, because withDictionary takes the presence
    // of "statusBarHidden" as the sign that there are some.
    if (_statusBarSettings) {
        dictionary.set("statusBarHidden", _statusBarSettings->isHidden());
        dictionary.set("statusBarStyle", _statusBarSettings->style());
    }
    dictionary.set("backgroundStyle", _backgroundStyle);
    dictionary.set("compatibilityMode", _compatibilityMode);
    if (_expirationDate) {
        dictionary.set("expirationDate", *_expirationDate);
    }
    return dictionary;
}

std::shared_ptr<VGApplicationSnapshot> VGApplicationSnapshot::withDictionary(const Value& dictionary) {
    const Value& size = dictionary["referenceSize"];
    const Value& frame = dictionary["contentFrame"];
    // These five entries are required, with exactly 2 numbers for the size and 4 for the frame.
    // The remaining ones may be missing and fall back to a default or to nothing.
    if (!dictionary["identifier"].isString() || !dictionary["groupID"].isString() ||
        !dictionary["creationDate"].isDate() || size.count() != 2 || frame.count() != 4) {
        return nullptr;
    }
    auto snapshot = std::make_shared<VGApplicationSnapshot>(dictionary["identifier"].stringValue(),
                                                            dictionary["groupID"].stringValue(),
                                                            dictionary["creationDate"].dateValue());
    snapshot->_name = readOptionalString(dictionary["name"]);
    snapshot->_scheme = readOptionalString(dictionary["scheme"]);
    snapshot->_launchInterfaceIdentifier = readOptionalString(dictionary["launchInterfaceIdentifier"]);
    snapshot->_contentType = dictionary["contentType"].integerValue();
    snapshot->_fullScreen = dictionary["fullScreen"].boolValue();
    snapshot->_holdsStatusBar = dictionary["holdsStatusBar"].boolValue(false);
    snapshot->_referenceSize = {size[0].doubleValue(), size[1].doubleValue()};
    snapshot->_contentFrame = Rect::make(frame[0].doubleValue(), frame[1].doubleValue(),
                                         frame[2].doubleValue(), frame[3].doubleValue());
    // The fallback matches the member's initial value, so a record without an orientation reads
    // like a new snapshot.
    snapshot->_interfaceOrientation = dictionary["interfaceOrientation"].integerValue(1);
    snapshot->_requiredOSVersion = readOptionalString(dictionary["requiredOSVersion"]);
    if (dictionary.contains("statusBarHidden")) {
        auto settings = std::make_shared<VGMutableStatusBarSettings>();
        settings->setHidden(dictionary["statusBarHidden"].boolValue());
        settings->setStyle(dictionary["statusBarStyle"].integerValue());
        snapshot->_statusBarSettings = std::move(settings);
    }
    snapshot->_backgroundStyle = dictionary["backgroundStyle"].integerValue();
    snapshot->_compatibilityMode = dictionary["compatibilityMode"].integerValue();
    if (dictionary["expirationDate"].isDate()) {
        snapshot->_expirationDate = dictionary["expirationDate"].dateValue();
    }
    snapshot->_imagePath = dictionary["imagePath"].stringValue("");
    snapshot->_imageScale = dictionary["imageScale"].doubleValue(1);
    snapshot->_imageOpaque = dictionary["imageOpaque"].boolValue();
    if (dictionary["variants"].isDictionary()) {
        for (const auto& [identifier, image] : dictionary["variants"].dictionaryValue()) {
            // The variants come last because _makeVariant copies the properties set above. It
            // calls withDictionary again, but the dictionary it passes has no "variants" entry, so
            // the recursion ends after one level.
            std::shared_ptr<VGApplicationSnapshot> variant = snapshot->_makeVariant(identifier);
            variant->_setImage(image["imagePath"].stringValue(""), image["imageScale"].doubleValue(1),
                               image["imageOpaque"].boolValue());
            snapshot->_variants[identifier] = std::move(variant);
        }
    }
    return snapshot;
}

std::string VGApplicationSnapshot::description() const {
    return fmt::format("<VGApplicationSnapshot: {}; group = {}; name = {}; contentType = {}; size = {}; "
                       "orientation = {}; scale = {}>",
                       _identifier, _groupID, _name.value_or("(none)"), _contentType,
                       _referenceSize.description(), _interfaceOrientation, _imageScale);
}
