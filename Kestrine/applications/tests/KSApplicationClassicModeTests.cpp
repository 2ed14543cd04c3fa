/*
 * Checks which compatibility mode an application record runs in and what follows from it: launch
 * size, frame and scale on the screen, jail, status bar and launch orientation. A test first sets
 * up the simulated screen with useDevice, then makes a record from a bundle profile and questions
 * it. Tests of how the mode is chosen build a bundle folder through application(); tests of a
 * mode's effects mostly take a plain record and force the mode with setDefaultClassicModeOverride.
 * The device, the models host and the zoom preference are not part of a record, so tests set or
 * clear them themselves.
 */
#include "applications/KSApplication.h"
#include "applications/KSApplicationTestApi.h"
#include "applications/KSLaunchImageIngestor.h"
#include "applications/tests/KSApplicationRecordTesting.h"
#include "base/KSShellServices.h"
#include "icons/KSModelsHost.h"
#include "icons/tests/DeviceScreenTestSupport.h"
#include "wallpaper/tests/KSWallpaperTestModelsHost.h"
#include "welkin/WKSDisplay.h"

#include "simulator/DeviceProfile.h"
#include "applications/KSActivationSettings.h"

#include "foundation/FileManager.h"
#include "graphics/TKGraphicsContext.h"
#include "graphics/TKImage.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using KSApplicationRecordTesting::profile;
using KSApplicationRecordTesting::record;

constexpr const char* kNotes = "com.example.notes";
constexpr const char* kViewServiceEntitlement = "com.orvane.Viewkit.vends-view-services";

// The family bits an application's information names.
Value families(std::initializer_list<int> bits) {
    Value::Array array;
    for (const int bit : bits)
        array.push_back(Value(bit));
    return Value(std::move(array));
}

// An application of those families, with a launch interface or not, whose
// bundle holds the given launch image files.
std::shared_ptr<KSApplication> application(std::initializer_list<int> familyBits, bool launchInterface,
                                           const std::vector<std::string>& launchImages = {}) {
    Value::Dictionary info{{"TKDeviceFamily", families(familyBits)}};
    if (launchInterface)
        info["TKLaunchStoryboardName"] = Value("LaunchScreen");
    ApplicationProfile bundle = profile(kNotes, 2, std::move(info));
    bundle.bundlePath = FileManager::join(FileManager::homeDirectory(), "Notes.app");
    // Every call uses the same folder, so launch images of an earlier case must go before they can
    // count for this one.
    FileManager::removeItem(bundle.bundlePath);
    FileManager::createDirectory(bundle.bundlePath);
    for (const std::string& name : launchImages) {
        const auto context = TKGraphicsContext::bitmapContextWithSizeScaleColorModelOpaque(
            Size{4, 6}, 1, TKBitmapColorModel::RGB, true);
        FileManager::writeAtomically(FileManager::join(bundle.bundlePath, name), *context->makeImage()->pngData());
    }
    auto made = record(bundle);
    made->scenes().setMainSceneID("main");
    // Takes the launch images into the snapshot manifest, which is why the files are written
    // before this step.
    made->snapshots().reingestLaunchImagesInSnapshotManifest();
    return made;
}


} // namespace

