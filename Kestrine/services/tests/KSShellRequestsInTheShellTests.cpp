/*
 * Sends named requests to a booted test shell as a simulated system process and checks both the
 * reply and the state left in the shell's controllers. The fixture boots the shell, adds the
 * process and keeps its audit token, which goes with each request. The tests cover assertions tied
 * to send rights, switching applications, web clips and download icons, and wallpapers. Effects
 * that depend on a dead port or a transition show only after the run loop has run or time has been
 * advanced. A success code often means just that the request was handled: many wallpaper requests
 * answer separately, by a flag byte or data, whether anything came of it.
 */
#include "ServicesTestSupport.h"

#include "applications/KSApplication.h"
#include "applications/KSApplicationController.h"
#include "backlight/KSThermalController.h"
#include "base/KSShellServices.h"
#include "homescreen/KSIconController.h"
#include "homescreen/KSUIController.h"
#include "icons/KSDownloadingIcon.h"
#include "icons/KSIconIndexPath.h"
#include "icons/KSIconModel.h"
#include "icons/KSLeafIcon.h"
#include "icons/KSRootFolder.h"
#include "lock/KSLockScreenManager.h"
#include "lock/KSLockScreenTesselCoordinator.h"
#include "switcher/KSSwitchAppList.h"
#include "testsupport/KSTestLaunch.h"
#include "testsupport/KSTestShell.h"
#include "wallpaper/KSWallpaperController.h"
#include "workspace/KSWorkspaceFunctions.h"

#include "kestrineservices/KSSReplyFrame.h"
#include "kestrineservices/KSSSystemServiceKeys.h"
#include "kestrineuiservices/KSUIBiometricResource.h"

#include "graphics/TKColor.h"
#include "graphics/TKGraphicsContext.h"
#include "graphics/TKGraphicsContextStack.h"
#include "graphics/TKImage.h"
#include "graphics/TKPixelSurface.h"
#include "sillwork/SWAuditToken.h"
#include "sillwork/SWProcessTable.h"
#include "toolkit/TKPixelSurfacePort.h"
#include "toolkit/TKScreen.h"
#include "toolkit/TKWebClip.h"
#include "applications/KSWebApplication.h"

#include "dispatch/DeadNameSource.h"
#include "dispatch/RunLoop.h"
#include "foundation/FileManager.h"
#include "foundation/PropertyList.h"
#include "foundation/ResourceDirectory.h"
#include "harness/TestEnvironment.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

namespace {

using servicestest::serveRequest;
using Bytes = std::vector<std::uint8_t>;
using E = KSSMessageEncoding;

// A booted shell and a system process that holds the entitlements of the
// suppression and wallpaper requests.
class KSShellRequestsInTheShellTests : public ::testing::Test {
protected:
    // The order matters: the shell boots first, the process is added to the running table, and the
    // token is made from its pid once it is there. The logs are cleared last, so that tests which
    // count records do not see those of the boot.
    void SetUp() override {
        ASSERT_TRUE(shell.boot());
        RunLoop::runUntilIdle();
        SWProcessTable::Process daemon;
        daemon.processName = "tool";
        daemon.entitlements = Value{{"com.orvane.kestrine.thermalWarningSuppression", Value(true)},
                                    {std::string(KSSBiometricsServiceUnlockSuppressionAssertionEntitlement), Value(true)},
                                    {"com.orvane.kestrine.setWallpaperVariant", Value(true)}};
        SWProcessTable::sharedInstance()->addProcessWithPID(7003, daemon);
        token = SWAuditToken::tokenForPID(7003)->auditToken();
        TestEnvironment::logs().clear();
    }

