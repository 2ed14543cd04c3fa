/*
 * Takes screenshots through the shell's own manager or one built on a fixed list of screens, and
 * checks the whole chain that follows: the images, the flash, the sound, the files in the photo
 * library and the action sent to the foreground application. The images, flash and sound are
 * checked as soon as the request returns, while the files are looked for after the run loop has
 * advanced. Until the files are written the manager turns down further requests. The fixtures
 * differ in whether the device has been set up, because an application has to be in front for the
 * last test.
 */
#include "backlight/KSScreenshotManager.h"
#include "base/KSShellServices.h"

#include "applications/KSApplicationController.h"
#include "backlight/KSScreenFlash.h"
#include "backlight/KSScreenshotManagerDataSource.h"
#include "base/KSWindow.h"
#include "core/Kestrine.h"
#include "scenes/KSSceneManagerCoordinator.h"
#include "testsupport/KSShellTest.h"
#include "testsupport/KSTestLaunch.h"
#include "update/KSSetupManager.h"
#include "workspace/KSWorkspaceFunctions.h"

#include "audio/SystemSoundServices.h"
#include "dispatch/RunLoop.h"
#include "foundation/UserDefaults.h"
#include "graphics/TKImage.h"
#include "harness/TestEnvironment.h"
#include "photos/PhotoLibrary.h"
#include "praxwarden/PWProfileConnection.h"
#include "toolkit/TKScreen.h"
#include "toolkit/TKWindowList.h"
#include "welkin/WKDisplayManager.h"
#include "welkin/WKSDisplay.h"
#include "welkin/WKScene.h"
#include "welkin/WKSceneClient.h"
#include "welkin/WKUIDidTakeScreenshotAction.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// Names the screens it is given.
class FixedScreens final : public Object, public KSScreenshotManagerDataSourceProtocol {
public:
    explicit FixedScreens(std::vector<std::shared_ptr<TKScreen>> screens) : _screens(std::move(screens)) {}
    std::vector<std::shared_ptr<TKScreen>>
    screenshotManagerDefaultScreensToScreenshot(const KSScreenshotManager&) override {
        return _screens;
    }

private:
    std::vector<std::shared_ptr<TKScreen>> _screens;
};

class KSScreenshotManagerTests : public KSShellTest {
protected:
    // A device whose setup assistant has not run.
    KSScreenshotManagerTests() { options.setUp = false; }

    // Counts the files in the library, so a test has to advance the run loop past the writing
    // before the number means anything.
    static std::size_t savedCount() {
        return PhotoLibrary::sharedInstance()->savedImagePaths().size();
    }
    // Looks through the record of plays rather than at what is sounding now, so a sound that has
    // already ended still counts. Other system sounds are left out by their ID.
    static long screenshotSounds() {
        const auto& records = SystemSoundServices::sharedInstance()->playRecords();
        return std::count_if(records.begin(), records.end(), [](const auto& record) {
            return record.soundID == KSScreenshotManager::kScreenshotSoundID;
        });
    }
    // Windows that are not a KSWindow fail the cast and are passed over. The screen is a parameter
    // because the main screen and the car screen each have a flash window of the same name.
    static bool windowShowsOn(const std::shared_ptr<TKScreen>& screen, const std::string& debugName) {
        for (const auto& window : TKWindowList::sharedInstance()->windowsOnScreen(screen)) {
            const auto shellWindow = std::dynamic_pointer_cast<KSWindow>(window);
            if (shellWindow && shellWindow->_debugName() == debugName) {
                return true;
            }
        }
        return false;
    }
    static bool logged(const std::string& message) {
        return TestEnvironment::logs().containsMessage(message);
    }

    // Makes a request and returns what its completion was given. The callback captures local
    // variables by reference, which works because the completion runs before
    // saveScreenshotsWithCompletion returns. A refused request also calls it, with an empty list,
    // so callers can tell refusal from success by the size.
    KSScreenshotManager::Screenshots takeScreenshots(KSScreenshotManager& manager) {
        KSScreenshotManager::Screenshots taken;
        bool called = false;
        manager.saveScreenshotsWithCompletion([&](const KSScreenshotManager::Screenshots& screenshots) {
            taken = screenshots;
            called = true;
        });
        EXPECT_TRUE(called) << "the completion runs before the request returns";
        return taken;
    }
};

