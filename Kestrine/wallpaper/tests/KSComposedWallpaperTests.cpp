/*
 * Exercises composed wallpapers from end to end: reading a layered description from a property
 * list, drawing it into one image, and using it as the wallpaper that the lock and home screens
 * share. The specification tests need no set-up. The builder tests use a fixture with a 40 by 80
 * screen and a folder and file cache of its own; the controller tests build on that fixture but
 * take their controller from the shell's services. Deferred work is driven by running the run loop
 * until it is idle, before its results are read.
 */
#include "base/KSShellServices.h"
#include "wallpaper/KSComposedWallpaperBuilder.h"
#include "wallpaper/KSComposedWallpaperSpecification.h"
#include "wallpaper/KSWallpaperController.h"
#include "wallpaper/KSWallpaperControllerTestApi.h"

#include "dispatch/RunLoop.h"
#include "foundation/FileManager.h"
#include "foundation/PropertyList.h"
#include "graphics/TKColor.h"
#include "graphics/TKImage.h"
#include "graphics/TKPixelBuffer.h"
#include "kestrinefoundation/KSFFileCache.h"
#include "toolkit/TKScreen.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// The model is written only when given, so tests can cover layers with a named colour model as
// well as layers that have just their components.
Value colorLayer(Value components, std::optional<std::string> model = std::nullopt) {
    Value layer{{"type", "color"}, {"value", std::move(components)}};
    if (model) layer.set("colorModel", Value(*model));
    return layer;
}

// The version is fixed at the accepted 1, so whatever is missing from the result was refused
// because of its layer.
std::shared_ptr<const KSComposedWallpaperSpecification> compositionWithLayers(Value::Array layers) {
    return KSComposedWallpaperSpecification::withPropertyList(
        Value{{"version", 1}, {"layers", Value(std::move(layers))}});
}

TEST(KSComposedWallpaperSpecificationTests, TheVersionMustBeTheNumberOne) {
    // The number may be whole or floating, but the text "1" is not taken for it. A wrong version,
    // a list at the top level and unreadable bytes each give no specification at all, unlike a bad
    // layer, which is merely left out.
    EXPECT_TRUE(KSComposedWallpaperSpecification::withPropertyList(Value{{"version", 1.0}}));
    // A missing layer list is no error; it reads as a composition without layers.
    EXPECT_TRUE(KSComposedWallpaperSpecification::withPropertyList(Value{{"version", 1}})->layers().empty());
    EXPECT_FALSE(KSComposedWallpaperSpecification::withPropertyList(Value{{"version", "1"}}));
    EXPECT_FALSE(KSComposedWallpaperSpecification::withPropertyList(Value{{"version", 2}}));
    EXPECT_FALSE(KSComposedWallpaperSpecification::withPropertyList(Value(Value::Array{})));
    EXPECT_FALSE(KSComposedWallpaperSpecification::withPropertyListData({'n', 'o', 'p', 'e'}));
}

TEST(KSComposedWallpaperSpecificationTests, MalformedLayersAreDroppedAndTheOthersKept) {
    const auto composition = compositionWithLayers({
        Value("not a dictionary"),
        Value{{"type", "gradient"}},
        colorLayer(Value{{"red", 1}, {"green", 0}}),
        colorLayer(Value{{"hue", 0}, {"saturation", 1}, {"brightness", 1}}, "HSB"),
        colorLayer(Value{{"red", "0.5"}, {"green", Value(Value::Array{})}, {"blue", 1}}),
        colorLayer(Value{{"hue", 0.5}, {"saturation", 1}, {"brightness", 1}}),
        Value{{"type", "image"}, {"URL", 5}},
        Value{{"type", "image"}, {"URL", "file:///tmp/a.png"}, {"sizing", "FIT"}},
        Value{{"type", "image"}, {"URL", "https://example.invalid/b.png"}, {"sizing", "center"}},
    });
    // Nine go in and four come out: the fifth, sixth, eighth and ninth. The layer labelled "HSB"
    // is dropped although its components are complete, while hue, saturation and brightness
    // without a label are kept.
    ASSERT_EQ(composition->layers().size(), 4u);
    const auto* components =
        dynamic_cast<const KSComposedWallpaperSpecificationColorLayer*>(composition->layers()[0].get());
    ASSERT_TRUE(components);
    // The text "0.5" reads as a number, and a component that is there but is no number reads as 0.
    // A component that is missing altogether, like blue in the third layer, drops the layer
    // instead.
    EXPECT_EQ(*components->color(), TKColor(0.5, 0, 1, 1));
    const auto* hsb =
        dynamic_cast<const KSComposedWallpaperSpecificationColorLayer*>(composition->layers()[1].get());
    ASSERT_TRUE(hsb);
    // Hue 0.5 at full saturation and brightness is cyan: red 0, green 1, blue 1. Red here would
    // mean that the labelled layer had been kept.
    EXPECT_EQ(*hsb->color(), TKColor(0, 1, 1, 1));
    const auto* fit =
        dynamic_cast<const KSComposedWallpaperSpecificationImageLayer*>(composition->layers()[2].get());
    ASSERT_TRUE(fit);
    // Sizing names are case-sensitive: "FIT" is not "fit", and an unknown name falls back to fill
    // without costing the layer.
    EXPECT_EQ(fit->sizingMode(), KSComposedWallpaperSizingModeFill);
    const auto* center =
        dynamic_cast<const KSComposedWallpaperSpecificationImageLayer*>(composition->layers()[3].get());
    ASSERT_TRUE(center);
    EXPECT_EQ(center->sizingMode(), KSComposedWallpaperSizingModeCenter);
}