// Each case expects the frame in which the application's picture lies and the factor by which it
// is enlarged. On the 768 x 1024 tablet a 320 x 480 application doubles to 640 x 960 and is
// centred: (768 - 640) / 2 = 64 and (1024 - 960) / 2 = 32. Kept small, it lies at (768 - 320) / 2
// = 224 and (1024 - 480) / 2 = 272.
TEST(KSApplicationClassicMode, APictureOfACompatibilityModeLiesWhereItsModeIsShownOnTheScreen) {
    const struct {
        const char* what;
        std::int64_t deviceClass;
        Size screen;
        std::int64_t mode;
        std::int64_t orientation;
        std::optional<bool> zoomedIn;
        Rect frame;
        double scale;
    } cases[] = {
        {"no compatibility mode: the bounds", 1, {375, 667}, 0, 1, std::nullopt, {{0, 0}, {375, 667}}, 1},
        // 568 scaled by 375 / 320 falls less than a point short of the screen's 667.
        {"a 320 x 568 application on a larger phone fills it", 1, {375, 667}, 2, 1, std::nullopt,
         {{0, 0}, {375, 667}}, 375.0 / 320},
        {"and in landscape", 1, {375, 667}, 2, 3, std::nullopt, {{0, 0}, {667, 375}}, 375.0 / 320},
        {"a phone application on a tablet is zoomed in by default", 2, {768, 1024}, 1, 1, std::nullopt,
         {{64, 32}, {640, 960}}, 2},
        {"asked to stay small on a tablet of two pixels a point", 2, {768, 1024}, 1, 1, false,
         {{224, 272}, {320, 480}}, 1},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.what);
        useDevice(testCase.deviceClass, testCase.screen, 2);
        const auto application = record(profile(kNotes));
        ASSERT_TRUE(application);
        // Forces the mode, so the plain profile needs neither device families nor launch images to
        // reach it.
        application->classic().setDefaultClassicModeOverride(testCase.mode);
        // Written in every case, as null when the case names no preference: the value is kept by
        // bundle identifier and not in the record, so one set by an earlier case could otherwise
        // reach this one.
        KSApplication::setDefaultValueForKeyBundleIdentifier(
            testCase.zoomedIn ? Value(*testCase.zoomedIn) : Value(), std::string(KSClassicAppZoomedInKey), kNotes);
        // Orientation 3 is the landscape case here, and its bounds are the screen's with the sides
        // swapped: 375 x 667 becomes 667 x 375.
        const bool landscape = testCase.orientation == 3;
        const Rect bounds{{0, 0}, landscape ? Size{testCase.screen.height, testCase.screen.width} : testCase.screen};
        // No case expects a scale of 0, so a call that leaves this untouched fails the comparison
        // below.
        double scale = 0;
        EXPECT_EQ(application->classic().snapshotFrameForClassicInsideBoundsForOrientationScaleFactor(bounds, testCase.orientation,
                                                                                           &scale),
                  testCase.frame);
        EXPECT_DOUBLE_EQ(scale, testCase.scale);
    }
}

// Filling the screen takes a phone larger than 320 x 568, a compatibility mode and an application
// that supports that screen. The last two cases keep the view service entitlement and change the
// device, which shows that the entitlement is not enough by itself.
TEST(KSApplicationClassicMode, OnlyAScaledApplicationBuiltForTheSmallPhoneFillsTheScreen) {
    const struct {
        const char* what;
        std::int64_t deviceClass;
        Size screen;
        bool viewService;
        bool fullScreen;
    } cases[] = {
        {"a view service supports every phone screen", 1, {375, 667}, true, true},
        {"without a 320 x 568 launch image", 1, {375, 667}, false, false},
        {"not on a phone of that size", 1, {320, 568}, true, false},
        {"a phone application on a tablet never", 2, {768, 1024}, true, false},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.what);
        useDevice(testCase.deviceClass, testCase.screen, 2);
        Value::Dictionary entitlements;
        if (testCase.viewService)
            entitlements[kViewServiceEntitlement] = Value(true);
        const auto application = record(profile(kNotes, 2, {}, entitlements));
        ASSERT_TRUE(application);
        // Asked before the override is set, so the answer below can be put down to the mode.
        EXPECT_FALSE(application->classic().classicAppFullScreen()) << "not in a compatibility mode";
        // Phones get mode 2, that of a 320 x 568 application, and the tablet gets mode 1, that of
        // a phone application of the base size.
        application->classic().setDefaultClassicModeOverride(testCase.deviceClass == 2 ? 1 : 2);
        EXPECT_EQ(application->classic().classicAppFullScreen(), testCase.fullScreen);
        // Type 4 follows the entitlement and not the screen: it is supported on the small phone
        // and the tablet too, where the application does not fill the screen.
        EXPECT_EQ(KSApplicationTestApi::supportsApplicationType(*application, 4), testCase.viewService);
    }
}

