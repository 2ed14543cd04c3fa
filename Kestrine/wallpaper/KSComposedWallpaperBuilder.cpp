/*
 * Builds a wallpaper in two stages: collect the asset files, then paint the layers into an image
 * context. The build calls narrow down to the last one, the first supplying the screen's size, the
 * second the files, the third painting and answering. While files arrive, the map that collects
 * them is touched only on the main queue, so it needs no lock. The layer methods paint into the
 * current graphics context, which the last build call opens and closes around them.
 */
#include "wallpaper/KSComposedWallpaperBuilder.h"

#include "wallpaper/KSComposedWallpaperSpecification.h"

#include "dispatch/DispatchGroup.h"
#include "dispatch/DispatchQueue.h"
#include "graphics/TKColor.h"
#include "graphics/TKGraphicsContext.h"
#include "graphics/TKGraphicsContextStack.h"
#include "graphics/TKImage.h"
#include "kestrinefoundation/KSFFileCache.h"
#include "toolkit/TKScreen.h"

#include <cmath>

// The cache may be null: builds then go ahead without assets, colour layers are painted and image
// layers are left out.
KSComposedWallpaperBuilder::KSComposedWallpaperBuilder(std::shared_ptr<KSFFileCache> assetCache)
    : _fileCache(std::move(assetCache)) {}

void KSComposedWallpaperBuilder::buildWallpaperFromSpecification(
    const std::shared_ptr<const KSComposedWallpaperSpecification>& composition,
    const Completion& completion) {
    buildWallpaperOfSizeFromSpecification(TKScreen::mainScreen()->bounds().size, composition, completion);
}

void KSComposedWallpaperBuilder::buildWallpaperOfSizeFromSpecification(
    const Size& size, const std::shared_ptr<const KSComposedWallpaperSpecification>& composition,
    const Completion& completion) {
    // A set, so an image used by several layers is loaded once.
    const std::set<std::string> urls = composition->allAssetURLs();
    if (urls.empty() || !_fileCache) {
        buildWallpaperOfSizeFromSpecificationAssets(size, composition, {}, completion);
        return;
    }
    // The builder, the composition and the completion live until the build has run.
    const auto self = sharedFromThis<KSComposedWallpaperBuilder>();
    const auto assets = std::make_shared<Assets>();
    const auto group = std::make_shared<DispatchGroup>();
    for (const std::string& url : urls) {
        // Entered before the load is requested, so that even a callback made at once has an enter
        // to match its leave. The cache must call back exactly once for each URL: without the call
        // the build would not run, and a second one would unbalance the group.
        group->enter();
        _fileCache->loadFileWithIdentifier(url, [assets, group, url](std::shared_ptr<KSFFileCacheFile> file) {
            // Queued before the leave, so every store runs before the build.
            DispatchQueue::main()->async([assets, url, file] {
                // A file that could not be loaded stays out of the map; its layer is skipped later
                // and the wallpaper is still built.
                if (file) (*assets)[url] = file;
            });
            group->leave();
        });
    }
    group->notify(DispatchQueue::main(), [self, size, composition, assets, completion] {
        self->buildWallpaperOfSizeFromSpecificationAssets(size, composition, *assets, completion);
    });
}

