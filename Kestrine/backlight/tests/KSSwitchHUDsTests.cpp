/*
 * Sets off the ringer, rotation lock and brightness HUDs and checks what each shows, how long it
 * stays and that a repeated trigger updates the visible view instead of replacing it. The
 * brightness part sends key events and follows the display's brightness through the first step,
 * the repeats and the limits at both ends. The last test draws the symbols and compares them by
 * how many pixels they cover.
 */
#include "backlight/KSSwitchHUDs.h"
#include "base/KSShellServices.h"

#include "backlight/KSHUDController.h"
#include "icons/KSIconStrings.h"

#include "audio/AudioSystemController.h"
#include "dispatch/RunLoop.h"
#include "graphics/TKImage.h"
#include "graphics/TKPixelBuffer.h"
#include "rearward/RWSDisplayBrightness.h"
#include "rearward/RWSHIDEvent.h"
#include "rearward/RWSHIDUsage.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>

namespace {

// Null when no HUD is showing. Callers cast the result to the view they expect, and a HUD of
// another kind makes that cast null as well.
std::shared_ptr<KSHUDView> visibleHUD() {
    return KSShellServices::current().backlight().hudController()->visibleHUDView();
}

TEST(KSSwitchHUDsTests, TheRingerSwitchShowsTheRingerOrTheSilencedRingerAndReusesAVisibleHUD) {
    // Set before the HUD appears, so that the progress it shows for a ringing device can be
    // compared with a known 0.75.
    ASSERT_TRUE(AudioSystemController::sharedInstance()->setVolumeForCategory(
        0.75F, AudioSystemController::kRingtoneCategory));
    RunLoop::runUntilIdle();
    KSRingerHUDController::activate(0);
    const auto silent = std::dynamic_pointer_cast<KSRingerHUDView>(visibleHUD());
    ASSERT_TRUE(silent);
    EXPECT_TRUE(silent->isSilent());
    EXPECT_EQ(silent->subtitle(), KSIconLocalizedString("SILENT_VOLUME"));
    EXPECT_EQ(silent->title(), KSIconLocalizedString("RINGER_VOLUME"));
    EXPECT_FALSE(silent->showsProgress());

    RunLoop::advance(1.0);
    KSRingerHUDController::activate(1);
    EXPECT_EQ(visibleHUD(), silent) << "flipped again while it shows, the same HUD stays";
    EXPECT_FALSE(silent->isSilent());
    EXPECT_EQ(silent->subtitle(), "");
    EXPECT_TRUE(silent->showsProgress()) << "ringing shows the ringtone's volume";
    EXPECT_FLOAT_EQ(silent->progress(), 0.75F);
    // Two seconds after the HUD first appeared but one second after the flip. It is gone when
    // checked again 4 s after the flip.
    RunLoop::advance(1.0);
    EXPECT_EQ(visibleHUD(), silent) << "the delay started again";
    RunLoop::advance(3.0);
    EXPECT_EQ(visibleHUD(), nullptr);
}

TEST(KSSwitchHUDsTests, TheRotationLockHUDShowsTheLockLastGiven) {
    KSRotationLockHUDController::activateWithLocked(true);
    const auto view = std::dynamic_pointer_cast<KSRotationLockHUDView>(visibleHUD());
    ASSERT_TRUE(view);
    EXPECT_TRUE(view->isLocked());
    KSRotationLockHUDController::activateWithLocked(false);
    EXPECT_EQ(visibleHUD(), view);
    EXPECT_FALSE(view->isLocked());
}

// Builds a key event on the consumer page; down tells a press from a release.
std::shared_ptr<const RWSHIDEvent> brightnessKey(std::uint32_t usage, bool down) {
    RWSHIDKeyboardEventFields fields;
    fields.usagePage = kRWSHIDPageConsumer;
    fields.usage = usage;
    fields.down = down;
    return RWSHIDEvent::keyboardEvent(fields);
}

TEST(KSSwitchHUDsTests, AHeldBrightnessKeyStepsAtOnceAfterAPauseThenQuicklyAndStopsAtTheEnds) {
    const auto brightness = KSShellServices::current().backlight().brightnessController();
    // A press moves the brightness by 0.0625, a sixteenth of the range, so it goes from 0.5 to
    // 0.5625 at once.
    RWSDisplayBrightnessSet(0.5F, 1);
    brightness->handleBrightnessEvent(*brightnessKey(kRWSHIDUsageConsumerBrightnessUp, true));
    EXPECT_FLOAT_EQ(RWSDisplayBrightnessGetCurrent(), 0.5625F);
    EXPECT_TRUE(brightness->holdsTransaction(true));
    const auto hud = std::dynamic_pointer_cast<KSBrightnessHUDView>(visibleHUD());
    ASSERT_TRUE(hud);
    EXPECT_FALSE(hud->displaysLabel());
    EXPECT_FLOAT_EQ(hud->progress(), 0.5625F);
    // Brackets the pause before the first repeat: nothing has changed at 0.59 s, and at 0.61 s one
    // more step has been taken. The next step follows within 0.1 s.
    RunLoop::advance(0.59);
    EXPECT_FLOAT_EQ(RWSDisplayBrightnessGetCurrent(), 0.5625F);
    RunLoop::advance(0.02);
    EXPECT_FLOAT_EQ(RWSDisplayBrightnessGetCurrent(), 0.625F);
    RunLoop::advance(0.1);
    EXPECT_FLOAT_EQ(RWSDisplayBrightnessGetCurrent(), 0.6875F);
    // Five steps lead from 0.6875 to 1.0, and the second that passes here has time for more, so
    // the value must be held at the top.
    RunLoop::advance(1.0);
    EXPECT_FLOAT_EQ(RWSDisplayBrightnessGetCurrent(), 1.0F) << "held at the top while the repeats go on";
    // The argument of holdsTransaction picks the direction, true for up and false for down.
    // Releasing the key ends the transaction of its direction.
    brightness->handleBrightnessEvent(*brightnessKey(kRWSHIDUsageConsumerBrightnessUp, false));
    EXPECT_FALSE(brightness->holdsTransaction(true));

    // Less than one step above the bottom: 0.03 minus 0.0625 would be negative, so the result must
    // stop at 0.
    RWSDisplayBrightnessSet(0.03F, 1);
    brightness->handleBrightnessEvent(*brightnessKey(kRWSHIDUsageConsumerBrightnessDown, true));
    EXPECT_FLOAT_EQ(RWSDisplayBrightnessGetCurrent(), 0.0F);
    brightness->cancelBrightnessEvent();
    RunLoop::advance(1.0);
    EXPECT_TRUE(brightness->holdsTransaction(false)) << "kept until the key comes up";
    brightness->handleBrightnessEvent(*brightnessKey(kRWSHIDUsageConsumerBrightnessDown, false));
    EXPECT_FALSE(brightness->holdsTransaction(false));

    // Another key of the consumer page is not the brightness controller's.
    brightness->handleBrightnessEvent(*brightnessKey(kRWSHIDUsageConsumerVolumeUp, true));
    EXPECT_FLOAT_EQ(RWSDisplayBrightnessGetCurrent(), 0.0F);
}

} // namespace

