/*
 * Checks the store that keeps snapshot pictures in memory while writing them to files in the
 * background. A save hands a generated pattern to the manifest, and the snapshot then shows it
 * from memory, or from its file once the picture has been let go. The tests follow a picture
 * through both ways, through the memory budget, through the end of its manifest and through a
 * deletion soon after the save. Wherever a test reads or looks for a file directly, it first waits
 * for the writes or lets the manifest end.
 */
#include "vistage/VGApplicationSnapshotManifest.h"
#include "vistage/VGSnapshotImageStore.h"

#include "foundation/FileManager.h"
#include "graphics/TKImage.h"
#include "graphics/TKPixelBuffer.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Serves one fixed image. Its context has scale 2, the same as the images made by `pattern`, so a
// picture read back with the snapshot's scale can equal the original.
class StoredImageProvider final : public VGSnapshotDataProvider {
public:
    explicit StoredImageProvider(std::shared_ptr<TKImage> image) : _image(std::move(image)) { _context->setScale(2); }
    std::shared_ptr<VGSnapshotDataProviderContext> context() const override { return _context; }
    std::shared_ptr<TKImage> fetchImage() override { return _image; }

private:
    std::shared_ptr<TKImage> _image;
    std::shared_ptr<VGSnapshotDataProviderContext> _context = std::make_shared<VGSnapshotDataProviderContext>();
};

// A picture of `width` by `height` pixels whose every pixel differs from its
// neighbours, half of them translucent when `translucent`.
std::shared_ptr<TKImage> pattern(int width, int height, bool translucent) {
    auto pixels = std::make_shared<TKPixelBuffer>(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Rows are stepped by bytesPerRow and not by width times pixel size, so the address
            // stays right if a buffer pads its rows.
            std::uint8_t* pixel = pixels->data() + y * pixels->bytesPerRow() + x * TKPixelBuffer::kBytesPerPixel;
            const auto alpha = static_cast<std::uint8_t>(translucent && (x + y) % 2 ? 128 : 255);
            // Colours are stored premultiplied and may not exceed alpha, which the remainder
            // ensures. At x = 29 the value 203 stays 203 in an opaque pixel, but becomes 203 - 128
            // = 75 where alpha is 128.
            pixel[0] = static_cast<std::uint8_t>((x * 7) % alpha);
            pixel[1] = static_cast<std::uint8_t>((y * 11) % alpha);
            pixel[2] = static_cast<std::uint8_t>((x + y) % alpha);
            pixel[3] = alpha;
        }
    }
    // The alpha info follows the pixels, so an opaque picture is declared as having no alpha.
    // `samePixels` compares this too, which makes losing it on the way through a file a failure.
    return TKImage::imageWithPixelBufferScaleOrientationAlphaInfo(
        pixels, 2, TKImageOrientation::Up,
        translucent ? TKImageAlphaInfo::PremultipliedFirst : TKImageAlphaInfo::None);
}

// The sizes are compared before the bytes, and && stops at the first difference, so memcmp runs
// only on buffers of equal length. Alpha info and scale must match as well as the pixels.
bool samePixels(const TKImage& a, const TKImage& b) {
    const auto& left = *a.uprightPixelBuffer();
    const auto& right = *b.uprightPixelBuffer();
    return left.width() == right.width() && left.height() == right.height() &&
           left.byteCount() == right.byteCount() &&
           std::memcmp(left.data(), right.data(), left.byteCount()) == 0 && a.alphaInfo() == b.alphaInfo() &&
           a.scale() == b.scale();
}

// Reads the file directly, past the image store, so the result cannot be a picture kept in memory.
// An unreadable file gives null.
std::shared_ptr<TKImage> imageOfFile(const std::string& path, double scale) {
    const auto data = FileManager::readFile(path, StoredFileKind::Picture);
    return data ? TKImage::imageWithDataScale(*data, scale) : nullptr;
}

// Uses EXPECT because an ASSERT cannot stand in a function that returns a value; after a failed
// save the snapshot is still returned. The provider ends with this function, although the
// picture's file may still be on its way.
std::shared_ptr<VGApplicationSnapshot> save(VGApplicationSnapshotManifest& manifest, std::shared_ptr<TKImage> image) {
    auto snapshot = manifest.createSnapshotWithGroupID("scene");
    StoredImageProvider provider(std::move(image));
    EXPECT_TRUE(manifest.saveSnapshotWithDataProvider(snapshot, provider));
    return snapshot;
}

} // namespace

