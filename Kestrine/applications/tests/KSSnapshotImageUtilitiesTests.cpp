/*
 * Checks how snapshot pixels become scaled surfaces and images, from the free functions up to the
 * two data providers and the window snapshots. Surfaces are filled with one flat colour, so a
 * result can be judged by its size and a single pixel whichever scaler made it. The simulated
 * device decides between the hardware scaler and the processor fallback, and the log tells which
 * one ran. The provider tests also pin down identity: which surface, image or context is handed
 * out again and which is given up.
 */
#include "applications/KSSceneSnapshotDataProvider.h"
#include "applications/KSSnapshotImageUtilities.h"
#include "applications/KSUIImageDataProvider.h"

#include "foundation/InternalInconsistencyException.h"
#include "graphics/TKColor.h"
#include "graphics/TKImage.h"
#include "graphics/TKPixelBuffer.h"
#include "graphics/TKPixelSurface.h"
#include "harness/TestEnvironment.h"
#include "simulator/SimulatedDevice.h"
#include "toolkit/TKScreen.h"
#include "toolkit/TKWindow.h"
#include "welkin/WKSceneHostManager.h"
#include "welkin/WKSceneSnapshot.h"
#include "welkin/WKSceneSnapshotContext.h"
#include "welkin/tests/WKScenePictureTesting.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

namespace {

// Kept letter for letter as it is logged; with other wording the lookup would find nothing on the
// fallback pass.
const char* const kFallbackLine =
    "KSCreateScaledPixelSurface: Failed to initalize hardware scaler, falling back to CPU scaling";

// A single colour over the whole surface survives scaling unchanged, so tests can compare a scaled
// pixel exactly.
std::shared_ptr<TKPixelSurface> filledSurface(int width, int height, const TKPixel& pixel) {
    std::shared_ptr<TKPixelSurface> surface = TKPixelSurface::surfaceWithPixelSize(width, height);
    surface->pixelBuffer().fill(pixel);
    return surface;
}

// Replaces the whole profile of the shared simulated device, not just this one capability, and
// does not put the former profile back.
void setHardwareScalerAvailable(bool available) {
    DeviceProfile device;
    device.capabilities = Value{{KSHardwarePixelTransferCapability, available}};
    SimulatedDevice::sharedInstance()->setProfile(std::move(device));
}

TEST(KSSnapshotImageUtilitiesTests, ScaledSurfacesTruncateEachSideOnEitherScaler) {
    const TKPixel red{255, 0, 0, 255};
    for (bool hardware : {true, false}) {
        SCOPED_TRACE(hardware ? "hardware scaler" : "processor fallback");
        setHardwareScalerAvailable(hardware);
        // Without this, a fallback line left from earlier work would spoil the check at the end of
        // the hardware pass.
        TestEnvironment::logs().clear();
        struct Case {
            int width, height;
            double factor;
            std::optional<Size> expected;
        };
        // Sides are cut down, not rounded: 751 x 0.5 is 375.5 and gives 375. A factor of zero or
        // below gives no surface, and neither does a side that ends at zero, as with 1 x 0.5.
        const std::vector<Case> cases{
            {750, 1334, 0.5, Size{375, 667}}, {751, 1334, 0.5, Size{375, 667}}, {100, 100, 2, Size{200, 200}},
            {100, 100, 0, std::nullopt},      {100, 100, -1, std::nullopt},     {1, 1, 0.5, std::nullopt},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.width << " x " << c.height << " by " << c.factor);
            std::shared_ptr<TKPixelSurface> scaled =
                KSCreateScaledPixelSurface(filledSurface(c.width, c.height, red), c.factor);
            if (!c.expected) {
                EXPECT_EQ(scaled, nullptr);
                continue;
            }
            ASSERT_NE(scaled, nullptr);
            EXPECT_EQ(Size(scaled->width(), scaled->height()), *c.expected);
            EXPECT_EQ(scaled->pixelBuffer().pixelAt(scaled->width() / 2, scaled->height() / 2), red);
        }
        // The line must appear on the processor pass and be absent on the hardware pass, which
        // proves that both paths really ran.
        EXPECT_EQ(TestEnvironment::logs().containsMessage(kFallbackLine), !hardware);
    }
    EXPECT_EQ(KSCreateScaledPixelSurface(nullptr, 0.5), nullptr);
}

