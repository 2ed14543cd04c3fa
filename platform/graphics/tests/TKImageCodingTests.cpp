/*
 * Checks how TKImage and JPEGCodec turn pixels into PNG and JPEG data and back, by building
 * pictures in memory, encoding them, decoding the result and comparing. The helpers at the top
 * make smooth pictures and valid files, then cut those files short or rewrite their headers, so
 * that refusals can be tested from data that differs from a good file in a known way. Later tests
 * follow the ownership of pixel buffers by comparing shared pointers, not only contents, to tell
 * sharing from decoding again. Tests that count log records share the log of TestEnvironment, and
 * most of them clear it just before the call they measure.
 */
#include "GraphicsTestSupport.h"

#include "foundation/FileManager.h"
#include "graphics/JPEGCodec.h"
#include "graphics/TKImage.h"
#include "harness/TestEnvironment.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <utility>
#include <variant>

namespace {

using Bytes = TKImage::Bytes;

// A smooth opaque picture (JPEG keeps smooth pictures close).
TKPixelBuffer SmoothPicture(int width, int height) {
    TKPixelBuffer buffer(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // The products are divided as integers, so both ramps start at 0 and stay below 255:
            // at width 64 the last column has red 255 * 63 / 64 = 251. Alpha 255 means
            // premultiplied and plain colours are the same here.
            buffer.setPixelAt(x, y,
                              {static_cast<std::uint8_t>(255 * x / width),
                               static_cast<std::uint8_t>(255 * y / height), 128, 255});
        }
    }
    return buffer;
}

Bytes JPEGOfSize(int width, int height) {
    auto image = TKImage::imageWithPixelBufferScaleOrientationAlphaInfo(
        std::make_shared<const TKPixelBuffer>(SmoothPicture(width, height)), 1, TKImageOrientation::Up,
        TKImageAlphaInfo::None);
    return *image->jpegData(0.8);
}

Bytes PNGOfSize(int width, int height) {
    return *ImageWith(SmoothPicture(width, height))->pngData();
}

// The bitwise, reflected CRC-32 that PNG puts after each chunk. It starts from all ones and
// returns the complement; both are needed for a decoder to accept the checksum.
std::uint32_t CRC32(const std::uint8_t* data, std::size_t length) {
    std::uint32_t crc = 0xffffffff;
    for (std::size_t i = 0; i < length; ++i) {
        crc ^= data[i];
        for (int bit = 0; bit < 8; ++bit) {
            // 0 - (crc & 1) is all ones when the low bit is set and zero otherwise, so the
            // polynomial is applied only for a set bit, without a branch.
            crc = (crc >> 1) ^ (0xedb88320 & (0 - (crc & 1)));
        }
    }
    return ~crc;
}

// Overwrites four bytes in place, highest first, as PNG stores its numbers. The vector is not
// grown, so offset + 4 must not exceed its size.
void PutBigEndian32(Bytes& bytes, std::size_t offset, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        bytes[offset + i] = static_cast<std::uint8_t>(value >> (24 - 8 * i));
    }
}

// The PNG with its header claiming another size (and a valid checksum).
Bytes PNGClaimingSize(Bytes png, std::uint32_t width, std::uint32_t height) {
    // The 8 byte signature and the 4 byte length put the chunk type at 12, so width is at 16 and
    // height at 20.
    constexpr std::size_t kHeaderType = 12; // after the signature and the chunk length
    PutBigEndian32(png, kHeaderType + 4, width);
    PutBigEndian32(png, kHeaderType + 8, height);
    // The checksum covers the 4 type bytes and the 13 data bytes, 17 in all, and is stored right
    // after them at offset 29. It must be computed after both sizes are written; otherwise a
    // decoder could refuse the file for its checksum and the claimed size would go untested.
    PutBigEndian32(png, kHeaderType + 17, CRC32(png.data() + kHeaderType, 17));
    return png;
}