TEST_F(KSScreenshotManagerTests, TheMainScreenIsCapturedFlashedSavedAndSoundedOnce) {
    const auto& manager = application->screenshotManager();
    ASSERT_NE(manager, nullptr);
    const auto screenshots = takeScreenshots(*manager);
    ASSERT_EQ(screenshots.size(), 1U);
    EXPECT_TRUE(screenshots.front().first->isMainDisplay());
    const auto& image = screenshots.front().second;
    // The size is in points and the scale is compared separately, so a picture taken at the wrong
    // resolution fails even if its size in points matches.
    EXPECT_EQ(image->size(), TKScreen::mainScreen()->bounds().size);
    EXPECT_DOUBLE_EQ(image->scale(), TKScreen::mainScreen()->scale());
    EXPECT_TRUE(windowShowsOn(TKScreen::mainScreen(), "ScreenFlash"));
    EXPECT_EQ(screenshotSounds(), 1);

    // Long enough for both the saving and the flash to end; the checks below need both.
    RunLoop::advance(1.5);
    const auto saved = PhotoLibrary::sharedInstance()->savedImagePaths();
    ASSERT_EQ(saved.size(), 1U);
    EXPECT_EQ(saved.front().substr(saved.front().size() - 4), ".PNG");
    // Read back from disk to show that the file holds a picture that can be decoded, as wide in
    // pixels as the one handed to the completion.
    const auto reread = TKImage::imageWithContentsOfFile(saved.front(), StoredFileKind::Picture);
    ASSERT_NE(reread, nullptr);
    EXPECT_EQ(reread->pixelWidth(), image->pixelWidth());
    EXPECT_FALSE(windowShowsOn(TKScreen::mainScreen(), "ScreenFlash"));
}

TEST_F(KSScreenshotManagerTests, ARequestWhileThePicturesAreStillBeingSavedIsRefused) {
    const auto& manager = application->screenshotManager();
    ASSERT_EQ(takeScreenshots(*manager).size(), 1U);
    // No time passes between the two requests, so the first picture is still being written. The
    // refusal must stay silent too: the sound count remains 1 and a single file is saved.
    EXPECT_TRUE(takeScreenshots(*manager).empty());
    EXPECT_TRUE(logged("Previous screenshot(s) are still being written"));
    EXPECT_EQ(screenshotSounds(), 1);

    RunLoop::advance(1.5);
    EXPECT_EQ(savedCount(), 1U);
    EXPECT_EQ(takeScreenshots(*manager).size(), 1U) << "once saved, the next request goes through";
    // The second accepted request needs a wait of its own before its file is counted.
    RunLoop::advance(1.5);
    EXPECT_EQ(savedCount(), 2U);
}

TEST_F(KSScreenshotManagerTests, WithTheCarAttachedBothScreensAreTakenAndOneSoundPlays) {
    const auto displays = WKDisplayManager::sharedInstance();
    const auto car = displays->connectCarDisplay({800, 480});
    ASSERT_NE(car, nullptr);
    const auto carScreen = displays->screenForDisplay(car);
    // A manager of the test's own, since its data source must name the car screen as well as the
    // main one.
    KSScreenshotManager manager(std::make_shared<FixedScreens>(
        std::vector<std::shared_ptr<TKScreen>>{TKScreen::mainScreen(), carScreen}));

    const auto screenshots = takeScreenshots(manager);
    ASSERT_EQ(screenshots.size(), 2U);
    // The results keep the order in which the data source named the screens, main first and car
    // second.
    EXPECT_TRUE(screenshots[0].first->isMainDisplay());
    EXPECT_TRUE(screenshots[1].first->isEqual(*car));
    EXPECT_EQ(screenshots[1].second->size(), (Size{800, 480}));
    EXPECT_TRUE(windowShowsOn(TKScreen::mainScreen(), "ScreenFlash"));
    EXPECT_TRUE(windowShowsOn(carScreen, "ScreenFlash"))
        << "the car screen flashes with a flasher of its own";
    // Two screens are captured but the sound belongs to the request, so the count is 1 and not 2.
    EXPECT_EQ(screenshotSounds(), 1);
    RunLoop::advance(1.5);
    EXPECT_EQ(savedCount(), 2U);
    EXPECT_FALSE(windowShowsOn(carScreen, "ScreenFlash"));
}