    std::optional<KSSReplyFrame::Decoded> send(std::string_view name, const std::vector<KSSMessageValue>& arguments,
                                               const std::vector<KSSMessageEncoding>& reply = {}) {
        // The encodings describe the values after the return code. Left empty, they suit requests
        // that answer a code alone, and refusals, which carry no values.
        return KSSReplyFrame::decode(serveRequest(token, name, arguments), reply);
    }
    std::int32_t code(std::string_view name, const std::vector<KSSMessageValue>& arguments) {
        // The result is used without a check, so this is for requests whose reply decodes with no
        // values. A request that answers a value on success goes through send with its encodings.
        return send(name, arguments)->returnCode;
    }
    static std::shared_ptr<KSApplication> application(const std::string& bundleIdentifier) {
        return KSShellServices::current().applications().applicationController()->applicationWithBundleIdentifier(
            bundleIdentifier);
    }
    // A clip of that identifier kept on disk, as the user saves one, with
    // the page's launch picture when it gave one.
    static bool saveWebClip(const std::string& identifier, std::shared_ptr<TKImage> launchImage = nullptr) {
        TKWebClip::Description description;
        description.identifier = identifier;
        description.title = identifier;
        description.pageURL = "https://" + identifier + ".example/";
        description.initialLaunchImage = std::move(launchImage);
        // writeToDisk answers an error if there is one, so no value means that the clip was saved.
        return !TKWebClip(description).writeToDisk().has_value();
    }
    // Where the clip's web application finds its launch picture.
    static std::string launchImagePath(const std::string& identifier) {
        return FileManager::join(KSWebApplication::snapshotDirectory(),
                                 "com.orvane.webapp-" + identifier + "/Main/Default@2x.png");
    }
    static void activate(const std::string& bundleIdentifier) {
        // A failed ASSERT leaves only this helper, not the test that called it, which then goes on
        // with the application not in front.
        ASSERT_TRUE(KSTestLaunch(application(bundleIdentifier)));
        // Time is moved on so that the launch is over before the next request is sent.
        RunLoop::advance(10);
    }

