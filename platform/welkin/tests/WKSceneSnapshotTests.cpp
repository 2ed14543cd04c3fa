/*
 * Checks which pixels a scene's snapshot holds and when two snapshots share one drawing. A test
 * usually draws a scene, gets a context from its host manager, changes that context and hands it
 * to the scene, which returns a snapshot, or null and a log record if it refuses. The pixels are
 * then read from the snapshot's surface or image. Two tests work a level lower, on the content
 * that lays pictures over one another, and measure it against the renderer. A snapshot copies its
 * context and holds the pictures of its creation, so changes meant for it must come first.
 */
#include "WKScenePictureTesting.h"

#include "welkin/WKSMutableSceneSettings.h"
#include "welkin/WKSSceneClientSettings.h"
#include "welkin/WKSSceneSettings.h"
#include "welkin/WKSceneContent.h"
#include "welkin/WKSceneHostManager.h"
#include "welkin/WKSceneLayer.h"
#include "welkin/WKSceneLayerManager.h"
#include "welkin/WKSceneSnapshot.h"
#include "welkin/WKSceneSnapshotContext.h"

#include "dispatch/RunLoop.h"
#include "graphics/TKImage.h"
#include "graphics/TKPixelSurface.h"
#include "harness/TestEnvironment.h"
#include "toolkit/TKRenderer.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace WKSceneTesting;

using WKSceneSnapshotTests = SceneTest;

// The context starts out covering the whole scene: 120 x 200 points at scale 1, not opaque, with
// nothing left out. Tests change the one they get before they create a snapshot from it.
std::shared_ptr<WKSceneSnapshotContext> wholeSceneContext(const std::shared_ptr<WKScene>& scene) {
    return scene->hostManager()->snapshotContextForRequester("test");
}

TEST_F(WKSceneSnapshotTests, ASnapshotIsTheScenesPictureWithItsExcludedLayersLeftOut) {
    std::shared_ptr<WKScene> scene = drawnScene(kMail, "mail");
    const std::uint32_t statusBar = scene->clientSettings()->statusBarContextID();
    struct Case {
        const char* name;
        std::function<void(WKSceneSnapshotContext&)> exclude;
        bool statusBarShown;
    };
    // The same layer is left out in two ways, by the layer object and by its context ID, and both
    // must give the same picture. The lambdas refer to `scene` and `statusBar` by reference, so
    // the cases must not outlive this test's locals.
    const std::vector<Case> cases{
        {"nothing excluded", [](WKSceneSnapshotContext&) {}, true},
        {"the status-bar layer",
         [&](WKSceneSnapshotContext& context) {
             context.setLayersToExclude({scene->layerManager()->layerWithContextID(statusBar)});
         },
         false},
        {"the status bar's context",
         [&](WKSceneSnapshotContext& context) { context.setContextIDsToExclude({statusBar}); }, false},
        {"a context the scene does not have",
         [](WKSceneSnapshotContext& context) {
             // IDs that match none of the scene's layers must change nothing, so the status bar is
             // expected to stay.
             context.setContextIDsToExclude({0, 999999});
         },
         true},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        // Asked for anew in each case, so that what one case leaves out is not carried into the
        // next.
        std::shared_ptr<WKSceneSnapshotContext> context = wholeSceneContext(scene);
        testCase.exclude(*context);
        std::shared_ptr<WKSceneSnapshot> snapshot = scene->createSnapshotWithContext(context);
        ASSERT_NE(snapshot, nullptr);
        // Capturing explicitly reports success. The tests that skip this call still get a surface,
        // because asking for the surface or the image draws it when needed.
        EXPECT_TRUE(snapshot->capture());
        std::shared_ptr<TKPixelSurface> surface = snapshot->PixelSurface();
        ASSERT_NE(surface, nullptr);
        // The test device has a scale of 1, so 120 x 200 points give as many pixels.
        ASSERT_EQ(surface->width(), 120);
        ASSERT_EQ(surface->height(), 200);
        const TKPixelBuffer& pixels = surface->pixelBuffer();
        EXPECT_TRUE(showsApplication(pixels, kPlainX, kPlainY, kMail))
            << pixels.pixelAt(kPlainX, kPlainY).description();
        const TKPixel band = pixels.pixelAt(kStatusBarX, kStatusBarY);
        // The band is opaque in all the cases: leaving the status bar out uncovers the
        // application's own picture beneath it and does not leave a clear hole.
        EXPECT_EQ(band.alpha, 255);
        // The application shows in the band exactly when the status bar does not, hence the
        // negation.
        EXPECT_EQ(showsApplication(pixels, kStatusBarX, kStatusBarY, kMail), !testCase.statusBarShown)
            << band.description();
    }
}

