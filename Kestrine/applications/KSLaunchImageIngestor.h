#pragma once

#include "foundation/Value.h"
#include "graphics/Geometry.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class KSApplication;
class VGApplicationSnapshot;
class VGApplicationSnapshotManifest;
class VGMutableStatusBarSettings;

// The screen sizes, in points, of the first phone and the first tablet: the
// sizes of launch images whose file names name only the device.
inline constexpr Size kBaseHandraSize{320, 480};
inline constexpr Size kBaseSlabraSize{768, 1024};

// Turns the launch images an application ships into stored launch images
// (content type 2) of its main scene: either the entries of the info
// dictionary's launch-image list or, for bundles without one, the PNG files
// in the top folder of the bundle named after the launch-image base name with
// modifiers for scale, device, orientation, size and URL scheme.
//
// Bundles are outside input: names from the info dictionary never carry
// separators or "..", every file read resolves inside the bundle's real
// folder, and an image's size is read from its header, refused above the
// largest picture the platform draws. Main thread only.
class KSLaunchImageIngestor final {
public:
    KSLaunchImageIngestor(const KSApplication& application,
                          std::shared_ptr<VGApplicationSnapshotManifest> manifest);

    // Ingests the bundle's PNG files under `baseName` (required); how many were stored.
    std::size_t ingestDefaultPNGsInManifestWithLaunchImageBaseName(const std::string& baseName) const;
    // Ingests the info dictionary's launch-image list; how many were stored.
    std::size_t ingestInfoPlistImagesInManifest() const;
    // Deletes the main scene's stored launch images.
    void purgeLaunchImagesInManifest() const;

    // The pixel size a PNG file's header declares; nothing for a file that is
    // not a PNG or declares more than the platform can draw.
    static std::optional<Size> pngPixelSizeAtPath(const std::string& path);

private:
    friend class KSLaunchImageIngestorTestApi;
    // The five orientation keys, longest first where they share a beginning.
    static const std::vector<std::string>& _validInfoPlistOrientationKeys();

    bool _allowIngestionOfLandscapeImagesOfSize(const Size& size) const;
    // The best file for an info-dictionary launch image, with the scale its
    // suffix stands for; nothing when the bundle has none.
    // Tries the size-specific name first where the size may differ from
    // the screen's.
    std::optional<std::string> _preferredImagePathInBundleBaseResourceNameOfTypeSizeScaleOutScale(
        const std::string& resourceName, const std::string& type, const Size& size, double scale,
        double* outScale) const;
    std::optional<std::string> _preferredImagePathByScaleInBundleResourceNameOfTypeScaleOutScale(
        const std::string& resourceName, const std::string& type, double scale, double* outScale) const;
    // The name without a non-empty extension, and the extension (else `extension`).
    static std::string _sanitizedImageNameFromNameWithExtensionActualExtension(const std::string& name,
                                                                               const std::string& extension,
                                                                               std::string* actualExtension);

    // The path of `fileName` in the top folder of the bundle when it is a
    // plain name of a regular file that resolves inside the bundle.
    std::optional<std::string> _pathForResourceInBundle(const std::string& fileName) const;
    std::shared_ptr<const VGMutableStatusBarSettings> _statusBarSettings() const;
    // The full base size for a legacy status-bar image one bar smaller, with
    // the image's place in it; else the size and a zero frame.
    Size _snapshotSizeAdjustedForLegacyStatusBar(const Size& size, std::int64_t orientation,
                                                 Rect& contentFrame) const;
    bool _saveLaunchImage(const std::string& path, double scale,
                          const std::function<void(VGApplicationSnapshot&)>& fill) const;

    const KSApplication& _application;
    const std::shared_ptr<VGApplicationSnapshotManifest> _manifest;
    std::string _bundleRealPath;
};
