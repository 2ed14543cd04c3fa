/*
 * Follows a volume change to the screen. A key press or a volume report reaches the volume
 * control, which decides whether a HUD may be shown; the HUD controller then puts the view in its
 * own window, keeps one view visible at a time and fades it out. Simulated time is moved around
 * the display delay and the one second fade. The volume view is also tested alone for its steps,
 * blocks and texts, and the last test turns the interface under a visible HUD.
 */
#include "backlight/KSHUDController.h"
#include "backlight/VolumeControlTestApi.h"
#include "base/KSShellServices.h"

#include "backlight/KSHUDView.h"
#include "backlight/KSHUDWindow.h"
#include "backlight/KSVolumeHUDView.h"
#include "backlight/VolumeControl.h"
#include "core/tests/KSWindowTesting.h"
#include "toolkit/TKAnimation.h"
#include "toolkit/TKLayer.h"
#include "statusbar/KSMediaController.h"

#include "audio/AudioSystemController.h"
#include "base/KSVolumeButtonRepeater.h"
#include "dispatch/RunLoop.h"
#include "harness/TestEnvironment.h"
#include "rearward/RWSHIDEvent.h"
#include "rearward/RWSHIDUsage.h"
#include "foundation/NotificationCenter.h"
#include "graphics/TKColor.h"
#include "toolkit/TKScreen.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

// Counts the notices posted when the HUD window is dismissed. The observer holds a pointer to the
// fixture, so TearDown must remove it before the fixture is destroyed.
class KSHUDControllerTests : public ::testing::Test {
protected:
    void SetUp() override {
        token = NotificationCenter::defaultCenter()->addObserverForName(
            std::string(KSHUDControllerDidDismissHUDWindowNotification), nullptr, nullptr,
            [this](const Notification&) { ++dismissals; });
    }
    void TearDown() override { NotificationCenter::defaultCenter()->removeObserver(token); }

    std::shared_ptr<KSHUDController> hud = KSShellServices::current().backlight().hudController();
    std::shared_ptr<Object> token;
    int dismissals = 0;
};

TEST_F(KSHUDControllerTests, AHUDStaysForItsDelayFadesOverASecondAndTakesItsWindowAlong) {
    const auto view = std::make_shared<KSVolumeHUDView>();
    hud->presentHUDViewAutoDismissWithDelay(view, 1.5);
    ASSERT_NE(hud->hudWindow(), nullptr);
    EXPECT_FALSE(hud->hudWindow()->isHidden());
    EXPECT_FALSE(hud->hudWindow()->isUserInteractionEnabled());
    EXPECT_EQ(hud->visibleHUDView(), view);
    // Centred, 5 points up in portrait.
    const Rect screen = TKScreen::mainScreen()->bounds();
    EXPECT_DOUBLE_EQ(view->frame().origin.x, std::floor((screen.size.width - KSHUDView::kSize) / 2));
    EXPECT_DOUBLE_EQ(view->frame().origin.y, std::floor((screen.size.height - KSHUDView::kSize) / 2) - 5);

    RunLoop::advance(1.4);
    EXPECT_EQ(hud->visibleHUDView(), view);
    RunLoop::advance(0.2);
    EXPECT_EQ(hud->visibleHUDView(), nullptr) << "fading";
    EXPECT_EQ(hud->visibleOrFadingHUDView(), view);
    EXPECT_EQ(dismissals, 0);
    RunLoop::advance(1.0);
    EXPECT_EQ(hud->hudWindow(), nullptr);
    EXPECT_EQ(hud->visibleOrFadingHUDView(), nullptr);
    EXPECT_EQ(dismissals, 1);
}

TEST_F(KSHUDControllerTests, PresentedAgainWhileFadingItSnapsBackAndStartsItsDelayAnew) {
    const auto view = std::make_shared<KSVolumeHUDView>();
    hud->presentHUDViewAutoDismissWithDelay(view, 1.5);
    const auto window = hud->hudWindow();
    // Half way through the first fade, which would end at 2.5 s. Presenting again starts a new
    // count: 1.4 s later the old end has passed without effect, and 2.6 s later the new fade is
    // over and has made the one dismissal.
    RunLoop::advance(2.0);
    ASSERT_EQ(hud->visibleHUDView(), nullptr);
    hud->presentHUDViewAutoDismissWithDelay(view, 1.5);
    EXPECT_EQ(hud->visibleHUDView(), view);
    EXPECT_DOUBLE_EQ(view->alpha(), 1);
    EXPECT_EQ(hud->hudWindow(), window);
    RunLoop::advance(1.4);
    EXPECT_EQ(hud->visibleHUDView(), view) << "the interrupted fade took nothing down";
    EXPECT_EQ(dismissals, 0);
    RunLoop::advance(1.2);
    EXPECT_EQ(dismissals, 1);
}

