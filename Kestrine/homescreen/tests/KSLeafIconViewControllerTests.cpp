/*
 * Checks which application view a leaf icon's controller copies out of a running layout
 * transition, and what becomes of that copy when it is borrowed or replaced. `hold` begins a real
 * transaction and stops it half way by having the delegate keep its completion; the test then
 * hands the same request to a new controller. With nothing held, the controller has no layout to
 * copy from and logs so. `TearDown` releases a completion that is still kept.
 */
#include "homescreen/KSLeafIconViewController.h"

#include "icons/KSLeafIcon.h"
#include "scenes/KSAppView.h"
#include "scenes/KSSceneLayoutAnimationWrapperView.h"
#include "scenes/KSSceneLayoutElementAnimationWrapperView.h"
#include "scenes/tests/KSSceneLayoutTesting.h"

#include "foundation/LogCapture.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace KSSceneLayoutTesting;

// A leaf controller for notes, whose layout copy follows the request it is given.
class KSLeafIconViewControllerTests : public Fixture {
protected:
    void TearDown() override {
        // `exchange` clears the delegate's slot before the completion runs, so the slot is already
        // empty for whatever the call sets off. The advance then gives the released transition
        // time to run out.
        if (delegate->pendingCompletion) {
            std::exchange(delegate->pendingCompletion, nullptr)();
            RunLoop::advance(5);
        }
    }

    // Begins the layout transition of `request` and holds it in the middle.
    void hold(const std::shared_ptr<KSWorkspaceTransitionRequest>& request) {
        held = std::make_shared<KSSceneLayoutWorkspaceTransaction>(request);
        held->setDelegate(delegate);
        delegate->holdsCompletion = true;
        held->begin();
        // Fifty steps of 0.1 give the transition up to 5 units of run-loop time, and the loop ends
        // early once the completion has arrived.
        for (int i = 0; i < 50 && !delegate->pendingCompletion; ++i) RunLoop::advance(0.1);
        ASSERT_TRUE(delegate->pendingCompletion) << "the layout transition never performed";
    }

    std::shared_ptr<KSLeafIconViewController> leafController() const {
        return std::make_shared<KSLeafIconViewController>(std::make_shared<KSLeafIcon>(kNotes, kNotes),
                                                          TKInterfaceOrientation::Portrait, nullptr);
    }
    std::shared_ptr<KSApplication> notes() const { return registry->applicationWithBundleIdentifier(kNotes); }

    std::shared_ptr<KSSceneLayoutWorkspaceTransaction> held;
};

} // namespace

TEST_F(KSLeafIconViewControllerTests, AnOpeningApplicationIsCopiedFromTheLayoutItOpensInto) {
    const auto request = requestFor(kNotes);
    hold(request);
    const auto leaf = leafController();
    leaf->setTransitionRequest(request);
    EXPECT_EQ(leaf->sceneLayoutView(), nullptr) << "built once the view is loaded";
    const auto primary = leaf->primaryAppView();
    ASSERT_NE(primary, nullptr);
    EXPECT_EQ(primary->appView()->application(), notes());
    EXPECT_EQ(primary->superview(), leaf->sceneLayoutView());
    EXPECT_EQ(leaf->view()->frame(), leaf->sceneLayoutView()->bounds());

    // Borrowed and put elsewhere, it goes back into the copy.
    const auto elsewhere = std::make_shared<TKView>(Rect::make(0, 0, 10, 10));
    // `addSubview` takes the view out of its former parent, so the return has a real move to make.
    elsewhere->addSubview(leaf->borrowPrimaryAppView());
    leaf->returnPrimaryAppView();
    EXPECT_EQ(primary->superview(), leaf->sceneLayoutView());

    // Another request rebuilds the copy; the old one is done with.
    leaf->setTransitionRequest(requestFor(kMaps));
    // `primary` still shares ownership of the old wrapper, which is why it can be asked after the
    // rebuild.
    EXPECT_TRUE(primary->appView()->isInvalidated());
    EXPECT_NE(leaf->primaryAppView(), primary);
}

TEST_F(KSLeafIconViewControllerTests, AClosingApplicationIsCopiedFromTheLayoutItLeaves) {
    // Notes is brought in first, so that the request without an application has something to
    // leave.
    run(transactionFor(kNotes));
    const auto request = requestFor(nullptr);
    hold(request);
    const auto leaf = leafController();
    leaf->setTransitionRequest(request);
    const auto primary = leaf->primaryAppView();
    ASSERT_NE(primary, nullptr);
    EXPECT_EQ(primary->appView()->application(), notes());
}

TEST_F(KSLeafIconViewControllerTests, OutsideALayoutTransitionThereIsNothingToCopy) {
    const auto logs = LogCapture::begin();
    const auto leaf = leafController();
    leaf->setTransitionRequest(requestFor(kNotes));
    EXPECT_EQ(leaf->primaryAppView(), nullptr);
    EXPECT_FALSE(logs->recordsContaining("no layout transition to copy the application from").empty());
    LogCapture::end();
}