TEST_F(KSScreenshotManagerTests, ScreensThePolicyRefusesAreLeftOutAndNothingElseHappens) {
    // Set before the request, because the policy is what decides whether a display may be
    // captured.
    PWProfileConnection::sharedConnection()->setEffectiveBoolValueForSetting(PWRestrictedBoolValue::No,
                                                                             PWFeatureScreenShotsAllowed);
    EXPECT_TRUE(takeScreenshots(*application->screenshotManager()).empty());
    EXPECT_TRUE(logged(
        "Unable to snapshot display: " + WKDisplayManager::sharedInstance()->mainDisplay()->identifier() +
        " for reason: Praxwarden policy states: no screen shots allowed"));
    EXPECT_FALSE(windowShowsOn(TKScreen::mainScreen(), "ScreenFlash"));
    EXPECT_EQ(screenshotSounds(), 0);
    // Time is advanced even though nothing was taken, so that a file written late would still be
    // caught by the count.
    RunLoop::advance(1.5);
    EXPECT_EQ(savedCount(), 0U);
}

TEST_F(KSScreenshotManagerTests, AScreenOfNoDisplayIsSkippedWithoutEffect) {
    // A screen made directly from a size and a scale, without connecting a display, so the manager
    // has nothing to capture for it. It is the only screen named, which leaves the result empty
    // and the sound unplayed.
    const auto detached = TKScreen::withSizeScaleIdiom({320, 240}, 1, TKUserInterfaceIdiom::Phone);
    KSScreenshotManager manager(
        std::make_shared<FixedScreens>(std::vector<std::shared_ptr<TKScreen>>{detached}));
    EXPECT_TRUE(takeScreenshots(manager).empty());
    EXPECT_EQ(screenshotSounds(), 0);
}

// A device already set up, so that applications may come to the front.
class KSScreenshotManagerSetUpDeviceTests : public KSScreenshotManagerTests {
protected:
    void SetUp() override {
        // Has to come before the base SetUp, so that the setup is already marked as done when the
        // shell of the fixture starts.
        UserDefaults::forDomain(std::string(KSSetupManager::kSetupApplicationBundleIdentifier))
            ->setObjectForKey(true, "SetupDone");
        KSScreenshotManagerTests::SetUp();
    }
};

TEST_F(KSScreenshotManagerSetUpDeviceTests, TheForegroundApplicationHearsThatAScreenshotWasTaken) {
    const auto weatherly =
        KSShellServices::current().applications().applicationController()->applicationWithBundleIdentifier(
            "com.example.weatherly");
    ASSERT_NE(weatherly, nullptr);
    ASSERT_TRUE(KSTestLaunch(weatherly));
    // Gives the launch time to finish; the scene is looked up only among those in the foreground.
    RunLoop::advance(10);
    const auto scenes =
        KSSceneManagerCoordinator::mainDisplaySceneManager()->externalForegroundApplicationScenes();
    // Exactly one scene is required here because front() is read next, and because the action is
    // then expected at that scene's client.
    ASSERT_EQ(scenes->size(), 1U);
    const auto& scene = scenes->front();
    const auto& client = scene->client();
    ASSERT_NE(client, nullptr);

    // Uses the form without a completion. The action is looked for straight afterwards, without
    // advancing the run loop, so it must be delivered within the call.
    application->screenshotManager()->saveScreenshots();
    ASSERT_EQ(client->receivedActions().size(), 1U);
    EXPECT_NE(std::dynamic_pointer_cast<WKUIDidTakeScreenshotAction>(client->receivedActions().front()),
              nullptr);
    EXPECT_TRUE(logged("sending screenshot action to scene: " + scene->identifier()));
}

} // namespace