// The JPEG with its frame header claiming another size.
Bytes JPEGClaimingSize(Bytes jpeg, std::uint16_t width, std::uint16_t height) {
    // Starts past the two byte start marker and looks for ff c0, the baseline frame header. After
    // the marker come two length bytes and one precision byte, hence height at i + 5 and width at
    // i + 7. The bound keeps i + 8 inside the data; if no such marker is found, the bytes come
    // back unchanged.
    for (std::size_t i = 2; i + 8 < jpeg.size(); ++i) {
        if (jpeg[i] == 0xff && jpeg[i + 1] == 0xc0) {
            jpeg[i + 5] = static_cast<std::uint8_t>(height >> 8);
            jpeg[i + 6] = static_cast<std::uint8_t>(height);
            jpeg[i + 7] = static_cast<std::uint8_t>(width >> 8);
            jpeg[i + 8] = static_cast<std::uint8_t>(width);
            break;
        }
    }
    return jpeg;
}

// The length must not exceed bytes.size(), since the end iterator is formed without a check. A
// length of 0 gives empty data.
Bytes Prefix(const Bytes& bytes, std::size_t length) {
    return Bytes(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(length));
}

} // namespace

TEST(TKImageCodingTests, PNGRoundTripIsExact) {
    // Premultiplied values of every kind: clear, faint, half, opaque.
    const TKPixelBuffer pixels = PixelBufferWith(4, 2,
                                                 {kClear,
                                                  {1, 0, 0, 1},
                                                  {10, 60, 100, 128},
                                                  {128, 0, 128, 128},
                                                  kRed,
                                                  {3, 7, 11, 13},
                                                  {200, 100, 50, 255},
                                                  {254, 254, 254, 255}});
    auto original = ImageWith(pixels, 2);
    const std::optional<Bytes> png = original->pngData();
    ASSERT_TRUE(png);
    auto decoded = TKImage::imageWithDataScale(*png, 2);
    ASSERT_TRUE(decoded);
    // PNG stores colours not multiplied by alpha, so exactness depends on rounding both ways. For
    // 3 at alpha 13, 3 * 255 / 13 rounds to 59, and 59 * 13 / 255 rounds back to 3.
    EXPECT_EQ(*decoded->pixelBuffer(), pixels);
    EXPECT_EQ(decoded->alphaInfo(), TKImageAlphaInfo::PremultipliedFirst);
    // Size is in points: 4 x 2 pixels at scale 2 give 2 x 1.
    EXPECT_EQ(decoded->size(), (Size{2, 1}));
}

TEST(TKImageCodingTests, PicturesOfTheScreenSurviveTheRoundTripExactly) {
    // A phone screen's size: smooth areas, hard edges and translucent pixels,
    // and one of noise that compression cannot shrink.
    TKPixelBuffer screen = SmoothPicture(750, 1334);
    for (int y = 0; y < 1334; y += 7) {
        for (int x = 0; x < 750; x += 3) {
            // Red is at most 99 and blue at most 119, both under the alpha of 120, so the pixels
            // remain valid premultiplied values.
            screen.setPixelAt(x, y, {static_cast<std::uint8_t>(x % 100), 20, static_cast<std::uint8_t>(y % 120), 120});
        }
    }
    TKPixelBuffer noise(97, 61);
    // A fixed seed and unsigned arithmetic, which wraps by definition, give the same noise on
    // every run.
    std::uint32_t seed = 12345;
    for (int y = 0; y < noise.height(); ++y) {
        for (int x = 0; x < noise.width(); ++x) {
            seed = seed * 1103515245u + 12345u;
            const auto alpha = static_cast<std::uint8_t>(seed >> 24);
            // The remainder by alpha + 1 keeps the colour between 0 and alpha, as premultiplied
            // pixels need. With alpha 0 the divisor is 1 and the colour is 0, so a clear pixel has
            // no leftover colour that a round trip would lose.
            const auto value = static_cast<std::uint8_t>((seed >> 8) % (alpha + 1u));
            noise.setPixelAt(x, y, {value, static_cast<std::uint8_t>(value / 2), alpha, alpha});
        }
    }
    for (const TKPixelBuffer* pixels : {&screen, &noise}) {
        const std::optional<Bytes> png = ImageWith(*pixels, 1)->pngData();
        ASSERT_TRUE(png);
        const auto decoded = TKImage::imageWithData(*png);
        ASSERT_TRUE(decoded);
        EXPECT_EQ(*decoded->pixelBuffer(), *pixels) << pixels->width() << " x " << pixels->height();
    }
}

