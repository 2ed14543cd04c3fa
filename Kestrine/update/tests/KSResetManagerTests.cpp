/*
 * Drives device resets from the numbers that choose them to the exit that ends them. The plain
 * tests feed values to a KSResetManager, or reports to a KSResetProgressStack, and read back the
 * result. The flow tests boot a shell, put files, preferences or payment cards in place, choose a
 * mode, and let runReset start the worker and move time on in quarter-second steps. Files left on
 * disk, recorded exit codes and the count of will-end notifications then show what the reset did.
 * A mode has to be set before runReset, since a reset without one is refused.
 */
#include "base/KSShellServices.h"
#include "update/KSResetManager.h"

#include "base/KSDefaults.h"
#include "base/KSExternalDefaults.h"
#include "base/KSExternalGlobalDefaults.h"
#include "core/KSRestartManager.h"
#include "testsupport/KSShellTest.h"
#include "update/KSResetProgressStack.h"
#include "update/KSResetSettings.h"
#include "update/KSSyncController.h"
#include "wallpaper/KSWallpaperController.h"

#include "cardfold/CDPassLibrary.h"
#include "foundation/Clock.h"
#include "foundation/FileManager.h"
#include "foundation/NotificationCenter.h"
#include "foundation/SystemNotificationCenter.h"
#include "graphics/TKImage.h"
#include "graphics/TKPixelBuffer.h"
#include "foundation/UserDefaults.h"
#include "harness/TestEnvironment.h"
#include "kestrinefoundation/KSFObliterationController.h"
#include "kestrinefoundation/KSFWallpaperConfiguration.h"
#include "kestrinefoundation/KSHardwareDefaults.h"
#include "kestrinefoundation/KSLocalDefaults.h"
#include "welkin/WKSystemServiceExit.h"
#include "kestrineservices/KSLoggingSubsystem.h"
#include "sillwork/SWAuditToken.h"
#include "sillwork/SWProcessTable.h"
#include "toolkit/TKProgressWindow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace {

// Pairs the two values so that one comparison checks both; the defaulted operator== compares them
// member by member.
struct ModeAndOptions {
    std::int64_t mode;
    std::int64_t options;
    bool operator==(const ModeAndOptions&) const = default;
};

ModeAndOptions modeAndOptions(const KSResetManager& manager) {
    return {manager.mode(), manager.options()};
}

// A process in the table, with the wipe entitlement or without.
std::shared_ptr<SWAuditToken> processToken(pid_t pid, std::optional<std::string> bundleIdentifier,
                                           bool entitled) {
    SWProcessTable::Process process;
    process.bundleIdentifier = std::move(bundleIdentifier);
    process.processName = "client";
    if (entitled) {
        // Without the entitlement the process gets no entry for it at all, rather than one set to
        // false.
        process.entitlements = Value{{std::string(KSResetManager::kWipeDeviceEntitlement), true}};
    }
    // The process goes into the table first, so the pid is already there when its token is asked
    // for.
    SWProcessTable::sharedInstance()->addProcessWithPID(pid, std::move(process));
    return SWAuditToken::tokenForPID(pid);
}

} // namespace

// One legacy number decides both values, and the mapping is not one to one: 3 and 6 both give mode
// 3 with options 0, and 4 and 7 both give mode 3 with options 1. The first two numbers are crossed
// over, legacy 1 giving mode 2 and legacy 2 giving mode 1, so the two numberings cannot be swapped
// for one another.
TEST(KSResetManagerTests, LegacyModesSetTheModeAndOptionsTogether) {
    const std::vector<std::pair<std::int64_t, ModeAndOptions>> cases = {
        {1, {2, 0}}, {2, {1, 0}}, {3, {3, 0}}, {4, {3, 1}},
        {5, {3, 3}}, {6, {3, 0}}, {7, {3, 1}}, {8, {4, 3}},
    };
    for (const auto& [legacy, expected] : cases) {
        // A new manager for each number keeps values left by the previous case from hiding a
        // setter that did nothing.
        KSResetManager manager;
        EXPECT_TRUE(manager.setModeLegacy(legacy)) << legacy;
        EXPECT_EQ(modeAndOptions(manager), expected) << legacy;
    }
}