// How many of the image's pixels are drawn (not clear).
int drawnPixels(const TKImage& image) {
    const auto pixels = image.uprightPixelBuffer();
    int drawn = 0;
    for (int y = 0; y < pixels->height(); ++y) {
        for (int x = 0; x < pixels->width(); ++x) {
            drawn += pixels->pixelAt(x, y).alpha > 0 ? 1 : 0;
        }
    }
    return drawn;
}

TEST(KSSwitchHUDsTests, EachSwitchHUDShowsASymbolOfItsOwn) {
    KSRingerHUDView ringer;
    // Taken before the switch to silent, because image() follows the view's state and the array
    // below reads it again for the silenced symbol. The rotation view is handled in the same way.
    const auto bell = ringer.image();
    ringer.setSilent(true);
    KSRotationLockHUDView rotation;
    const auto open = rotation.image();
    rotation.setLocked(true);
    const KSBrightnessHUDView brightness;
    const std::pair<const char*, std::shared_ptr<TKImage>> symbols[] = {
        {"ringer", bell}, {"ringer-silence", ringer.image()}, {"unlocked", open},
        {"locked", rotation.image()}, {"brightness", brightness.image()}};
    for (const auto& [name, image] : symbols) {
        ASSERT_NE(image, nullptr) << name;
        EXPECT_EQ(image->size(), (Size{64, 64})) << name;
        EXPECT_GT(drawnPixels(*image), 200) << name;
    }
    // The counts are compared, not the pictures, so the two symbols of a pair have to cover
    // different numbers of pixels.
    EXPECT_NE(drawnPixels(*ringer.image()), drawnPixels(*bell)) << "the silenced bell is struck through";
    EXPECT_NE(drawnPixels(*rotation.image()), drawnPixels(*open)) << "the shackle is shut or open";
}