TEST_F(WKSceneSnapshotTests, TheContextsFrameAndScaleChooseThePartAndItsResolution) {
    std::shared_ptr<WKScene> scene = drawnScene(kMail, "mail");
    std::shared_ptr<WKSceneSnapshotContext> context = wholeSceneContext(scene);
    // A strip 20 points wide from 10 points above the bottom of the status bar down.
    context->setFrame(Rect::make(50, 10, 20, 30));
    // The surface's size is the frame's size times the scale: 20 x 30 points at 2 give 40 x 60
    // pixels.
    context->setScale(2);
    std::shared_ptr<TKPixelSurface> surface = scene->createSnapshotWithContext(context)->PixelSurface();
    ASSERT_NE(surface, nullptr);
    ASSERT_EQ(surface->width(), 40);
    ASSERT_EQ(surface->height(), 60);
    const TKPixelBuffer& pixels = surface->pixelBuffer();
    // Pixels of the surface map back to the scene as frame origin plus pixel divided by scale.
    // Pixel (20, 4) is point (50 + 10, 10 + 2) = (60, 12), above the status bar's bottom at 20;
    // pixel (20, 40) is point (60, 30), below it.
    EXPECT_FALSE(showsApplication(pixels, 20, 4, kMail)) << "inside the status bar";
    EXPECT_TRUE(showsApplication(pixels, 20, 40, kMail)) << "below it";
}

TEST_F(WKSceneSnapshotTests, AnOpaqueContextGivesAnImageWithoutTransparency) {
    std::shared_ptr<WKScene> scene = drawnScene(kMail, "mail");
    std::shared_ptr<WKSceneSnapshotContext> context = wholeSceneContext(scene);
    // Only the status bar is left: clear below it.
    context->setLayersToExclude({scene->layerManager()->layers().front()});
    // One context serves both rounds. This works because a snapshot is created after each change
    // and takes the value of that moment.
    for (bool opaque : {false, true}) {
        context->setOpaque(opaque);
        std::shared_ptr<TKImage> image = scene->createSnapshotWithContext(context)->image();
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->scale(), 1);
        // The pixel lies below the status bar, where nothing is drawn once the application's layer
        // is left out. It reads as alpha 0, and as 255 when the context is opaque.
        EXPECT_EQ(image->pixelBuffer()->pixelAt(kPlainX, kPlainY).alpha, opaque ? 255 : 0);
    }
}

TEST_F(WKSceneSnapshotTests, ItsImageShowsThePicturesOwnPixelsAndAnOpaqueOneOverClearACopy) {
    std::shared_ptr<WKScene> scene = drawnScene(kMail, "mail");
    std::shared_ptr<WKSceneSnapshotContext> context = wholeSceneContext(scene);
    // Only the status bar is left: clear below it.
    context->setLayersToExclude({scene->layerManager()->layers().front()});
    std::shared_ptr<WKSceneSnapshot> snapshot = scene->createSnapshotWithContext(context);
    ASSERT_NE(snapshot, nullptr);
    std::shared_ptr<TKImage> image = snapshot->image();
    ASSERT_NE(image, nullptr);
    // The address of the drawing's bytes, taken while the snapshot still exists. Finding the same
    // address in the image shows that the image wraps the drawing without copying it.
    const std::uint8_t* drawn = snapshot->PixelSurface()->baseAddress();
    EXPECT_EQ(image->pixelBuffer()->data(), drawn);
    // The image keeps the picture alive once the snapshot is gone.
    snapshot = nullptr;
    EXPECT_EQ(image->pixelBuffer()->pixelAt(kPlainX, kPlainY).alpha, 0);

    // An opaque snapshot sharing that drawing shows its clear pixels as
    // opaque in a copy of its own; the drawing stays as it was.
    std::shared_ptr<WKSceneSnapshot> clear = scene->createSnapshotWithContext(context);
    // `clear` was created before this line and has its own copy of the context, so it stays
    // transparent although both snapshots come from the same context object.
    context->setOpaque(true);
    std::shared_ptr<WKSceneSnapshot> opaque = scene->createSnapshotWithContext(context);
    // Opacity is no part of what tells drawings apart, so both snapshots hold the same surface.
    // That is why an opaque image must not be made by writing into it.
    ASSERT_EQ(opaque->PixelSurface(), clear->PixelSurface());
    std::shared_ptr<TKImage> opaqueImage = opaque->image();
    ASSERT_NE(opaqueImage, nullptr);
    EXPECT_NE(opaqueImage->pixelBuffer()->data(), clear->PixelSurface()->baseAddress());
    EXPECT_EQ(opaqueImage->pixelBuffer()->pixelAt(kPlainX, kPlainY).alpha, 255);
    // Read after the opaque image was made: had that image filled the shared bytes, this pixel
    // would now be 255.
    EXPECT_EQ(clear->image()->pixelBuffer()->pixelAt(kPlainX, kPlainY).alpha, 0);
}