TEST(TKImageCodingTests, AnImageWithoutAlphaStaysWithoutAlpha) {
    auto opaque = TKImage::imageWithPixelBufferScaleOrientationAlphaInfo(
        std::make_shared<const TKPixelBuffer>(PixelBufferWith(2, 1, {{100, 50, 0, 128}, kBlue})), 1,
        TKImageOrientation::Up, TKImageAlphaInfo::None);
    // The source pixel had alpha 128. With alpha info None its colour is taken as it stands,
    // neither scaled nor blended, and only alpha becomes 255.
    EXPECT_EQ(opaque->pixelBuffer()->pixelAt(0, 0), (TKPixel{100, 50, 0, 255}))
        << "alpha ignored, colour kept";
    auto decoded = TKImage::imageWithData(*opaque->pngData());
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->alphaInfo(), TKImageAlphaInfo::None);
    EXPECT_EQ(*decoded->pixelBuffer(), *opaque->pixelBuffer());
}

// Whether an image's every pixel is opaque is found from its pixels, whatever
// its alpha info says it may hold; one translucent or clear pixel anywhere
// (past the first block of pixels, or in the last row's tail) makes it not so.
TEST(TKImageCodingTests, AnImageHasOnlyOpaquePixelsWhenEveryPixelIsOpaque) {
    struct Case {
        const char* name;
        int width;
        int height;
        std::optional<std::pair<int, int>> translucentAt;
        bool opaque;
    };
    // 37 x 19 is 703 pixels, an odd count, so a scan in blocks of any even size leaves a tail. The
    // pixel at (30, 12) has index 12 * 37 + 30 = 474, and (36, 18) is the very last, index 702.
    for (const Case& each : {Case{"all opaque", 37, 19, std::nullopt, true},
                             Case{"one translucent pixel far in", 37, 19, std::pair{30, 12}, false},
                             Case{"the last pixel translucent", 37, 19, std::pair{36, 18}, false},
                             Case{"the first pixel translucent", 37, 19, std::pair{0, 0}, false}}) {
        TKPixelBuffer pixels(each.width, each.height);
        for (int y = 0; y < each.height; ++y) {
            for (int x = 0; x < each.width; ++x) {
                // The largest products are 36 * 7 = 252 and 18 * 13 = 234, so neither colour wraps
                // in its byte.
                pixels.setPixelAt(x, y, TKPixel{std::uint8_t(x * 7), std::uint8_t(y * 13), 90, 255});
            }
        }
        if (each.translucentAt) {
            // Alpha 254 is the closest value to opaque, so a test that merely looks for low alpha
            // would miss it.
            pixels.setPixelAt(each.translucentAt->first, each.translucentAt->second, TKPixel{10, 10, 10, 254});
        }
        const auto image = ImageWith(pixels);
        EXPECT_EQ(image->hasOnlyOpaquePixels(), each.opaque) << each.name;
        EXPECT_EQ(image->resizableImageWithCapInsets({1, 1, 1, 1})->hasOnlyOpaquePixels(), each.opaque)
            << each.name << ", a copy of the image";
    }
    // Neither given pixel is opaque, yet the answer is true, because None makes the pixels opaque
    // before they are judged.
    const auto withoutAlpha = TKImage::imageWithPixelBufferScaleOrientationAlphaInfo(
        std::make_shared<const TKPixelBuffer>(PixelBufferWith(2, 1, {{100, 50, 0, 128}, kClear})), 1,
        TKImageOrientation::Up, TKImageAlphaInfo::None);
    EXPECT_TRUE(withoutAlpha->hasOnlyOpaquePixels());
}

TEST(TKImageCodingTests, JPEGRoundTripStaysClose) {
    const TKPixelBuffer pixels = SmoothPicture(64, 48);
    auto original = ImageWith(pixels);
    const std::optional<Bytes> best = original->jpegData(1);
    const std::optional<Bytes> worst = original->jpegData(0);
    // Both results are dereferenced below, so a failed encoding has to end the test here.
    ASSERT_TRUE(best && worst);
    EXPECT_LT(worst->size(), best->size()) << "lower quality, less data";
    auto decoded = TKImage::imageWithData(*best);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->alphaInfo(), TKImageAlphaInfo::None);
    // The sizes are asserted, not merely expected, because the loop below reads pixels by the
    // coordinates of the original.
    ASSERT_EQ(decoded->pixelWidth(), 64);
    ASSERT_EQ(decoded->pixelHeight(), 48);
    for (int y = 0; y < 48; y += 5) {
        for (int x = 0; x < 64; x += 7) {
            EXPECT_TRUE(PixelNear(*decoded->pixelBuffer(), x, y, pixels.pixelAt(x, y), 6));
        }
    }
}