// A refused value must leave the earlier mode and options alone, so the manager first gets a valid
// pair to lose. Each refusal also logs one record in the Common category: three legacy numbers,
// three modes and three options make the nine counted below.
TEST(KSResetManagerTests, ValuesThatNameNoModeOrOptionChangeNothing) {
    KSResetManager manager;
    ASSERT_TRUE(manager.prepareToResetInMode(4));
    const ModeAndOptions before = modeAndOptions(manager);
    for (const std::int64_t legacy : {0, 9, -1}) {
        EXPECT_FALSE(manager.setModeLegacy(legacy)) << legacy;
    }
    for (const std::int64_t mode : {0, 5, -3}) {
        EXPECT_FALSE(manager.setModeNew(mode)) << mode;
    }
    // 7 holds the bits of the valid value 3 as well as 4, and is refused whole instead of being
    // cut down to 3.
    for (const std::int64_t options : {4, -1, 7}) {
        EXPECT_FALSE(manager.setOptions(options)) << options;
    }
    EXPECT_EQ(modeAndOptions(manager), before);
    EXPECT_EQ(TestEnvironment::logs().recordsInCategory(KSLoggingSubsystem, "Common").size(), 9u);

    // Refusals do not block later valid values. The pair read back also pins the numbers behind
    // the two constants, mode 1 and option 2.
    EXPECT_TRUE(manager.setModeNew(KSResetManager::kModeResetNetworkSettings));
    EXPECT_TRUE(manager.setOptions(KSResetManager::kOptionHideProgress));
    EXPECT_EQ(modeAndOptions(manager), (ModeAndOptions{1, 2}));
}

// Beginning without a mode logs an error and leaves the manager unbegun, so the same object can
// still be given a mode and started afterwards.
TEST(KSResetManagerTests, AResetNeedsAMode) {
    KSResetManager manager;
    manager.beginReset();
    EXPECT_FALSE(manager.hasBegunReset());
    EXPECT_TRUE(
        TestEnvironment::logs().containsMessage(LogLevel::Error, "Refusing to begin a reset without a mode"));
    ASSERT_TRUE(manager.setModeNew(KSResetManager::kModeResetAllSettings));
    manager.setReason("settings");
    manager.beginReset();
    EXPECT_TRUE(manager.hasBegunReset());
}

// Two kinds of client pass: a process that holds the wipe entitlement, and one with no bundle
// identifier, which needs no entitlement. An application without the entitlement, a token whose
// process is not in the table and a null token are turned down.
TEST(KSResetManagerTests, OnlyEntitledProcessesAndSystemClientsMayAskForAReset) {
    struct Case {
        const char* name;
        std::shared_ptr<SWAuditToken> token;
        bool allowed;
    };
    // Building this list also fills the process table, because processToken adds its process as
    // the row is made. The token with 404 is put together from raw words instead, so no process is
    // added for it.
    const std::vector<Case> cases = {
        {"entitled application", processToken(401, "com.orvane.test.settings", true), true},
        {"daemon", processToken(402, std::nullopt, false), true},
        {"application without the entitlement", processToken(403, "com.orvane.test.notes", false), false},
        {"process that is gone",
         std::make_shared<SWAuditToken>(SWAuditToken::Words{0, 0, 0, 0, 0, 404, 0, 1}), false},
        {"no token", nullptr, false},
    };
    for (const auto& testCase : cases) {
        EXPECT_EQ(KSResetManager::authenticateClient(testCase.token), testCase.allowed) << testCase.name;
    }
    // The three rows marked false log one refusal each, and the two allowed rows log none.
    EXPECT_EQ(TestEnvironment::logs().recordsContaining("Refusing a reset request: ").size(), 3u);
}