// A picture of `width` x `height` pixels whose pixels run through every
// alpha, each colour within it, and through clear and opaque ones.
std::shared_ptr<TKPixelSurface> patternedSurface(int width, int height, int seed) {
    std::shared_ptr<TKPixelSurface> surface = TKPixelSurface::surfaceWithPixelSize(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // The seed shifts the pattern, so that surfaces of one size differ from each other and
            // different kinds of pixel meet when they are laid together.
            const int index = y * width + x + seed;
            // A clear row, then rows of every kind of pixel.
            const int alpha = y == 1 ? 0 : index % 5 == 0 ? 255 : (index * 37) % 256;
            // Taking each colour modulo alpha + 1 keeps it from exceeding alpha. Index 7 gives
            // alpha 259 % 256 = 3 and colours 77 % 4, 49 % 4 and 21 % 4, all 1; an index divisible
            // by 5 gives alpha 255. In row 1 alpha is 0, so the colours are taken modulo 1 and are
            // 0 too.
            surface->pixelBuffer().setPixelAt(
                x, y,
                TKPixel{std::uint8_t((index * 11) % (alpha + 1)), std::uint8_t((index * 7) % (alpha + 1)),
                        std::uint8_t((index * 3) % (alpha + 1)), std::uint8_t(alpha)});
        }
    }
    return surface;
}

