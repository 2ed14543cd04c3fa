/*
 * Shows a child window through a hosting view in another window and checks which of the two gets
 * the touches made there, with and without delivery policies. A policy takes effect when it is
 * added to the server with the endpoint of an assertion, and it goes away when that assertion is
 * invalidated. The views record each touch in their own coordinates, so the tests see both who got
 * it and where. Refusals come back through an error handler on the main queue, so they can be read
 * only after the run loop has turned.
 */
#include "rearward/RWSHistory.h"
#include "rearward/RWSTouchDeliveryPolicy.h"
#include "rearward/RWSTouchDeliveryPolicyAssertion.h"
#include "rearward/RWSTouchDeliveryPolicyServer.h"
#include "rearward/RWSTouchInjector.h"

#include "dispatch/RunLoop.h"
#include "toolkit/TKEventDispatcher.h"
#include "toolkit/TKLayerHost.h"
#include "toolkit/TKTouch.h"
#include "toolkit/TKView.h"
#include "toolkit/TKWindow.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Records the touches it gets as "phase x,y" in its own space.
class RecordingView : public TKView {
public:
    using TKView::TKView;
    void touchesBeganWithEvent(const TKTouchSet& touches, const std::shared_ptr<TKEvent>&) override {
        record("began", touches);
    }
    void touchesMovedWithEvent(const TKTouchSet& touches, const std::shared_ptr<TKEvent>&) override {
        record("moved", touches);
    }
    void touchesEndedWithEvent(const TKTouchSet& touches, const std::shared_ptr<TKEvent>&) override {
        record("ended", touches);
    }
    void touchesCancelledWithEvent(const TKTouchSet& touches, const std::shared_ptr<TKEvent>&) override {
        record("cancelled", touches);
    }
    // Kept in order of arrival; tests clear it between steps to look at the later touches alone.
    std::vector<std::string> events;

private:
    void record(const char* phase, const TKTouchSet& touches) {
        for (const auto& touch : touches) {
            // The position is asked for in this view's space. Since the hosting view sits at {50,
            // 100}, a touch at {60, 130} is written as "10,30".
            const Point at = touch->locationInView(sharedFromThis<TKView>());
            events.push_back(fmt::format("{} {},{}", phase, at.x, at.y));
        }
    }
};

// Shows another window's render context in its place.
class HostingView final : public RecordingView {
public:
    HostingView(const Rect& frame, std::uint32_t contextId) : RecordingView(frame, std::make_shared<TKLayerHost>()) {
        // The cast holds because the constructor above hands the base class a TKLayerHost as its
        // layer.
        static_cast<TKLayerHost&>(*layer()).setContextId(contextId);
    }
};

// A child window below the host window, seen through the host's hosting view
// at {50, 100}.
class RWSTouchDeliveryPolicyTests : public ::testing::Test {
protected:
    void SetUp() override {
        // The child lies below the host window, which covers it, so the touches reach it by way of
        // the hosting view and not directly.
        child->setWindowLevel(TKWindowLevelNormal - 4);
        child->addSubview(content);
        child->setHidden(false);
        // The hosting view has the child's size, so a point has the same coordinates in both and
        // their records can be compared directly.
        hosting = std::make_shared<HostingView>(Rect{{50, 100}, {200, 300}}, child->_contextId());
        host->addSubview(hosting);
        host->setHidden(false);
    }

    // A sharing or cancelling policy held by a new assertion.
    std::shared_ptr<RWSTouchDeliveryPolicyAssertion>
    add(const std::shared_ptr<const RWSTouchDeliveryPolicy>& policy) {
        auto assertion = std::make_shared<RWSTouchDeliveryPolicyAssertion>();
        // The policy is given only the assertion's endpoint, which does not keep the assertion
        // alive. The caller has to hold on to the returned pointer for as long as the policy
        // should apply.
        server->addPolicyWithErrorHandler(policy->policyByAttachingAssertionEndpoint(assertion->endpoint()),
                                          [this](const std::string& error) { errors.push_back(error); });
        return assertion;
    }
    // The child comes first and the host second: the touches delivered to the child are the ones
    // the host gets too.
    std::shared_ptr<RWSTouchDeliveryPolicyAssertion> share() {
        return add(RWSTouchDeliveryPolicy::policyRequiringSharingOfTouchesDeliveredToChildContextIdWithHostContextId(
            child->_contextId(), host->_contextId()));
    }