TEST_F(KSHUDControllerTests, AnEqualLevelReplacesTheHUDALowerOneNeverDoes) {
    const auto high = std::make_shared<KSHUDView>(2);
    hud->presentHUDView(high);
    const auto low = std::make_shared<KSVolumeHUDView>();
    // The volume HUD ranks below level 2, so it is turned away and gets no superview. An equal
    // level does take over, and the view it replaces is removed at once without a fade.
    hud->presentHUDView(low);
    EXPECT_EQ(hud->visibleHUDView(), high);
    EXPECT_EQ(low->superview(), nullptr);

    const auto equal = std::make_shared<KSHUDView>(2);
    hud->presentHUDView(equal);
    EXPECT_EQ(hud->visibleHUDView(), equal);
    EXPECT_EQ(high->superview(), nullptr);
    RunLoop::advance(10);
    EXPECT_EQ(hud->visibleHUDView(), equal) << "without a delay it stays until hidden";
    hud->hideHUDView();
    RunLoop::advance(1.0);
    EXPECT_EQ(hud->hudWindow(), nullptr);
}

TEST_F(KSHUDControllerTests, TheVolumeControlHidesOnlyAVolumeHUD) {
    const auto volume = KSShellServices::current().backlight().volumeControl();
    const auto other = std::make_shared<KSHUDView>(0);
    hud->presentHUDView(other);
    volume->hideVolumeHUDIfVisible();
    RunLoop::advance(1.0);
    EXPECT_EQ(hud->visibleHUDView(), other);

    // The volume HUD takes the place of the level 0 one. The dismissal count is 1 at the end, so
    // swapping one view for another does not count as a dismissal.
    hud->presentHUDView(std::make_shared<KSVolumeHUDView>());
    volume->hideVolumeHUDIfVisible();
    EXPECT_EQ(hud->visibleHUDView(), nullptr);
    RunLoop::advance(1.0);
    EXPECT_EQ(dismissals, 1);
}

TEST(KSVolumeHUDViewTests, StepsLandOnTheEdgesOfTheBlockThatHoldsTheLimit) {
    struct Case {
        float volume;
        float limit;
        float up;
        float down;
        bool yellow;
    };
    // A full step is one of sixteen blocks, 0.0625. The limit 0.8 lies between the block edges
    // 0.75 and 0.8125, and a step towards it that would cross the nearer edge is cut short: 0.7
    // goes up by 0.05 to 0.75, and 0.85 goes down by 0.0375 to 0.8125. From 0.9 a whole step down
    // ends at 0.8375, still above the edge, so it stays whole.
    const Case cases[] = {
        {0.5F, 1.0F, 0.0625F, 0.0625F, false},
        {0.7F, 0.8F, 0.05F, 0.0625F, false},
        {0.75F, 0.8F, 0.0625F, 0.0625F, true},
        {0.9F, 0.8F, 0.0625F, 0.0625F, true},
        {0.85F, 0.8F, 0.0625F, 0.0375F, true},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(KSVolumeHUDView::volumeStepUpForCurrentVolumeEuVolumeLimit(c.volume, c.limit), c.up, 1e-6)
            << c.volume << " under " << c.limit;
        EXPECT_NEAR(KSVolumeHUDView::volumeStepDownForCurrentVolumeEuVolumeLimit(c.volume, c.limit), c.down, 1e-6)
            << c.volume << " under " << c.limit;
        EXPECT_EQ(KSVolumeHUDView::wouldShowAtLeastAYellowBlockForVolumeEuVolumeLimit(c.volume, c.limit), c.yellow)
            << c.volume << " under " << c.limit;
    }
}

TEST(KSVolumeHUDViewTests, ProgressOutsideZeroToOneIsIgnoredAndLightsBlocksUpToIt) {
    const auto view = std::make_shared<KSVolumeHUDView>();
    view->setProgress(0.5F);
    EXPECT_EQ(view->litBlockCount(), 8);
    // Both values are dropped, not clamped: a clamp would leave 1 or 0 where the old 0.5 still
    // stands. The 0.01 set afterwards is accepted, but it is 0.16 of a block and lights none.
    view->setProgress(1.5F);
    view->setProgress(-0.1F);
    EXPECT_FLOAT_EQ(view->progress(), 0.5F);
    view->setProgress(0.01F);
    EXPECT_EQ(view->litBlockCount(), 0);
}