// Content can lay its pictures together directly when each one covers the snapshot pixel for
// pixel. The renderer draws the same content as the reference, and the two must agree exactly, so
// that the way chosen never shows in the picture.
TEST_F(WKSceneSnapshotTests, PicturesLinedUpWithTheSnapshotAreLaidTogetherAsTheRendererDrawsThem) {
    const Rect bounds = Rect::make(0, 0, 20, 15);
    // Bounds of 20 x 15 points at scale 2 need 40 x 30 pixels, the size of all three pictures.
    // With seeds 0, 3 and 8 their alphas at (0, 0) are 255, 111 and 40, so part-covered pixels are
    // blended over an opaque one; row 1 is clear in all of them.
    const WKSceneContent content(std::vector<WKSceneContent::Picture>{
        {patternedSurface(40, 30, 0), 2, {}}, {patternedSurface(40, 30, 3), 2, {}}, {patternedSurface(40, 30, 8), 2, {}}});
    const std::shared_ptr<TKPixelSurface> laid = content.surfaceOfPicturesLinedUpWithBoundsScale(bounds, 2);
    ASSERT_NE(laid, nullptr);
    const std::shared_ptr<TKPixelSurface> drawn =
        TKRenderer::surfaceWithLayerScale(content.layerWithBounds(bounds), 2);
    ASSERT_NE(drawn, nullptr);
    EXPECT_TRUE(laid->pixelBuffer() == drawn->pixelBuffer());

    // Laid in the bytes of a spare, whatever they held, the picture is the same.
    std::shared_ptr<TKPixelSurface> spare = patternedSurface(40, 30, 5);
    // Taken before the call, since the callback moves `spare` away and leaves it null.
    const std::uint8_t* spareBytes = spare->baseAddress();
    const std::shared_ptr<TKPixelSurface> relaid =
        content.surfaceOfPicturesLinedUpWithBoundsScale(bounds, 2, [&] { return std::move(spare); });
    ASSERT_NE(relaid, nullptr);
    // The same address proves that the spare was used and no new surface was made. The pixel
    // comparison after it proves that nothing of the spare's old pattern shows through, not even
    // in the clear row.
    EXPECT_EQ(relaid->baseAddress(), spareBytes);
    EXPECT_TRUE(relaid->pixelBuffer() == drawn->pixelBuffer());

    // Pictures that do not line up are left to the renderer.
    struct Case {
        const char* name;
        std::vector<WKSceneContent::Picture> pictures;
        Rect bounds;
    };
    // Each case breaks one condition. A 20 x 15 picture at scale 1 covers the same points as a 40
    // x 30 one at scale 2 but has fewer pixels; a 40 x 20 picture leaves the lowest 10 rows
    // uncovered; bounds starting at x = 2 would need an offset; and with no picture there is
    // nothing to lay.
    const std::vector<Case> cases{
        {"a picture at another scale", {{patternedSurface(40, 30, 0), 2, {}}, {patternedSurface(20, 15, 0), 1, {}}}, bounds},
        {"a smaller picture", {{patternedSurface(40, 30, 0), 2, {}}, {patternedSurface(40, 20, 0), 2, {}}}, bounds},
        {"a part away from the origin", {{patternedSurface(40, 30, 0), 2, {}}}, Rect::make(2, 0, 18, 15)},
        {"no picture", {}, bounds},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        const WKSceneContent unaligned(testCase.pictures);
        // Records whether the callback ran. Taking a spare and then giving up would use it for
        // nothing, so the check for alignment must come first.
        bool spareAsked = false;
        EXPECT_EQ(unaligned.surfaceOfPicturesLinedUpWithBoundsScale(testCase.bounds, 2,
                                                                    [&] {
                                                                        spareAsked = true;
                                                                        return nullptr;
                                                                    }),
                  nullptr);
        EXPECT_FALSE(spareAsked) << "a spare is asked for only once the pictures line up";
    }
}

// A clear picture of `width` x `height` pixels with one half-covered pixel
// in each of `rows`.
std::shared_ptr<TKPixelSurface> surfaceDrawnInRows(int width, int height, const std::vector<int>& rows) {
    std::shared_ptr<TKPixelSurface> surface = TKPixelSurface::surfaceWithPixelSize(width, height);
    for (const int y : rows) {
        // The pixel moves along with its row, for example to column 29 in row 29 at width 40, and
        // to column 1 in row 5 at width 4. A search for drawn rows that looks at the first column
        // alone would miss it. The rows passed in must be below `height`.
        surface->pixelBuffer().setPixelAt(y % width, y, TKPixel{40, 0, 60, 128});
    }
    return surface;
}

