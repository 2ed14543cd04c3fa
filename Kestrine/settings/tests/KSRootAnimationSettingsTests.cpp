#include "settings/KSRootAnimationSettings.h"

#include "simulator/SimulatedDevice.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr std::uint64_t kEaseIn = KSAnimationCurveSettings::kCurveEaseIn;
constexpr std::uint64_t kEaseOut = KSAnimationCurveSettings::kCurveEaseOut;
constexpr std::uint64_t kLinear = KSAnimationCurveSettings::kCurveLinear;
constexpr std::uint64_t kCustom = KSAnimationCurveSettings::kCurveCustom;
constexpr std::uint64_t kNoCurve = 1;
constexpr std::int64_t kSpring = KSAnimationSettings::kAnimationTypeSpring;
constexpr std::int64_t kBasic = KSAnimationSettings::kAnimationTypeBasic;

void useTwoPhaseZoomDevice(bool twoPhases) {
    DeviceProfile device;
    device.capabilities = Value{{"two-phase-icon-zoom", Value(twoPhases)}};
    SimulatedDevice::sharedInstance()->setProfile(std::move(device));
}

struct Expected {
    std::string keyPath;
    Value value;
};

// The defaults of the whole tree, as the settings window reads them.
const std::vector<Expected>& expectedDefaults() {
    static const std::vector<Expected> table{
        {"maxAppSuspendHintProgress", Value(0.05)},
        {"maxFolderCloseHintProgress", Value(0.1)},
        {"reducedMotionSettings.centralAnimationSettings.animationType", Value(kSpring)},
        {"reducedMotionSettings.centralAnimationSettings.mass", Value(8.0)},
        {"reducedMotionSettings.centralAnimationSettings.stiffness", Value(1560.0)},
        {"reducedMotionSettings.centralAnimationSettings.curve", Value(kEaseIn)},
        {"centerLaunchSettings.centralAnimationSettings.mass", Value(2.1)},
        {"centerLaunchSettings.centralAnimationSettings.stiffness", Value(1100.0)},
        {"centerLaunchSettings.centralAnimationSettings.damping", Value(500.0)},
        {"centerLaunchSettings.centralAnimationSettings.animationType", Value(kSpring)},
        {"centerLaunchSettings.centralAnimationSettings.curve", Value(kCustom)},
        {"centerLaunchSettings.dockMass", Value(1.0)},
        {"centerLaunchSettings.appZoomSettings.mass", Value(2.5)},
        {"centerLaunchSettings.appHeadStart", Value(-0.1)},
        {"centerLaunchSettings.appFadeSettings.animationType", Value(kBasic)},
        {"centerLaunchSettings.appFadeSettings.duration", Value(0.3)},
        {"centerLaunchSettings.labelAlphaWithZoom", Value(true)},
        {"centerSuspendSettings.phaseOneTargetFraction", Value(0.997)},
        {"centerSuspendSettings.phaseOneSettings.duration", Value(0.15)},
        {"centerSuspendSettings.centralAnimationSettings.damping", Value(700.0)},
        {"centerSuspendSettings.distanceEffect", Value(std::int64_t{1})},
        {"centerSuspendSettings.hopIncrementAcceleration", Value(-1.0)},
        {"centerSuspendSettings.dockMass", Value(5.0)},
        {"centerSuspendSettings.appZoomSettings.mass", Value(20.0)},
        {"centerSuspendSettings.appZoomSettings.epsilon", Value(0.04)},
        {"centerSuspendSettings.appZoomSettings.curve", Value(kEaseIn)},
        {"centerSuspendSettings.appHeadStart", Value(0.15)},
        {"centerSuspendSettings.appFadeSettings.duration", Value(0.45)},
        {"unlockSettings.phaseOneTargetFraction", Value(0.997)},
        {"unlockSettings.centralAnimationSettings.stiffness", Value(600.0)},
        {"unlockSettings.dockMass", Value(5.0)},
        {"unlockSettings.firstHopIncrement", Value(2.0)},
        {"crossfadeLaunchSettings.centralAnimationSettings.stiffness", Value(1500.0)},
        {"crossfadeLaunchSettings.crossfadeSettings.animationType", Value(kBasic)},
        {"crossfadeLaunchSettings.crossfadeSettings.duration", Value(0.125)},
        {"crossfadeLaunchSettings.crossfadeSettings.curve", Value(kNoCurve)},
        {"crossfadeLaunchSettings.iconBlurSettings.stiffness", Value(1800.0)},
        {"crossfadeLaunchSettings.appSnapshotCornerRadiusSettings.curve", Value(kLinear)},
        {"crossfadeLaunchSettings.morphWithZoom", Value(false)},
        {"crossfadeLaunchSettings.morphSettings.curve", Value(kLinear)},
        {"crossfadeLaunchSettings.outerFolderFadeSettings.duration", Value(0.4)},
        {"crossfadeLaunchSettings.labelAlphaWithZoom", Value(false)},
        {"crossfadeLaunchSettings.useTwoPhases", Value(false)},
        {"crossfadeSuspendSettings.centralAnimationSettings.stiffness", Value(2000.0)},
        {"crossfadeSuspendSettings.crossfadeSettings.animationType", Value(kSpring)},
        {"crossfadeSuspendSettings.phaseOneTargetFraction", Value(0.8)},
        {"crossfadeSuspendSettings.phaseTwoDelay", Value(0.15)},
        {"crossfadeSuspendSettings.appSnapshotBlurSettings.stiffness", Value(2000.0)},
        {"crossfadeSuspendSettings.morphSettings.curve", Value(kCustom)},
        {"crossfadeSuspendSettings.outerFolderFadeSettings.delay", Value(0.1)},
        {"crossfadeSuspendSettings.outerFolderFadeSettings.curve", Value(kEaseIn)},
        {"folderOpenSettings.centralAnimationSettings.mass", Value(1.0)},
        {"folderOpenSettings.centralAnimationSettings.stiffness", Value(532.85)},
        {"folderOpenSettings.centralAnimationSettings.damping", Value(46.17)},
        {"folderOpenSettings.centralAnimationSettings.curve", Value(kLinear)},
        {"folderOpenSettings.labelAlphaWithZoom", Value(false)},
        {"folderOpenSettings.crossfadeSettings.duration", Value(0.125)},
        {"folderOpenSettings.crossfadeSettings.curve", Value(kNoCurve)},
        {"folderOpenSettings.outerFolderFadeSettings.curve", Value(kNoCurve)},
        {"folderOpenSettings.innerFolderFadeSettings.delay", Value(0.3)},
        {"folderCloseSettings.centralAnimationSettings.stiffness", Value(532.85)},
        {"folderCloseSettings.phaseOneTargetFraction", Value(0.8)},
        {"folderCloseSettings.phaseTwoDelay", Value(0.15)},
        {"folderCloseSettings.crossfadeSettings.animationType", Value(kSpring)},
        {"folderCloseSettings.crossfadeSettings.stiffness", Value(2000.0)},
        {"folderCloseSettings.outerFolderFadeSettings.delay", Value(0.15)},
        {"folderCloseSettings.innerFolderFadeSettings.duration", Value(0.2)},
        {"folderCloseSettings.innerFolderFadeSettings.curve", Value(kEaseOut)},
        {"folderCloseSettings.useTwoPhases", Value(false)},
    };
    return table;
}