    const std::shared_ptr<RWSTouchDeliveryPolicyServer> server = RWSTouchDeliveryPolicyServer::sharedInstance();
    const std::shared_ptr<RWSTouchInjector> fingers = RWSTouchInjector::sharedInstance();
    const std::shared_ptr<TKWindow> child = std::make_shared<TKWindow>(Rect{{0, 0}, {200, 300}});
    const std::shared_ptr<RecordingView> content = std::make_shared<RecordingView>(Rect{{0, 0}, {200, 300}});
    const std::shared_ptr<TKWindow> host = std::make_shared<TKWindow>();
    std::shared_ptr<HostingView> hosting;
    std::vector<std::string> errors;
};

TEST_F(RWSTouchDeliveryPolicyTests, ATouchOnAHostingViewGoesIntoTheHostedWindowWhereTheFingerIsThere) {
    ASSERT_TRUE(fingers->tap({60, 130}));
    EXPECT_EQ(content->events, (std::vector<std::string>{"began 10,30", "ended 10,30"}));
    // Without a sharing policy the touch goes to one side only, so the hosting view records
    // nothing.
    EXPECT_TRUE(hosting->events.empty());

    // A hosted window that takes no touch there leaves it with the hosting view.
    child->setUserInteractionEnabled(false);
    ASSERT_TRUE(fingers->tap({60, 130}));
    EXPECT_EQ(hosting->events, (std::vector<std::string>{"began 10,30", "ended 10,30"}));
}

TEST_F(RWSTouchDeliveryPolicyTests, SharingGivesTheHostATouchOfItsOwnWhileTheAssertionHolds) {
    auto assertion = share();
    // One move takes the finger from x 60 to x 80, which is 10 to 30 in both views.
    ASSERT_TRUE(fingers->swipe({60, 130}, {80, 130}, 0.1, 1));
    RunLoop::advance(1);
    EXPECT_EQ(content->events, (std::vector<std::string>{"began 10,30", "moved 30,30", "ended 30,30"}));
    EXPECT_EQ(hosting->events, (std::vector<std::string>{"began 10,30", "moved 30,30", "ended 30,30"}));
    EXPECT_EQ(server->policies().size(), 1u);
    const auto records = RWSHistory::sharedInstance()->recordsWithPrefix("addTouchDeliveryPolicy");
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].arguments["kind"].stringValue(""), "sharing");
    EXPECT_EQ(records[0].arguments["hostContextId"].integerValue(), host->_contextId());

    // Ending the assertion takes the policy off the server at once, with no turn of the run loop.
    assertion->invalidate();
    EXPECT_TRUE(server->policies().empty());
    hosting->events.clear();
    ASSERT_TRUE(fingers->tap({60, 130}));
    // The child still covers this point, so the hosting view is passed over again once sharing has
    // ended.
    EXPECT_TRUE(hosting->events.empty());
    EXPECT_TRUE(errors.empty());
}