// The colours of the sixteen blocks, first to last.
std::vector<std::shared_ptr<const TKColor>> blockColors(KSHUDView& view) {
    // Lays the view out first, so that the colours read below belong to the progress and limit set
    // last.
    view.layoutIfNeeded();
    std::vector<std::shared_ptr<const TKColor>> colors;
    for (const auto& block : view.blockView()->subviews()) {
        colors.push_back(block->backgroundColor());
    }
    return colors;
}

TEST(KSVolumeHUDViewTests, ItsBlocksAreWhiteUpToTheVolumeAndYellowThenRedPastTheLimit) {
    const auto view = std::make_shared<KSVolumeHUDView>();
    view->setProgress(0.5F);
    auto colors = blockColors(*view);
    ASSERT_EQ(colors.size(), 16U);
    for (std::size_t block = 0; block < colors.size(); ++block) {
        EXPECT_TRUE(colors[block]->isEqual(block < 8 ? *TKColor::whiteColor() : *TKColor::clearColor())) << block;
    }
    EXPECT_DOUBLE_EQ(view->blockView()->subviews().front()->frame().origin.x, 1);
    EXPECT_DOUBLE_EQ(view->blockView()->subviews()[1]->frame().origin.x, 9);

    view->setEUVolumeLimit(0.8F);
    // 0.8125 times 16 is 13, so blocks 0 to 12 are lit. The limit gives 0.8 times 16, or 12.8, and
    // its whole part 12 makes the twelfth block, index 11, the yellow one. The lit block after it
    // is red, and block 13 stays clear.
    view->setProgress(0.8125F);
    colors = blockColors(*view);
    const auto yellow = TKColor::withRedGreenBlueAlpha(1, 0.8, 0, 1);
    const auto red = TKColor::withRedGreenBlueAlpha(1, 0.23, 0.19, 1);
    for (std::size_t block = 0; block < 11; ++block) {
        EXPECT_TRUE(colors[block]->isEqual(*TKColor::whiteColor())) << block;
    }
    EXPECT_TRUE(colors[11]->isEqual(*yellow)) << "the block that holds the limit";
    EXPECT_TRUE(colors[12]->isEqual(*red));
    EXPECT_TRUE(colors[13]->isEqual(*TKColor::clearColor()));
    EXPECT_EQ(view->title(), "High Volume");
}

TEST(KSVolumeHUDViewTests, ItSaysWhatTheVolumeIsForAndShowsMuteBelowOneStep) {
    const auto view = std::make_shared<KSVolumeHUDView>();
    view->setProgress(0.5F);
    EXPECT_EQ(view->title(), "Volume");
    EXPECT_EQ(view->subtitle(), "");
    EXPECT_NE(view->image(), nullptr) << "the speaker";
    view->setHeadphonesPresent(true);
    EXPECT_EQ(view->title(), "Headphones");
    // Cleared before the mode changes, so that the next title comes from the mode and not from the
    // headphones.
    view->setHeadphonesPresent(false);
    view->setMode(KSVolumeHUDView::kModeBluetoothPhoneCall);
    EXPECT_EQ(view->title(), "Wireless Headset");
    view->setMode(KSVolumeHUDView::kModeMedia);
    view->setProgress(0);
    EXPECT_EQ(view->subtitle(), "Mute");
    EXPECT_NE(view->image(), nullptr) << "the muted speaker";
    view->setMode(KSVolumeHUDView::kModeRinger);
    EXPECT_NE(view->image(), nullptr) << "the bell";
}

TEST(VolumeControlTests, AnEmptyCategoryHidesTheHUDForEveryCategoryUntilRemoved) {
    const auto volume = KSShellServices::current().backlight().volumeControl();
    volume->addAlwaysHiddenCategory("Audio/Video");
    EXPECT_TRUE(VolumeControlTestApi::isCategoryAlwaysHidden(*volume, "Audio/Video"));
    EXPECT_FALSE(VolumeControlTestApi::isCategoryAlwaysHidden(*volume, "Ringtone"));
    volume->addAlwaysHiddenCategory("");
    EXPECT_TRUE(VolumeControlTestApi::isCategoryAlwaysHidden(*volume, "Ringtone"));
    volume->removeAlwaysHiddenCategory("");
    EXPECT_FALSE(VolumeControlTestApi::isCategoryAlwaysHidden(*volume, "Ringtone"));
    // Clearing also drops Audio/Video, which was added by name and had not been removed.
    volume->clearAlwaysHiddenCategories();
    EXPECT_FALSE(VolumeControlTestApi::isCategoryAlwaysHidden(*volume, "Audio/Video"));
}

