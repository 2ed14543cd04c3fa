/*
 * Checks the small alert items without a workspace: their texts, their lock-screen and setup
 * flags, and what they remember after leaving. An item is made first and asked for its alert
 * controller afterwards; from then on the two are linked, and a change to the item has to reach
 * the controller. The reorder hint also writes to the shell's icon defaults, which outlast the
 * item, so its test sets them before and after.
 */
#include "alerts/KSAlertController.h"
#include "alerts/KSDismissOnlyAlertItem.h"
#include "alerts/KSInsecureDrawingAlertItem.h"
#include "base/KSDefaults.h"
#include "base/KSShellServices.h"
#include "icons/KSIconStrings.h"

#include "kestrinefoundation/KSIconDefaults.h"
#include "kestrinefoundation/KSLocalDefaults.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

// Setters have to work at two times: before a controller exists, when only the item changes, and
// afterwards, when the controller must follow.
TEST(KSSimpleAlertItemsTests, ANoticeOnScreenTakesANewTitleOrBodyInPlace) {
    const auto notice = std::make_shared<KSDismissOnlyAlertItem>("DEAD_RADIO_TITLE", std::nullopt);
    // A missing body reads as an empty string, so callers need not handle an absent one.
    EXPECT_EQ(notice->bodyText(), "");
    notice->setTitle("before it shows");
    EXPECT_EQ(notice->title(), "before it shows");
    const auto controller = notice->prepareNewAlertControllerWithLockedStateRequirePasscodeForActions(false, false);
    // Stops the test if the count is wrong, since front() on an empty list is undefined.
    ASSERT_EQ(controller->actions().size(), 1u);
    EXPECT_EQ(controller->actions().front()->title(), notice->dismissButtonText());
    EXPECT_EQ(notice->dismissButtonText(), KSIconLocalizedString("DISMISS_ALERT"));
    notice->setTitle("OUTGOING_CALL_FORWARDED");
    notice->setBodyText("now");
    // This controller was made before the setters ran, so the new texts were pushed into it and no
    // second controller was needed.
    EXPECT_EQ(controller->title(), "OUTGOING_CALL_FORWARDED");
    EXPECT_EQ(controller->message(), "now");
    EXPECT_EQ(notice->alertMessage(), "now");
}

TEST(KSSimpleAlertItemsTests, HomeScreenHintsStayOffTheLockScreenAndSetupNoticesShowInSetup) {
    const auto hint = std::make_shared<KSReorderInfoAlert>();
    EXPECT_EQ(hint->title(), KSIconLocalizedString("REORDER_INFO_TITLE"));
    EXPECT_EQ(hint->bodyText(), KSIconLocalizedString("REORDER_INFO_BODY"));
    EXPECT_FALSE(hint->shouldShowInLockScreen());
    EXPECT_TRUE(hint->dismissOnLock());
    const auto setup = std::make_shared<KSGreetelLockScreenDismissOnlyAlertItem>("language", std::nullopt);
    EXPECT_TRUE(setup->allowInSetup());
    EXPECT_TRUE(setup->forcesModalAlertAppearance());
}

TEST(KSSimpleAlertItemsTests, TheReorderHintIsRememberedOnlyWhenTheUserDismissedIt) {
    const auto defaults = KSShellServices::current().base().localDefaults()->iconDefaults();
    // Starts from a known value, because a flag already set would make the check after the menu
    // button pass by itself.
    defaults->setDidShowIconReorderAlert(false);
    const auto hint = std::make_shared<KSReorderInfoAlert>();
    hint->didDeactivateForReason(KSAlertItemDeactivateReason::Lock);
    EXPECT_FALSE(defaults->didShowIconReorderAlert()) << "locking took it away: it comes back";
    // The same item is deactivated a second time, now for a reason that comes from the user, and
    // only this one sets the flag.
    hint->didDeactivateForReason(KSAlertItemDeactivateReason::MenuButton);
    EXPECT_TRUE(defaults->didShowIconReorderAlert());
    // Puts the shared flag back, so that a later test does not find the hint marked as shown.
    defaults->setDidShowIconReorderAlert(false);
}

TEST(KSSimpleAlertItemsTests, TheInsecureDrawingAlertNamesTheProcessItEnded) {
    const auto alert = std::make_shared<KSInsecureDrawingAlertItem>();
    // Without a process name the title stands alone, with no leading space; the name and a space
    // are put in front once it is set.
    EXPECT_EQ(alert->alertTitle(), "View Security Bug");
    alert->setProcessName("Notes");
    EXPECT_EQ(alert->alertTitle(), "Notes View Security Bug");
    EXPECT_TRUE(alert->shouldShowInLockScreen());
    EXPECT_TRUE(alert->dismissOnLock());
    EXPECT_TRUE(alert->ignoreIfAlreadyDisplaying());
    // Built for the locked state this time, in keeping with the item being allowed on the lock
    // screen; the texts and the single dismiss button are there all the same.
    const auto controller = alert->prepareNewAlertControllerWithLockedStateRequirePasscodeForActions(true, false);
    EXPECT_EQ(controller->title(), "Notes View Security Bug");
    EXPECT_EQ(controller->message(), "Please file a bug with the crash log to the relevant component");
    ASSERT_EQ(controller->actions().size(), 1u);
    EXPECT_EQ(controller->actions().front()->title(), KSIconLocalizedString("DISMISS_ALERT"));
}