TEST(KSApplicationClassicMode, TheMainSceneTakesTheOrientationsTheBundleNames) {
    useDevice(1, {375, 667}, 2);
    const auto portraitOnly = record(profile(
        kNotes, 2, {{std::string(ApplicationProfile::kSupportedInterfaceOrientationsKey), Value(Value::Array{Value(1)})}}));
    ASSERT_TRUE(portraitOnly);
    ASSERT_FALSE(portraitOnly->isTrellisCapable());
    // The mask has bit 1 << orientation for each orientation taken: orientation 1 alone gives 2,
    // and orientations 1 to 4 give 2 + 4 + 8 + 16 = 30.
    EXPECT_EQ(KSApplicationTestApi::mainSceneSupportedInterfaceOrientations(*portraitOnly), 2u);
    EXPECT_TRUE(portraitOnly->scenes().mainSceneSupportsInterfaceOrientation(1));
    EXPECT_FALSE(portraitOnly->scenes().mainSceneSupportsInterfaceOrientation(3));
    // Orientation 0 is not one of the four and is refused.
    EXPECT_FALSE(portraitOnly->scenes().mainSceneSupportsInterfaceOrientation(0));
    const auto unnamed = record(profile("com.example.maps"));
    EXPECT_EQ(KSApplicationTestApi::mainSceneSupportedInterfaceOrientations(*unnamed), 30u)
        << "a bundle that names none takes all four";
}

// Here the mode comes from the bundle and the screen, with no override. The launch size goes with
// it: mode 0 takes the whole screen, 1 the base phone size, 2 is 320 x 568, 3 is 375 x 667 and 4
// the base tablet size. The same 320 x 568 image gives mode 2 on the taller phone but 0 on a phone
// of that size, and a phone application on the smaller tablet gets mode 1 with or without a launch
// interface.
TEST(KSApplicationClassicMode, AnApplicationRunsInTheCompatibilityModeOfTheScreensItWasMadeFor) {
    constexpr std::int64_t kPhone = 1;
    constexpr std::int64_t kTablet = 2;
    const struct {
        const char* what;
        std::int64_t deviceClass;
        Size screen;
        std::initializer_list<int> families;
        bool launchInterface;
        std::vector<std::string> launchImages;
        std::int64_t mode;
        Size launchSize;
    } cases[] = {
        {"a launch interface lays itself out on any phone", kPhone, {375, 667}, {1, 2}, true, {}, 0, {375, 667}},
        {"no launch interface nor image: the base phone size", kPhone, {375, 667}, {1, 2}, false, {}, 1,
         kBaseHandraSize},
        {"only a 320 x 568 image on a taller phone", kPhone, {375, 667}, {1}, false, {"Default-568h@2x.png"}, 2,
         {320, 568}},
        {"a 320 x 568 image on a phone of that size", kPhone, {320, 568}, {1}, false, {"Default-568h@2x.png"}, 0,
         {320, 568}},
        {"no image on the small phone", kPhone, {320, 568}, {1}, false, {}, 1, kBaseHandraSize},
        {"a universal application on a tablet", kTablet, {768, 1024}, {1, 2}, true, {}, 0, {768, 1024}},
        {"a phone application on a tablet, launch interface or not", kTablet, {768, 1024}, {1}, true, {}, 1,
         kBaseHandraSize},
        {"and without one", kTablet, {768, 1024}, {1}, false, {}, 1, kBaseHandraSize},
        {"a phone application on the large tablet", kTablet, {1024, 1366}, {1}, true, {}, 3, {375, 667}},
        {"a tablet application made before the large tablet", kTablet, {1024, 1366}, {2}, true, {}, 4,
         kBaseSlabraSize},
        {"one without a launch interface nor a 1024 x 1366 image", kTablet, {1024, 1366}, {2}, false, {}, 4,
         kBaseSlabraSize},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.what);
        // The device must be in place before the application is made and asked, since both the
        // mode and the launch size depend on the screen.
        useDevice(testCase.deviceClass, testCase.screen, 2);
        const auto notes = application(testCase.families, testCase.launchInterface, testCase.launchImages);
        EXPECT_EQ(notes->classic().classicMode(), testCase.mode);
        EXPECT_EQ(notes->classic().isClassic(), testCase.mode > 0);
        EXPECT_EQ(notes->defaultLaunchingSizeForScreen(*TKScreen::mainScreen()), testCase.launchSize);
        // The implication runs one way: a case with mode 0 claims nothing about being trellis
        // capable.
        if (testCase.mode > 0) {
            EXPECT_FALSE(notes->isTrellisCapable()) << "a compatibility application runs alone";
        }
    }
}