    KSTestShell shell;
    KSSMessageTrailer::AuditToken token{};
};

// The assertion has no request to end it here: its life is that of the port sent with it. A null
// port is therefore refused, as nothing could ever end the assertion.
TEST_F(KSShellRequestsInTheShellTests, AThermalWarningAssertionLastsWhileItsPortLives) {
    const auto controller = KSShellServices::current().backlight().thermalController();
    EXPECT_EQ(code("_KSXXAddThermalWarningSuppressionAssertion", {std::string("game"), KSSMessagePort{0}}),
              KSSReturnRefused);
    const std::uint32_t port = SendRights::insert();
    EXPECT_EQ(code("_KSXXAddThermalWarningSuppressionAssertion", {std::string("game"), KSSMessagePort{port}}),
              KSSReturnSuccess);
    ASSERT_EQ(controller->warningSuppressionAssertions().size(), 1U);
    EXPECT_EQ(controller->warningSuppressionAssertions().front()->reason(), "game");
    // Marking the right dead only queues the notice. The assertion goes when the loop delivers it,
    // and the shell then lets go of its right as well.
    SendRights::noteDead(port);
    RunLoop::runUntilIdle();
    EXPECT_TRUE(controller->warningSuppressionAssertions().empty());
    EXPECT_FALSE(SendRights::isValid(port));
}

// Two holders of one reason: fingerprint unlocking comes back with the last.
TEST_F(KSShellRequestsInTheShellTests, BiometricUnlockingStaysOffUntilTheLastHolderOfAReasonEnds) {
    KSUIBiometricResource::sharedInstance()->setBiometricAuthenticationCapabilityEnabled(true);
    const auto& coordinator = KSShellServices::current().lock().lockScreenManager()->tesselCoordinator();
    ASSERT_NE(coordinator, nullptr);
    // Unlocking has to be enabled at the start, or the later checks could not tell the effect of
    // the assertions from the initial state.
    ASSERT_FALSE(coordinator->isUnlockingDisabled());
    // Each holder gets a right of its own, so that each can die alone. The first two take type 0,
    // which turns unlocking off, and the third takes type 1, which does not.
    const std::uint32_t first = SendRights::insert();
    const std::uint32_t second = SendRights::insert();
    const std::uint32_t kept = SendRights::insert();
    EXPECT_EQ(code("_KSXXAddBiometricAssertion", {std::string("payment"), KSSMessagePort{kept}, std::uint8_t(1)}),
              KSSReturnSuccess);
    EXPECT_FALSE(coordinator->isUnlockingDisabled()) << "type 1 changes nothing";
    EXPECT_EQ(code("_KSXXAddBiometricAssertion", {std::string("payment"), KSSMessagePort{first}, std::uint8_t(0)}),
              KSSReturnSuccess);
    EXPECT_EQ(code("_KSXXAddBiometricAssertion", {std::string("payment"), KSSMessagePort{second}, std::uint8_t(0)}),
              KSSReturnSuccess);
    EXPECT_TRUE(coordinator->isUnlockingDisabled());
    // Holders are counted, not reasons: two hold "payment", the first death leaves one and
    // unlocking stays off, and the second leaves none and turns it back on. Keeping a single entry
    // per reason would bring unlocking back too early.
    SendRights::noteDead(first);
    RunLoop::runUntilIdle();
    EXPECT_TRUE(coordinator->isUnlockingDisabled()) << "the second holder still holds it";
    SendRights::noteDead(second);
    RunLoop::runUntilIdle();
    EXPECT_FALSE(coordinator->isUnlockingDisabled());
    // The right is live, so the refusal comes from the empty reason alone. The shell must release
    // the right on this path too, since no assertion is left to do it later.
    const std::uint32_t unnamed = SendRights::insert();
    EXPECT_EQ(code("_KSXXAddBiometricAssertion", {std::string(), KSSMessagePort{unnamed}, std::uint8_t(0)}),
              KSSReturnRefused)
        << "no reason";
    EXPECT_FALSE(SendRights::isValid(unnamed)) << "a refusal releases the right";
    // An assertion of type 1 has no effect on unlocking, but it still holds its right, which is
    // released when the port dies.
    SendRights::noteDead(kept);
    RunLoop::runUntilIdle();
    EXPECT_FALSE(SendRights::isValid(kept));
}

TEST_F(KSShellRequestsInTheShellTests, TheNextAndPreviousApplicationsComeUpAsTheSwipeWouldBringThem) {
    activate("com.orvane.calculator");
    activate("com.example.weatherly");
    const auto list = KSShellServices::current().homeScreen().uiController()->switchAppList();
    // The list is set by hand so that the order does not depend on how the launches recorded it.
    // The application in front is at index 0 and the calculator at index 1.
    list->setList({"com.example.weatherly", "com.orvane.calculator"});
    // Next goes from index 0 to 1 and previous back to 0. The second previous has nowhere to go:
    // it still answers success and leaves the same application in front.
    EXPECT_EQ(code("_KSXXSwitchToNextApp", {}), KSSReturnSuccess);
    RunLoop::advance(10);
    EXPECT_EQ(KSWorkspaceFrontmostApplication(), application("com.orvane.calculator"));
    EXPECT_EQ(code("_KSXXSwitchToPreviousApp", {}), KSSReturnSuccess);
    RunLoop::advance(10);
    EXPECT_EQ(KSWorkspaceFrontmostApplication(), application("com.example.weatherly"));
    EXPECT_EQ(code("_KSXXSwitchToPreviousApp", {}), KSSReturnSuccess);
    RunLoop::advance(10);
    EXPECT_EQ(KSWorkspaceFrontmostApplication(), application("com.example.weatherly")) << "no wrapping round";
}

TEST_F(KSShellRequestsInTheShellTests, AnAddedWebClipGetsAPlaceOnTheHomeScreen) {
    ASSERT_TRUE(saveWebClip("news"));
    const auto& model = KSShellServices::current().homeScreen().iconController()->model();
    EXPECT_EQ(code("_KSXXAddWebClip", {std::string("news")}), KSSReturnSuccess);
    const auto icon = model->bookmarkIconForWebClipIdentifier("news");
    ASSERT_NE(icon, nullptr);
    // Having an icon in the model is not enough for it to be seen. It also needs an index path in
    // the root folder, which is its place on the home screen.
    EXPECT_TRUE(model->rootFolder()->indexPathForIcon(*icon).has_value());
    EXPECT_EQ(code("_KSXXAddWebClip", {std::string("news")}), KSSReturnSuccess);
    std::size_t placed = 0;
    // Icons are compared by identity over all the folders, so a second placing of the same icon
    // would be counted wherever it landed.
    model->rootFolder()->enumerateAllIconsUsingBlock(
        [&](const std::shared_ptr<KSIcon>& each, const KSIndexPath&, bool&) { placed += each == icon ? 1 : 0; });
    EXPECT_EQ(placed, 1U) << "a clip is placed once";
    // A clip that is not on disk is no error to the sender: the code is success, and the log
    // record is the only trace.
    EXPECT_EQ(code("_KSXXAddWebClip", {std::string("missing")}), KSSReturnSuccess);
    EXPECT_EQ(TestEnvironment::logs().recordsContaining("Unable to find webclip with identifier [missing]").size(), 1U);
    EXPECT_FALSE(FileManager::fileExists(launchImagePath("news"))) << "the page gave no launch picture";
}

// A clip's launch picture is kept where its web application looks for the
// picture to show while it first opens, at the screen's scale.
TEST_F(KSShellRequestsInTheShellTests, AnAddedWebClipKeepsItsLaunchPictureForItsWebApplication) {
    const auto surface = TKPixelSurface::surfaceWithPixelSize(30, 40);
    ASSERT_NE(surface, nullptr);
    // The picture of 30 by 40 pixels is given scale 2, so it measures 15 by 20 points. The check
    // on 30 pixels below shows that it was stored without being resized.
    ASSERT_TRUE(saveWebClip("weather", TKImage::imageWithPixelSurfaceScaleOpaque(*surface, 2, true)));
    EXPECT_EQ(code("_KSXXAddWebClip", {std::string("weather")}), KSSReturnSuccess);
    ASSERT_TRUE(FileManager::fileExists(launchImagePath("weather")));
    const auto kept = TKImage::imageWithContentsOfFile(launchImagePath("weather"), StoredFileKind::Picture);
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->pixelWidth(), 30);
    EXPECT_NE(
        KSShellServices::current().homeScreen().iconController()->model()->bookmarkIconForWebClipIdentifier("weather"),
        nullptr);
}