TEST(VGSnapshotImageStore, ASnapshotShowsThePictureItWasTakenFromWhichIsThePictureOfItsFile) {
    for (const bool translucent : {false, true}) {
        SCOPED_TRACE(translucent ? "translucent" : "opaque");
        auto manifest = VGApplicationSnapshotManifest::withBundleIdentifier("com.orvane.test.memory");
        const std::shared_ptr<TKImage> taken = pattern(30, 20, translucent);
        const auto snapshot = save(*manifest, taken);
        EXPECT_TRUE(snapshot->isValid()) << "valid while its file is being written";

        const std::shared_ptr<TKImage> shown = snapshot->imageForInterfaceOrientation(1);
        ASSERT_NE(shown, nullptr);
        // Compares the addresses of the pixel buffers. A copy read back from the file would have
        // equal pixels but another buffer, and would fail.
        EXPECT_EQ(shown->pixelBuffer(), taken->uprightPixelBuffer()) << "shown from memory, not read back";

        // The file can be read only once it is written; what it holds must then match what was
        // shown from memory.
        manifest->imageStore()->waitUntilWritten();
        const std::shared_ptr<TKImage> filed = imageOfFile(snapshot->imagePath(), snapshot->imageScale());
        ASSERT_NE(filed, nullptr);
        EXPECT_TRUE(samePixels(*shown, *filed));
    }
}

TEST(VGSnapshotImageStore, PicturesPastTheBudgetAreLetGoAndReadBackFromTheirFiles) {
    const std::size_t pictureBytes = 30 * 20 * TKPixelBuffer::kBytesPerPixel;
    // The budget is exactly two pictures of 30 by 20, so the third save has to push one out.
    auto store = std::make_shared<VGSnapshotImageStore>(VGSnapshotImageStore::Options{2 * pictureBytes});
    auto manifest = VGApplicationSnapshotManifest::withBundleIdentifier("com.orvane.test.budget", store);
    const auto first = save(*manifest, pattern(30, 20, false));
    const auto second = save(*manifest, pattern(30, 20, true));
    const auto third = save(*manifest, pattern(30, 20, false));
    EXPECT_EQ(store->bytesKept(), 2 * pictureBytes);
    EXPECT_EQ(first->cachedImageForInterfaceOrientation(1), nullptr) << "the one used least recently";
    EXPECT_NE(second->cachedImageForInterfaceOrientation(1), nullptr);
    EXPECT_NE(third->cachedImageForInterfaceOrientation(1), nullptr);

    // Let go, it is read from its file, written before it was let go, and
    // is kept again as the one used last.
    EXPECT_TRUE(first->isValid());
    const std::shared_ptr<TKImage> readBack = first->imageForInterfaceOrientation(1);
    ASSERT_NE(readBack, nullptr);
    EXPECT_TRUE(samePixels(*readBack, *pattern(30, 20, false)));
    // Reading the first picture back made it the newest, leaving the order second, third, first.
    // The budget holds two, so the second is now the one let go.
    EXPECT_EQ(second->cachedImageForInterfaceOrientation(1), nullptr);
    EXPECT_EQ(store->bytesKept(), 2 * pictureBytes);

    // The last one used stays even when it alone is past the budget.
    const auto large = save(*manifest, pattern(60, 40, false));
    EXPECT_NE(large->cachedImageForInterfaceOrientation(1), nullptr);
    EXPECT_EQ(store->bytesKept(), 4 * pictureBytes);
}

// The inner block ends the manifest and the snapshot straight after the save, deliberately without
// waiting for the write. The path is kept as a string because nothing else outlives the block.
TEST(VGSnapshotImageStore, TheFileIsWrittenWhenTheShellEndsRightAfterTheSnapshot) {
    std::string path;
    {
        auto manifest = VGApplicationSnapshotManifest::withBundleIdentifier("com.orvane.test.ending");
        path = save(*manifest, pattern(30, 20, true))->imagePath();
    }
    const auto reopened = VGApplicationSnapshotManifest::withBundleIdentifier("com.orvane.test.ending");
    const auto stored = reopened->snapshotsForGroupIDMatchingPredicate("scene", nullptr);
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0]->imagePath(), path);
    // The reopened manifest was given no store of the old one, so nothing is in memory and the
    // image below has to come from the file.
    EXPECT_EQ(stored[0]->cachedImageForInterfaceOrientation(1), nullptr);
    const std::shared_ptr<TKImage> image = stored[0]->imageForInterfaceOrientation(1);
    ASSERT_NE(image, nullptr);
    EXPECT_TRUE(samePixels(*image, *pattern(30, 20, true)));
}

// The picture has 60000 pixels, a hundred times those of the 30 by 20 ones, which makes it likely
// that its write is still going on when the deletion comes.
TEST(VGSnapshotImageStore, ASnapshotDeletedWhileItsFileIsWrittenLeavesNoFile) {
    auto manifest = VGApplicationSnapshotManifest::withBundleIdentifier("com.orvane.test.deleted");
    const auto snapshot = save(*manifest, pattern(300, 200, false));
    ASSERT_EQ(manifest->deleteSnapshots({snapshot}), 1u);
    // Waiting first gives a late write its chance to leave a file behind; checking at once could
    // pass merely because the write had not yet happened.
    manifest->imageStore()->waitUntilWritten();
    EXPECT_FALSE(FileManager::fileExists(snapshot->imagePath()));
    EXPECT_FALSE(snapshot->isValid());
    EXPECT_EQ(manifest->imageStore()->bytesKept(), 0u);
}
