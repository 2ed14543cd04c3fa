#include "scenes/KSSceneLayoutAnimationWrapperView.h"

#include "scenes/KSAnimationWrapperHostRequester.h"
#include "scenes/KSAppView.h"
#include "scenes/KSLayoutElement.h"
#include "scenes/KSLayoutElementAdornmentView.h"
#include "scenes/KSLayoutState.h"
#include "scenes/KSMainDisplaySceneManager.h"
#include "scenes/KSSideAppState.h"
#include "scenes/KSSceneLayoutElementAnimationWrapperView.h"
#include "scenes/tests/KSHeldLayoutTransitionFixture.h"
#include "scenes/tests/KSSceneLayoutTesting.h"

#include "foundation/InternalInconsistencyException.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace KSSceneLayoutTesting;

constexpr KSLayoutRoleMask kPrimaryOnly = 1 << 2;

// Notes on screen and the move back to the home screen held in the middle.
class KSSceneLayoutAnimationWrapperViewTests : public KSHeldLayoutTransitionFixture {
protected:
    void SetUp() override {
        install(false);
        run(transactionFor(kNotes));
        notesState = layoutController()->layoutState();
        holdLayoutTransitionForRequest(requestFor(nullptr));
    }

    std::shared_ptr<KSLayoutState> notesState;
};

// Notes with maps pinned beside it on a side-by-side tablet, and the move
// back to the home screen held in the middle.
class KSPinnedPairAnimationWrapperViewTests : public KSHeldLayoutTransitionFixture {
protected:
    void SetUp() override {
        install(true);
        auto side = KSSideAppState::initialState();
        side->setSideAppIdentifier(std::string(kMaps));
        side->setPresentationStyle(KSSideAppPresentationStyle::Pinned);
        KSSceneManagerCoordinator::mainDisplaySceneManager()->setSideAppState(side);
        const auto pair = std::make_shared<KSSceneLayoutWorkspaceTransaction>(requestFor(kNotes, kMaps));
        pair->setDelegate(delegate);
        run(pair);
        pairState = layoutController()->layoutState();
        ASSERT_TRUE(pairState->layoutContainsRole(KSLayoutRole::Side));
        holdLayoutTransitionForRequest(requestFor(nullptr));
    }

    std::shared_ptr<KSLayoutState> pairState;
};

} // namespace

TEST_F(KSSceneLayoutAnimationWrapperViewTests, ALayoutCopyHoldsAFreshAppViewPerApplicationElementInItsFrame) {
    const auto layout = layoutController();
    ASSERT_TRUE(layout->_isCurrentlyTransitioning());
    const auto wrapper = layout->animationWrapperViewForLayoutStateInterfaceOrientation(notesState,
                                                                                         TKInterfaceOrientation::Portrait);
    ASSERT_NE(wrapper, nullptr);
    EXPECT_EQ(wrapper->frame(), layout->sceneContainerView()->bounds());
    const auto elements = wrapper->elementWrapperViews();
    ASSERT_EQ(elements.size(), 1u);
    const auto primary = wrapper->elementWrapperViewForLayoutRole(KSLayoutRole::Primary);
    EXPECT_EQ(primary, elements.front());
    EXPECT_EQ(wrapper->elementWrapperViewForLayoutRole(KSLayoutRole::Side), nullptr);
    EXPECT_EQ(primary->frame(), layout->referenceFrameForIdentifierInLayoutState(
                                    *primary->layoutElement()->identifier(), notesState));
    const auto& appView = primary->appView();
    EXPECT_EQ(appView->application(), registry->applicationWithBundleIdentifier(kNotes));
    // A view of its own, hosting under the wrappers' requester.
    EXPECT_NE(appView->contextHostingRequester().find(KSAnimationWrapperHostRequester::kRequesterIdentifier),
              std::string::npos);
    EXPECT_EQ(appView->contextHostingPriority(), 0);

    // The home screen the transition goes to is no application: nothing to copy.
    EXPECT_TRUE(layout->animationWrapperViewForLayoutStateInterfaceOrientation(layout->layoutState(),
                                                                               TKInterfaceOrientation::Portrait)
                    ->elementWrapperViews()
                    .empty());

    wrapper->invalidate();
    EXPECT_TRUE(appView->isInvalidated());
}

TEST_F(KSSceneLayoutAnimationWrapperViewTests, ALandscapeCopyTurnsItsFrameAndItsElements) {
    const auto layout = layoutController();
    const auto wrapper = layout->animationWrapperViewForLayoutStateRoleMaskInterfaceOrientation(
        notesState, kPrimaryOnly, TKInterfaceOrientation::LandscapeRight);
    const Rect bounds = layout->sceneContainerView()->bounds();
    EXPECT_EQ(wrapper->frame(), Rect::make(0, 0, bounds.size.height, bounds.size.width));
    EXPECT_EQ(wrapper->referenceOrientation(), TKInterfaceOrientation::LandscapeRight);
    EXPECT_EQ(wrapper->layoutOrientation(), notesState->interfaceOrientation());
    ASSERT_EQ(wrapper->elementWrapperViews().size(), 1u);
    wrapper->invalidate();
}

TEST_F(KSSceneLayoutAnimationWrapperViewTests, CopiesAreMadeOnlyDuringALayoutTransition) {
    std::exchange(delegate->pendingCompletion, nullptr)();
    RunLoop::advance(5);
    const auto layout = layoutController();
    ASSERT_FALSE(layout->_isCurrentlyTransitioning());
    EXPECT_THROW(layout->animationWrapperViewForLayoutStateRoleMaskInterfaceOrientation(
                     notesState, kPrimaryOnly, TKInterfaceOrientation::Portrait),
                 InternalInconsistencyException);
    EXPECT_THROW(KSSceneLayoutElementAnimationWrapperView::withLayoutElementAppViewAdornmentView(nullptr, nullptr),
                 InternalInconsistencyException);
}

TEST_F(KSPinnedPairAnimationWrapperViewTests, ThePairsCopyLaysOutWithTheSidesDimmingViewAndGrabber) {
    const auto wrapper = layoutController()->animationWrapperViewForLayoutStateInterfaceOrientation(
        pairState, TKInterfaceOrientation::Portrait);
    ASSERT_NE(wrapper, nullptr);
    wrapper->layoutIfNeeded();
    const auto side = wrapper->elementWrapperViewForLayoutRole(KSLayoutRole::Side);
    ASSERT_NE(side, nullptr);
    side->layoutIfNeeded();
    const auto& adornment = side->adornmentView();
    ASSERT_NE(adornment, nullptr);
    adornment->layoutIfNeeded();
    ASSERT_NE(adornment->dimmingView(), nullptr);
    EXPECT_EQ(adornment->dimmingView()->frame(), adornment->bounds());
    ASSERT_NE(adornment->pinResizeGrabberView(), nullptr) << "pinning is on for a side-by-side tablet";
    EXPECT_TRUE(adornment->wantsPinResizeGrabber());
    EXPECT_EQ(wrapper->elementWrapperViewForLayoutRole(KSLayoutRole::Primary)->adornmentView(), nullptr);
    wrapper->invalidate();
}