// Drawn rows are a half-open range in pixels, from the first row with anything in it to one past
// the last. Content carries the range with each layer's picture, so a mistake in it would cut
// drawn rows off the result.
TEST_F(WKSceneSnapshotTests, ALayersDrawnRowsAreReadOnceForEachSurfaceAndBoundWhatIsLaidOver) {
    struct Case {
        const char* name;
        std::vector<int> rows;
        WKSceneContent::Rows drawn;
    };
    // Rows 2 and 3 give {2, 4}. Rows 1 and 4 give the single range {1, 5}, which takes in the
    // clear rows 2 and 3 between them.
    const std::vector<Case> cases{
        {"nothing drawn", {}, {6, 6}},
        {"the first row", {0}, {0, 1}},
        {"the last row", {5}, {5, 6}},
        {"a band", {2, 3}, {2, 4}},
        {"two rows with clear rows between", {1, 4}, {1, 5}},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        const WKSceneContent::Rows drawn =
            WKSceneContent::drawnRowsOfSurface(*surfaceDrawnInRows(4, 6, testCase.rows));
        // Lengths are compared first because an empty range may stand anywhere: {0, 0} is as good
        // as {6, 6} when nothing is drawn. The exact ends are checked below only for ranges that
        // hold a row.
        EXPECT_EQ(drawn.end - drawn.begin, testCase.drawn.end - testCase.drawn.begin);
        if (testCase.drawn.end > testCase.drawn.begin) {
            EXPECT_TRUE(drawn == testCase.drawn) << drawn.begin << ".." << drawn.end;
        }
    }

    auto layer = std::make_shared<WKSceneLayer>(1);
    EXPECT_TRUE(layer->drawnRows() == (WKSceneContent::Rows{0, 0})) << "no surface, no rows";
    std::shared_ptr<TKPixelSurface> band = surfaceDrawnInRows(40, 30, {20, 21, 22, 29});
    layer->setSurfaceScale(band, 2);
    // The range counts the surface's pixels, not points: row 29 gives the end 30 although the
    // scale is 2.
    EXPECT_TRUE(layer->drawnRows() == (WKSceneContent::Rows{20, 30}));
    // Rows read for this surface stand while it is set again; a new one is read anew.
    band->pixelBuffer().setPixelAt(0, 3, TKPixel{0, 0, 0, 255});
    layer->setSurfaceScale(band, 2);
    // Row 3 now has a pixel, and reading again would give {3, 30}. The old range stays because the
    // layer was given the same surface, so drawing into a surface that is already set does not
    // widen its range.
    EXPECT_TRUE(layer->drawnRows() == (WKSceneContent::Rows{20, 30}));
    layer->setSurfaceScale(surfaceDrawnInRows(40, 30, {3}), 2);
    EXPECT_TRUE(layer->drawnRows() == (WKSceneContent::Rows{3, 4}));

    // Laid over a frame within its drawn rows, the picture is the renderer's.
    auto frame = std::make_shared<WKSceneLayer>(0);
    frame->setSurfaceScale(patternedSurface(40, 30, 0), 2);
    // Rows 0 and 29 are the first and last of the surface, so the range {0, 30} reaches both edges
    // and an end that is off by one would show in the comparison below.
    layer->setSurfaceScale(surfaceDrawnInRows(40, 30, {0, 7, 8, 29}), 2);
    const std::shared_ptr<const WKSceneContent> content =
        WKSceneContent::contentOfLayersExcludingContextIDs({frame, layer}, {});
    ASSERT_EQ(content->pictures().size(), 2u);
    ASSERT_TRUE(content->pictures()[1].drawnRows.has_value());
    EXPECT_TRUE(*content->pictures()[1].drawnRows == (WKSceneContent::Rows{0, 30}));
    const Rect bounds = Rect::make(0, 0, 20, 15);
    const std::shared_ptr<TKPixelSurface> laid = content->surfaceOfPicturesLinedUpWithBoundsScale(bounds, 2);
    ASSERT_NE(laid, nullptr);
    const std::shared_ptr<TKPixelSurface> drawn =
        TKRenderer::surfaceWithLayerScale(content->layerWithBounds(bounds), 2);
    ASSERT_NE(drawn, nullptr);
    EXPECT_TRUE(laid->pixelBuffer() == drawn->pixelBuffer());
}

TEST_F(WKSceneSnapshotTests, ASnapshotKeepsThePictureOfItsMomentAndOutlivesItsScene) {
    std::shared_ptr<WKScene> scene = drawnScene(kMail, "mail");
    // Created but not captured yet. The drawing is first asked for after the scene has turned and
    // gone, so the snapshot must have taken hold of the pictures here.
    std::shared_ptr<WKSceneSnapshot> snapshot = scene->createSnapshotWithContext(wholeSceneContext(scene));
    ASSERT_NE(snapshot, nullptr);
    // Turned, the status bar runs along the right edge; then the scene goes.
    scene->updateSettingsWithBlock([](WKSMutableSceneSettings& settings) {
        settings.setInterfaceOrientation(TKInterfaceOrientation::LandscapeRight);
    });
    // Gives mail the time to commit its turned picture, so that the scene really shows something
    // else before it is destroyed.
    RunLoop::advance(kMailLatency);
    WKSceneManager::sharedInstance()->destroySceneWithTransitionContext("mail", nullptr);
    ASSERT_FALSE(scene->isValid());

    std::shared_ptr<TKPixelSurface> surface = snapshot->PixelSurface();
    ASSERT_NE(surface, nullptr);
    EXPECT_FALSE(showsApplication(surface->pixelBuffer(), kStatusBarX, kStatusBarY, kMail));
    // x = 117 is near the right edge of the 120 points, where the turned status bar would run.
    // Finding the application there shows that the picture is from before the turn.
    EXPECT_TRUE(showsApplication(surface->pixelBuffer(), 117, 100, kMail));
    EXPECT_EQ(snapshot->context()->sceneID(), "mail");
    // Capturing again draws nothing new.
    EXPECT_TRUE(snapshot->capture());
    EXPECT_EQ(snapshot->PixelSurface(), surface);
}