TEST_F(RWSTouchDeliveryPolicyTests, CancellingEndsOnlyThatContextsTouchesOfTheCurrentSequence) {
    auto sharing = share();
    const auto dispatcher = TKEventDispatcher::sharedInstance();
    // With no finger down there is no current sequence, and so no timestamp.
    EXPECT_FALSE(dispatcher->currentTouchesInitialTimestamp());
    const auto first = fingers->touchDown({60, 130});
    ASSERT_TRUE(first);
    // The second finger comes down 0.1 s later, yet the timestamp read below is still that of the
    // first, because it belongs to the whole sequence.
    RunLoop::advance(0.1);
    const auto second = fingers->touchDown({70, 130});
    ASSERT_TRUE(second);
    const auto initial = dispatcher->currentTouchesInitialTimestamp();
    // Tests that there is a timestamp, not that it differs from zero: here it is 0, which is a
    // valid time.
    ASSERT_TRUE(initial);
    EXPECT_EQ(*initial, 0);
    auto cancelling = add(RWSTouchDeliveryPolicy::policyCancelingTouchesDeliveredToContextIdWithInitialTouchTimestamp(
        child->_contextId(), *initial));
    // The touches are cancelled while the policy is being added, both fingers at once, although
    // the second came down later than the timestamp named.
    EXPECT_EQ(content->events, (std::vector<std::string>{"began 10,30", "began 20,30", "cancelled 10,30",
                                                         "cancelled 20,30"}));

    // The host keeps its touches; the child gets none of this sequence, new fingers included.
    fingers->touchMove(*first, {60, 140});
    // A third finger joins the same sequence. The host records it at 40,30, while the child stays
    // at the four events it had.
    ASSERT_TRUE(fingers->touchDown({90, 130}));
    fingers->touchUp(*first);
    EXPECT_EQ(content->events.size(), 4u);
    EXPECT_EQ(hosting->events, (std::vector<std::string>{"began 10,30", "began 20,30", "moved 10,40", "began 40,30",
                                                         "ended 10,40"}));
    // Two fingers are still down, and a new touch would join their sequence. Cancelling them ends
    // it, so the tap below starts another.
    fingers->cancelAllTouches();

    // A new sequence reaches the child again, though the assertion still holds.
    content->events.clear();
    // This sequence has a later initial timestamp than the one the policy names, so the policy
    // does not touch it.
    ASSERT_TRUE(fingers->tap({60, 130}));
    EXPECT_EQ(content->events, (std::vector<std::string>{"began 10,30", "ended 10,30"}));
    EXPECT_TRUE(cancelling->isValid());
}

TEST_F(RWSTouchDeliveryPolicyTests, PoliciesThatCannotHoldAreRefusedWithAnError) {
    const std::uint32_t context = child->_contextId();
    // The assertion is a temporary that dies when the lambda returns, so the policy is left with
    // an endpoint whose assertion is gone.
    const auto held = [](const std::shared_ptr<const RWSTouchDeliveryPolicy>& policy) {
        return policy->policyByAttachingAssertionEndpoint(std::make_shared<RWSTouchDeliveryPolicyAssertion>()->endpoint());
    };
    // Lives to the end of the test, so the policies that carry its endpoint are refused for their
    // contexts and not for a missing assertion.
    auto live = std::make_shared<RWSTouchDeliveryPolicyAssertion>();
    const auto sharing =
        RWSTouchDeliveryPolicy::policyRequiringSharingOfTouchesDeliveredToChildContextIdWithHostContextId(context, host->_contextId());
    // The first two cases fail for want of a valid assertion: one has no endpoint, the other a
    // dead one. The next two use 0, which names no context, once as the host of a sharing policy
    // and once in a cancelling one. The last names one context as both child and host.
    const struct {
        std::shared_ptr<const RWSTouchDeliveryPolicy> policy;
        const char* error;
    } cases[] = {
        {sharing, "the policy carries no endpoint of a valid assertion"},
        {held(sharing), "the policy carries no endpoint of a valid assertion"},
        {RWSTouchDeliveryPolicy::policyRequiringSharingOfTouchesDeliveredToChildContextIdWithHostContextId(context, 0)
             ->policyByAttachingAssertionEndpoint(live->endpoint()),
         "the policy names no render context"},
        {RWSTouchDeliveryPolicy::policyCancelingTouchesDeliveredToContextIdWithInitialTouchTimestamp(0, 1)
             ->policyByAttachingAssertionEndpoint(live->endpoint()),
         "the policy names no render context"},
        {RWSTouchDeliveryPolicy::policyRequiringSharingOfTouchesDeliveredToChildContextIdWithHostContextId(context,
                                                                                                          context)
             ->policyByAttachingAssertionEndpoint(live->endpoint()),
         "a context cannot share its touches with itself"},
    };
    for (const auto& refused : cases) {
        errors.clear();
        server->addPolicyWithErrorHandler(refused.policy, [this](const std::string& error) { errors.push_back(error); });
        EXPECT_TRUE(errors.empty()) << "the answer comes on the main queue";
        // The handler has not run when the add returns; this turn of the run loop delivers the
        // error.
        RunLoop::runUntilIdle();
        EXPECT_EQ(errors, std::vector<std::string>{refused.error}) << refused.policy->description();
    }
    // A refused policy must leave nothing behind on the server.
    EXPECT_TRUE(server->policies().empty());
}

} // namespace