// With an application in front, a new clip's icon is the one the home screen
// reveals: it turns to the clip's page and installs it there.
TEST_F(KSShellRequestsInTheShellTests, AWebClipAddedBehindAnApplicationIsRevealedOnItsPage) {
    ASSERT_TRUE(saveWebClip("sports"));
    activate("com.orvane.calculator");
    const auto controller = KSShellServices::current().homeScreen().iconController();
    // The page is noted before the request, since the test has to show that the home screen moved
    // and was not on the right page already.
    const std::int64_t before = controller->currentIconListIndex();
    EXPECT_EQ(code("_KSXXAddWebClip", {std::string("sports")}), KSSReturnSuccess);
    // The icon is placed by the request, but the turn to its page and its installation are checked
    // after the loop has run.
    RunLoop::runUntilIdle();
    const auto icon = controller->model()->bookmarkIconForWebClipIdentifier("sports");
    ASSERT_NE(icon, nullptr);
    const auto path = controller->model()->rootFolder()->indexPathForIcon(*icon);
    ASSERT_TRUE(path.has_value());
    const auto page = static_cast<std::int64_t>(KSIconIndexPathListIndex(*path));
    EXPECT_NE(page, before) << "the first page is full: the clip goes to a later one";
    EXPECT_EQ(controller->currentIconListIndex(), page);
    EXPECT_EQ(controller->placement().iconToReveal(), nullptr) << "installed";
}

// Giving up a download the home screen was to reveal clears the reveal, even
// when the model holds no icon for it.
TEST_F(KSShellRequestsInTheShellTests, ACancelledDownloadIsNoLongerRevealed) {
    const auto controller = KSShellServices::current().homeScreen().iconController();
    // The icon is built here and never added to the model, so the cancel request can find it only
    // as the icon to reveal.
    const auto icon = std::make_shared<KSDownloadingIcon>(
        KSDownloadingIcon::leafIdentifierForApplicationPlaceholderBundleID("com.example.game"), "com.example.game");
    controller->placement().setIconToRevealRevealingPrevious(icon,
                                                             KSIconController::PreviousIconToReveal::Forget);
    // A cancel for another application must leave the reveal alone, so the identifier is compared
    // before anything is cleared.
    EXPECT_EQ(code("_KSXXCancelDownloadingIconForDisplayIdentifier", {std::string("com.example.other")}),
              KSSReturnSuccess);
    EXPECT_EQ(controller->placement().iconToReveal(), icon) << "another placeholder";
    EXPECT_EQ(code("_KSXXCancelDownloadingIconForDisplayIdentifier", {std::string("com.example.game")}),
              KSSReturnSuccess);
    EXPECT_EQ(controller->placement().iconToReveal(), nullptr);
}