void expectDefaults(const KSRootAnimationSettings& settings) {
    // The suspends' first phase runs on its own curve, which the folder close copies.
    for (const auto& phaseOne : {settings.centerSuspendSettings()->phaseOneSettings(),
                                 settings.crossfadeSuspendSettings()->phaseOneSettings(),
                                 settings.folderCloseSettings()->phaseOneSettings()}) {
        EXPECT_EQ(phaseOne->curve(), kCustom);
        EXPECT_EQ(phaseOne->controlPoint1(), (Point{0.5, 0}));
        EXPECT_EQ(phaseOne->controlPoint2(), (Point{0.6, 0.25}));
    }
    for (const Expected& expected : expectedDefaults()) {
        const Value value = settings.valueForKeyPath(expected.keyPath);
        if (value.isReal() || expected.value.isReal()) {
            EXPECT_DOUBLE_EQ(value.doubleValue(), expected.value.doubleValue()) << expected.keyPath;
        } else {
            EXPECT_EQ(value, expected.value) << expected.keyPath;
        }
    }
}

TEST(KSRootAnimationSettings, EachZoomHasTheDefaultsOfItsOwnClass) {
    expectDefaults(*KSRootAnimationSettings::withDefaultValues());
}

TEST(KSRootAnimationSettings, RestoringTheDefaultsUndoesEveryEdit) {
    auto settings = KSRootAnimationSettings::withDefaultValues();
    settings->crossfadeLaunchSettings()->centralAnimationSettings()->stiffness = 99.0;
    settings->folderCloseSettings()->phaseOneTargetFraction = 0.2;
    settings->maxAppSuspendHintProgress = 0.9;
    settings->restoreDefaultValues();
    expectDefaults(*settings);
}