TEST(KSComposedWallpaperSpecificationTests, OnlyFileAndHTTPSImagesAreAccepted) {
    // The refused forms are other schemes, a file address that names a host, a bare path without a
    // scheme, and https with nothing behind it.
    for (const char* url : {"http://example.invalid/a.png", "ftp://example.invalid/a.png", "data:image/png;base64,AA",
                            "file://host/a.png", "/tmp/a.png", "https:"}) {
        EXPECT_TRUE(compositionWithLayers({Value{{"type", "image"}, {"URL", url}}})->layers().empty()) << url;
    }
    // The scheme, unlike the sizing name, is matched in any case.
    EXPECT_EQ(compositionWithLayers({Value{{"type", "image"}, {"URL", "HTTPS://example.invalid/a.png"}}})
                  ->layers()
                  .size(),
              1u);
}

TEST(KSComposedWallpaperSpecificationTests, TheWrittenFormReadsBackToEqualLayers) {
    const auto composition = compositionWithLayers({
        colorLayer(Value{{"hue", 0}, {"saturation", 1}, {"brightness", 1}}),
        Value{{"type", "image"}, {"URL", "file:///tmp/a.png"}, {"sizing", "fit"}},
        Value{{"type", "image"}, {"URL", "file:///tmp/a.png"}},
    });
    const Value written = composition->propertyListRepresentation();
    EXPECT_EQ(written["version"].integerValue(), 1);
    // The colour went in as hue, saturation and brightness but is written as red, green and blue;
    // hue 0 at full strength is pure red, hence the 1 below.
    EXPECT_EQ(written["layers"][0]["colorModel"].stringValue(), "RGB");
    EXPECT_EQ(written["layers"][0]["value"]["red"].doubleValue(), 1);
    const auto bytes = PropertyList::write(written, PropertyList::Format::Binary);
    ASSERT_TRUE(bytes);
    const auto readBack = KSComposedWallpaperSpecification::withPropertyListData(bytes.bytes);
    ASSERT_TRUE(readBack);
    // One of the images was given without a sizing, so this also shows that its default mode
    // survives being written and read.
    EXPECT_TRUE(readBack->isEqual(*composition));
    // The two image layers share one asset.
    EXPECT_EQ(composition->allAssetURLs(), std::set<std::string>{"file:///tmp/a.png"});
    // A layer with a mode no written form names is left out of the list.
    const auto odd = KSComposedWallpaperSpecification::compositionWithLayers(
        {KSComposedWallpaperSpecificationImageLayer::layerWithImageURLSizingMode("file:///tmp/a.png", 9)});
    EXPECT_TRUE(odd->propertyListRepresentation()["layers"].arrayValue().empty());
}

// A folder of the test's own with picture files in it.
class KSComposedWallpaperBuilderTests : public ::testing::Test {
protected:
    void SetUp() override {
        // The main screen is shared by the whole process, so the old one is kept for TearDown to
        // put back; without that, later tests would run on a 40 by 80 screen.
        _previousScreen = TKScreen::mainScreen();
        TKScreen::setMainScreen(TKScreen::withSizeScaleIdiom({40, 80}, 1, TKUserInterfaceIdiom::Phone));
        // The process number keeps test runs that overlap out of each other's folder. Tests within
        // one process reuse the same name, so a leftover folder is removed before the new one is
        // made.
        folder = FileManager::join(FileManager::temporaryDirectory(), "composed-" + std::to_string(::getpid()));
        FileManager::removeItem(folder);
        FileManager::createDirectory(FileManager::join(folder, "cache"));
        // The single retry interval of 15 is what AFailedFetchWaitsForItsRetryInterval counts on
        // when it advances by 16.
        cache = std::make_shared<KSFFileCache>(std::make_shared<KSFFileCacheFileStore>(FileManager::join(folder, "cache")),
                                               std::make_shared<KSFFileCacheURLFaultHandler>(std::vector<double>{15}),
                                               KSFFileCache::Limits{1 << 20, 10, 1e6, 1e6});
        builder = std::make_shared<KSComposedWallpaperBuilder>(cache);
    }
    void TearDown() override {
        FileManager::removeItem(folder);
        TKScreen::setMainScreen(_previousScreen);
    }