// A plain picture of `size` points, at scale 1, as PNG.
Bytes pictureData(const Size& size) {
    // Scale 1 makes points and pixels equal, so a size of 750 by 750 gives a picture of as many
    // pixels, and crop values can be checked directly. The image has to be taken before the
    // context is ended.
    TKGraphicsBeginImageContextWithOptions(size, true, 1);
    TKGraphicsGetCurrentContext()->setFillColor(TKColor(0.2, 0.4, 0.8, 1));
    TKGraphicsGetCurrentContext()->fillRect({{0, 0}, size});
    const auto image = TKGraphicsGetImageFromCurrentImageContext();
    TKGraphicsEndImageContext();
    return *image->pngData();
}

// The values follow the order of the message: picture, mask of variants, parallax, zoom, the
// crop's x, y, width and height, three flag bytes, the still time and a name. The C++ type of each
// value selects its encoding, so the crop's numbers are converted to float explicitly while the
// still time stays a double.
std::vector<KSSMessageValue> imageRequest(Bytes data, std::uint8_t mask, float parallax, float zoom, Rect crop,
                                          double stillTime = 0) {
    return {std::move(data), mask,          parallax,        zoom,          float(crop.origin.x),
            float(crop.origin.y), float(crop.size.width), float(crop.size.height), std::uint8_t(1),
            std::uint8_t(1), std::uint8_t(0), stillTime, std::string()};
}

TEST_F(KSShellRequestsInTheShellTests, AStillPictureIsSetWithItsOptionsOrTheBestCrop) {
    const std::vector<E> flag{E::UInt8};
    const std::vector<E> options{E::Float, E::Float, E::Float, E::Float, E::Float, E::Float,
                                 E::UInt8, E::UInt8, E::UInt8, E::Double};
    // The mask and the variant number are not the same thing. Mask 1 stands for the lock screen, 2
    // for the home screen and 3 for both, while the options are read back by variant, where the
    // home screen is 1.
    auto reply = send("_KSXXSetWallpaperImageForLocations",
                      imageRequest(pictureData({750, 750}), 2, 1, 2, Rect{{10, 20}, {300, 400}}), flag);
    ASSERT_EQ(reply->returnCode, KSSReturnSuccess);
    EXPECT_EQ(std::get<std::uint8_t>(reply->values.at(0)), 1);
    auto read = send("_KSXXGetWallpaperOptions", {std::uint8_t(1)}, options);
    ASSERT_EQ(read->returnCode, KSSReturnSuccess);
    EXPECT_EQ(std::get<float>(read->values.at(1)), 2.0F) << "zoom";
    EXPECT_EQ(std::get<float>(read->values.at(4)), 300.0F) << "crop width";

    // Moving with the device, no crop, zoom 1, no name, no video: the screen's best fit.
    reply = send("_KSXXSetWallpaperImageForLocations", imageRequest(pictureData({750, 750}), 2, 1, 1, {}), flag);
    EXPECT_EQ(std::get<std::uint8_t>(reply->values.at(0)), 1);
    read = send("_KSXXGetWallpaperOptions", {std::uint8_t(1)}, options);
    // The best fit keeps the full height of the picture and cuts its width to the screen's
    // proportions. On a screen of 375 by 667 points, for example, the crop would be 750 high and
    // 750 * 375 / 667, about 421.7, wide.
    const Size screen = TKScreen::mainScreen()->bounds().size;
    EXPECT_NEAR(std::get<float>(read->values.at(5)), 750.0F, 0.01) << "the full height";
    EXPECT_NEAR(std::get<float>(read->values.at(4)), 750 * screen.width / screen.height, 0.01);

    // In turn these have a zoom of 0, a parallax that is not a number, a negative still time,
    // bytes that are no picture, and a mask that names no variant. The request is still handled,
    // so the code is success and the flag tells that nothing was set.
    for (const auto& bad : {imageRequest(pictureData({10, 10}), 2, 1, 0, {}),
                            imageRequest(pictureData({10, 10}), 2, std::nanf(""), 1, {}),
                            imageRequest(pictureData({10, 10}), 2, 1, 1, {}, -1),
                            imageRequest(Bytes{1, 2, 3}, 2, 1, 1, {}), imageRequest(pictureData({10, 10}), 0, 1, 1, {})}) {
        reply = send("_KSXXSetWallpaperImageForLocations", bad, flag);
        ASSERT_EQ(reply->returnCode, KSSReturnSuccess);
        EXPECT_EQ(std::get<std::uint8_t>(reply->values.at(0)), 0) << "nothing set";
    }
}