// Drawing a premultiplied pixel over black adds nothing to its colour, so red stays 100. Dividing
// by alpha first would give about 199, far outside the tolerance of 4.
TEST(TKImageCodingTests, JPEGOfTransparentPixelsIsDrawnOverBlack) {
    auto image = ImageWith(PixelBufferWith(1, 1, {{100, 0, 0, 128}}));
    auto decoded = TKImage::imageWithData(*image->jpegData(1));
    ASSERT_TRUE(decoded);
    EXPECT_TRUE(PixelNear(*decoded->pixelBuffer(), 0, 0, {100, 0, 0, 255}, 4));
}

TEST(TKImageCodingTests, ScaledJPEGDecodingPicksTheSmallestScaleAtLeastTheTarget) {
    const Bytes jpeg = JPEGOfSize(800, 600);
    struct Case {
        int minimumLongerSide;
        int width;
        int height;
    };
    // The expected sizes are whole eighths of 800 x 600. A target of 101 is above one eighth
    // (100), so two eighths, 200 x 150, is chosen; 401 is just above four eighths and gives 500 x
    // 375. A target of 0 asks for the full size, and one beyond the picture, such as 5000, gives
    // the full size too.
    const Case cases[] = {
        {0, 800, 600},   {1, 100, 75},    {100, 100, 75},  {101, 200, 150},  {150, 200, 150},
        {400, 400, 300}, {401, 500, 375}, {800, 800, 600}, {5000, 800, 600},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.minimumLongerSide);
        auto decoded = JPEGCodec::decode(jpeg, c.minimumLongerSide);
        // The message is evaluated only when the assertion fails, which is when the variant holds
        // the error string; reading the string after a success would throw.
        ASSERT_TRUE(std::holds_alternative<TKPixelBuffer>(decoded)) << std::get<std::string>(decoded);
        EXPECT_EQ(std::get<TKPixelBuffer>(decoded).width(), c.width);
        EXPECT_EQ(std::get<TKPixelBuffer>(decoded).height(), c.height);
    }
}

