/*
 * Checks which analytics values the wallpaper code reports, first with a logger used alone and
 * then through the wallpaper controller. A logger update takes locations, a video flag, a
 * procedural flag and a name, derives a type and identifier from them, and saving sends the
 * current values to the shared counters. Because those counters outlive a test, every tracked key
 * is first overwritten with a marker, and a key that still holds it was not sent. Play counts take
 * a separate path through the stored wallpaper defaults and are sent in buckets.
 */
#include "base/KSShellServices.h"
#include "wallpaper/KSWallpaperController.h"
#include "wallpaper/KSWallpaperTallydLogger.h"

#include "base/KSDefaults.h"
#include "base/KSNotifications.h"

#include "analytics/AnalyticsCounters.h"
#include "dispatch/RunLoop.h"
#include "foundation/Clock.h"
#include "foundation/NotificationCenter.h"
#include "graphics/TKImage.h"
#include "kestrinefoundation/KSLocalDefaults.h"
#include "kestrinefoundation/KSWallpaperDefaults.h"
#include "toolkit/TKScreen.h"

#include <gtest/gtest.h>

#include <utility>

namespace {

constexpr const char* kLockType = "com.orvane.kestrine.wallpaper.lockscreen.type";
constexpr const char* kLockIdentifier = "com.orvane.kestrine.wallpaper.lockscreen.identifier";
constexpr const char* kHomeType = "com.orvane.kestrine.wallpaper.homescreen.type";
constexpr const char* kHomeIdentifier = "com.orvane.kestrine.wallpaper.homescreen.identifier";
constexpr const char* kShimra = "com.orvane.kestrine.shimrawallpaper.enabled";
constexpr const char* kShared = "com.orvane.kestrine.wallpaper.shared";
constexpr const char* kPlayCount = "com.orvane.kestrine.shimrawallpaper.playcount";
// Never a value the logger sends: shows that a key was not sent.
constexpr std::int64_t kUnsent = -77;

std::int64_t sent(const char* key) { return AnalyticsCounters::sharedInstance()->valueForScalarKey(key); }

// Has to cover each key that a test reads; one left out could still show a value from an earlier
// test.
void markUnsent() {
    for (const char* key : {kLockType, kLockIdentifier, kHomeType, kHomeIdentifier, kShimra, kShared, kPlayCount}) {
        AnalyticsCounters::sharedInstance()->setValueForScalarKey(key, kUnsent);
    }
}

class KSWallpaperTallydLoggerTests : public ::testing::Test {
protected:
    // The logger is new for each test but the counters are shared, so only the counters need
    // resetting.
    void SetUp() override { markUnsent(); }
    KSWallpaperTallydLogger logger;
};

TEST_F(KSWallpaperTallydLoggerTests, SharedStillNamedWallpaperIsReportedForBothLocations) {
    // One call for both locations makes the wallpaper shared, so each value appears twice and the
    // shared key is 1. A still picture with a name has type 3, and the name "42" is sent as the
    // number 42.
    logger.updateWallpaperTallydKeysForLocationsWithHasVideoHasProceduralName(KSFWallpaperLocationBoth, false, false,
                                                                            "42");
    logger.saveWallpaperTallydCurrentValues();
    EXPECT_EQ(sent(kLockType), 3);
    EXPECT_EQ(sent(kHomeType), 3);
    EXPECT_EQ(sent(kLockIdentifier), 42);
    EXPECT_EQ(sent(kHomeIdentifier), 42);
    EXPECT_EQ(sent(kShimra), 0);
    EXPECT_EQ(sent(kShared), 1);
}

TEST_F(KSWallpaperTallydLoggerTests, AHomeOnlyUpdateKeepsTheLockValuesAndSendsNoUnknownIdentifier) {
    logger.updateWallpaperTallydKeysForLocationsWithHasVideoHasProceduralName(KSFWallpaperLocationLockScreen, true,
                                                                            false, "7");
    // A separate update for one location ends the sharing. The empty name leaves the home
    // identifier unknown, so its key keeps the marker, while the lock screen still reports type 4,
    // identifier 7 and the enabled flag from its video.
    logger.updateWallpaperTallydKeysForLocationsWithHasVideoHasProceduralName(KSFWallpaperLocationHomeScreen, false,
                                                                            false, "");
    logger.saveWallpaperTallydCurrentValues();
    EXPECT_EQ(sent(kHomeType), 1);
    EXPECT_EQ(sent(kHomeIdentifier), kUnsent);
    EXPECT_EQ(sent(kShared), 0);
    EXPECT_EQ(sent(kLockType), 4);
    EXPECT_EQ(sent(kLockIdentifier), 7);
    EXPECT_EQ(sent(kShimra), 1);
}

TEST_F(KSWallpaperTallydLoggerTests, TypesFollowVideoNameAndProcedural) {
    struct Case {
        bool video;
        bool procedural;
        const char* name;
        std::int64_t type;
        std::int64_t identifier;
    };
    // A still is 1 and a video 2, and a name adds 2 to either, so a named video is 4; procedural
    // overrides them all with 0 but keeps the identifier. A name that is not a number gives 0,
    // while an empty or negative one gives -1, the value that is not sent.
    for (const Case& c : {Case{false, false, "", 1, -1}, Case{true, false, "", 2, -1},
                          Case{false, false, "Sunset", 3, 0}, Case{true, false, "12", 4, 12},
                          Case{true, true, "12", 0, 12}, Case{false, false, "-5", 3, -1}}) {
        // The same logger runs through all rows, so each update must replace the previous values
        // completely: the 12 before the last row may not survive into its -1.
        logger.updateWallpaperTallydKeysForLocationsWithHasVideoHasProceduralName(KSFWallpaperLocationLockScreen,
                                                                                c.video, c.procedural, c.name);
        EXPECT_EQ(logger.tallyd_lockscreenWallpaperType(), c.type) << c.name;
        EXPECT_EQ(logger.tallyd_lockscreenWallpaperIdentifier(), c.identifier) << c.name;
    }
}

TEST_F(KSWallpaperTallydLoggerTests, PlayCountsAreBucketed) {
    // A count is lowered to the nearest step at or below it: 9 stays in 1, 49 falls to 20, 999 to
    // 500. A step's own value, such as 10 or 50, already belongs to the new bucket.
    for (const auto& [count, bucket] : {std::pair{1, 1}, std::pair{9, 1}, std::pair{10, 10}, std::pair{49, 20},
                                        std::pair{50, 50}, std::pair{999, 500}, std::pair{1500, 1000}}) {
        EXPECT_EQ(KSWallpaperTallydLogger::playCountBucket(count), bucket) << count;
    }
}

TEST_F(KSWallpaperTallydLoggerTests, PlaysAreCountedPerDay) {
    const auto defaults = KSShellServices::current().base().localDefaults()->wallpaperDefaults();
    const Date now = Clock::current().now();
    // The last play is set to today, so the count carries on. Starting from 9 makes one play cross
    // a bucket edge, and the sent value moves from 1 to 10 along with the count.
    defaults->setDateShimraWallpaperLastPlayed(now);
    defaults->setShimraWallpaperPlayCount(9);
    logger.incrementShimraPlayCount();
    EXPECT_EQ(defaults->shimraWallpaperPlayCount(), 10);
    EXPECT_EQ(sent(kPlayCount), 10);

    // The first play of another day starts again at 1.
    defaults->setDateShimraWallpaperLastPlayed(Date::withTimeIntervalSinceReferenceDate(
        now.timeIntervalSinceReferenceDate() - 3 * 86400));
    logger.incrementShimraPlayCount();
    EXPECT_EQ(defaults->shimraWallpaperPlayCount(), 1);
    EXPECT_EQ(sent(kPlayCount), 1);
    // The new play also moves the stored date forward, or the next one today would start at 1
    // again. The comparison is exact, so the clock has to give the same instant throughout the
    // test.
    EXPECT_EQ(defaults->dateShimraWallpaperLastPlayed()->timeIntervalSinceReferenceDate(),
              now.timeIntervalSinceReferenceDate());
}

class KSWallpaperControllerAnalyticsTests : public ::testing::Test {
protected:
    void SetUp() override {
        _previousScreen = TKScreen::mainScreen();
        TKScreen::setMainScreen(TKScreen::withSizeScaleIdiom({40, 80}, 1, TKUserInterfaceIdiom::Phone));
        controller = KSShellServices::current().wallpaper().wallpaperController();
        // Marked last, so nothing sent while the controller was being fetched can pass for a
        // test's own result.
        markUnsent();
    }
    void TearDown() override { TKScreen::setMainScreen(_previousScreen); }