// A procedural wallpaper is stored by its identifier and options for the
// variants asked; the unset identifier takes it off those variants only.
TEST_F(KSShellRequestsInTheShellTests, AProceduralWallpaperIsSetAndUnsetPerVariant) {
    const auto manager = KSShellServices::current().wallpaper().wallpaperController()->wallpaperConfigurationManager();
    const auto options = PropertyList::write(Value{{"speed", Value(2)}}, PropertyList::Format::Binary).bytes;
    // Mask 3 stores the same identifier and options for both variants, which the loop below reads
    // back one by one.
    ASSERT_EQ(code("_KSXXSetProceduralWallpaper", {std::string("com.example.waves"), std::uint8_t(3), options}),
              KSSReturnSuccess);
    for (const std::int64_t variant : {KSWallpaperVariantLockScreen, KSWallpaperVariantHomeScreen}) {
        const auto configuration = manager->wallpaperConfigurationForVariant(variant);
        ASSERT_NE(configuration, nullptr);
        EXPECT_EQ(configuration->wallpaperType(), KSFWallpaperTypeProcedural);
        EXPECT_EQ(configuration->proceduralWallpaper(), "com.example.waves");
        EXPECT_EQ(configuration->proceduralWallpaperOptions()["speed"], Value(2));
    }
    RunLoop::runUntilIdle();

    // Options that are no dictionary, or no property list, are dropped.
    const auto list = PropertyList::write(Value::array({Value(1)}), PropertyList::Format::Binary).bytes;
    // The first value is a valid property list that holds an array, the second no property list at
    // all. In both cases the wallpaper itself is still set, with null options. Mask 2 limits the
    // change to the home screen.
    for (const Bytes& bad : {list, Bytes{1, 2, 3}}) {
        ASSERT_EQ(code("_KSXXSetProceduralWallpaper", {std::string("com.example.sky"), std::uint8_t(2), bad}),
                  KSSReturnSuccess);
        const auto home = manager->wallpaperConfigurationForVariant(KSWallpaperVariantHomeScreen);
        EXPECT_EQ(home->proceduralWallpaper(), "com.example.sky");
        EXPECT_TRUE(home->proceduralWallpaperOptions().isNull());
    }

    // The lock screen now gets a still picture in place of its procedural wallpaper, while the
    // home screen keeps "com.example.sky". The two variants have to differ in type for the unset
    // request below to show what it touches.
    send("_KSXXSetWallpaperImageForLocations", imageRequest(pictureData({100, 100}), 1, 0, 1, {}), {E::UInt8});
    const std::string unset = "com.orvane.kestrine.unset-procedural-wallpaper";
    // The mask names both variants, but only the home screen has a procedural wallpaper to remove.
    // It is left with no configuration at all, hence the null pointer, and the lock screen keeps
    // its picture.
    ASSERT_EQ(code("_KSXXSetProceduralWallpaper", {unset, std::uint8_t(3), Bytes{}}), KSSReturnSuccess);
    EXPECT_EQ(manager->wallpaperConfigurationForVariant(KSWallpaperVariantHomeScreen), nullptr);
    const auto lock = manager->wallpaperConfigurationForVariant(KSWallpaperVariantLockScreen);
    ASSERT_NE(lock, nullptr) << "a still picture is no procedural wallpaper: it stays";
    EXPECT_EQ(lock->wallpaperType(), KSFWallpaperTypeStatic);
    RunLoop::runUntilIdle();
}