TEST(TKImageCodingTests, ThumbnailsFitTheirSizeAndNeverGrow) {
    struct Case {
        const char* label;
        Bytes data;
        int maxPixelSize;
        Size expected;
    };
    // The longer side is brought to the limit and the other follows, rounded: 600 * 150 / 800 =
    // 112.5 becomes 113. For the thin picture 2 * 30 / 300 = 0.2 would round to nothing, so one
    // pixel is kept.
    const Case cases[] = {
        {"a landscape JPEG, scaled while decoding", JPEGOfSize(800, 600), 150, {150, 113}},
        {"a landscape JPEG at an exact eighth", JPEGOfSize(800, 600), 100, {100, 75}},
        {"a portrait PNG", PNGOfSize(40, 100), 50, {20, 50}},
        {"a thin PNG keeps at least a pixel", PNGOfSize(300, 2), 30, {30, 1}},
        {"a small JPEG is not enlarged", JPEGOfSize(60, 40), 100, {60, 40}},
        {"a PNG exactly at the limit", PNGOfSize(64, 32), 64, {64, 32}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        auto thumbnail = TKImage::thumbnailWithDataMaxPixelSize(c.data, c.maxPixelSize);
        ASSERT_TRUE(thumbnail);
        EXPECT_EQ(thumbnail->size(), c.expected);
        EXPECT_EQ(thumbnail->scale(), 1);
    }
}

TEST(TKImageCodingTests, AThumbnailOfAnImageIsUpright) {
    auto turned = ImageWith(SmoothPicture(40, 20), 2, TKImageOrientation::Right);
    // The turn swaps the sides: 40 x 20 stored pixels show as 20 x 40, which is 10 x 20 points at
    // scale 2. The thumbnail's limit counts pixels, so 10 gives 5 x 10 and not a picture of 10
    // points.
    EXPECT_EQ(turned->size(), (Size{10, 20}));
    auto thumbnail = turned->thumbnailWithMaxPixelSize(10);
    EXPECT_EQ(thumbnail->imageOrientation(), TKImageOrientation::Up);
    EXPECT_EQ(thumbnail->pixelWidth(), 5);
    EXPECT_EQ(thumbnail->pixelHeight(), 10);
    // The top right of the shown picture is the stored top left.
    EXPECT_TRUE(PixelNear(*thumbnail->pixelBuffer(), 4, 0, SmoothPicture(40, 20).pixelAt(2, 2), 12));
}

TEST(TKImageCodingTests, BadDataIsRefusedAndLogged) {
    const Bytes png = PNGOfSize(16, 16);
    const Bytes jpeg = JPEGOfSize(32, 32);
    Bytes damagedPNG = png;
    // Bytes 0 to 59 stay, which covers the signature and the header chunk, and so do the last 20,
    // which cover the 12 byte closing chunk. The damage thus falls between a good start and a good
    // end.
    for (std::size_t i = 60; i < damagedPNG.size() - 20; i += 3) {
        damagedPNG[i] ^= 0x5a;
    }
    Bytes damagedJPEG = jpeg;
    // Only the first 20 bytes, start marker included, and those from 200 on are kept. The JPEG
    // must be at least 200 bytes long for these writes.
    for (std::size_t i = 20; i < 200; ++i) {
        damagedJPEG[i] = 0x00;
    }
    struct Case {
        const char* label;
        Bytes data;
    };
    const Case cases[] = {
        {"no data", {}},
        {"text", {'h', 'e', 'l', 'l', 'o'}},
        {"a PNG signature alone", Prefix(png, 8)},
        {"a PNG cut in half", Prefix(png, png.size() / 2)},
        {"a PNG with damaged image data", damagedPNG},
        {"a PNG claiming a huge size", PNGClaimingSize(png, 100000, 100000)},
        {"a PNG claiming no width", PNGClaimingSize(png, 0, 16)},
        {"a JPEG start alone", Prefix(jpeg, 3)},
        {"a JPEG cut in half", Prefix(jpeg, jpeg.size() / 2)},
        {"a JPEG with its tables wiped", damagedJPEG},
        {"a JPEG claiming a huge size", JPEGClaimingSize(jpeg, 60000, 60000)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Cleared for each case, so the count below belongs to this case alone: one refusal must
        // leave exactly one record, not none and not one per decoding stage.
        TestEnvironment::logs().clear();
        EXPECT_EQ(TKImage::imageWithData(c.data), nullptr);
        EXPECT_EQ(TestEnvironment::logs().recordsContaining("Refusing image data").size(), 1u);
    }
}

// A purgeable image lets go of its pixels and decodes the same pixels again
// when they are next asked for; its size is known meanwhile, a holder of
// the old pixels keeps them, and bad data is refused as for any image.
TEST(TKImageCodingTests, APurgeableImageDecodesItsPixelsAgainAfterLettingThemGo) {
    const Bytes png = PNGOfSize(40, 30);
    const auto image = TKImage::purgeableImageWithDataScale(png, 2);
    ASSERT_TRUE(image);
    // This is a copy of the pixels, not a shared pointer, so it does not keep the image's own
    // buffer alive.
    const TKPixelBuffer original = *image->pixelBuffer();
    // A weak pointer watches the buffer without owning it, so it expires exactly when the last
    // owner lets go.
    const std::weak_ptr<const TKPixelBuffer> decoded = image->pixelBuffer();
    image->purgePixels();
    EXPECT_TRUE(decoded.expired()) << "nothing else held them";
    EXPECT_EQ(image->size(), (Size{20, 15}));
    EXPECT_EQ(*image->pixelBuffer(), original);

    // Holding the old buffer also makes the pointer comparison below sound: while it lives, a new
    // buffer cannot be given the same address.
    const std::shared_ptr<const TKPixelBuffer> held = image->pixelBuffer();
    image->purgePixels();
    EXPECT_EQ(*held, original);
    EXPECT_NE(image->pixelBuffer(), held) << "decoded anew";

    const auto plain = TKImage::imageWithDataScale(png, 2);
    const std::shared_ptr<const TKPixelBuffer> kept = plain->pixelBuffer();
    plain->purgePixels();
    EXPECT_EQ(plain->pixelBuffer(), kept) << "an image without its data keeps its pixels";

    TestEnvironment::logs().clear();
    EXPECT_EQ(TKImage::purgeableImageWithDataScale(Prefix(png, png.size() / 2), 2), nullptr);
    EXPECT_EQ(TestEnvironment::logs().recordsContaining("Refusing image data").size(), 1u);
}

// A thumbnail of a purgeable image that had let go of its pixels leaves it
// without them again; one of an image whose pixels are held leaves them held.
// (A thumbnail no smaller than its image shares the pixels decoded for it.)
TEST(TKImageCodingTests, AThumbnailOfAPurgedImageLetsGoOfThePixelsDecodedForIt) {
    const Bytes png = PNGOfSize(40, 30);
    for (const bool purgedBefore : {true, false}) {
        SCOPED_TRACE(purgedBefore ? "purged before" : "held before");
        const auto image = TKImage::purgeableImageWithDataScale(png, 2);
        ASSERT_TRUE(image);
        const std::shared_ptr<const TKPixelBuffer> before = image->pixelBuffer();
        if (purgedBefore) {
            image->purgePixels();
        }
        // The limit of 64 is above the longer side of 40, so the thumbnail keeps the full size and
        // shares the buffer, which lets the test see which pixels it was made from.
        const auto thumbnail = image->thumbnailWithMaxPixelSize(64);
        ASSERT_TRUE(thumbnail);
        EXPECT_EQ(thumbnail->pixelWidth(), 40);
        const std::shared_ptr<const TKPixelBuffer> decodedForIt = thumbnail->pixelBuffer();
        // Asking a purged image for its pixels decodes a new buffer, different from the one the
        // thumbnail still holds. If the pixels were held before, both pointers are the same.
        EXPECT_EQ(image->pixelBuffer() != decodedForIt, purgedBefore);
        EXPECT_EQ(*image->pixelBuffer(), *before);
    }
}

// An image made on first use knows its size at once, makes its pixels once,
// when they are first asked for, and its copies with other hints share them;
// without alpha its pixels are made opaque; pixels of the wrong size show
// clear and are reported.
TEST(TKImageCodingTests, AnImageMadeOnFirstUseMakesItsPixelsOnceWhenFirstAskedFor) {
    int made = 0;
    const auto image = TKImage::imageWithPixelSizeScaleAlphaInfoMaker(8, 6, 2, TKImageAlphaInfo::None, [&made] {
        ++made;
        TKPixelBuffer pixels = SmoothPicture(8, 6);
        pixels.setPixelAt(0, 0, {10, 20, 30, 40});
        return pixels;
    });
    // The copy is taken before any pixels exist, so the two images must share the pending making
    // and not just a finished buffer. Asking the copy first and the original second would
    // otherwise raise the count to 2.
    const auto resizable = image->resizableImageWithCapInsets({1, 1, 1, 1});
    EXPECT_EQ(image->size(), (Size{4, 3}));
    EXPECT_EQ(made, 0);
    EXPECT_EQ(resizable->pixelBuffer()->pixelAt(0, 0), (TKPixel{10, 20, 30, 255}));
    EXPECT_EQ(image->pixelBuffer(), resizable->pixelBuffer());
    EXPECT_EQ(made, 1);

    TestEnvironment::logs().clear();
    // 6 x 8 and 8 x 6 both have 48 pixels, so comparing only the pixel count would not notice the
    // mistake; width and height have to be compared.
    const auto wrong = TKImage::imageWithPixelSizeScaleAlphaInfoMaker(
        8, 6, 1, TKImageAlphaInfo::PremultipliedFirst, [] { return SmoothPicture(6, 8); });
    EXPECT_EQ(*wrong->pixelBuffer(), TKPixelBuffer(8, 6));
    EXPECT_EQ(TestEnvironment::logs().recordsContaining("was made 6 x 8").size(), 1u);
}

TEST(TKImageCodingTests, EveryTruncationIsHandled) {
    for (const Bytes& data : {PNGOfSize(12, 9), JPEGOfSize(24, 16)}) {
        // Every length from 0 to one byte short of the whole is tried. Either outcome is allowed,
        // as a cut near the end may still leave a complete picture, but a decoded image must have
        // its full width.
        for (std::size_t length = 0; length < data.size(); ++length) {
            auto image = TKImage::imageWithData(Prefix(data, length));
            if (image) {
                // What decodes has the full size: nothing is made up.
                EXPECT_TRUE(image->pixelWidth() == 12 || image->pixelWidth() == 24) << length;
            }
        }
        // Without this, the loop would also pass if the decoder refused everything.
        EXPECT_NE(TKImage::imageWithData(data), nullptr);
    }
}

TEST(TKImageCodingTests, ImagesFromFiles) {
    const std::string path = FileManager::join(TestEnvironment::home(), "picture.png");
    // A true result stands for a failed write, so success is the false case.
    ASSERT_FALSE(FileManager::writeAtomically(path, PNGOfSize(6, 4)));
    auto image = TKImage::imageWithContentsOfFile(path, StoredFileKind::Picture);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->size(), (Size{6, 4}));
    EXPECT_EQ(TKImage::imageWithContentsOfFile(path + ".missing", StoredFileKind::Picture), nullptr);
    // The count covers both reads above, so the successful one must not log this message.
    EXPECT_EQ(TestEnvironment::logs().recordsContaining("Cannot read an image").size(), 1u);
}

TEST(TKImageCodingTests, OrientationTurnsThePixelsShown) {
    const TKPixel a = kRed;
    const TKPixel b = kGreen;
    const TKPixel c = kBlue;
    const TKPixel d = kWhite;
    const TKPixelBuffer stored = PixelBufferWith(2, 2, {a, b, c, d});
    struct Case {
        TKImageOrientation orientation;
        std::array<TKPixel, 4> shown;
    };
    // With a b stored over c d, Right shows c a over d b, a quarter turn clockwise, and Left the
    // opposite turn. UpMirrored swaps the columns and DownMirrored the rows. LeftMirrored swaps
    // rows with columns, keeping a and d in place, while RightMirrored does so across the other
    // diagonal, keeping b and c.
    const Case cases[] = {
        {TKImageOrientation::Up, {a, b, c, d}},           {TKImageOrientation::Down, {d, c, b, a}},
        {TKImageOrientation::Left, {b, d, a, c}},         {TKImageOrientation::Right, {c, a, d, b}},
        {TKImageOrientation::UpMirrored, {b, a, d, c}},   {TKImageOrientation::DownMirrored, {c, d, a, b}},
        {TKImageOrientation::LeftMirrored, {a, c, b, d}}, {TKImageOrientation::RightMirrored, {d, b, c, a}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(static_cast<int>(test.orientation));
        auto image = ImageWith(stored, 1, test.orientation);
        const TKPixelBuffer expected =
            PixelBufferWith(2, 2, {test.shown[0], test.shown[1], test.shown[2], test.shown[3]});
        EXPECT_EQ(*image->uprightPixelBuffer(), expected);
        // The pixels are written already turned, so the decoded buffer is compared as stored, with
        // no orientation applied.
        auto encoded = TKImage::imageWithData(*image->pngData());
        ASSERT_TRUE(encoded);
        EXPECT_EQ(*encoded->pixelBuffer(), expected) << "files hold the picture as shown";
    }
    // The turn makes 3 x 2 pixels 2 x 3, and scale 2 gives 1 x 1.5 points: sizes in points are not
    // rounded. The pixel values play no part.
    EXPECT_EQ(ImageWith(PixelBufferWith(3, 2, {}), 2, TKImageOrientation::LeftMirrored)->size(),
              (Size{1, 1.5}));
}

TEST(TKImageCodingTests, HintsShareThePixels) {
    auto image = ImageWith(SmoothPicture(8, 8), 2, TKImageOrientation::Down);
    auto resizable = image->resizableImageWithCapInsets({1, 2, 3, 0.5});
    auto template_ = resizable->imageWithRenderingMode(TKImageRenderingMode::AlwaysTemplate);
    // Setting a hint returns a new image and leaves the one it was called on unchanged.
    EXPECT_EQ(image->capInsets(), EdgeInsets{});
    EXPECT_EQ(resizable->capInsets(), (EdgeInsets{1, 2, 3, 0.5}));
    EXPECT_EQ(template_->capInsets(), resizable->capInsets());
    EXPECT_EQ(image->renderingMode(), TKImageRenderingMode::Automatic);
    EXPECT_EQ(template_->renderingMode(), TKImageRenderingMode::AlwaysTemplate);
    // Compares the pointers, so an equal copy of the pixels would not pass.
    EXPECT_EQ(template_->pixelBuffer(), image->pixelBuffer());
    EXPECT_EQ(template_->scale(), 2);
    EXPECT_EQ(template_->imageOrientation(), TKImageOrientation::Down);
}
