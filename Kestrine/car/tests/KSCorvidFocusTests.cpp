/*
 * Checks who receives the car screen's events as claims on focus come and go, and which headings
 * may cross into the status bar. Claims are made and dropped by reason on a focus controller, and
 * the outcome is read both from the controller and from the shared event focus manager, which
 * holds the resulting deferral. The heading rule is separate and needs no screen, so it is tested
 * from a table.
 */
#include "car/KSCorvidScreenFocusController.h"

#include "foundation/InternalInconsistencyException.h"
#include "rearward/RWSEventFocusDeferralProperties.h"
#include "rearward/RWSEventFocusManager.h"
#include "toolkit/TKScreen.h"
#include "toolkit/TKWindow.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

constexpr const char* kCarDisplay = "car-display";
constexpr const char* kShell = "com.orvane.kestrine";

// Asks where events go that would reach the shell on the car display. The shell is stood for by
// this process's own pid and context 0, so a claim made with the same pid counts as the shell's
// own.
std::shared_ptr<const RWSEventFocusDeferralProperties> carEventsGoTo() {
    return RWSEventFocusManager::sharedInstance()->deferralTargetForClient(
        std::make_shared<RWSEventFocusDeferralProperties>(kShell, ::getpid(), kCarDisplay, 0));
}

class KSCorvidFocusTests : public ::testing::Test {
protected:
    std::shared_ptr<TKScreen> screen =
        TKScreen::withSizeScaleIdiom(Size{800, 480}, 1, TKUserInterfaceIdiom::Unspecified);
    // Members are initialised in the order they are declared, so the screen must stay above the
    // controller built from it.
    std::shared_ptr<KSCorvidScreenFocusController> focus =
        std::make_shared<KSCorvidScreenFocusController>(screen, kCarDisplay);
    std::shared_ptr<TKWindow> icons = std::make_shared<TKWindow>();
    std::shared_ptr<TKWindow> statusBar = std::make_shared<TKWindow>();
};

TEST_F(KSCorvidFocusTests, TheHighestClaimWinsAndTheNewestAmongEquals) {
    focus->takeWithPriority(1, "corvidTopDisplayFocus", icons, kShell, ::getpid());
    EXPECT_EQ(focus->focusWindow(), icons);
    EXPECT_TRUE(focus->isScreenFocusEnabled());
    // The shell itself, with a window of its own: its events reach that window.
    EXPECT_EQ(carEventsGoTo()->contextID(), icons->_contextId());

    focus->takeWithPriority(6, "statusBarFocus", statusBar, kShell, ::getpid());
    EXPECT_EQ(focus->focusWindow(), statusBar);
    // Taking a reason again moves it: one claim per name.
    focus->takeWithPriority(1, "statusBarFocus", statusBar, kShell, ::getpid());
    // Without the move there would be three claims, with the status bar still at 6. Now both stand
    // at 1, and the status bar wins because it was taken last.
    ASSERT_EQ(focus->assertions().size(), 2u);
    EXPECT_EQ(focus->focusWindow(), statusBar) << "the newer of two equal claims wins";
    // The winning claim is at the back of the list.
    EXPECT_EQ(focus->assertions().back()->name(), "statusBarFocus");
}

// The claims stand at 1, 2 and 6. Dropping 1 leaves the status bar in front, and dropping 6 hands
// events to process 4242 at 2.
TEST_F(KSCorvidFocusTests, DroppingTheTopClaimHandsEventsToTheNextAndALowerDropChangesNothing) {
    focus->takeWithPriority(1, "corvidTopDisplayFocus", icons, kShell, ::getpid());
    // An application on top: its process gets the events, with no shell window focused.
    focus->takeWithPriority(2, "application", nullptr, "com.example.navigation", 4242);
    EXPECT_EQ(focus->focusedPid(), 4242);
    EXPECT_EQ(focus->focusWindow(), nullptr);
    EXPECT_FALSE(focus->isScreenFocusEnabled());
    EXPECT_EQ(carEventsGoTo()->clientIdentifier(), "com.example.navigation");

    focus->takeWithPriority(6, "statusBarFocus", statusBar, kShell, ::getpid());
    focus->dropReason("corvidTopDisplayFocus");
    EXPECT_EQ(focus->focusWindow(), statusBar);
    EXPECT_EQ(carEventsGoTo()->contextID(), statusBar->_contextId());
    // A reason nobody holds is ignored, unlike an empty one, which throws.
    focus->dropReason("never taken");
    focus->dropReason("statusBarFocus");
    EXPECT_EQ(focus->focusedPid(), 4242);
    EXPECT_EQ(carEventsGoTo()->pid(), 4242);
}

TEST_F(KSCorvidFocusTests, AfterInvalidationTheShellHasTheEventsAndClaimsAreKeptNowhere) {
    focus->takeWithPriority(2, "application", nullptr, "com.example.navigation", 4242);
    focus->invalidate();
    EXPECT_EQ(carEventsGoTo()->clientIdentifier(), kShell);
    // Priority 9 would beat the earlier claim at 2, so it is the invalidation that keeps this one
    // out.
    focus->takeWithPriority(9, "corvidLockOutFocus", icons, kShell, ::getpid());
    EXPECT_TRUE(focus->assertions().empty());
    EXPECT_EQ(focus->focusWindow(), nullptr);
    EXPECT_EQ(focus->focusedPid(), 0);
}

TEST_F(KSCorvidFocusTests, ANameOrReasonIsRequired) {
    EXPECT_THROW(focus->takeWithPriority(1, "", icons, kShell, ::getpid()), InternalInconsistencyException);
    EXPECT_THROW(focus->dropReason(""), InternalInconsistencyException);
}

TEST(KSCorvidFocusMovementTests, OnlySidewaysMovesTowardsTheStatusBarCrossIntoIt) {
    using H = KSCorvidFocusMovementManager::Heading;
    struct Case {
        std::int64_t direction;
        bool leftHandDrive;
        bool rightToLeft;
        // The headings that may cross, as a bit mask; 0 allows none.
        std::uint64_t allowed;
    };
    // With direction 0 and left-hand drive, Left crosses. Reading left to right, Previous also
    // points left and crosses with it; reading right to left, Next does instead. Right-hand drive
    // or direction 1 mirrors the side, and direction 2 lets nothing through.
    const Case cases[] = {
        {0, true, false, H::Left | H::Previous},  {0, true, true, H::Left | H::Next},
        {0, false, false, H::Right | H::Next},    {0, false, true, H::Right | H::Previous},
        {1, true, false, H::Right | H::Next},     {1, true, true, H::Right | H::Previous},
        {1, false, false, H::Left | H::Previous}, {1, false, true, H::Left | H::Next},
        {2, true, false, 0},
    };
    const KSCorvidFocusMovementManager manager;
    for (const auto& testCase : cases) {
        // Headings are tried one at a time, so the first row expects true for Left and Previous
        // and false for the other four.
        for (const std::uint64_t heading : {H::Up, H::Down, H::Left, H::Right, H::Next, H::Previous}) {
            // The call takes right-to-left before left-hand drive, the reverse of their order in
            // Case. Both are bools, so a swap would still compile.
            EXPECT_EQ(manager.isMovementAllowedForHeading(heading, testCase.direction, testCase.rightToLeft,
                                                          testCase.leftHandDrive),
                      (heading & testCase.allowed) != 0)
                << "direction " << testCase.direction << " left-hand " << testCase.leftHandDrive << " rtl "
                << testCase.rightToLeft << " heading " << heading;
        }
    }
}

} // namespace