    // A picture file of one colour; answers its address.
    std::string writePicture(const std::string& name, int width, int height, TKPixel pixel) {
        auto pixels = std::make_shared<TKPixelBuffer>(width, height);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) pixels->setPixelAt(x, y, pixel);
        }
        const auto image = TKImage::imageWithPixelBufferScaleOrientationAlphaInfo(pixels, 1, TKImageOrientation::Up,
                                                                                  TKImageAlphaInfo::None);
        const std::string path = FileManager::join(folder, name);
        // The result tests false when the write succeeded, hence EXPECT_FALSE.
        EXPECT_FALSE(FileManager::writeAtomically(path, *image->pngData()));
        // An absolute path behind the two slashes gives an address without a host, the form of
        // file address the specification accepts.
        return "file://" + path;
    }

    // What one build handed to its completion. The count lets a test tell a single completion from
    // none or from several.
    struct Built {
        std::shared_ptr<TKImage> image;
        std::vector<KSComposedWallpaperBuilder::DrawnLayer> drawn;
        int calls = 0;
    };
    Built build(const std::shared_ptr<const KSComposedWallpaperSpecification>& composition,
                Size size = {40, 80}) {
        Built built;
        builder->buildWallpaperOfSizeFromSpecification(
            size, composition,
            [&built](std::shared_ptr<TKImage> image,
                     std::vector<KSComposedWallpaperBuilder::DrawnLayer> drawn) {
                built.image = std::move(image);
                built.drawn = std::move(drawn);
                ++built.calls;
            });
        // The completion writes to the local above by reference, so it has to run before this
        // method returns; a later one would write to an object that is gone.
        RunLoop::runUntilIdle();
        return built;
    }
    static TKPixel pixelAt(const TKImage& image, int x, int y) { return image.pixelBuffer()->pixelAt(x, y); }

    std::string folder;
    std::shared_ptr<KSFFileCache> cache;
    std::shared_ptr<KSComposedWallpaperBuilder> builder;
    std::shared_ptr<TKScreen> _previousScreen;
};

TEST_F(KSComposedWallpaperBuilderTests, NoLayersGiveAnOpaqueEmptyImageAtOnce) {
    Built built;
    builder->buildWallpaperOfSizeFromSpecification(
        {40, 80}, KSComposedWallpaperSpecification::compositionWithLayers({}),
        [&built](std::shared_ptr<TKImage> image, std::vector<KSComposedWallpaperBuilder::DrawnLayer> drawn) {
            built.image = std::move(image);
            built.drawn = std::move(drawn);
            ++built.calls;
        });
    // The run loop has not been run here, which is why this test does not use build(): the
    // completion must have come before the call returned.
    EXPECT_EQ(built.calls, 1);
    ASSERT_TRUE(built.image);
    EXPECT_EQ(built.image->size(), (Size{40, 80}));
    // The alpha is full even though no layer has painted anything.
    EXPECT_EQ(pixelAt(*built.image, 5, 5).alpha, 255);
    EXPECT_TRUE(built.drawn.empty());
    // With no image layer there is nothing to fetch, so the cache stays empty.
    EXPECT_EQ(cache->fileCount(), 0u);
}