// Three sources are tried in order: the record's own override, the opener's activation setting,
// then the mode worked out from the bundle and screen. The phone application passes through all of
// them, from 0 to 2 to 1.
TEST(KSApplicationClassicMode, AnOpenerOrTheRecordCanAskForAnotherModeAndARunningProcessKeepsItsOwn) {
    useDevice(1, {375, 667}, 2);
    const auto phone = application({1}, true);
    ASSERT_EQ(phone->classic().classicMode(), 0);
    phone->setObjectForActivationSetting(Value(2), kKSAppActivationSettingClassicOverride);
    EXPECT_EQ(phone->classic().classicMode(), 2) << "the opener's request";
    // The opener's request for mode 2 is still set, so an answer of 1 shows which of the two wins.
    phone->classic().setDefaultClassicModeOverride(1);
    EXPECT_EQ(phone->classic().classicMode(), 1) << "the record's own override comes first";

    useDevice(2, {768, 1024}, 2);
    const auto tablet = application({2}, true);
    tablet->setObjectForActivationSetting(Value(1), kKSAppActivationSettingClassicOverride);
    // The bundle names family 2 alone; the request for mode 1 is stored as before but leaves the
    // worked-out mode at 0.
    EXPECT_EQ(tablet->classic().classicMode(), 0) << "a tablet-only application ignores the request";

    // For the tablet-only application on a 768 x 1024 screen, mode 0 is the one supported; even
    // mode 4, which such an application gets on the large tablet, is refused here.
    const struct {
        std::int64_t mode;
        bool supported;
    } supported[] = {{0, true}, {1, false}, {2, false}, {3, false}, {4, false}};
    for (const auto& c : supported) {
        SCOPED_TRACE(c.mode);
        EXPECT_EQ(tablet->classic().supportsClassicMode(c.mode), c.supported);
    }
}

namespace {

// The shell above the record: how the home screen rotates and which way the device points.
class RotatingHost final : public KSWallpaperTestModelsHost {
public:
    // These answers are read from the public fields at each call, so a test can change them while
    // the host is installed.
    int homeScreenRotationStyle() override { return rotationStyle; }
    std::int64_t interfaceOrientationForCurrentDeviceOrientation() override { return deviceOrientation; }
    bool isInCall() override { return inCall; }
    int rotationStyle = 0;
    std::int64_t deviceOrientation = 1;
    bool inCall = false;
};

} // namespace

