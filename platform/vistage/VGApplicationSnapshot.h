#pragma once

#include "vistage/VGMutableStatusBarSettings.h"
#include "vistage/VGSnapshotImageStore.h"

#include "foundation/Date.h"
#include "foundation/Object.h"
#include "foundation/Value.h"
#include "graphics/Geometry.h"

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

class TKImage;

// Keys of the properties that sort descriptors compare.
enum class VGApplicationSnapshotSortKey : int {
    Name = 1,
    Scheme = 2,
    LaunchInterfaceIdentifier = 3,
    InterfaceOrientationMask = 4,
    ImageScale = 6,
    ContentTypeMask = 7,
    StatusBarSettings = 8,
    RequiredOSVersion = 9,
    CreationDate = 10,
};

// One stored image of an application: a scene snapshot (content type 0), a
// generated launch image (1) or a launch image from the bundle (2). Made by
// its manifest, filled by the caller, written by the manifest's save; the
// manifest owns it from then on. Main thread only.
class VGApplicationSnapshot final : public Object {
public:
    VGApplicationSnapshot(std::string identifier, std::string groupID, Date creationDate);
    ~VGApplicationSnapshot() override;

    // A record read back from its stored form; nullptr for a malformed one.
    static std::shared_ptr<VGApplicationSnapshot> withDictionary(const Value& dictionary);
    Value dictionaryRepresentation() const;

    // A name without a ".png" extension or surrounding spaces; nothing for
    // no name or a name that is empty after that.
    static std::optional<std::string> normalizeSnapshotName(const std::optional<std::string>& name);

    const std::string& identifier() const { return _identifier; }
    const std::string& groupID() const { return _groupID; }
    const Date& creationDate() const { return _creationDate; }

    const std::optional<std::string>& name() const { return _name; }
    void setName(std::optional<std::string> name) { _name = std::move(name); }
    const std::optional<std::string>& scheme() const { return _scheme; }
    void setScheme(std::optional<std::string> scheme) { _scheme = std::move(scheme); }
    const std::optional<std::string>& launchInterfaceIdentifier() const { return _launchInterfaceIdentifier; }
    void setLaunchInterfaceIdentifier(std::optional<std::string> identifier) {
        _launchInterfaceIdentifier = std::move(identifier);
    }
    std::int64_t contentType() const { return _contentType; }
    void setContentType(std::int64_t contentType) { _contentType = contentType; }
    std::uint64_t contentTypeMask() const { return std::uint64_t{1} << _contentType; }
    bool isFullScreen() const { return _fullScreen; }
    void setFullScreen(bool fullScreen) { _fullScreen = fullScreen; }
    // The picture shows the application's status bar itself (the shell took
    // it with the bar's layer): nothing need be drawn over it.
    bool holdsStatusBar() const { return _holdsStatusBar; }
    void setHoldsStatusBar(bool holds) { _holdsStatusBar = holds; }
    const Size& referenceSize() const { return _referenceSize; }
    void setReferenceSize(const Size& size) { _referenceSize = size; }
    // Where the application's content lies in the picture: the whole picture
    // unless a record says otherwise.
    Rect contentFrame() const {
        return _contentFrame.isEmpty() ? Rect{{0, 0}, _referenceSize} : _contentFrame;
    }
    void setContentFrame(const Rect& frame) { _contentFrame = frame; }
    std::int64_t interfaceOrientation() const { return _interfaceOrientation; }
    void setInterfaceOrientation(std::int64_t orientation) { _interfaceOrientation = orientation; }
    std::uint64_t interfaceOrientationMask() const { return std::uint64_t{1} << _interfaceOrientation; }
    const std::optional<std::string>& requiredOSVersion() const { return _requiredOSVersion; }
    void setRequiredOSVersion(std::optional<std::string> version) { _requiredOSVersion = std::move(version); }
    const std::shared_ptr<const VGMutableStatusBarSettings>& statusBarSettings() const {
        return _statusBarSettings;
    }
    void setStatusBarSettings(std::shared_ptr<const VGMutableStatusBarSettings> settings) {
        _statusBarSettings = std::move(settings);
    }
    std::int64_t backgroundStyle() const { return _backgroundStyle; }
    void setBackgroundStyle(std::int64_t style) { _backgroundStyle = style; }
    std::int64_t compatibilityMode() const { return _compatibilityMode; }
    void setCompatibilityMode(std::int64_t mode) { _compatibilityMode = mode; }
    const std::optional<Date>& expirationDate() const { return _expirationDate; }
    void setExpirationDate(std::optional<Date> date) { _expirationDate = date; }

