/*
 * Checks a presenter that fetches an emergency dialer host, passes the host's reports to a
 * delegate and drops the host on deactivation, then checks the host's background tint. Activation
 * is asynchronous: the answer arrives when the run loop runs, and the completion gets true or
 * false with it. While active, the presenter turns both a close request and the end of the service
 * into the same delegate call, told apart by the error. Requests that overlap, and reports that
 * come after deactivation, are covered as cases of their own.
 */
#include "legacylock/KSLockScreenEmergencyDialerController.h"

#include "legacylock/KSLockScreenEmergencyCallViewController.h"
#include "legacylock/KSLockScreenEmergencyCallViewControllerTestApi.h"
#include "wallpaper/KSWallpaperStyle.h"

#include "dispatch/RunLoop.h"
#include "graphics/TKColor.h"
#include "toolkit/TKBackdropViewSettings.h"
#include "toolkit/TKView.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

// Collects reports in order as plain strings. A report without an error becomes "none", so a close
// request and a crash can be compared in a single vector.
class RecordingDialerDelegate final : public KSLockScreenEmergencyDialerDelegate {
public:
    void emergencyDialerWillDeactivateWithError(KSLockScreenEmergencyDialerController&,
                                                const std::optional<std::string>& error) override {
        reports.push_back(error.value_or("none"));
    }
    std::vector<std::string> reports;
};

class KSLockScreenEmergencyDialerTests : public ::testing::Test {
protected:
    void SetUp() override { presenter->setDelegate(delegate); }
    // Availability is set on the class and not on an instance, so a test that turns it off would
    // otherwise affect the tests after it.
    void TearDown() override { KSLockScreenEmergencyCallViewController::setAvailable(true); }

    std::shared_ptr<KSLockScreenEmergencyDialerController> presenter =
        std::make_shared<KSLockScreenEmergencyDialerController>();
    std::shared_ptr<RecordingDialerDelegate> delegate = std::make_shared<RecordingDialerDelegate>();
};

} // namespace

TEST_F(KSLockScreenEmergencyDialerTests, AnActivatedDialerPassesOnItsCloseRequestAndItsServiceEnd) {
    // A vector and not a flag, so the comparison also shows that the completion ran exactly once.
    std::vector<bool> answers;
    presenter->activateWithCompletion([&](bool success) { answers.push_back(success); });
    EXPECT_FALSE(presenter->isActive()) << "the host comes later";
    RunLoop::runUntilIdle();
    ASSERT_EQ(answers, std::vector<bool>{true});
    ASSERT_TRUE(presenter->isActive());
    // Kept in a local because deactivation clears the presenter's own reference, and the host's
    // delegate is examined after that.
    const auto host = presenter->viewController();
    ASSERT_TRUE(host);

    // A plain close request carries no error and is recorded as "none"; the service end below
    // passes its text through.
    host->dismiss();
    host->terminateViewServiceWithError(std::string("service crashed"));
    EXPECT_EQ(delegate->reports, (std::vector<std::string>{"none", "service crashed"}));

    presenter->deactivate();
    EXPECT_FALSE(presenter->isActive());
    EXPECT_FALSE(presenter->viewController());
    EXPECT_FALSE(host->delegate()) << "the host's later reports no longer reach the presenter";
}

TEST_F(KSLockScreenEmergencyDialerTests, NoDialerFromTheServiceLeavesThePresenterInactive) {
    KSLockScreenEmergencyCallViewController::setAvailable(false);
    std::vector<bool> answers;
    presenter->activateWithCompletion([&](bool success) { answers.push_back(success); });
    RunLoop::runUntilIdle();
    // A failed activation still calls the completion, with false, so the caller learns of it.
    EXPECT_EQ(answers, std::vector<bool>{false});
    EXPECT_FALSE(presenter->isActive());
}