namespace {

// A reset of a booted shell, run to its end: the shell comes down, the work
// runs, and the device reboots.
class KSResetFlowTests : public KSShellTest {
protected:
    void SetUp() override {
        // Set before the base class boots the shell, so that an exit asked for from then on is
        // recorded in exitStatuses.
        WKSystemServiceSetExitFunction([this](int status) { exitStatuses.push_back(status); });
        KSShellTest::SetUp();
        // The shell's own manager is used, not a new one, because the reset has to reach the sync
        // controller and the other services of that shell.
        resetManager = KSShellServices::current().update().resetManager();
        willEnd = NotificationCenter::defaultCenter()->addObserverForName(
            std::string(KSResetManager::kResetWillEndNotification), nullptr, nullptr,
            [this](const Notification&) { ++willEndCount; });
    }
    void TearDown() override {
        // The observer and the exit function both capture this, so they are taken away before the
        // fixture is destroyed.
        NotificationCenter::defaultCenter()->removeObserver(willEnd);
        WKSystemServiceSetExitFunction(nullptr);
    }

    // Runs the reset, noting the highest progress the sync controller saw.
    void runReset(double seconds) {
        resetManager->beginReset();
        // Time moves in small steps so that progress can be sampled along the way; runReset(3)
        // makes twelve steps of 0.25.
        for (double elapsed = 0; elapsed < seconds; elapsed += 0.25) {
            shell.perform("advance 0.25");
            highestProgress =
                std::max(highestProgress, KSShellServices::current().update().syncController()->resetProgress());
            // The manager's own figure counts too, so a value above 1 at a sample shows up
            // whichever of the two objects reports it.
            highestProgress = std::max(highestProgress, resetManager->progress());
        }
    }

    static std::string preferencesFile(const std::string& name) {
        return FileManager::join(FileManager::preferencesDirectory(), name);
    }
    // Returns void because ASSERT_EQ needs that. writeAtomically gives nullopt when it succeeds; a
    // failed write ends this helper and marks the test as failed.
    static void touch(const std::string& path) {
        ASSERT_EQ(FileManager::writeAtomically(path, std::string("x")), std::nullopt) << path;
    }

    std::shared_ptr<KSResetManager> resetManager;
    // The token that addObserverForName returned, kept because removeObserver needs it in
    // TearDown.
    std::shared_ptr<Object> willEnd;
    int willEndCount = 0;
    float highestProgress = 0;
    std::vector<int> exitStatuses;
};

} // namespace

// A push narrows later reports to a share of the current step, and a pop moves the start of the
// outer step on by that share; a report itself moves nothing. Traced: 0.5 of a 0.5 step gives
// 0.25. The nested step starts at 0 again and spans 0.5 of 0.5, so its 1.0 also gives 0.25. After
// its pop, 0 reports 0.25, and after the outer pop 0 reports 0.5. The third pop finds nothing
// pushed, so the last report stays at 0.5.
TEST(KSResetProgressStackTests, NestedStepsAdvanceTheWholeByTheirShare) {
    std::vector<float> reported;
    KSResetProgressStack stack([&](float progress) { reported.push_back(progress); });
    stack.push(0.5F);
    stack.report(0.5F);
    stack.push(0.5F);
    stack.report(1.0F);
    stack.pop();
    stack.report(0);
    stack.pop();
    stack.report(0);
    stack.pop();
    stack.report(0);
    EXPECT_EQ(reported, (std::vector<float>{0.25F, 0.25F, 0.25F, 0.5F, 0.5F}))
        << "a pop with nothing pushed changes nothing";
}

// With nothing pushed, a report reaches the callback unscaled. The folder is missing, yet the step
// still reports 1.0 once, so a caller's bar moves on as if the folder had been cleared.
TEST(KSResetProgressStackTests, ClearingAnEmptyOrMissingFolderReportsBothPasses) {
    std::vector<float> reported;
    KSResetProgressStack stack([&](float progress) { reported.push_back(progress); });
    KSResetClearDirectory(FileManager::join(TestEnvironment::home(), "Nothing"), {}, stack);
    EXPECT_EQ(reported, std::vector<float>{1.0F});
}

