#include "statusbar/KSMediaController.h"

#include "dispatch/RunLoop.h"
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
