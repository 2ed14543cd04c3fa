/*
 * Lays pictures out as a captioned grid in one PNG. It goes through the frames twice: first to
 * load them and find the widest scaled picture, which fixes the size of the cells and so of the
 * bitmap, then to draw each picture and its caption in its cell. The loaded images stay in memory
 * between the passes, in the order of the frames. A failure comes back as its reason in text, and
 * an empty optional means success.
 */
#include "ContactSheet.h"

#include "graphics/PNGCodec.h"
#include "graphics/TKAttributedString.h"
#include "graphics/TKColor.h"
#include "graphics/TKFont.h"
#include "graphics/TKGraphicsContext.h"
#include "graphics/TKImage.h"
#include "graphics/TKTextLayout.h"

#include "foundation/FileManager.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

constexpr double kMargin = 16;
constexpr double kCaptionFontSize = 14;
constexpr double kCaptionHeight = 28;

} // namespace

std::string ContactSheet::captionForPath(const std::string& imagePath) {
    std::string caption = FileManager::lastPathComponent(imagePath);
    if (caption.ends_with(".png")) {
        caption.resize(caption.size() - 4);
    }
    return caption;
}

std::optional<std::string> ContactSheet::write(const std::vector<Frame>& frames, const std::string& path) {
    if (frames.empty()) {
        return "a contact sheet needs at least one frame";
    }
    std::vector<std::shared_ptr<TKImage>> images;
    double widest = 0;
    for (const Frame& frame : frames) {
        std::shared_ptr<TKImage> image =
            TKImage::imageWithContentsOfFile(frame.imagePath, StoredFileKind::Other);
        if (!image || image->pixelHeight() <= 0) {
            return "cannot read the picture " + frame.imagePath;
        }
        // The floating-point frame height comes first, so nothing is truncated: a 600 by 1200
        // picture counts as 320 * 600 / 1200 = 160 wide. The height check above keeps the divisor
        // positive.
        widest = std::max(widest, kFrameHeight * image->pixelWidth() / image->pixelHeight());
        images.push_back(std::move(image));
    }
    const std::size_t columns = std::min(frames.size(), kFramesPerRow);
    // Rounds up so that a part-filled row counts: 7 frames give (7 + 5) / 6 = 2 rows.
    const std::size_t rows = (frames.size() + kFramesPerRow - 1) / kFramesPerRow;
    const double cellWidth = widest + kMargin;
    const double cellHeight = kFrameHeight + kCaptionHeight + kMargin;
    // A cell includes its trailing margin, so only one leading margin is added: two frames with a
    // widest of 160 need 16 + 176 * 2 = 368 across.
    const Size size{kMargin + cellWidth * static_cast<double>(columns),
                    kMargin + cellHeight * static_cast<double>(rows)};
    std::shared_ptr<TKGraphicsContext> context =
        TKGraphicsContext::bitmapContextWithSizeScaleColorModelOpaque(size, 1, TKBitmapColorModel::RGB, true);
    if (!context) {
        return "the contact sheet is too large to draw";
    }
    context->setFillColor(TKColor(0.15, 1));
    context->fillRect(Rect{{0, 0}, size});
    TKTextAttributes attributes;
    attributes.font = TKFont::systemFontOfSize(kCaptionFontSize);
    attributes.foregroundColor = TKColor::whiteColor();
    for (std::size_t index = 0; index < frames.size(); ++index) {
        const TKImage& image = *images[index];
        const double width = kFrameHeight * image.pixelWidth() / image.pixelHeight();
        // Rows fill from left to right: index 7 lands in column 1 of row 1, both counted from
        // zero.
        const double left = kMargin + cellWidth * static_cast<double>(index % kFramesPerRow);
        const double top = kMargin + cellHeight * static_cast<double>(index / kFramesPerRow);
        // Narrower pictures are centred in the widest one's width, which keeps the columns
        // aligned.
        context->drawImageInRect(image, Rect::make(left + (widest - width) / 2, top, width, kFrameHeight));
        TKTextLayout caption(TKAttributedString(frames[index].caption, attributes),
                             Size{widest, kCaptionHeight}, 1);
        caption.drawInContextAtPoint(
            *context, Point{left + (widest - caption.size().width) / 2, top + kFrameHeight + 6});
    }
    auto encoded = PNGCodec::encode(context->pixelBuffer(), false);
    if (auto* reason = std::get_if<std::string>(&encoded)) {
        return "cannot encode the contact sheet: " + *reason;
    }
    return FileManager::writeAtomically(path, std::get<PNGCodec::Bytes>(encoded));
}
