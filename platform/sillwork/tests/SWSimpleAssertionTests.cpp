#include "sillwork/SWDispatchMain.h"
#include "sillwork/SWSimpleAssertion.h"

#include "dispatch/DispatchQueue.h"
#include "dispatch/RunLoop.h"
#include "foundation/InternalInconsistencyException.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

// Keeps its assertions weakly and forgets each one when it is invalidated.
class Coordinator : public std::enable_shared_from_this<Coordinator> {
public:
    std::vector<std::weak_ptr<SWSimpleAssertion>> assertions;
    std::vector<std::string> removedReasons;

    std::shared_ptr<SWSimpleAssertion> acquireDisableUnlockAssertionForReason(const std::string& reason) {
        auto assertion = std::make_shared<SWSimpleAssertion>(
            "DisableUnlockAssertion", reason, DispatchQueue::main(),
            [weakSelf = weak_from_this()](SWSimpleAssertion& ended) {
                EXPECT_TRUE(DispatchQueue::isMainThread());
                if (auto self = weakSelf.lock()) {
                    std::erase_if(self->assertions, [&](const auto& held) {
                        return held.expired() || held.lock().get() == &ended;
                    });
                    self->removedReasons.push_back(ended.reason());
                }
            });
        assertions.push_back(assertion);
        return assertion;
    }
};

TEST(SWSimpleAssertionTests, InvalidatingOnItsQueueRunsTheBlockInPlaceOnce) {
    auto coordinator = std::make_shared<Coordinator>();
    auto first = coordinator->acquireDisableUnlockAssertionForReason("Cardfold");
    auto second = coordinator->acquireDisableUnlockAssertionForReason("Setup");
    EXPECT_TRUE(first->isValid());
    EXPECT_EQ(first->identifier(), "DisableUnlockAssertion");

    first->invalidate();
    EXPECT_FALSE(first->isValid());
    EXPECT_EQ(coordinator->removedReasons, std::vector<std::string>({"Cardfold"}));
    EXPECT_EQ(coordinator->assertions.size(), 1u);
    first->invalidate();
    RunLoop::runUntilIdle();
    EXPECT_EQ(coordinator->removedReasons, std::vector<std::string>({"Cardfold"}));
    EXPECT_TRUE(second->isValid());
}

TEST(SWSimpleAssertionTests, InvalidatingElsewhereRunsTheBlockLaterOnItsQueue) {
    auto coordinator = std::make_shared<Coordinator>();
    auto assertion = coordinator->acquireDisableUnlockAssertionForReason("Remote");
    auto background = DispatchQueue::serial("com.orvane.test.assertion");
    background->async([assertion] {
        assertion->invalidate();
        EXPECT_FALSE(assertion->isValid());
    });
    std::weak_ptr<SWSimpleAssertion> watched = assertion;
    assertion.reset();
    RunLoop::runUntilIdle();
    EXPECT_EQ(coordinator->removedReasons, std::vector<std::string>({"Remote"}));
    EXPECT_TRUE(coordinator->assertions.empty());
    EXPECT_TRUE(watched.expired()) << "kept alive only until its block ran";
}

TEST(SWSimpleAssertionTests, TheBlockRunsOnTheAssertionsOwnQueue) {
    auto queue = DispatchQueue::serial("com.orvane.test.assertionqueue");
    bool onQueue = false;
    auto assertion = std::make_shared<SWSimpleAssertion>(
        "Serial", "test", queue, [&](SWSimpleAssertion&) { onQueue = queue->isCurrent(); });
    assertion->invalidate();
    EXPECT_FALSE(onQueue);
    RunLoop::runUntilIdle();
    EXPECT_TRUE(onQueue);
}

TEST(SWSimpleAssertionTests, DroppingWithoutInvalidatingRunsNothing) {
    int runs = 0;
    auto assertion = std::make_shared<SWSimpleAssertion>("Dropped", "test", DispatchQueue::main(),
                                                         [&](SWSimpleAssertion&) { ++runs; });
    assertion.reset();
    RunLoop::runUntilIdle();
    EXPECT_EQ(runs, 0);
}

TEST(SWSimpleAssertionTests, TheDescriptionNamesItsClaim) {
    SWSimpleAssertion assertion("DisableCoordinator", "TesselCoordinatorEnabled", DispatchQueue::main(),
                                [](SWSimpleAssertion&) {});
    EXPECT_NE(assertion.description().find(
                  "identifier = DisableCoordinator; reason = TesselCoordinatorEnabled; valid = YES>"),
              std::string::npos)
        << assertion.description();
    assertion.invalidate();
    EXPECT_NE(assertion.description().find("valid = NO"), std::string::npos);
}

TEST(SWSimpleAssertionTests, MisuseIsRefused) {
    auto noop = [](SWSimpleAssertion&) {};
    EXPECT_THROW(SWSimpleAssertion("A", "B", nullptr, noop), InternalInconsistencyException);
    EXPECT_THROW(SWSimpleAssertion("A", "B", DispatchQueue::main(), nullptr), InternalInconsistencyException);
}

TEST(SWDispatchMainTests, RunsInPlaceOnTheMainThreadAndLaterFromElsewhere) {
    std::vector<std::string> order;
    SWDispatchMain([&] { order.push_back("in place"); });
    EXPECT_EQ(order, std::vector<std::string>({"in place"}));

    auto background = DispatchQueue::serial("com.orvane.test.dispatchmain");
    background->async([&] {
        SWDispatchMain([&] {
            EXPECT_TRUE(DispatchQueue::isMainThread());
            order.push_back("from background");
        });
        order.push_back("background done");
    });
    RunLoop::runUntilIdle();
    EXPECT_EQ(order, std::vector<std::string>({"in place", "background done", "from background"}));
    EXPECT_THROW(SWDispatchMain(nullptr), InternalInconsistencyException);
}

} // namespace
