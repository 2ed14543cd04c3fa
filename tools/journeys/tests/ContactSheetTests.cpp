/*
 * Checks contact sheets from end to end: solid-colour PNGs go to disk, ContactSheet::write() lays
 * them out in one picture, and the sheet is decoded again so that its size and sample pixels can
 * be compared. Because the frames are of one colour, a single pixel is enough to tell which frame
 * lies where. The failure test needs no pictures and looks at the returned error texts.
 */
#include "ContactSheet.h"

#include "harness/TestEnvironment.h"

#include "graphics/PNGCodec.h"

#include "foundation/FileManager.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Returns the path of the new picture in the test's home folder. A failed write is recorded as a
// test failure but the path still comes back; a result of encode() that holds no bytes makes
// std::get throw.
std::string writePicture(const std::string& name, int width, int height, const TKPixel& colour) {
    TKPixelBuffer pixels(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            pixels.setPixelAt(x, y, colour);
        }
    }
    const std::string path = FileManager::join(TestEnvironment::home(), name);
    EXPECT_EQ(FileManager::writeAtomically(path, std::get<PNGCodec::Bytes>(PNGCodec::encode(pixels, false))),
              std::nullopt);
    return path;
}

} // namespace

TEST(ContactSheetTests, FramesSideBySideAtOneHeightWithCaptions) {
    const std::string red = writePicture("boot.png", 75, 134, {255, 0, 0, 255});
    const std::string blue = writePicture("home.png", 150, 268, {0, 0, 255, 255});
    const std::string sheet = FileManager::join(TestEnvironment::home(), "sheet.png");
    ASSERT_EQ(ContactSheet::write({{red, ContactSheet::captionForPath(red)}, {blue, "home"}}, sheet),
              std::nullopt);
    auto decoded = PNGCodec::decode(*FileManager::readFile(sheet, StoredFileKind::Other));
    ASSERT_TRUE(std::holds_alternative<PNGCodec::DecodedImage>(decoded));
    const TKPixelBuffer& pixels = std::get<PNGCodec::DecodedImage>(decoded).pixels;
    // Both frames shrink or grow to the same height, so they are equally wide.
    const double frameWidth = ContactSheet::kFrameHeight * 75 / 134;
    // A margin of 16 comes first, then each frame followed by another 16, and the sum is rounded
    // up. The frames therefore start at 16 and at 32 + frameWidth.
    EXPECT_EQ(pixels.width(), static_cast<int>(std::ceil(16 + 2 * (frameWidth + 16))));
    const int middle = 16 + static_cast<int>(ContactSheet::kFrameHeight / 2);
    EXPECT_EQ(pixels.pixelAt(16 + static_cast<int>(frameWidth / 2), middle), (TKPixel{255, 0, 0, 255}));
    // The second frame's centre is 32 + frameWidth + frameWidth / 2, hence the factor 1.5.
    EXPECT_EQ(pixels.pixelAt(32 + static_cast<int>(frameWidth * 1.5), middle), (TKPixel{0, 0, 255, 255}));
    EXPECT_EQ(ContactSheet::captionForPath("/run/launched app.png"), "launched app");
}

TEST(ContactSheetTests, AFrameThatCannotBeReadIsAnError) {
    const std::string sheet = FileManager::join(TestEnvironment::home(), "sheet.png");
    EXPECT_EQ(ContactSheet::write({{"/nowhere/boot.png", "boot"}}, sheet),
              std::optional<std::string>("cannot read the picture /nowhere/boot.png"));
    EXPECT_EQ(ContactSheet::write({}, sheet),
              std::optional<std::string>("a contact sheet needs at least one frame"));
    // Neither refused call may leave a sheet behind.
    EXPECT_FALSE(FileManager::fileExists(sheet));
}