TEST_F(WKSceneSnapshotTests, ASnapshotKeepsACopyOfItsContext) {
    std::shared_ptr<WKScene> scene = drawnScene(kMail, "mail");
    std::shared_ptr<WKSceneSnapshotContext> context = wholeSceneContext(scene);
    std::shared_ptr<WKSceneSnapshot> snapshot = scene->createSnapshotWithContext(context);
    // Changed after the snapshot was created and before it is drawn, so both the context it
    // reports and the size it draws would be 10 x 10 if it shared this object.
    context->setFrame(Rect::make(0, 0, 10, 10));
    EXPECT_EQ(snapshot->context()->frame(), Rect::make(0, 0, 120, 200));
    EXPECT_EQ(snapshot->PixelSurface()->width(), 120);
}

TEST_F(WKSceneSnapshotTests, SnapshotsOfTheSamePicturesFrameAndScaleShareOneDrawing) {
    std::shared_ptr<WKScene> scene = drawnScene(kMail, "mail");
    const std::uint32_t statusBar = scene->clientSettings()->statusBarContextID();
    struct Case {
        const char* name;
        std::function<void(WKSceneSnapshotContext&)> change;
        bool shared;
    };
    // What decides is which pictures are drawn, in which frame and at which scale. The name and
    // the opacity do not count, nor does leaving out a context the scene lacks, as the same
    // pictures remain.
    const std::vector<Case> cases{
        {"the same context", [](WKSceneSnapshotContext&) {}, true},
        {"another name, opaque",
         [](WKSceneSnapshotContext& context) {
             context.setName("Other");
             context.setOpaque(true);
         },
         true},
        {"a context the scene does not have left out",
         [](WKSceneSnapshotContext& context) { context.setContextIDsToExclude({999999}); }, true},
        {"the status bar left out",
         [&](WKSceneSnapshotContext& context) { context.setContextIDsToExclude({statusBar}); }, false},
        {"another frame",
         [](WKSceneSnapshotContext& context) { context.setFrame(Rect::make(0, 0, 60, 100)); }, false},
        {"another scale", [](WKSceneSnapshotContext& context) { context.setScale(2); }, false},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        std::shared_ptr<WKSceneSnapshot> first = scene->createSnapshotWithContext(wholeSceneContext(scene));
        ASSERT_NE(first, nullptr);
        // Held until the end of the round, so its address cannot be given to a new surface and
        // make two separate drawings look like a shared one.
        const std::shared_ptr<TKPixelSurface> drawn = first->PixelSurface();
        std::shared_ptr<WKSceneSnapshotContext> context = wholeSceneContext(scene);
        testCase.change(*context);
        std::shared_ptr<WKSceneSnapshot> second = scene->createSnapshotWithContext(context);
        ASSERT_NE(second, nullptr);
        EXPECT_EQ(second->PixelSurface() == drawn, testCase.shared);
        // Sharing a drawing must not mean sharing a context: the second snapshot still reports the
        // name it was created with.
        EXPECT_EQ(second->context()->name(), context->name());
    }
}