TEST_F(KSResetFlowTests, ANetworkResetRemovesTheNetworksPreferencesAndReboots) {
    const std::string trust = preferencesFile("com.orvane.network.eapclient.tls.TrustExceptions.plist");
    const std::string other = preferencesFile("com.example.notes.plist");
    // Both files have to exist beforehand, one to be removed and one to show that the removal is
    // selective.
    touch(trust);
    touch(other);
    ASSERT_TRUE(resetManager->setModeNew(KSResetManager::kModeResetNetworkSettings));

    runReset(3);

    EXPECT_FALSE(FileManager::fileExists(trust));
    EXPECT_TRUE(FileManager::fileExists(other)) << "a network reset keeps other settings";
    EXPECT_EQ(willEndCount, 1);
    // The worker has finished by now, and progress stands at 1 although this reset shows no bar.
    EXPECT_FALSE(resetManager->isThreadRunning());
    EXPECT_FLOAT_EQ(resetManager->progress(), 1.0F);
    EXPECT_FALSE(KSShellServices::current().update().syncController()->showsResetProgressBar());
    // The device shows its progress screen, without a bar, until the reboot.
    const auto screen = KSShellServices::current().update().syncController()->resetProgressWindow();
    ASSERT_NE(screen, nullptr);
    EXPECT_FALSE(screen->isHidden());
    EXPECT_EQ(screen->progressTrack(), nullptr);
    EXPECT_EQ(KSShellServices::current().update().syncController()->resetState(), 2);
    // The extra time lets the reboot request arrive. Comparing the whole vector demands exactly
    // one exit, with the reboot code.
    shell.perform("advance 5");
    EXPECT_EQ(exitStatuses, std::vector<int>{static_cast<int>(WKSystemServiceExitCode::Reboot)});
}