// The main scene is told a value of its own and not the mode: 0 without a compatibility mode, 2
// for the application zoomed in on the tablet and 1 for the others. The jail takes in the status
// bar in modes 2 and 4, but not for a phone application on a tablet, zoomed in or not.
TEST(KSApplicationClassicMode, TheModeDecidesTheJailAndWhatTheMainSceneIsTold) {
    const struct {
        const char* what;
        std::int64_t deviceClass;
        Size screen;
        std::int64_t mode;
        std::optional<bool> zoomedIn;
        std::int64_t sceneMode;
        bool jailed;
        std::int64_t style;
    } cases[] = {
        {"no compatibility mode", 1, {375, 667}, 0, std::nullopt, 0, false, 0},
        {"a small phone application on a larger phone", 1, {375, 667}, 2, std::nullopt, 1, true, 0},
        {"a phone application zoomed in on a tablet", 2, {768, 1024}, 1, std::nullopt, 2, false, 1},
        {"one that stays small", 2, {768, 1024}, 1, false, 1, false, 1},
        {"a tablet application on a larger tablet", 2, {1024, 1366}, 4, std::nullopt, 1, true, 0},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.what);
        useDevice(testCase.deviceClass, testCase.screen, 2);
        // The bundle asks for style 2, which no case expects, so an answer of 0 or 1 cannot have
        // come from the bundle.
        const auto application = record(profile(kNotes, 2, {{"TKStatusBarStyle", Value(2)}}));
        ASSERT_TRUE(application);
        application->classic().setDefaultClassicModeOverride(testCase.mode);
        // The zoom preference separates the two tablet cases of mode 1: unset gives scene mode 2,
        // false gives 1. Writing null for the others keeps a stored false from reaching them.
        KSApplication::setDefaultValueForKeyBundleIdentifier(
            testCase.zoomedIn ? Value(*testCase.zoomedIn) : Value(), std::string(KSClassicAppZoomedInKey), kNotes);
        EXPECT_EQ(KSApplicationTestApi::mainSceneCompabilityMode(*application), testCase.sceneMode);
        EXPECT_EQ(application->classic().includesStatusBarInClassicJail(), testCase.jailed);
        // Without a compatibility mode the bundle's own style may count, so the first row's style
        // is not compared.
        if (testCase.mode != 0) {
            EXPECT_EQ(application->statusBar().statusBarStyle(), testCase.style) << "whatever the bundle's style";
        }
    }
}

// Leaving the jail takes both the bundle's key and a car display. The checks vary one condition at
// a time: the key with the car, the key with the main display, then the car without the key. A
// null display counts as no car.
TEST(KSApplicationClassicMode, OnlyTheCarDisplayLetsABundleOutOfTheJail) {
    useDevice(1, {375, 667}, 2);
    const auto free = record(profile(kNotes, 2, {{"TKApplicationShouldDisableScreenJail", Value(true)}}));
    const auto jailed = record(profile("com.example.jailed"));
    ASSERT_TRUE(free && jailed);
    const auto car = std::make_shared<WKSDisplay>(WKSDisplayType::Car, "car", Rect{{0, 0}, {800, 480}});
    const auto main = std::make_shared<WKSDisplay>(WKSDisplayType::Main, "main", Rect{{0, 0}, {375, 667}});
    EXPECT_TRUE(free->classic().disablesJailForDisplay(car));
    EXPECT_FALSE(free->classic().disablesJailForDisplay(main));
    EXPECT_FALSE(jailed->classic().disablesJailForDisplay(car));
    EXPECT_FALSE(free->classic().disablesJailForDisplay(nullptr));
}