TEST_F(WKSceneSnapshotTests, ASnapshotAfterTheClientDrewAgainShowsItsNewPicture) {
    std::shared_ptr<WKScene> scene = drawnScene(kMail, "mail");
    std::shared_ptr<WKSceneSnapshot> before = scene->createSnapshotWithContext(wholeSceneContext(scene));
    ASSERT_NE(before, nullptr);
    // Draws the first snapshot before the client changes, so the later one has a finished drawing
    // that it could wrongly take over.
    ASSERT_NE(before->PixelSurface(), nullptr);
    // Turned, the status bar runs along the right edge.
    scene->updateSettingsWithBlock([](WKSMutableSceneSettings& settings) {
        settings.setInterfaceOrientation(TKInterfaceOrientation::LandscapeRight);
    });
    RunLoop::advance(kMailLatency);
    std::shared_ptr<TKPixelSurface> after =
        scene->createSnapshotWithContext(wholeSceneContext(scene))->PixelSurface();
    ASSERT_NE(after, nullptr);
    EXPECT_NE(after, before->PixelSurface());
    // The status bar has left this point in the new picture, while the earlier snapshot still
    // shows it there.
    EXPECT_TRUE(showsApplication(after->pixelBuffer(), kStatusBarX, kStatusBarY, kMail));
    EXPECT_FALSE(showsApplication(before->PixelSurface()->pixelBuffer(), kStatusBarX, kStatusBarY, kMail));
}

TEST_F(WKSceneSnapshotTests, ContextsThatCannotGiveASnapshotAreRefused) {
    std::shared_ptr<WKScene> mail = drawnScene(kMail, "mail");
    // Created without waiting for a commit, unlike the other two, so that notes has nothing drawn
    // when its case runs.
    std::shared_ptr<WKScene> notes = createScene(launchApplication(kNotes), "notes");
    std::shared_ptr<WKScene> maps = drawnScene(kMaps, "maps");
    // Taken while maps still exists, because the case is about creating a snapshot from an
    // ordinary context after its scene has been destroyed.
    std::shared_ptr<WKSceneSnapshotContext> gone = wholeSceneContext(maps);
    WKSceneManager::sharedInstance()->destroySceneWithTransitionContext("maps", nullptr);
    struct Case {
        const char* name;
        std::shared_ptr<WKScene> scene;
        std::function<std::shared_ptr<WKSceneSnapshotContext>()> context;
        const char* reason;
    };
    // Returns a function that builds a fresh context and applies `change` to it. `change` is
    // captured by value since it is a parameter and ends with this call; `mail` is captured by
    // reference and lives as long as the test.
    auto mailContext = [&](const std::function<void(WKSceneSnapshotContext&)>& change) {
        return [&, change] {
            std::shared_ptr<WKSceneSnapshotContext> context = wholeSceneContext(mail);
            change(*context);
            return context;
        };
    };
    // NaN compares false with everything, so a check that merely turns away scales of 0 or less
    // would let it through.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const std::vector<Case> cases{
        {"no context", mail, [] { return nullptr; }, "there is no snapshot context"},
        {"another scene's context", mail, mailContext([](auto& c) { c.setSceneID("notes"); }),
         "the context is for another scene"},
        {"an empty frame", mail, mailContext([](auto& c) { c.setFrame(Rect::make(0, 0, 0, 10)); }),
         "the context's frame is empty or not finite"},
        {"an endless frame", mail, mailContext([](auto& c) {
             c.setFrame(Rect::make(0, 0, std::numeric_limits<double>::infinity(), 10));
         }),
         "the context's frame is empty or not finite"},
        {"scale 0", mail, mailContext([](auto& c) { c.setScale(0); }),
         "the context's scale is not a positive number"},
        {"a negative scale", mail, mailContext([](auto& c) { c.setScale(-2); }),
         "the context's scale is not a positive number"},
        {"no scale", mail, mailContext([nan](auto& c) { c.setScale(nan); }),
         "the context's scale is not a positive number"},
        {"a scene not drawn yet", notes, [&] { return wholeSceneContext(notes); },
         "its client has drawn nothing yet"},
        {"a destroyed scene", maps, [&] { return gone; }, "the scene has been destroyed"},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        // Cleared in each round because several cases share a reason. The count of 1 then stands
        // for this refusal alone, and shows that it is logged once, not repeatedly.
        TestEnvironment::logs().clear();
        EXPECT_EQ(testCase.scene->createSnapshotWithContext(testCase.context()), nullptr);
        EXPECT_EQ(TestEnvironment::logs().recordsContaining(testCase.reason).size(), 1u);
    }
}

} // namespace