TEST_F(KSComposedWallpaperBuilderTests, ImagesAreSizedByTheirModeAndCentred) {
    const std::string landscape = writePicture("landscape.png", 20, 10, TKPixel{0, 0, 255, 255});
    const std::string portrait = writePicture("portrait.png", 10, 40, TKPixel{0, 0, 255, 255});
    const std::string square = writePicture("square.png", 10, 10, TKPixel{0, 0, 255, 255});
    struct Case {
        std::string url;
        const char* sizing;
        Rect rect;
    };
    // The target is 40 by 80. The 20 by 10 picture fills it at factor 8, giving 160 by 80, and
    // centring puts its left edge at (40 - 160) / 2 = -60. The 10 by 40 one fits at factor 2,
    // giving 20 by 80 at x = 10. The square becomes 40 by 40 in both modes, at y = (80 - 40) / 2 =
    // 20, so fill does not cover the height for it. Center keeps 10 by 10, at 15 and 35.
    for (const Case& c : {Case{landscape, "fill", Rect::make(-60, 0, 160, 80)},
                          Case{portrait, "fit", Rect::make(10, 0, 20, 80)},
                          Case{square, "fill", Rect::make(0, 20, 40, 40)},
                          Case{square, "fit", Rect::make(0, 20, 40, 40)},
                          Case{square, "center", Rect::make(15, 35, 10, 10)}}) {
        const Built built =
            build(compositionWithLayers({Value{{"type", "image"}, {"URL", c.url}, {"sizing", c.sizing}}}));
        ASSERT_EQ(built.drawn.size(), 1u) << c.url << " " << c.sizing;
        EXPECT_EQ(std::get<Rect>(built.drawn[0]), c.rect) << c.url << " " << c.sizing;
    }
}

TEST_F(KSComposedWallpaperBuilderTests, LayersDrawBottomFirstAndAMissingAssetIsSkipped) {
    const std::string red = writePicture("red.png", 10, 10, TKPixel{255, 0, 0, 255});
    const Built built = build(compositionWithLayers({
        colorLayer(Value{{"red", 0}, {"green", 1}, {"blue", 0}}),
        Value{{"type", "image"}, {"URL", red}, {"sizing", "center"}},
        Value{{"type", "image"}, {"URL", "file://" + FileManager::join(folder, "missing.png")}},
        Value{{"type", "image"}, {"URL", red}, {"sizing", "center"}},
    }));
    EXPECT_EQ(built.calls, 1);
    // Four layers were given; the one whose file is missing is left out, and the build still
    // completes, once, with the others.
    ASSERT_EQ(built.drawn.size(), 3u);
    ASSERT_TRUE(built.image);
    // The centred picture spans 15 to 25 across and 35 to 45 down, so the corner shows the green
    // layer below it. The middle would be green too if the colour were drawn after the picture.
    EXPECT_EQ(pixelAt(*built.image, 0, 0).green, 255);
    EXPECT_EQ(pixelAt(*built.image, 20, 40).red, 255);
    // The shared asset was fetched once.
    EXPECT_EQ(cache->fileCount(), 1u);
}

TEST_F(KSComposedWallpaperBuilderTests, ALinkInPlaceOfAnAssetIsNotFollowed) {
    const std::string red = writePicture("red.png", 10, 10, TKPixel{255, 0, 0, 255});
    const std::string link = FileManager::join(folder, "link.png");
    ASSERT_EQ(::symlink(red.substr(7).c_str(), link.c_str()), 0);
    const Built built = build(compositionWithLayers({Value{{"type", "image"}, {"URL", "file://" + link}}}));
    EXPECT_EQ(built.calls, 1);
    // The link leads to a readable picture, so nothing drawn means that the link itself was
    // refused, not that its file was missing.
    EXPECT_TRUE(built.drawn.empty());
}

TEST_F(KSComposedWallpaperBuilderTests, AFailedFetchWaitsForItsRetryInterval) {
    const std::string later = FileManager::join(folder, "later.png");
    const std::string url = "file://" + later;
    EXPECT_TRUE(build(compositionWithLayers({Value{{"type", "image"}, {"URL", url}}})).drawn.empty());
    writePicture("later.png", 10, 10, TKPixel{255, 0, 0, 255});
    // The file exists by now, but the fixture's one cache serves all three builds and still
    // remembers the failure, so the picture stays out until the interval has passed.
    EXPECT_TRUE(build(compositionWithLayers({Value{{"type", "image"}, {"URL", url}}})).drawn.empty());
    // Just beyond the interval of 15 set in SetUp; the next build may try the file again and draws
    // it.
    RunLoop::advance(16);
    EXPECT_EQ(build(compositionWithLayers({Value{{"type", "image"}, {"URL", url}}})).drawn.size(), 1u);
}

// Adds nothing to the fixture. Its tests use the small main screen and pixelAt, but the shell's
// own controller and cache instead of the fixture's builder and cache.
class KSComposedWallpaperControllerTests : public KSComposedWallpaperBuilderTests {};

