#include "statusbar/KSMediaController.h"

#include "lock/KSLockScreenManager.h"
#include "lock/KSUserAuthenticationController.h"
#include "testsupport/KSTestShell.h"

#include "dispatch/RunLoop.h"
#include "simulator/SimulatedExternalScreen.h"
#include "toolkit/TKStatusBarServer.h"
#include "foundation/NotificationCenter.h"
#include "foundation/SystemNotificationCenter.h"
#include "harness/TestEnvironment.h"

#include <gtest/gtest.h>

#include <limits>

TEST(KSMediaControllerTests, VolumeChangesReachTheAudioVolumeTogetherAfterTheirDelay) {
    const auto media = KSMediaController::sharedInstance();
    EXPECT_EQ(media->volume(), KSMediaController::kDefaultVolume);

    media->setVolume(0.2f);
    RunLoop::advance(0.05);
    media->setVolume(0.3f);
    EXPECT_EQ(media->volume(), KSMediaController::kDefaultVolume);
    RunLoop::advance(0.02);
    EXPECT_FLOAT_EQ(media->volume(), 0.3f);

    media->setVolume(1.5f);
    RunLoop::advance(KSMediaController::kVolumeCommitDelay);
    EXPECT_EQ(media->volume(), 1.0f);
}

TEST(KSMediaControllerTests, AMutedRingerReadsAsSilenceAndBadVolumesAreRefused) {
    const auto media = KSMediaController::sharedInstance();
    media->setRingerMuted(true);
    EXPECT_EQ(media->volume(), 0.0f);
    media->setRingerMuted(false);

    media->setVolume(std::numeric_limits<float>::quiet_NaN());
    RunLoop::advance(KSMediaController::kVolumeCommitDelay);
    EXPECT_EQ(media->volume(), KSMediaController::kDefaultVolume);
    EXPECT_EQ(TestEnvironment::logs().recordsContaining("Ignoring a volume that is not a number").size(), 1u);
}

TEST(KSMediaControllerRingerTests, TheFirstStateIsAlwaysPublishedAndEachChangeIsSaved) {
    const auto media = KSMediaController::sharedInstance();
    const auto system = SystemNotificationCenter::sharedInstance();
    int heard = 0;
    const auto token = NotificationCenter::defaultCenter()->addObserverForName(
        "KSRingerChangedNotification", nullptr, nullptr, [&heard](const Notification&) { ++heard; });
    media->setRingerMuted(false);
    EXPECT_EQ(heard, 1) << "the first state counts as a change";
    EXPECT_EQ(system->getState(KSMediaController::kRingerStateNotification), 1u);
    media->setRingerMuted(false);
    EXPECT_EQ(heard, 1);

    media->setRingerMuted(true);
    EXPECT_EQ(heard, 2);
    EXPECT_EQ(system->getState(KSMediaController::kRingerStateNotification), 0u);
    EXPECT_TRUE(media->lastSavedRingerMutedState());
    NotificationCenter::defaultCenter()->removeObserver(token);
}

// The shell past start-up, unlocked, with a passcode.
class KSMediaControllerBandTests : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(shell.boot());
        media = KSMediaController::sharedInstanceIfExists();
        ASSERT_NE(media, nullptr) << "made at start-up";
        KSUserAuthenticationController::sharedInstance()->setPasscode("1234");
    }
    static bool bandIsOn(std::uint32_t band) { return (TKStatusBarServer::styleOverrides() & band) != 0; }
    static void share(bool sharing) {
        SimulatedExternalScreen::sharedInstance()->setState(
            {sharing ? ExternalScreenType::WirelessDisplay : ExternalScreenType::None});
        RunLoop::advance(1);
    }

    KSTestShell shell;
    std::shared_ptr<KSMediaController> media;
};

TEST_F(KSMediaControllerBandTests, TheScreenSharingBandGoesThirtySecondsAfterTheLastUpdateWhileUnlocked) {
    share(true);
    EXPECT_TRUE(bandIsOn(KSMediaController::kScreenSharingStyleOverride));
    RunLoop::advance(KSMediaController::kScreenSharingBandDuration);
    EXPECT_FALSE(bandIsOn(KSMediaController::kScreenSharingStyleOverride));
    EXPECT_FALSE(media->holdsScreenSharingStatusBarStyleOverride());

    media->updateScreenSharingStatusBarStyleOverride();
    RunLoop::advance(1);
    ASSERT_TRUE(bandIsOn(KSMediaController::kScreenSharingStyleOverride));
    share(false);
    EXPECT_FALSE(bandIsOn(KSMediaController::kScreenSharingStyleOverride)) << "sharing stopped: at once";
}

TEST_F(KSMediaControllerBandTests, WhileLockedTheScreenSharingBandStaysUntilTheUserIsBack) {
    KSLockScreenManager::sharedInstance()->lockUIFromSourceWithOptions(1, Value());
    RunLoop::advance(1);
    KSUserAuthenticationController::sharedInstance()->setAuthenticated(false);
    share(true);
    RunLoop::advance(2 * KSMediaController::kScreenSharingBandDuration);
    EXPECT_TRUE(bandIsOn(KSMediaController::kScreenSharingStyleOverride));

    KSUserAuthenticationController::sharedInstance()->setAuthenticated(true);
    RunLoop::advance(KSMediaController::kScreenSharingBandDuration - 1);
    EXPECT_TRUE(bandIsOn(KSMediaController::kScreenSharingStyleOverride)) << "thirty seconds more";
    RunLoop::advance(2);
    EXPECT_FALSE(bandIsOn(KSMediaController::kScreenSharingStyleOverride));
}

TEST_F(KSMediaControllerBandTests, AVideoAdapterShowsItsBandForTenSecondsAfterTheLastNotice) {
    const auto system = SystemNotificationCenter::sharedInstance();
    system->post(KSMediaController::kVideoOutAdapterConnectedNotification);
    RunLoop::advance(KSMediaController::kVideoOutBandDuration - 1);
    EXPECT_TRUE(bandIsOn(KSMediaController::kVideoOutStyleOverride));
    system->post(KSMediaController::kVideoOutAdapterConnectedNotification);
    RunLoop::advance(KSMediaController::kVideoOutBandDuration - 1);
    EXPECT_TRUE(bandIsOn(KSMediaController::kVideoOutStyleOverride)) << "the second notice started the time again";
    RunLoop::advance(2);
    EXPECT_FALSE(bandIsOn(KSMediaController::kVideoOutStyleOverride));
}
