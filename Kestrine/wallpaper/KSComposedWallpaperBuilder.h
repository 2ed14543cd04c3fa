#pragma once

#include "foundation/Object.h"
#include "graphics/Geometry.h"

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <memory>
#include <string>
#include <variant>
#include <vector>

class KSComposedWallpaperSpecification;
class KSComposedWallpaperSpecificationColorLayer;
class KSComposedWallpaperSpecificationImageLayer;
class KSFFileCache;
class KSFFileCacheFile;
class TKColor;
class TKImage;

// Renders a composed wallpaper: fetches its images through an asset cache,
// then draws the layers bottom first into one opaque, full-screen image.
class KSComposedWallpaperBuilder final : public Object {
public:
    // What a layer drew: its colour, or the rectangle its image took.
    using DrawnLayer = std::variant<std::shared_ptr<const TKColor>, Rect>;
    using Assets = std::map<std::string, std::shared_ptr<KSFFileCacheFile>>;
    // The image, and one entry per layer drawn, in layer order.
    using Completion = std::function<void(std::shared_ptr<TKImage> image, std::vector<DrawnLayer> drawn)>;

    explicit KSComposedWallpaperBuilder(std::shared_ptr<KSFFileCache> assetCache);

    const std::shared_ptr<KSFFileCache>& fileCache() const { return _fileCache; }

    // At the size of the main screen's bounds.
    void buildWallpaperFromSpecification(
        const std::shared_ptr<const KSComposedWallpaperSpecification>& composition,
        const Completion& completion);
    // Without assets the build runs at once on the calling thread; otherwise
    // once every asset has been fetched, on the main queue.
    void buildWallpaperOfSizeFromSpecification(
        const Size& size, const std::shared_ptr<const KSComposedWallpaperSpecification>& composition,
        const Completion& completion);
    // Renders at once and calls the completion before returning.
    void buildWallpaperOfSizeFromSpecificationAssets(
        const Size& size, const std::shared_ptr<const KSComposedWallpaperSpecification>& composition,
        const Assets& assets, const Completion& completion) const;

    // The colour drawn over the bounds, or none.
    std::shared_ptr<const TKColor> drawColorLayerInBounds(const KSComposedWallpaperSpecificationColorLayer& layer,
                                                          const Rect& bounds) const;
    // The rectangle the image was drawn in, or none when the asset is missing,
    // not a regular file or no image.
    std::optional<Rect> drawImageLayerInBoundsAssets(const KSComposedWallpaperSpecificationImageLayer& layer,
                                                     const Rect& bounds, const Assets& assets) const;

private:
    std::shared_ptr<KSFFileCache> _fileCache;
};