TEST_F(KSComposedWallpaperControllerTests, AnOverrideBecomesTheSharedWallpaper) {
    const auto controller = KSShellServices::current().wallpaper().wallpaperController();
    const auto composition =
        compositionWithLayers({colorLayer(Value{{"red", 1}, {"green", 0}, {"blue", 0}})});
    controller->setOverriddenComposedWallpaperSpecification(composition);
    RunLoop::runUntilIdle();
    const auto manager = controller->wallpaperConfigurationManager();
    const auto lock = manager->lockScreenWallpaperConfiguration();
    ASSERT_TRUE(lock);
    // The same object serves both locations, not two equal ones.
    EXPECT_EQ(lock, manager->homeScreenWallpaperConfiguration());
    EXPECT_EQ(lock->wallpaperOptions().name, "SharedComposedWallpaper");
    EXPECT_EQ(pixelAt(*lock->wallpaperImage(), 3, 3).red, 255);

    // The same composition again builds nothing new.
    controller->setOverriddenComposedWallpaperSpecification(composition);
    RunLoop::runUntilIdle();
    // Comparing the object and not its picture is what shows this, since a rebuilt red image would
    // look the same.
    EXPECT_EQ(manager->lockScreenWallpaperConfiguration(), lock);
    // Clearing it keeps what it built.
    controller->setOverriddenComposedWallpaperSpecification(nullptr);
    RunLoop::runUntilIdle();
    EXPECT_EQ(manager->lockScreenWallpaperConfiguration(), lock);
}

TEST_F(KSComposedWallpaperControllerTests, TheDownloadCacheIsTheShellsOwn) {
    const auto cache = KSShellServices::current().wallpaper().wallpaperController()->downloadedWallpaperCache();
    ASSERT_TRUE(cache);
    // Asking again must give the same cache, or each caller would have a separate record of files
    // and failed fetches.
    EXPECT_EQ(cache, KSShellServices::current().wallpaper().wallpaperController()->downloadedWallpaperCache());
    const std::string& path = cache->store()->folder();
    EXPECT_EQ(FileManager::lastPathComponent(path), "Cache");
    struct stat status {};
    ASSERT_EQ(::stat(path.c_str(), &status), 0);
    // The mask strips the file type from the mode and leaves the permissions: the owner has full
    // access, group and others none.
    EXPECT_EQ(status.st_mode & 0777, 0700u);
    EXPECT_EQ(cache->limits().maximumSize, 104857600u);
    EXPECT_EQ(cache->limits().maximumFileCount, 200u);
    // The waits grow from 15 to 600, unlike the fixture's cache, which has one interval.
    EXPECT_EQ(cache->faultHandler()->retryIntervals(), (std::vector<double>{15, 30, 60, 300, 600}));
}

TEST_F(KSComposedWallpaperControllerTests, ReloadingWithFlushKeepsTheWallpaperInAFreshManager) {
    const auto controller = KSShellServices::current().wallpaper().wallpaperController();
    // The pixels are left as the buffer starts out, because the test compares just the type and
    // the size.
    auto pixels = std::make_shared<TKPixelBuffer>(40, 80);
    controller->setWallpaperImageForVariant(
        TKImage::imageWithPixelBufferScaleOrientationAlphaInfo(pixels, 1, TKImageOrientation::Up, TKImageAlphaInfo::None),
        KSWallpaperVariantLockScreen);
    const auto before = controller->wallpaperConfigurationManager();
    const auto lock = before->lockScreenWallpaperConfiguration();
    int completions = 0;
    KSWallpaperControllerTestApi::reloadWallpaperAndFlushCachesCompletionHandler(
        *controller, false, [&completions] { ++completions; });
    // Without a flush the completion has already run when the call returns, with no turn of the
    // run loop, and the manager stays the same object.
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(controller->wallpaperConfigurationManager(), before);
    KSWallpaperControllerTestApi::reloadWallpaperAndFlushCachesCompletionHandler(
        *controller, true, [&completions] { ++completions; });
    RunLoop::runUntilIdle();
    // The counter runs on from the first reload, so 2 means that the flushing one completed
    // exactly once.
    EXPECT_EQ(completions, 2);
    EXPECT_NE(controller->wallpaperConfigurationManager(), before);
    // The fresh manager reads the stored wallpaper again.
    const auto reread = controller->wallpaperConfigurationManager()->lockScreenWallpaperConfiguration();
    ASSERT_TRUE(reread);
    // A different configuration object with the same type and pixel size shows that the wallpaper
    // was read back and not carried over from the old manager.
    EXPECT_NE(reread, lock);
    EXPECT_EQ(reread->wallpaperType(), lock->wallpaperType());
    ASSERT_TRUE(reread->wallpaperImage());
    EXPECT_EQ(reread->wallpaperImage()->pixelWidth(), 40);
    EXPECT_EQ(reread->wallpaperImage()->pixelHeight(), 80);
}

} // namespace