TEST(VolumeControlTests, AStepWhileTheRingerIsSilentStartsFromTheMediaVolume) {
    const auto media = KSShellServices::current().statusBar().mediaController();
    AudioSystemController::sharedInstance()->setActiveAudioCategory("MediaPlayback");
    media->setVolume(0.5F);
    // A new volume is committed after a delay. Letting that pass before the ringer is muted gives
    // the step below a settled 0.5 to start from.
    RunLoop::advance(KSMediaController::kVolumeCommitDelay);
    media->setRingerMuted(true);
    const auto volume = KSShellServices::current().backlight().volumeControl();
    // Read before the volume moves, since the size of a step can depend on the volume it starts
    // from.
    const float step = volume->volumeStepUp();
    volume->increaseVolume();
    RunLoop::advance(KSMediaController::kVolumeCommitDelay + 0.01);
    EXPECT_FLOAT_EQ(media->volume(), 0.5F + step) << "not one step up from silence";
}

TEST_F(KSHUDControllerTests, AVolumeReportShowsTheHUDUnlessItsCategoryIsHidden) {
    const auto volume = KSShellServices::current().backlight().volumeControl();
    volume->addAlwaysHiddenCategory("Audio/Video");
    struct Case {
        const char* category;
        float volume;
        const char* reason;
        bool shown;
        int blocks;
        std::int32_t mode;
    };
    // Explicit and mute changes show the HUD, a route change does not. The ringer at 0.01 lights
    // one block, although a view given 0.01 directly lights none; voicemail at 0 lights none. For
    // rows with nothing shown, the block count and mode are not compared.
    const Case cases[] = {
        {"Ringtone", 0.01F, "ExplicitVolumeChange", true, 1, KSVolumeHUDView::kModeRinger},
        {"Voicemail", 0.0F, "FullMuteChange", true, 0, KSVolumeHUDView::kModeVoicemail},
        {"PhoneCall", 0.5F, "RouteChange", false, 0, 0},
        {"Audio/Video", 0.5F, "ExplicitVolumeChange", false, 0, 0},
        // Refused at the limit: shown even for a hidden category.
        {"Audio/Video", 0.5F, "CannotExceedEUVolumeLimit", true, 8, KSVolumeHUDView::kModeMedia},
    };
    for (const Case& c : cases) {
        // Takes down the HUD of the round before and waits out its fade, so that one found below
        // comes from this report.
        hud->hideHUDView();
        RunLoop::advance(1.0);
        VolumeControlTestApi::effectiveVolumeChanged(*volume, c.category, c.volume, c.reason);
        const auto shown = std::dynamic_pointer_cast<KSVolumeHUDView>(hud->visibleHUDView());
        EXPECT_EQ(shown != nullptr, c.shown) << c.category << " " << c.reason;
        if (shown) {
            EXPECT_EQ(shown->litBlockCount(), c.blocks) << c.category;
            EXPECT_EQ(shown->mode(), c.mode) << c.category;
            EXPECT_EQ(volume->lastDisplayedCategory(), c.category);
        }
    }
}

// Builds either half of a volume-up press; the two differ in the down flag alone.
std::shared_ptr<const RWSHIDEvent> volumeUpKey(bool down) {
    RWSHIDKeyboardEventFields fields;
    fields.usagePage = kRWSHIDPageConsumer;
    fields.usage = KSVolumeButtonRepeater::kVolumeIncrementUsage;
    fields.down = down;
    return RWSHIDEvent::keyboardEvent(fields);
}

