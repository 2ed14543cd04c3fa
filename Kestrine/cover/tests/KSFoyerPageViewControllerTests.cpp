/*
 * Checks what a bare cover page offers, how it treats actions from its content and how the main
 * page hands content on. In the fixture a root presents the page and the page presents the
 * content, so actions climb from content to page to root. The root records what reaches it, which
 * shows what the page handled itself.
 */
#include "KSFoyerTestControllers.h"

#include "cover/KSFoyerMainPageContentViewController.h"
#include "cover/KSFoyerMainPageViewController.h"
#include "cover/KSFoyerPageViewBase.h"
#include "cover/KSFoyerPageViewController.h"

#include "dispatch/RunLoop.h"
#include "harness/TestEnvironment.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// A page presented on a root, as the cover's root shows its pages.
class KSFoyerPageViewControllerTests : public testing::Test {
protected:
    // Presenting without animation makes the page active at once, so the tests can start without
    // running the loop.
    void SetUp() override {
        window = showInWindow(root);
        root->presentContentViewControllerAnimated(page, false);
    }

    std::shared_ptr<TestRootViewController> root = std::make_shared<TestRootViewController>();
    std::shared_ptr<KSFoyerPageViewController> page = std::make_shared<KSFoyerPageViewController>();
    std::shared_ptr<TKWindow> window;
};

} // namespace

TEST(KSFoyerPageViewControllerBasicsTests, ThePageViewIsNeverLoadedByAskingForItAndKnowsItsPage) {
    const auto page = std::make_shared<KSFoyerPageViewController>();
    // Asking for the page view gives null before loading and must not trigger the load, unlike
    // view() below.
    EXPECT_EQ(page->pageView(), nullptr);
    EXPECT_FALSE(page->isViewLoaded());

    // Called only for its side effect of loading the view.
    page->view();
    ASSERT_NE(page->pageView(), nullptr);
    EXPECT_EQ(page->pageView()->pageViewController(), page);

    // The base may always be shown, needs nothing and hosts no application.
    EXPECT_TRUE(page->isAvailableForConfiguration());
    EXPECT_EQ(page->requiredCapabilities(), 0u);
    EXPECT_FALSE(page->canHostAnApp());
    EXPECT_EQ(page->hostedApp(), nullptr);
    EXPECT_EQ(page->presentationAltitude(), 2);
    EXPECT_FALSE(page->authenticated());
}

TEST_F(KSFoyerPageViewControllerTests, ADismissFromItsOwnContentStaysInThePage) {
    const auto content = std::make_shared<TestContentViewController>("content");
    page->presentContentViewControllerAnimated(content, false);
    ASSERT_EQ(page->contentViewControllers().size(), 1u);

    content->dismiss();
    // Allows time for the content's removal to finish before the page is checked.
    RunLoop::advance(5);
    EXPECT_TRUE(page->contentViewControllers().empty());
    // The page consumed the dismissal; had it passed the action on, the root would dismiss on
    // behalf of content it does not hold.
    EXPECT_TRUE(root->actions.empty());
}

TEST_F(KSFoyerPageViewControllerTests, ADismissFromAnyOtherSenderAndOtherActionsClimbToThePresenter) {
    const auto stranger = std::make_shared<TestContentViewController>("stranger");
    // The stranger can send to the page but was never presented by it, so the page does not find
    // it among its content and passes the dismissal up.
    stranger->setPresenter(page);
    stranger->dismiss();
    const auto content = std::make_shared<TestContentViewController>("content");
    page->presentContentViewControllerAnimated(content, false);
    content->sendAction(KSFoyerAction::actionWithType(KSFoyerActionType::ResetIdleTimer));

    ASSERT_EQ(root->actions.size(), 2u);
    EXPECT_EQ(root->actions[0].action->type(), KSFoyerActionType::Dismiss);
    // The original sender travels with the action; the page does not put itself in its place.
    EXPECT_EQ(root->actions[0].sender, stranger);
    EXPECT_EQ(root->actions[1].action->type(), KSFoyerActionType::ResetIdleTimer);
    EXPECT_EQ(page->contentViewControllers().size(), 1u);
}

TEST_F(KSFoyerPageViewControllerTests, ThePageIsActiveUntilItDisappearsAndLogsItsVisibilityMoves) {
    EXPECT_EQ(page->participantState(), KSFoyerParticipantState::Active);
    // These direct calls are made for their log lines, which write the flag as YES or NO.
    page->willTransitionToVisible(true);
    page->didTransitionToVisible(false);
    EXPECT_TRUE(TestEnvironment::logs().containsMessage("KSFoyerPageViewController will transition to visible YES"));
    EXPECT_TRUE(TestEnvironment::logs().containsMessage("KSFoyerPageViewController did transition to visible NO"));

    root->dismissContentViewControllerAnimated(page, false);
    // The page becomes inactive when its disappearance has been carried out, so pending work is
    // finished first.
    RunLoop::runUntilIdle();
    EXPECT_EQ(page->participantState(), KSFoyerParticipantState::Inactive);
}

TEST(KSFoyerMainPageViewControllerTests, TheMainPageIsolatesOneContentControllerThatTakesItsContent) {
    const auto page = std::make_shared<KSFoyerMainPageViewController>();
    EXPECT_FALSE(page->isViewLoaded());
    // Asking the main page for its content controller loads the page's view, and asking again
    // gives the same object.
    const auto content = page->contentViewController();
    ASSERT_NE(content, nullptr);
    EXPECT_TRUE(page->isViewLoaded());
    EXPECT_EQ(page->contentViewController(), content);

    const auto notice = std::make_shared<TestContentViewController>("notice");
    page->presentContentViewControllerAnimated(notice, false);
    // The notice was presented on the page but ends up in the content controller, so code looking
    // for it has to ask there.
    ASSERT_EQ(content->contentViewControllers().size(), 1u);
    EXPECT_EQ(content->contentViewControllers().front(), notice);
}