// Sets up one example of each thing the reset must drop or keep, then checks them one by one.
// Dropped are an application's preferences, the cookies, a Tidings file, a system-wide setting and
// the custom wallpaper; kept are one listed preferences file, ClearedSections.plist, the languages
// and the cover flag.
TEST_F(KSResetFlowTests, AllSettingsGoBackButTheKeptOnesTheLanguageAndTheCoverFlag) {
    const std::string notes = preferencesFile("com.example.notes.plist");
    const std::string kept = preferencesFile("com.orvane.apsd.plist");
    const std::string cookie = FileManager::join(FileManager::libraryDirectory(), "Cookies/Cookies.binarycookies");
    const std::string tidings = FileManager::join(FileManager::libraryDirectory(), "Tidings");
    touch(kept);
    touch(cookie);
    // Both files lie in the same folder and only one survives, so the folder cannot simply be
    // deleted whole.
    touch(FileManager::join(tidings, "ClearedSections.plist"));
    touch(FileManager::join(tidings, "Sections.plist"));
    // Written through UserDefaults rather than with touch, so that the test can check afterwards
    // that the value is gone for readers too, not just the file.
    ASSERT_TRUE(UserDefaults::forDomain("com.example.notes")->setObjectForKey(Value(true), "tuned"));
    ASSERT_TRUE(FileManager::fileExists(notes));
    const auto global = KSShellServices::current().base().externalDefaults()->globalDefaults();
    // French comes first here, yet the locale is en_US after the reset: the language list is
    // carried over while the locale returns to its default.
    global->setLanguages(std::vector<std::string>{"fr", "en"});
    UserDefaults::anyApplication()->setObjectForKey(Value(3), "OrvaneCustomSetting");
    KSShellServices::current().base().localDefaults()->hardwareDefaults()->setHasSeenACaseLatchCoverOnce(true);
    const auto wallpaper = KSShellServices::current().wallpaper().wallpaperController();
    wallpaper->setWallpaperImageForVariant(
        TKImage::imageWithPixelBufferScaleOrientationAlphaInfo(std::make_shared<TKPixelBuffer>(10, 20), 1,
                                                               TKImageOrientation::Up, TKImageAlphaInfo::None),
        KSWallpaperVariantHomeScreen);
    // Remembers the view on screen, to show later that the reset did not replace it.
    const auto shownHome = wallpaper->homescreenWallpaperView();
    const auto center = SystemNotificationCenter::sharedInstance();
    const int wallpaperChanges = center->registerCheck(std::string(KSFWallpaperExternalChangeNotification));
    // Uses up whatever is pending for this token, so that the check after the reset answers for
    // the reset alone.
    center->check(wallpaperChanges);
    // This 1 is not the new-style mode 1, which is the network reset; here it starts the reset of
    // all settings.
    ASSERT_TRUE(resetManager->prepareToResetInMode(1));

    runReset(3);

    EXPECT_EQ(willEndCount, 1);
    EXPECT_FALSE(FileManager::fileExists(notes));
    EXPECT_FALSE(UserDefaults::forDomain("com.example.notes")->boolForKey("tuned"));
    EXPECT_TRUE(FileManager::fileExists(kept));
    EXPECT_FALSE(FileManager::fileExists(cookie));
    EXPECT_TRUE(FileManager::fileExists(FileManager::join(tidings, "ClearedSections.plist")));
    EXPECT_FALSE(FileManager::fileExists(FileManager::join(tidings, "Sections.plist")));
    EXPECT_TRUE(UserDefaults::anyApplication()->objectForKey("OrvaneCustomSetting").isNull())
        << "the system-wide preferences are the shipped ones again";
    EXPECT_EQ(global->locale(), "en_US");
    EXPECT_EQ(global->languages(), (std::vector<std::string>{"fr", "en"}));
    EXPECT_TRUE(KSShellServices::current().base().localDefaults()->hardwareDefaults()->hasSeenACaseLatchCoverOnce());
    // The device's own wallpapers are stored, quietly: the reboot shows them.
    const auto storedHome = KSFWallpaperConfigurationManager().homeScreenWallpaperConfiguration();
    ASSERT_TRUE(storedHome);
    EXPECT_EQ(storedHome->wallpaperOptions().name, "HomeScreen.png");
    EXPECT_FALSE(center->check(wallpaperChanges));
    EXPECT_EQ(wallpaper->homescreenWallpaperView(), shownHome);
    EXPECT_FLOAT_EQ(resetManager->progress(), 1.0F);
    EXPECT_LE(highestProgress, 1.0F) << "the bar never runs past its end";
}

TEST_F(KSResetFlowTests, PaymentCardsGoFirstThenTheSettings) {
    CDPassLibrary::setPaymentPassCount(2);
    const std::string notes = preferencesFile("com.example.notes.plist");
    ASSERT_TRUE(UserDefaults::forDomain("com.example.notes")->setObjectForKey(Value(true), "tuned"));
    ASSERT_TRUE(resetManager->setModeNew(KSResetManager::kModeResetAllSettings));
    const double start = Clock::current().mediaTime();

    runReset(2);

    // Still true although no card is left by now: the manager keeps what it found rather than
    // counting again.
    EXPECT_TRUE(resetManager->paymentCardsExist());
    EXPECT_TRUE(KSShellServices::current().update().syncController()->showsResetProgressBar());
    const auto screen = KSShellServices::current().update().syncController()->resetProgressWindow();
    ASSERT_NE(screen, nullptr);
    EXPECT_FALSE(screen->isHidden());
    ASSERT_NE(screen->progressTrack(), nullptr) << "the bar, as asked for";
    EXPECT_FLOAT_EQ(screen->progressValue(), 1.0F) << "the bar ends full";
    EXPECT_EQ(CDPassLibrary::paymentPassCount(), 0);
    EXPECT_GE(Clock::current().mediaTime() - start, 2.0) << "the worker waited for both cards, a second each";
    EXPECT_FALSE(FileManager::fileExists(notes));
    EXPECT_EQ(willEndCount, 1);
    EXPECT_FLOAT_EQ(resetManager->progress(), 1.0F);
}