TEST(KSRootAnimationSettings, OnlyTheSuspendZoomsRunInTwoPhasesAndOnlyOnTwoPhaseDevices) {
    for (const bool twoPhaseDevice : {false, true}) {
        useTwoPhaseZoomDevice(twoPhaseDevice);
        auto settings = KSRootAnimationSettings::withDefaultValues();
        EXPECT_EQ(settings->centerSuspendSettings()->useTwoPhases(), twoPhaseDevice);
        EXPECT_EQ(settings->crossfadeSuspendSettings()->useTwoPhases(), twoPhaseDevice);
        EXPECT_EQ(settings->unlockSettings()->useTwoPhases(), twoPhaseDevice);
        EXPECT_FALSE(settings->centerLaunchSettings()->useTwoPhases());
        EXPECT_FALSE(settings->crossfadeLaunchSettings()->useTwoPhases());
        EXPECT_FALSE(settings->folderCloseSettings()->useTwoPhases());
    }
}

TEST(KSRootAnimationSettings, TheCrossfadeSuspendsSecondPhaseIsFixedAndTheCentreSuspendsFollowsTheAppZoom) {
    auto settings = KSRootAnimationSettings::withDefaultValues();
    auto crossfade = settings->crossfadeSuspendSettings();
    crossfade->centralAnimationSettings()->stiffness = 10.0;
    crossfade->centralAnimationSettings()->mass = 9.0;
    const auto fixed = crossfade->phaseTwoSettings();
    EXPECT_EQ(fixed->animationType(), kSpring);
    EXPECT_DOUBLE_EQ(fixed->mass(), 2.5);
    EXPECT_DOUBLE_EQ(fixed->stiffness(), 3500.0);
    EXPECT_DOUBLE_EQ(fixed->damping(), 500.0);
    EXPECT_EQ(fixed->curve(), kCustom);
    EXPECT_NE(fixed, crossfade->centralAnimationSettings());

    auto center = settings->centerSuspendSettings();
    center->appZoomSettings()->stiffness = 321.0;
    const auto following = center->phaseTwoSettings();
    EXPECT_DOUBLE_EQ(following->stiffness(), 321.0);
    EXPECT_NE(following, center->appZoomSettings());
    // The base's second phase is the central settings themselves.
    auto folder = settings->folderCloseSettings();
    EXPECT_EQ(folder->phaseTwoSettings(), folder->centralAnimationSettings());
}

TEST(KSRootAnimationSettings, TheCentralCopyIsDelayedByTheSecondPhaseOnlyWhenThereIsOne) {
    auto settings = KSCrossfadeAppSuspendSettings::withDefaultValues();
    settings->centralAnimationSettings()->delay = 0.05;
    settings->useTwoPhases = false;
    auto plain = settings->centralAnimationSettingsWithAdditionalDelays();
    EXPECT_DOUBLE_EQ(plain->delay(), 0.05);
    EXPECT_NE(plain, settings->centralAnimationSettings());
    settings->useTwoPhases = true;
    EXPECT_DOUBLE_EQ(settings->centralAnimationSettingsWithAdditionalDelays()->delay(), 0.2);
}

TEST(KSRootAnimationSettings, TheOwnSpringsSettleFasterThanTheBaseZoom) {
    // The launch and suspend zooms run on their own springs, not the base
    // zoom's, which takes several seconds to settle.
    const double base =
        KSIconZoomSettings::withDefaultValues()->centralAnimationSettings()->SWAnimationSettings()->duration();
    auto settings = KSRootAnimationSettings::withDefaultValues();
    for (const std::shared_ptr<KSIconZoomSettings>& zoom :
         std::vector<std::shared_ptr<KSIconZoomSettings>>{settings->crossfadeLaunchSettings(),
                                                          settings->crossfadeSuspendSettings(),
                                                          settings->centerLaunchSettings()}) {
        EXPECT_LT(zoom->centralAnimationSettings()->SWAnimationSettings()->duration(), base);
    }
}

} // namespace