    // Where the image's file is, its scale and opacity: set by the manifest's save.
    const std::string& imagePath() const { return _imagePath; }
    double imageScale() const { return _imageScale; }
    bool isImageOpaque() const { return _imageOpaque; }
    // For the manifest: the image is the file at `path`, read when first shown.
    void _setImage(std::string path, double scale, bool opaque);
    // For the manifest: the image is `image`, kept in memory while `store`
    // keeps it, and its file at `path` is on its way (`write`).
    void _setImageKeptInMemory(std::string path, double scale, bool opaque, std::shared_ptr<TKImage> image,
                               std::shared_ptr<VGSnapshotImageStore::Write> write);
    // For the manifest: the store that keeps the image in memory, the variants' too.
    void _setImageStore(const std::shared_ptr<VGSnapshotImageStore>& store);
    // For the manifest: the record is deleted; a write under way leaves nothing.
    void _discardImage() const;

    // Saved, its file still there (or on its way), and not expired on the
    // current clock.
    bool isValid() const;

    // Other renderings of the same picture (a smaller copy for the switcher),
    // saved by the manifest under an identifier. A variant is a record of its
    // own with the snapshot's properties and its own image; nullptr when the
    // snapshot has none of that identifier.
    std::shared_ptr<VGApplicationSnapshot> variantWithIdentifier(const std::string& variantID) const;
    // The identifier a variant record was made under; nothing for the snapshot itself.
    const std::optional<std::string>& variantID() const { return _variantID; }
    // For the manifest: a new variant record, not yet part of the snapshot.
    std::shared_ptr<VGApplicationSnapshot> _makeVariant(const std::string& variantID) const;
    void _setVariant(const std::string& variantID, std::shared_ptr<VGApplicationSnapshot> variant);
    std::vector<std::shared_ptr<VGApplicationSnapshot>> _allVariants() const;
    // The image: the one in memory, else read from its file; nullptr when
    // it cannot be. Stored images are kept upright, so the orientation only
    // names the launch. The store keeps it in memory as the one used last.
    std::shared_ptr<TKImage> imageForInterfaceOrientation(std::int64_t orientation) const;
    // The image when it is in memory, else nullptr.
    std::shared_ptr<TKImage> cachedImageForInterfaceOrientation(std::int64_t orientation) const;
    // Lets go of the image in memory, which the next use reads from the
    // file; an image whose file is still being written waits for it first.
    void purgeImage() const;
    // The image is not wanted any more (the record is deleted next): it is
    // let go, and its file, when not being written yet, never is.
    void discardImage() const { _discardImage(); }

    // The property a sort descriptor of `key` compares: strings or null,
    // numbers, the creation date, or the status-bar settings as an object.
    Value valueForSortKey(VGApplicationSnapshotSortKey key) const;

    std::string description() const override;

private:
    const std::string _identifier;
    const std::string _groupID;
    const Date _creationDate;
    std::optional<std::string> _name;
    std::optional<std::string> _scheme;
    std::optional<std::string> _launchInterfaceIdentifier;
    std::int64_t _contentType = 0;
    bool _fullScreen = false;
    bool _holdsStatusBar = false;
    Size _referenceSize;
    Rect _contentFrame;
    std::int64_t _interfaceOrientation = 1;
    std::optional<std::string> _requiredOSVersion;
    std::shared_ptr<const VGMutableStatusBarSettings> _statusBarSettings;
    std::int64_t _backgroundStyle = 0;
    std::int64_t _compatibilityMode = 0;
    std::optional<Date> _expirationDate;
    std::string _imagePath;
    double _imageScale = 1;
    bool _imageOpaque = false;

    // The properties without image or variants: what a variant shares.
    Value _propertiesRepresentation() const;

    std::optional<std::string> _variantID;
    std::map<std::string, std::shared_ptr<VGApplicationSnapshot>> _variants;

    void _noteImageUsed(const std::shared_ptr<TKImage>& image) const;

    std::weak_ptr<VGSnapshotImageStore> _store;
    mutable std::mutex _imageMutex;
    mutable std::shared_ptr<TKImage> _cachedImage;
    mutable std::shared_ptr<VGSnapshotImageStore::Write> _write;
};