// The picture travels as a send right to shared pixels instead of as data. The shell owns the
// right it was sent and must release it once the picture is set, or each request would leave one
// behind.
TEST_F(KSShellRequestsInTheShellTests, AStillPictureComesFromASharedSurfaceWhoseRightIsLetGo) {
    const std::vector<E> flag{E::UInt8};
    const auto surface = TKPixelSurface::surfaceWithPixelSize(300, 300);
    ASSERT_NE(surface, nullptr);
    const std::uint32_t right = TKPixelSurfaceCreateSendRight(surface);
    auto request = imageRequest({}, 1, 0, 1, {});
    // The request has the same arguments as the one that carries data, except that the first is a
    // port, so only that one is replaced.
    request.front() = KSSMessagePort{right};
    auto reply = send("_KSXXSetWallpaperImageSurfaceForLocations", request, flag);
    ASSERT_EQ(reply->returnCode, KSSReturnSuccess);
    EXPECT_EQ(std::get<std::uint8_t>(reply->values.at(0)), 1);
    EXPECT_FALSE(SendRights::isValid(right)) << "let go after use";
    // With the right gone, the surface can no longer be found through it, though this test still
    // holds the surface itself.
    EXPECT_EQ(TKPixelSurfaceLookupFromSendRight(right), nullptr);

    // A right that names no surface, or none at all, sets nothing.
    for (const std::uint32_t bad : {SendRights::insert(), SendRights::kNull, SendRights::kDeadName}) {
        // The bad values are a live right with no surface behind it, the null right and the dead
        // name. They answer success with the flag at 0, as unreadable picture data does.
        request.front() = KSSMessagePort{bad};
        reply = send("_KSXXSetWallpaperImageSurfaceForLocations", request, flag);
        ASSERT_EQ(reply->returnCode, KSSReturnSuccess);
        EXPECT_EQ(std::get<std::uint8_t>(reply->values.at(0)), 0) << bad;
    }
}

// The variants are numbered 0 for the lock screen and 1 for the home screen. A number beyond them
// is no refusal: setting answers a flag of 0, and reading the legibility settings answers empty
// data.
TEST_F(KSShellRequestsInTheShellTests, TheVariantSwitchesOnlyBetweenTheTwo) {
    auto reply = send("_KSXXSetWallpaperVariant", {std::uint8_t(2)}, {E::UInt8});
    ASSERT_EQ(reply->returnCode, KSSReturnSuccess);
    EXPECT_EQ(std::get<std::uint8_t>(reply->values.at(0)), 0);
    reply = send("_KSXXSetWallpaperVariant", {std::uint8_t(1)}, {E::UInt8});
    EXPECT_EQ(std::get<std::uint8_t>(reply->values.at(0)), 1);
    EXPECT_EQ(KSShellServices::current().wallpaper().wallpaperController()->variant(), KSWallpaperVariantHomeScreen);

    reply = send("_KSXXGetWallpaperLegibilitySettings", {std::uint8_t(1)}, {E::Data});
    ASSERT_EQ(reply->returnCode, KSSReturnSuccess);
    // The settings come as a property list in the data of the reply, and the style is checked for
    // being a number without fixing which, as it depends on the wallpaper.
    const Value settings = PropertyList::read(std::get<Bytes>(reply->values.at(0))).value;
    EXPECT_TRUE(settings["style"].isNumber());
    reply = send("_KSXXGetWallpaperLegibilitySettings", {std::uint8_t(7)}, {E::Data});
    ASSERT_EQ(reply->returnCode, KSSReturnSuccess);
    EXPECT_TRUE(std::get<Bytes>(reply->values.at(0)).empty()) << "no such variant";
}