TEST(KSApplicationClassicMode, ALaunchStartsInTheDevicesOrientationOnlyWhereTheApplicationMayTakeIt) {
    useDevice(1, {414, 736}, 3);
    const auto host = std::make_shared<RotatingHost>();
    KSShellServices::current().icons().setModelsHost(host);
    // Orientation 3 is among those the bundle takes, so an answer of 1 while the device points
    // that way has to come from another condition; 4 is left out for the refusal tested below.
    const Value portraitAndLandscape(Value::Array{Value(1), Value(3)});
    const auto fullScreen = record(profile(kNotes, 2,
                                           {{std::string(ApplicationProfile::kSupportedInterfaceOrientationsKey),
                                             portraitAndLandscape},
                                            {"TKLaunchStoryboardName", Value("Launch")},
                                            {"TKInterfaceOrientation", Value("TKInterfaceOrientationPortrait")}}));
    ASSERT_TRUE(fullScreen);
    ASSERT_TRUE(fullScreen->scenes().mainSceneWantsFullscreen());
    host->deviceOrientation = 3;
    EXPECT_EQ(fullScreen->scenes().activationInterfaceOrientationForCurrentOrientation(), 1)
        << "the home screen never turns";
    // The bundle and the device's orientation stay as they were; the home screen's rotation style
    // alone turns the answer from 1 to 3.
    host->rotationStyle = 2;
    EXPECT_EQ(fullScreen->scenes().activationInterfaceOrientationForCurrentOrientation(), 3);
    EXPECT_EQ(fullScreen->scenes().activationInterfaceOrientationForOrientation(4), 1)
        << "an orientation it does not take";
    // The device still points to 3 and the home screen may still turn, so the return to 1 comes
    // from the mode.
    fullScreen->classic().setDefaultClassicModeOverride(1);
    EXPECT_EQ(fullScreen->scenes().activationInterfaceOrientationForCurrentOrientation(), 1)
        << "a small phone mode launches upright";
    // The host is installed in the shell's shared services, so it is taken out again lest later
    // tests get this one's answers.
    KSShellServices::current().icons().setModelsHost(nullptr);
}

// Two conditions have to meet: the bundle declares "KSBehavesAsCaller", and either a call is going
// on or the URL it is opened with is for a call. The first check, with neither call nor URL, is
// the baseline.
TEST(KSApplicationClassicMode, ThePhoneApplicationLaunchesWithoutAnImageDuringACallOrForAVideoCall) {
    useDevice(1, {375, 667}, 2);
    const auto host = std::make_shared<RotatingHost>();
    KSShellServices::current().icons().setModelsHost(host);
    const auto phone = record(profile("com.example.caller", 2, {{"KSBehavesAsCaller", Value(true)}}));
    const auto other = record(profile(kNotes));
    ASSERT_TRUE(phone && other);
    EXPECT_FALSE(phone->shouldLaunchPNGless());
    for (const char* url : {"vidlink://5551234", "telemergency://112"}) {
        phone->setObjectForActivationSetting(Value(url), kKSAppActivationSettingURL);
        EXPECT_TRUE(phone->shouldLaunchPNGless()) << url;
    }
    // Takes the URL away first, so that the call alone has to account for the next answer.
    phone->setObjectForActivationSetting(Value(), kKSAppActivationSettingURL);
    host->inCall = true;
    EXPECT_TRUE(phone->shouldLaunchPNGless());
    // The host reports the same call to both records; what this one lacks is the bundle key.
    EXPECT_FALSE(other->shouldLaunchPNGless()) << "only the phone application";
    KSShellServices::current().icons().setModelsHost(nullptr);
}

// Each default is compared between a bundle that declares it and one that does not. The launch
// image name comes back with its extension, as written, and a missing one gives nullopt rather
// than an empty string.
TEST(KSApplicationClassicMode, TheBundleDefaultsAreReadAsDeclared) {
    useDevice(1, {375, 667}, 2);
    const auto declared = record(profile(kNotes, 2,
                                         {{"TKStatusBarHidden", Value(true)},
                                          {"TKLaunchImageFile", Value("Splash.png")},
                                          {"TKLaunchStoryboardName", Value("Launch")}}));
    const auto plain = record(profile("com.example.plain"));
    ASSERT_TRUE(declared && plain);
    EXPECT_TRUE(declared->classic().classicDefaultStatusBarHidden());
    EXPECT_EQ(declared->defaultLaunchImageFile(), "Splash.png");
    EXPECT_EQ(declared->info()->launchInterfaceFileName(), "Launch");
    EXPECT_FALSE(plain->classic().classicDefaultStatusBarHidden());
    EXPECT_EQ(plain->defaultLaunchImageFile(), std::nullopt);
}