// With an EU limit of 0.8 the media volume climbs to the limit and is then
// refused, which shows the HUD even for a hidden category; a volume-up press
// while that HUD shows acknowledges the limit, and the volume passes it.
TEST_F(KSHUDControllerTests, TheEUVolumeLimitHoldsTheVolumeUntilAPressOverItsWarning) {
    const auto volume = KSShellServices::current().backlight().volumeControl();
    const auto audio = AudioSystemController::sharedInstance();
    audio->setActiveAudioCategory("MediaPlayback");
    audio->setEUVolumeLimit(0.8F);
    audio->setEUVolumeLimitEnforced(true);
    EXPECT_EQ(volume->euVolumeLimit(), 0.8F) << "heard from the audio system";
    audio->setVolumeForCategory(0.7F, "Audio/Video");
    volume->addAlwaysHiddenCategory("Audio/Video");
    // Release follows press with no time between them, so one call makes one step. The run loop
    // then gets a tenth of a second before the volume is read.
    const auto press = [&volume] {
        volume->handleVolumeEvent(volumeUpKey(true));
        volume->handleVolumeEvent(volumeUpKey(false));
        RunLoop::advance(0.1);
    };

    press();
    EXPECT_FLOAT_EQ(audio->volumeForCategory("Audio/Video"), 0.75F) << "a short step onto the limit's block";
    // A full step from 0.75 would reach 0.8125, so it is cut to 0.8. The third press finds the
    // volume at the limit and is refused; the fourth adds a full step, 0.8 + 0.0625 = 0.8625.
    press();
    EXPECT_FLOAT_EQ(audio->volumeForCategory("Audio/Video"), 0.8F) << "up to the limit, no further";
    EXPECT_EQ(hud->visibleHUDView(), nullptr) << "the media HUD is hidden";
    press();
    EXPECT_FLOAT_EQ(audio->volumeForCategory("Audio/Video"), 0.8F);
    ASSERT_NE(std::dynamic_pointer_cast<KSVolumeHUDView>(hud->visibleHUDView()), nullptr)
        << "the refusal shows its warning";
    // Checked before the fourth press, so that the message found afterwards must come from that
    // press.
    EXPECT_FALSE(TestEnvironment::logs().containsMessage("Acknowledging I'm about to pass the EU Volume Limit"));

    press();
    EXPECT_TRUE(TestEnvironment::logs().containsMessage("Acknowledging I'm about to pass the EU Volume Limit"));
    EXPECT_FLOAT_EQ(audio->volumeForCategory("Audio/Video"), 0.8625F);

    // The limit taken away: no more warnings.
    audio->setEUVolumeLimit(std::nullopt);
    // No limit reads as 1.0, the top of the volume range.
    EXPECT_EQ(volume->euVolumeLimit(), 1.0F);
}

// The HUD turns with the shell: at once when its window is made, over the
// window rotation time at a change, twice that for a half turn, and its view
// stays in the middle of the turned content.
TEST(KSHUDControllerOrientationTests, TheHUDTurnsWithTheActiveInterfaceOrientation) {
    const auto application = KSWindowTesting::installApplicationInOrientation(TKInterfaceOrientation::LandscapeRight);
    const auto hud = KSShellServices::current().backlight().hudController();
    const auto view = std::make_shared<KSHUDView>(0);
    hud->presentHUDView(view);
    ASSERT_NE(hud->hudWindow(), nullptr);
    // The window keeps its upright size. The content inside it is what turns, with width and
    // height swapped while it lies on its side.
    const Size screen = hud->hudWindow()->bounds().size;
    const auto content = view->superview();
    ASSERT_NE(content, nullptr);
    EXPECT_EQ(hud->orientation(), TKInterfaceOrientation::LandscapeRight);
    EXPECT_EQ(content->bounds().size, (Size{screen.height, screen.width})) << "on its side at once";
    // The b term of a rotation is the sine of its angle: 1 means 90 degrees, and the -1 further
    // down means -90. Between the two lie 180 degrees, the half turn that doubles the duration.
    // Upright is checked by the cosine instead, a = 1.
    EXPECT_NEAR(content->transform().b, 1.0, 1e-9) << "a quarter turn";
    EXPECT_NEAR(view->center().x, screen.height / 2, 1) << "in the middle of the turned content";

    const double rotation = application->windowRotationDuration();
    application->orientation().noteInterfaceOrientationChangedDurationLogMessage(
        TKInterfaceOrientation::LandscapeLeft, rotation, "test");
    EXPECT_EQ(hud->orientation(), TKInterfaceOrientation::LandscapeLeft);
    EXPECT_NEAR(content->transform().b, -1.0, 1e-9) << "the model turned at once";
    const auto animation = content->layer()->animationForKey("transform");
    ASSERT_NE(animation, nullptr);
    EXPECT_DOUBLE_EQ(animation->duration(), 2 * rotation) << "a half turn takes twice as long";

    application->orientation().noteInterfaceOrientationChangedDurationLogMessage(
        TKInterfaceOrientation::Portrait, rotation, "test");
    EXPECT_EQ(content->bounds().size, screen);
    EXPECT_NEAR(content->transform().a, 1.0, 1e-9);
    // Hides the HUD and waits longer than its one second fade, so that it is gone before the test
    // ends.
    hud->hideHUDView();
    RunLoop::advance(3);
}

} // namespace
