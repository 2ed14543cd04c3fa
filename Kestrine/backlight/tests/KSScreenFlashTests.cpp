/*
 * Drives a flasher along the run loop's clock and checks the cover window it puts up, when that
 * cover fades and when the completions run. The fixture makes a flasher of its own, and the
 * completions it hands out add their names to one list, so a test can compare the order of the
 * calls. Waiting is done with RunLoop::advance, which lets the fade start and the completions run.
 */
#include "backlight/KSScreenFlash.h"
#include "base/KSShellServices.h"

#include "base/KSSecureWindow.h"

#include "dispatch/RunLoop.h"
#include "graphics/TKColor.h"
#include "toolkit/TKScreen.h"
#include "toolkit/TKWindowList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

class KSScreenFlashTests : public ::testing::Test {
protected:
    std::shared_ptr<KSScreenFlash> flash = std::make_shared<KSScreenFlash>(nullptr);
    std::vector<std::string> completed;

    // The callback captures this, so it has to run while the fixture is alive; the tests that use
    // it advance the run loop past the end of the flash.
    KSScreenFlash::Completion note(std::string name) {
        return [this, name] { completed.push_back(name); };
    }
    // A window held by the flasher is not enough to count as shown: the main screen's window list
    // has to contain it too.
    bool coverShows() const {
        const auto& window = flash->window();
        if (!window) {
            return false;
        }
        const auto visible = TKWindowList::sharedInstance()->windowsOnScreen(TKScreen::mainScreen());
        return std::find(visible.begin(), visible.end(), window) != visible.end();
    }
    // Needs a flash in progress, since without one window() is null and there is no subview to
    // read.
    std::shared_ptr<const TKColor> coverColor() const {
        return flash->window()->subviews().front()->backgroundColor();
    }
};

TEST_F(KSScreenFlashTests, TheCoverFillsTheScreenAboveTheAppsAndTakesNoTouches) {
    flash->flashWhiteWithCompletion(nullptr);
    ASSERT_TRUE(coverShows());
    const auto& window = flash->window();
    EXPECT_EQ(window->_debugName(), "ScreenFlash");
    EXPECT_GE(window->windowLevel(), TKWindowLevelAlert);
    EXPECT_FALSE(window->isUserInteractionEnabled());
    EXPECT_FALSE(window->isKeyWindow());
    EXPECT_EQ(window->subviews().front()->frame(), TKScreen::mainScreen()->bounds());
    EXPECT_TRUE(coverColor()->isEqual(*TKColor::whiteColor()));
}

TEST_F(KSScreenFlashTests, RequestsCloseTogetherShowOnceAndFadeAfterTheLastOne) {
    flash->flashWhiteWithCompletion(note("first"));
    // Copied rather than bound by reference, so the first window can still be compared and read
    // after later requests.
    const auto window = flash->window();
    RunLoop::advance(0.05);
    flash->flashColorWithCompletion(TKColor::blackColor(), note("second"));
    EXPECT_EQ(flash->window(), window);
    EXPECT_TRUE(coverColor()->isEqual(*TKColor::whiteColor())) << "a shown cover keeps its colour";

    // The clock now stands at 0.14 s, which is 0.14 s after the first request but 0.09 s after the
    // second. A cover that is still opaque shows that the second request restarted the wait.
    RunLoop::advance(0.09);
    EXPECT_DOUBLE_EQ(window->subviews().front()->alpha(), 1) << "the fade waits 0.1 s after the last request";
    RunLoop::advance(0.02);
    EXPECT_DOUBLE_EQ(window->subviews().front()->alpha(), 0) << "the fade has started";

    RunLoop::advance(0.5);
    // Made at 0.66 s, while the cover is fading. By 1.26 s all three completions have run, in the
    // order of their requests.
    flash->flashWhiteWithCompletion(note("during the fade"));
    EXPECT_TRUE(completed.empty());
    RunLoop::advance(0.6);
    EXPECT_EQ(completed, (std::vector<std::string>{"first", "second", "during the fade"}));
    EXPECT_FALSE(coverShows());
    EXPECT_EQ(flash->window(), nullptr);
}

TEST_F(KSScreenFlashTests, AFlashAfterTheLastOneEndedShowsAFreshCoverInItsColour) {
    flash->flashWhiteWithCompletion(nullptr);
    RunLoop::advance(1.2);
    ASSERT_FALSE(coverShows());
    flash->flashColorWithCompletion(TKColor::blackColor(), note("again"));
    ASSERT_TRUE(coverShows());
    EXPECT_TRUE(coverColor()->isEqual(*TKColor::blackColor()));
    RunLoop::advance(1.2);
    EXPECT_EQ(completed, (std::vector<std::string>{"again"}));
}

TEST_F(KSScreenFlashTests, AFlasherDroppedByItsCallerStillEndsItsFlash) {
    bool done = false;
    // Weak, so that the test does not itself keep the window alive once the flasher's last named
    // owner is gone.
    std::weak_ptr<KSSecureWindow> window;
    {
        auto dropped = std::make_shared<KSScreenFlash>(nullptr);
        dropped->flashWhiteWithCompletion([&done] { done = true; });
        window = dropped->window();
    }
    ASSERT_FALSE(window.expired());
    RunLoop::advance(1.2);
    EXPECT_TRUE(done);
    EXPECT_TRUE(window.expired() || window.lock()->isHidden());
}

TEST_F(KSScreenFlashTests, TheMainScreenHasOneSharedFlasher) {
    EXPECT_EQ(KSShellServices::current().backlight().mainScreenFlasher(), KSShellServices::current().backlight().mainScreenFlasher());
    EXPECT_EQ(KSShellServices::current().backlight().mainScreenFlasher()->screen(), TKScreen::mainScreen());
}

} // namespace