    static std::shared_ptr<TKImage> picture() {
        auto pixels = std::make_shared<TKPixelBuffer>(40, 80);
        return TKImage::imageWithPixelBufferScaleOrientationAlphaInfo(pixels, 1, TKImageOrientation::Up,
                                                                      TKImageAlphaInfo::None);
    }

    std::shared_ptr<KSWallpaperController> controller;
    std::shared_ptr<TKScreen> _previousScreen;
};

TEST_F(KSWallpaperControllerAnalyticsTests, EveryUpdateReportsWhatItApplied) {
    KSFWallpaperOptions options;
    options.name = "42";
    // Sets both locations in one call with a name, and the values are read straight afterwards, so
    // the controller has to update and send within the call.
    controller->wallpaperConfigurationManager()->setWallpaperImageWallpaperOptionsForVariants(
        picture(), options, KSFWallpaperLocationBoth);
    EXPECT_EQ(sent(kLockType), 3);
    EXPECT_EQ(sent(kHomeIdentifier), 42);
    EXPECT_EQ(sent(kShared), 1);

    // Setting a picture without options drops the name for the home screen, type 3 becoming 1, and
    // the two locations no longer count as shared.
    controller->setWallpaperImageForVariant(picture(), KSWallpaperVariantHomeScreen);
    EXPECT_EQ(sent(kHomeType), 1);
    EXPECT_EQ(sent(kShared), 0);
}

TEST_F(KSWallpaperControllerAnalyticsTests, MidnightSendsTheValuesAgain) {
    controller->setWallpaperImageForVariant(picture(), KSWallpaperVariantLockScreen);
    // Wipes what setting the picture has just sent, so that only a later send can be seen.
    markUnsent();
    const auto center = NotificationCenter::defaultCenter();
    // The notification alone, without the midnight entry in its user info, must send nothing; the
    // second post carries it and brings back type 1, an unnamed still.
    center->post(std::string(KSSignificantTimeChangedNotification));
    EXPECT_EQ(sent(kLockType), kUnsent);
    center->post(std::string(KSSignificantTimeChangedNotification), nullptr,
                 Value{{std::string(KSSignificantTimeChangeWasMidnight), true}});
    EXPECT_EQ(sent(kLockType), 1);
}

} // namespace