// The width is asked in points and the picture comes in pixels. On a screen 375 points wide at
// scale 2, half the width is 187.5 points, which gives 375 pixels.
TEST_F(KSShellRequestsInTheShellTests, TheCurrentPictureComesAtAWidthWithinBounds) {
    const double width = TKScreen::mainScreen()->bounds().size.width;
    const auto reply = send("_KSXXGetCurrentLockScreenImage", {width / 2}, {E::Data});
    ASSERT_EQ(reply->returnCode, KSSReturnSuccess);
    const auto image = TKImage::imageWithData(std::get<Bytes>(reply->values.at(0)));
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->pixelWidth(), static_cast<int>(width / 2 * TKScreen::mainScreen()->scale()));
    // Zero, a negative width, one far beyond the screen and NaN are refused by the return code,
    // not by a flag or empty data as in the wallpaper requests above. NaN needs its own case,
    // because every ordered comparison with it is false.
    for (const double bad : {0.0, -5.0, width * 100, std::nan("")}) {
        EXPECT_EQ(send("_KSXXGetCurrentHomeScreenImage", {bad})->returnCode, KSSReturnRefused) << bad;
    }
}

// A video is taken only from a file the sender may hand over: in its own
// container or the system's resources, through no link and no step up.
TEST_F(KSShellRequestsInTheShellTests, ALockScreenVideoComesOnlyFromTheSendersOwnFiles) {
    namespace fs = std::filesystem;
    // A video is added to a wallpaper that is already there, so the lock screen first gets a still
    // picture. Without it the configuration read further down could be null.
    send("_KSXXSetWallpaperImageForLocations", imageRequest(pictureData({100, 100}), 1, 0, 1, {}), {E::UInt8});
    // The file really exists, so the refusal below is due to where it lies and not to its absence.
    // The stream is a temporary, closed and flushed at the end of its statement.
    const fs::path outside = fs::path(FileManager::homeDirectory()) / "outside.mov";
    std::ofstream(outside) << "video";
    const auto set = [&](const std::string& path) {
        // The code is success whether or not the file is taken, so the lambda checks it once here
        // and hands back the flag, which is the actual answer.
        const auto reply = send("_KSXXSetWallpaperAsset", {path, std::uint8_t(0), 0.0F, 0.0F, 1.0F, 1.0F}, {E::UInt8});
        EXPECT_EQ(reply->returnCode, KSSReturnSuccess);
        return std::get<std::uint8_t>(reply->values.at(0)) != 0;
    };
    EXPECT_FALSE(set(outside.string())) << "the sender is no application with a container there";
    const auto resources = ResourceDirectory::path();
    ASSERT_TRUE(resources);
    // This path begins with the resources folder, so a comparison of the beginning alone would
    // accept it. The step up has to be recognised for it to be refused.
    EXPECT_FALSE(set(*resources + "/../outside.mov"));
    // The configuration is looked up anew at each call, so every check sees the state after the
    // latest request and not an object kept from before.
    const auto configuration = [] {
        return KSShellServices::current()
            .wallpaper().wallpaperController()
            ->wallpaperConfigurationManager()
            ->wallpaperConfigurationForVariant(KSWallpaperVariantLockScreen);
    };
    EXPECT_TRUE(configuration()->videoURL().empty());
    // The file is a picture and not a video, yet it is taken: the request goes by the place of the
    // file and does not look at what it holds.
    EXPECT_TRUE(set(*resources + "/hud/ringer.png")) << "a file of the system's resources";
    EXPECT_EQ(configuration()->videoURL(), "file://" + *resources + "/hud/ringer.png");
    EXPECT_TRUE(configuration()->wallpaperOptions().hasVideo);
    // Clearing takes away the video alone. The URL becomes empty, while the still picture set at
    // the start remains as the wallpaper.
    const auto reply = send("_KSXXClearWallpaperAsset", {}, {E::UInt8});
    EXPECT_EQ(std::get<std::uint8_t>(reply->values.at(0)), 1);
    EXPECT_TRUE(configuration()->videoURL().empty());
    EXPECT_NE(configuration()->wallpaperImage(), nullptr) << "the picture stays";
}

} // namespace