void KSComposedWallpaperBuilder::buildWallpaperOfSizeFromSpecificationAssets(
    const Size& size, const std::shared_ptr<const KSComposedWallpaperSpecification>& composition,
    const Assets& assets, const Completion& completion) const {
    TKGraphicsBeginImageContextWithOptions(size, true, TKScreen::mainScreen()->scale());
    const Rect bounds = Rect::make(0, 0, size.width, size.height);
    std::vector<DrawnLayer> drawn;
    for (const auto& layer : composition->layers()) {
        // The layer's actual class decides how it is painted, and a layer of neither kind is
        // passed over.
        if (const auto* color = dynamic_cast<const KSComposedWallpaperSpecificationColorLayer*>(layer.get())) {
            // Layers that painted nothing add no entry, so positions in drawn need not match those
            // in the composition: colour, missing image, colour gives two entries, the second for
            // the third layer.
            if (auto filled = drawColorLayerInBounds(*color, bounds)) drawn.emplace_back(std::move(filled));
        } else if (const auto* image = dynamic_cast<const KSComposedWallpaperSpecificationImageLayer*>(layer.get())) {
            if (const auto rect = drawImageLayerInBoundsAssets(*image, bounds, assets)) drawn.emplace_back(*rect);
        }
    }
    // Must be taken before the context is ended, as there is no current image afterwards.
    auto image = TKGraphicsGetImageFromCurrentImageContext();
    TKGraphicsEndImageContext();
    if (completion) completion(std::move(image), std::move(drawn));
}

std::shared_ptr<const TKColor>
KSComposedWallpaperBuilder::drawColorLayerInBounds(const KSComposedWallpaperSpecificationColorLayer& layer,
                                                   const Rect& bounds) const {
    const auto& color = layer.color();
    const auto context = TKGraphicsGetCurrentContext();
    if (!color || !context) return nullptr;
    // Sets the mode explicitly instead of relying on what the context last used; with Normal, a
    // translucent colour mixes with the layers beneath.
    context->setBlendMode(TKBlendMode::Normal);
    context->setFillColor(*color);
    context->fillRect(bounds);
    return color;
}

std::optional<Rect>
KSComposedWallpaperBuilder::drawImageLayerInBoundsAssets(const KSComposedWallpaperSpecificationImageLayer& layer,
                                                         const Rect& bounds, const Assets& assets) const {
    const auto found = assets.find(layer.imageURL());
    if (found == assets.end() || !found->second || !found->second->isRegularFile()) return std::nullopt;
    const auto contents = found->second->regularFileContents();
    const auto image = contents ? TKImage::imageWithData(*contents) : nullptr;
    if (!image) return std::nullopt;
    const Size imageSize = image->size();
    // Keeps the divisions by the height and by the aspect below away from zero.
    if (imageSize.width <= 0 || imageSize.height <= 0) return std::nullopt;
    const double aspect = imageSize.width / imageSize.height;
    const double width = bounds.size.width;
    const double height = bounds.size.height;
    Size drawnSize;
    switch (layer.sizingMode()) {
    case KSComposedWallpaperSizingModeFill:
        // An image of 1000 by 500 has aspect 2. On bounds of 400 by 800 it takes the first branch
        // and becomes 1600 by 800, its sides running past the bounds.
        drawnSize = imageSize.width > imageSize.height ? Size{aspect * height, height} : Size{width, width / aspect};
        break;
    case KSComposedWallpaperSizingModeFit:
        // The same image takes the second branch here and becomes 400 by 200.
        drawnSize = imageSize.height > imageSize.width ? Size{aspect * height, height} : Size{width, width / aspect};
        break;
    case KSComposedWallpaperSizingModeCenter:
        drawnSize = imageSize;
        break;
    default:
        // A mode no written form names has no rectangle: nothing is drawn.
        return std::nullopt;
    }
    // Centres the result on whole coordinates: the 1600 by 800 image starts at (-600, 0), the 400
    // by 200 one at (0, 300). The rectangle is not clipped, so callers may get a negative origin
    // or a size beyond the bounds.
    const Rect rect = Rect::make(std::round(bounds.origin.x + (width - drawnSize.width) / 2),
                                 std::round(bounds.origin.y + (height - drawnSize.height) / 2),
                                 std::round(drawnSize.width), std::round(drawnSize.height));
    // Copy replaces what lies beneath instead of blending with it, so lower layers do not show
    // through the image's transparent parts.
    image->drawInRectBlendModeAlpha(rect, TKBlendMode::Copy, 1);
    return rect;
}