TEST_F(KSLockScreenEmergencyDialerTests, AnAnswerThatFindsThePresenterActiveIsDroppedWithItsCompletion) {
    int first = 0;
    int second = 0;
    presenter->activateWithCompletion([&](bool) { ++first; });
    // Both requests go out before either is answered. The first answer activates the presenter and
    // the second then finds it active, so a caller cannot count on its completion being called.
    presenter->activateWithCompletion([&](bool) { ++second; });
    RunLoop::runUntilIdle();
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);
}

TEST_F(KSLockScreenEmergencyDialerTests, DeactivatingBeforeTheAnswerCameStillLetsTheAnswerActivate) {
    presenter->activateWithCompletion(nullptr);
    // The presenter is not active yet, so this call does nothing, and in particular does not
    // cancel the pending request.
    presenter->deactivate();
    RunLoop::runUntilIdle();
    EXPECT_TRUE(presenter->isActive()) << "deactivation acts only on an active presenter";
}

TEST_F(KSLockScreenEmergencyDialerTests, ReportsOfAHostAfterDeactivationAreNotPassedOn) {
    presenter->activateWithCompletion(nullptr);
    RunLoop::runUntilIdle();
    const auto host = presenter->viewController();
    ASSERT_TRUE(host);
    presenter->deactivate();
    // The reports are made straight to the presenter, since deactivation cleared the host's
    // delegate and a report through the host would not arrive. This exercises the presenter's own
    // check that it is still active.
    presenter->dismissEmergencyCallViewController(*host);
    presenter->emergencyCallViewControllerDidExitWithError(*host, std::nullopt);
    EXPECT_TRUE(delegate->reports.empty());
}

TEST(KSLockScreenEmergencyCallViewControllerTests, TheBackgroundIsTintedFromTheBlurOnlyWallpaperStyle) {
    struct Case {
        std::int64_t backgroundStyle;
        KSWallpaperStyle wallpaperStyle;
    };
    // Background styles 2 and 3 ask for the ultra-light and light tinted
    // blurs, whose blur-only forms are 4 and 7; a style outside the table
    // gives style 1, which is its own blur-only form.
    for (const Case& c : {Case{2, 4}, Case{3, 7}, Case{99, KSWallpaperStyleHidden}, Case{-1, KSWallpaperStyleHidden}}) {
        // Names the background style in a failure message; 99 and -1 try the table beyond both of
        // its ends.
        SCOPED_TRACE(c.backgroundStyle);
        EXPECT_EQ(KSLockScreenEmergencyCallViewControllerTestApi::wallpaperStyleFromBackgroundStyle(
                      c.backgroundStyle),
                  c.wallpaperStyle);
    }
    const auto host = std::make_shared<KSLockScreenEmergencyCallViewController>();
    // The light blur's backdrop style.
    const auto settings = TKBackdropViewSettings::settingsForPrivateStyle(TKBackdropViewSettings::kPrivateStyleLightBlur);
    // Starts at a value no blur radius has, so the check below fails if the call leaves it
    // unwritten.
    double blurRadius = -1;
    // Style 3 maps to wallpaper style 7, the light blur, which is why the light blur's backdrop
    // settings supply the expected radius and tint.
    const auto tint = host->tintColorForBackgroundStyle(3, &blurRadius);
    EXPECT_DOUBLE_EQ(blurRadius, settings->blurRadius);
    const auto expected = settings->combinedTintColor();
    // Both pointers are dereferenced next, so a missing colour has to stop the test here.
    ASSERT_TRUE(tint && expected);
    EXPECT_EQ(*tint, *expected);

    ASSERT_TRUE(host->view()->backgroundColor());
    EXPECT_EQ(*host->view()->backgroundColor(), *TKColor::whiteColor()) << "until the dialer asks for a style";
    // The view is already loaded and white at this point, so the new style has to recolour an
    // existing view.
    host->setBackgroundStyle(3);
    EXPECT_EQ(host->backgroundStyle(), 3);
    const auto background = host->view()->backgroundColor();
    ASSERT_TRUE(background);
    EXPECT_EQ(*background, *expected) << "the dialer's background takes the tint";
}