TEST(KSSnapshotImageUtilitiesTests, ImagesFromSurfacesTakeTheirScaleFactorAndOpacity) {
    const TKPixel halfRed{128, 0, 0, 128};
    std::shared_ptr<TKPixelSurface> surface = filledSurface(40, 20, halfRed);
    // The last two arguments are the image scale and the resize factor. A factor of 0 leaves the
    // pixels as they are, so 40 x 20 pixels at scale 2 make an image of 20 x 10 points.
    std::shared_ptr<TKImage> image = KSCreateImageFromPixelSurface(surface, nullptr, 0, 2, 0);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->size(), Size(20, 10));
    EXPECT_EQ(image->pixelBuffer()->pixelAt(0, 0), halfRed);

    // Here the pixels themselves are halved to 20 x 10 and the scale is 1, so the size in points
    // is the same as above. The opaque option turns the source alpha of 128 into 255.
    std::shared_ptr<TKImage> half =
        KSCreateImageFromPixelSurface(surface, nullptr, KSImageConversionOptionOpaque, 1, 0.5);
    ASSERT_NE(half, nullptr);
    EXPECT_EQ(half->size(), Size(20, 10));
    EXPECT_EQ(half->pixelBuffer()->pixelAt(5, 5).alpha, 255);
    EXPECT_EQ(KSCreateImageFromPixelSurface(nullptr, nullptr, 0, 1, 1), nullptr);
}

using KSSceneSnapshotDataProviderTests = WKSceneTesting::SceneTest;

// Follows one provider at factor 1, which passes the snapshot's own surface through, and one at
// 0.5, which makes and keeps its own. The order of the checks matters, because fetching the image
// changes what the scaled provider still holds.
TEST_F(KSSceneSnapshotDataProviderTests, TheImageIsMadeOnceAndTheContextOutlivesTheSnapshot) {
    std::shared_ptr<WKScene> scene = WKSceneTesting::drawnScene(WKSceneTesting::kMail, "mail");
    std::shared_ptr<WKSceneSnapshotContext> context =
        scene->hostManager()->snapshotContextForRequester("test");
    context->setScale(2);
    context->setOpaque(true);

    std::shared_ptr<WKSceneSnapshot> snapshot = scene->createSnapshotWithContext(context);
    KSSceneSnapshotDataProvider asTaken(snapshot, 1);
    EXPECT_EQ(asTaken.PixelSurface(), snapshot->PixelSurface());
    // Its image is the picture drawn, not a copy of it.
    std::shared_ptr<TKImage> taken = asTaken.fetchImage();
    ASSERT_NE(taken, nullptr);
    // Equal addresses show that the image reads the very bytes of the snapshot's surface.
    EXPECT_EQ(taken->pixelBuffer()->data(), snapshot->PixelSurface()->baseAddress());

    KSSceneSnapshotDataProvider halved(scene->createSnapshotWithContext(context), 0.5);
    std::shared_ptr<TKPixelSurface> scaled = halved.PixelSurface();
    ASSERT_NE(scaled, nullptr);
    EXPECT_EQ(Size(scaled->width(), scaled->height()), Size(120, 200));
    // Asked again before the image is made, the provider returns the same scaled surface instead
    // of scaling once more.
    EXPECT_EQ(halved.PixelSurface(), scaled);

    std::shared_ptr<TKImage> image = halved.fetchImage();
    ASSERT_NE(image, nullptr);
    // 120 x 200 pixels at the context's scale of 2 are 60 x 100 points.
    EXPECT_EQ(image->size(), Size(60, 100));
    EXPECT_EQ(image->scale(), 2);
    EXPECT_EQ(halved.fetchImage(), image);
    // Once the image exists the provider no longer hands out the surface, so the surface checks
    // have to come before the first fetch.
    EXPECT_EQ(halved.PixelSurface(), nullptr);
    auto kept = std::dynamic_pointer_cast<KSSnapshotDataProviderContext>(halved.context());
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->sceneID(), "mail");
    EXPECT_EQ(kept->scale(), 2);
    EXPECT_TRUE(kept->isOpaque());
}

