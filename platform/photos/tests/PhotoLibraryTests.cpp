/*
 * Runs the store demonstration clean-up against real files in the camera roll. Two saves and one
 * foreign file come first, then a clean-up with a save queued right behind it, and the checks read
 * both the library's list and the directory.
 */
#include "photos/PhotoLibrary.h"

#include "dispatch/RunLoop.h"
#include "foundation/FileManager.h"
#include "graphics/TKImage.h"
#include "graphics/TKPixelBuffer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <optional>
#include <string>

namespace {

std::shared_ptr<TKImage> onePixelImage() {
    return TKImage::imageWithPixelBufferScaleOrientationAlphaInfo(std::make_shared<TKPixelBuffer>(1, 1), 1.0,
                                                                  TKImageOrientation::Up, TKImageAlphaInfo::None);
}

void save(PhotoLibrary& library) {
    library.saveImageToCameraRollWithTypeExtensionCompletion(
        onePixelImage(), "public.png", "PNG",
        [](const std::shared_ptr<TKImage>&, const std::optional<std::string>& error) {
            // Runs on the library's queue, so the result is known only after the run loop has been
            // drained.
            EXPECT_FALSE(error.has_value());
        });
}

TEST(PhotoLibraryTests, TheStoreDemoCleanUpEmptiesTheCameraRollAndNumbersAfresh) {
    const auto library = std::make_shared<PhotoLibrary>();
    save(*library);
    save(*library);
    RunLoop::runUntilIdle();
    // A picture of an earlier day, which this run did not save.
    const std::string earlier = FileManager::join(PhotoLibrary::cameraRollDirectory(), "IMG_0100.PNG");
    ASSERT_FALSE(FileManager::writeAtomically(earlier, std::string("earlier")).has_value());

    // Atomic because the completion sets it from the library's queue.
    std::atomic<bool> cleaned = false;
    library->cleanUpForStoreDemo([&cleaned] { cleaned = true; });
    // Queued without waiting for the clean-up: it must survive it and take number 1, though the
    // earlier saves had used 1 and 2.
    save(*library);
    RunLoop::runUntilIdle();

    EXPECT_TRUE(cleaned);
    EXPECT_FALSE(FileManager::fileExists(earlier));
    const auto saved = library->savedImagePaths();
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(saved.front(), FileManager::join(PhotoLibrary::cameraRollDirectory(), "IMG_0001.PNG"));
    // Counts the files themselves, so a leftover IMG_0002.PNG would show here.
    EXPECT_EQ(FileManager::contentsOfDirectory(PhotoLibrary::cameraRollDirectory()).size(), 1u);
}

} // namespace