// A share at the top level is a share of the whole bar, not of what remains. The first step ends
// at 0.5; half of the second 0.5 step then gives 0.5 + 0.25 = 0.75, where a share of the remainder
// would give 0.625.
TEST(KSResetProgressStackTests, TheCardsFillTheFirstHalfOfTheBar) {
    std::vector<float> reported;
    KSResetProgressStack stack([&](float progress) { reported.push_back(progress); });
    stack.push(0.5F);
    stack.report(0.5F);
    stack.pop();
    stack.report(0);
    stack.push(0.5F);
    stack.report(0.5F);
    EXPECT_EQ(reported, (std::vector<float>{0.25F, 0.5F, 0.75F}));
}

// Removal of the one card never completes, so the reset has to give up waiting, log an error and
// go on to its end with the card still there.
TEST_F(KSResetFlowTests, ACardServiceThatStopsAnsweringHoldsTheResetOnlyForTheTimeLimit) {
    CDPassLibrary::setPaymentPassCount(1);
    CDPassLibrary::setPassRemovalStalls(true);
    ASSERT_TRUE(resetManager->setModeNew(KSResetManager::kModeResetAllSettings));
    const double start = Clock::current().mediaTime();

    runReset(2);

    EXPECT_EQ(willEndCount, 1) << "the reset went on without the cards";
    // The eight steps of runReset(2) add up to 2 s, so the rest of the limit has to pass on the
    // clock while the reset waits.
    EXPECT_GE(Clock::current().mediaTime() - start, KSResetManager::kCardDeletionTimeLimit);
    EXPECT_EQ(CDPassLibrary::paymentPassCount(), 1);
    // The limit is part of the text with six decimals, so changing kCardDeletionTimeLimit means
    // changing this string.
    EXPECT_TRUE(TestEnvironment::logs().containsMessage(
        LogLevel::Error, "The payment cards were not removed within 120.000000 s; resetting the settings without them"));
}

TEST_F(KSResetFlowTests, AnEraseRemovesTheCardsOnceThenHandsOverToTheObliterationServiceAndExits) {
    CDPassLibrary::setPaymentPassCount(1);
    const std::string media = FileManager::join(TestEnvironment::home(), "Media/DCIM/1.jpg");
    touch(media);
    ASSERT_TRUE(resetManager->prepareToResetInMode(4));
    resetManager->setReason("settings");
    // Checked before runReset: preparing an erase already marks the obliteration as started, ahead
    // of beginReset.
    EXPECT_TRUE(KSFObliterationController::sharedInstance()->obliterationStarted());

    runReset(4);

    EXPECT_EQ(CDPassLibrary::paymentPassCount(), 0);
    // The request is what the manager handed over. It carries the reason set above, and the
    // asserted check comes first because the fields are read through it.
    const auto& request = KSFObliterationController::sharedInstance()->lastRequest();
    ASSERT_TRUE(request);
    EXPECT_FALSE(request->wipeAndBrick);
    EXPECT_TRUE(request->showingProgress);
    EXPECT_TRUE(request->eraseDataPlan);
    EXPECT_EQ(request->reason, "settings");
    EXPECT_FALSE(FileManager::fileExists(media));
    // front() needs at least one element, hence the assertion. The first exit is a plain exit,
    // unlike the network reset, which ends in a reboot request.
    ASSERT_FALSE(exitStatuses.empty());
    EXPECT_EQ(exitStatuses.front(), static_cast<int>(WKSystemServiceExitCode::Exit));
    EXPECT_TRUE(application->restartManager()->isPendingExit());
}