TEST(KSSnapshotDataProviderTests, ProvidersNeedTheirSourceAndScaleImagesOnlyOffOne) {
    EXPECT_THROW(KSSceneSnapshotDataProvider(nullptr, 1), InternalInconsistencyException);
    auto context = std::make_shared<KSSnapshotDataProviderContext>();
    EXPECT_THROW(KSUIImageDataProvider(nullptr, context, 1), InternalInconsistencyException);

    std::shared_ptr<TKImage> image =
        KSCreateImageFromPixelSurface(filledSurface(40, 80, TKPixel{0, 0, 255, 255}), nullptr, 0, 2, 1);
    // At factor 1 the provider returns the given image itself, not an equal one.
    EXPECT_EQ(KSUIImageDataProvider(image, context, 1).fetchImage(), image);
    std::shared_ptr<TKImage> downscaled = KSUIImageDataProvider(image, context, 0.5).fetchImage();
    ASSERT_NE(downscaled, nullptr);
    // The source is 40 x 80 pixels at scale 2, so 20 x 40 points; half of that is 10 x 20 points,
    // with the scale kept at 2.
    EXPECT_EQ(downscaled->size(), Size(10, 20));
    EXPECT_EQ(downscaled->scale(), 2);
    EXPECT_EQ(KSUIImageDataProvider(image, context, 0.5).context(), context);
}

} // namespace

namespace {

std::shared_ptr<TKWindow> shownWindow(const Rect& frame, TKWindowLevel level, double red, double green,
                                      double blue) {
    auto window = std::make_shared<TKWindow>(frame);
    window->setWindowLevel(level);
    window->setBackgroundColor(TKColor::withRedGreenBlueAlpha(red, green, blue, 1));
    window->setHidden(false);
    return window;
}

} // namespace

// Three windows are stacked at levels 0, 1000 and 1001, each in its own colour, so the centre
// pixel names the topmost window that was drawn. The middle one covers only 10 x 10 points, which
// also shows that the picture is cropped to the window asked for.
TEST(KSSnapshotImageUtilitiesTests, WindowSnapshotsShowWhatLiesAtOrBelowTheWindow) {
    TKScreen::setMainScreen(TKScreen::withSizeScaleIdiom({20, 20}, 2, TKUserInterfaceIdiom::Phone));
    auto below = shownWindow(Rect::make(0, 0, 20, 20), 0, 1, 0, 0);
    auto window = shownWindow(Rect::make(5, 5, 10, 10), 1000, 0, 1, 0);
    auto above = shownWindow(Rect::make(0, 0, 20, 20), 1001, 0, 0, 1);
    const TKPixel red{255, 0, 0, 255}, green{0, 255, 0, 255}, blue{0, 0, 255, 255};

    struct Case {
        std::shared_ptr<TKWindow> window;
        bool includeWindow;
        int pixelWidth;
        TKPixel centre;
    };
    // Leaving the window out shows the red one beneath it, and the blue one above never appears.
    // At scale 2 its 10 points give 20 pixels. With no window the whole 20-point screen is taken,
    // 40 pixels wide, with blue on top.
    const std::vector<Case> cases{
        {window, false, 20, red},
        {window, true, 20, green},
        {nullptr, false, 40, blue},
    };
    for (const Case& c : cases) {
        std::shared_ptr<TKImage> image = KSCreateSnapshotImageForWindow(c.window, c.includeWindow);
        ASSERT_NE(image, nullptr);
        EXPECT_DOUBLE_EQ(image->scale(), 2);
        EXPECT_EQ(image->pixelWidth(), c.pixelWidth);
        EXPECT_EQ(image->pixelBuffer()->pixelAt(image->pixelWidth() / 2, image->pixelWidth() / 2), c.centre);
    }
    EXPECT_EQ(KSCreateScreenSnapshotImage()->pixelBuffer()->pixelAt(0, 0), blue);
}
