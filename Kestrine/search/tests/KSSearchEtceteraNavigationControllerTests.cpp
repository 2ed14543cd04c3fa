/*
 * Checks a navigation controller that lays its root out below or beneath a search bar and passes
 * separator, blur and corner settings on to that bar. The fixture wraps a plain root controller,
 * and one test swaps the bar for an ordinary view to show that the same setters then do nothing
 * harmful.
 */
#include "search/KSSearchEtceteraNavigationController.h"

#include "searchui/QSUISearchNavigationBar.h"

#include "toolkit/TKView.h"
#include "toolkit/TKViewController.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class KSSearchEtceteraNavigationControllerTests : public ::testing::Test {
public:
    const std::shared_ptr<TKViewController> root = std::make_shared<TKViewController>();
    // Members are initialised in declaration order, so `root` has to stay above this line.
    const std::shared_ptr<KSSearchEtceteraNavigationController> navigation =
        KSSearchEtceteraNavigationController::withRootViewController(root);
};

TEST_F(KSSearchEtceteraNavigationControllerTests, RootSitsUnderTheSearchBar) {
    EXPECT_EQ(navigation->topViewController(), root);
    // The controller is its own delegate. The cast turns both sides into the same interface
    // pointer type before they are compared.
    EXPECT_EQ(navigation->delegate().get(), static_cast<TKNavigationControllerDelegate*>(navigation.get()));
    EXPECT_EQ(navigation->builtinTransitionStyle(), 1);
    EXPECT_NE(navigation->searchNavigationBar(), nullptr);
    EXPECT_TRUE(navigation->shouldAllowVisibleSeparator());
    EXPECT_EQ(navigation->edgesForExtendedLayoutOfViewController(root) & TKRectEdgeTop, 0u);

    // Laid out below the bar until it underlaps it.
    navigation->view()->setFrame(Rect{{0, 0}, {375, 667}});
    navigation->view()->layoutIfNeeded();
    EXPECT_GT(root->view()->frame().origin.y, 0);
    // The test calls no further `layoutIfNeeded`, so changing the flag must be enough to move the
    // root to the top.
    navigation->setShouldUnderlapNavigationBar(true);
    EXPECT_NE(navigation->edgesForExtendedLayoutOfViewController(root) & TKRectEdgeTop, 0u);
    EXPECT_DOUBLE_EQ(root->view()->frame().origin.y, 0);
}

// The underlap flag applies to the root alone: a pushed controller stays below the bar even with
// the flag on.
TEST_F(KSSearchEtceteraNavigationControllerTests, PushedControllersNeverUnderlapTheBar) {
    navigation->setShouldUnderlapNavigationBar(true);
    const auto pushed = std::make_shared<TKViewController>();
    navigation->pushViewControllerAnimated(pushed, false);
    EXPECT_EQ(navigation->edgesForExtendedLayoutOfViewController(pushed) & TKRectEdgeTop, 0u);
    EXPECT_EQ(navigation->popViewControllerAnimated(false), pushed);
    // Back at the root, which still underlaps.
    EXPECT_NE(navigation->edgesForExtendedLayoutOfViewController(root) & TKRectEdgeTop, 0u);
    // The root cannot be popped, so the answer is null.
    EXPECT_EQ(navigation->popViewControllerAnimated(false), nullptr);
}

TEST_F(KSSearchEtceteraNavigationControllerTests, SeparatorAndBlurOnlyWhileAllowed) {
    const auto bar = navigation->searchNavigationBar();
    const struct {
        bool allowed;
        bool separator;
        double blur;
    } cases[] = {{true, true, 0.6}, {false, false, 0.0}};
    for (const auto& entry : cases) {
        navigation->setShouldAllowVisibleSeparator(entry.allowed);
        // Both rounds ask for a visible separator and a blur of 0.6. The second starts from a bar
        // that already has them, and must end with neither.
        navigation->setSeparatorVisibleAnimated(true, false);
        navigation->setBlurProgressAnimated(0.6, false);
        EXPECT_EQ(bar->isSeparatorVisible(), entry.separator);
        EXPECT_DOUBLE_EQ(bar->blurProgress(), entry.blur);
    }
    // The separator is still disallowed from the last round, so the corner is shown to be
    // independent of that flag.
    navigation->setRoundedCornerVisible(true);
    EXPECT_TRUE(bar->isRoundedCornerVisible());
}

TEST_F(KSSearchEtceteraNavigationControllerTests, OtherBarsAreLeftAlone) {
    // The function supplies the navigation bar. A plain view is not a search bar, so
    // `searchNavigationBar` is null and the setters below must cope with that.
    const auto plain = std::make_shared<KSSearchEtceteraNavigationController>([] { return std::make_shared<TKView>(); });
    EXPECT_EQ(plain->searchNavigationBar(), nullptr);
    plain->setSeparatorVisibleAnimated(true, false);
    plain->setBlurProgressAnimated(1, false);
    plain->setRoundedCornerVisible(true);
    EXPECT_NE(plain->navigationBar(), nullptr);
}

} // namespace
