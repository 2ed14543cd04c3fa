#include "sillwork/SWBlockTransaction.h"

#include "dispatch/DispatchQueue.h"
#include "dispatch/RunLoop.h"
#include "foundation/InternalInconsistencyException.h"
#include "harness/TestEnvironment.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

class InterruptibleTransaction : public SWTransaction {
protected:
    bool _canBeInterrupted() const override { return true; }
};

struct BlockOutcomeCase {
    const char* name;
    bool succeeds;
    bool reportsLater;
};

TEST(SWBlockTransactionTests, TheBlockReportsSuccessOrFailureAndFailureFailsTheParent) {
    const BlockOutcomeCase cases[] = {
        {"success at once", true, false},
        {"success later", true, true},
        {"failure at once", false, false},
        {"failure later", false, true},
    };
    for (const BlockOutcomeCase& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        auto block = std::make_shared<SWBlockTransaction>([&](SWBlockTransaction::Completion completion) {
            if (testCase.reportsLater) {
                DispatchQueue::main()->after(
                    0.5, [completion, succeeds = testCase.succeeds] { completion(succeeds); });
            } else {
                completion(testCase.succeeds);
            }
        });
        auto parent = std::make_shared<SWTransaction>();
        parent->addChildTransaction(block);
        std::vector<bool> flags;
        block->setCompletionBlock([&](bool succeeded) { flags.push_back(succeeded); });

        parent->begin();
        EXPECT_EQ(block->isComplete(), !testCase.reportsLater);
        RunLoop::advance(0.5);

        EXPECT_TRUE(block->isComplete());
        EXPECT_TRUE(parent->isComplete());
        EXPECT_EQ(flags, std::vector<bool>{testCase.succeeds});
        EXPECT_EQ(block->isFailed(), !testCase.succeeds);
        EXPECT_EQ(parent->isFailed(), !testCase.succeeds);
        if (!testCase.succeeds) {
            EXPECT_EQ(block->error()->localizedFailureReason(),
                      SWBlockTransaction::kSWBlockTransactionFailureReason);
        }
    }
}

TEST(SWBlockTransactionTests, ASerialChildWaitsForTheBlockAndNeverRunsWhenItFails) {
    for (bool succeeds : {true, false}) {
        SCOPED_TRACE(succeeds ? "success" : "failure");
        SWBlockTransaction::Completion report;
        auto animation = std::make_shared<SWBlockTransaction>(
            [&](SWBlockTransaction::Completion completion) { report = std::move(completion); }, "animation");
        bool notified = false;
        auto notify = std::make_shared<SWBlockTransaction>(
            [&](SWBlockTransaction::Completion completion) {
                notified = true;
                completion(true);
            },
            "notify observers");
        animation->addChildTransactionWithSchedulingPolicy(notify, SWTransactionSchedulingPolicy::Serial);
        animation->begin();
        EXPECT_FALSE(notify->hasStarted());

        report(succeeds);
        EXPECT_EQ(notified, succeeds);
        EXPECT_EQ(notify->isInterrupted(), !succeeds);
        EXPECT_TRUE(animation->isComplete());
        EXPECT_EQ(animation->isFailed(), !succeeds);
    }
}

// The steps of an animation controller: its animation, then the notification
// of its observers (after the animation's work), then its clean-up (after the
// notification's work), all children of the controller.
class AnimationSteps {
public:
    AnimationSteps(const std::string& name, std::vector<std::string>& order) {
        animation =
            std::make_shared<SWBlockTransaction>([this, &order, name](SWBlockTransaction::Completion done) {
                order.push_back(name + " animation");
                finishAnimation = std::move(done);
            });
        notify = std::make_shared<SWBlockTransaction>([&order, name](SWBlockTransaction::Completion done) {
            order.push_back(name + " notify observers");
            done(true);
        });
        cleanup = std::make_shared<SWBlockTransaction>([&order, name](SWBlockTransaction::Completion done) {
            order.push_back(name + " clean up");
            done(true);
        });
        controller->addChildTransaction(animation);
        animation->addChildTransactionWithSchedulingPolicy(notify, SWTransactionSchedulingPolicy::Serial);
        controller->addChildTransaction(cleanup);
        notify->addChildTransactionWithSchedulingPolicy(cleanup, SWTransactionSchedulingPolicy::Serial);
    }

    // `other` runs alongside: both animations start together, this one tells
    // its observers only after the other has told its own, the clean-ups run together.
    void coordinateWith(AnimationSteps& other) {
        controller->addChildTransaction(other.controller);
        animation->addChildTransaction(other.animation);
        other.notify->addChildTransactionWithSchedulingPolicy(notify, SWTransactionSchedulingPolicy::Serial);
        cleanup->addChildTransaction(other.cleanup);
    }

    std::shared_ptr<SWTransaction> controller = std::make_shared<SWTransaction>();
    std::shared_ptr<SWBlockTransaction> animation;
    std::shared_ptr<SWBlockTransaction> notify;
    std::shared_ptr<SWBlockTransaction> cleanup;
    SWBlockTransaction::Completion finishAnimation;
};

TEST(SWBlockTransactionTests, TheStepsOfTwoCoordinatedAnimationsRunInOrderWithoutDeadlock) {
    std::vector<std::string> order;
    AnimationSteps outer("outer", order);
    AnimationSteps inner("inner", order);
    outer.coordinateWith(inner);
    // The animation also waits for an application to activate.
    auto activation = std::make_shared<SWTransaction>();
    activation->addMilestone("activated");
    outer.controller->addChildTransaction(activation);
    activation->addChildTransactionWithSchedulingPolicy(outer.animation,
                                                        SWTransactionSchedulingPolicy::Serial);
    std::vector<bool> flags;
    outer.controller->setCompletionBlock([&](bool succeeded) { flags.push_back(succeeded); });

    outer.controller->begin();
    EXPECT_TRUE(order.empty());
    activation->satisfyMilestone("activated");
    EXPECT_EQ(order, (std::vector<std::string>{"outer animation", "inner animation"}));
    inner.finishAnimation(true);
    EXPECT_EQ(order.back(), "inner notify observers");
    outer.finishAnimation(true);
    EXPECT_EQ(order,
              (std::vector<std::string>{"outer animation", "inner animation", "inner notify observers",
                                        "outer notify observers", "outer clean up", "inner clean up"}));
    EXPECT_EQ(flags, std::vector<bool>{true});
}

TEST(SWBlockTransactionTests, TheCompletionCountsOnceAndNotAfterTheTransactionEnded) {
    std::vector<SWBlockTransaction::Completion> completions;
    const auto keep = [&](SWBlockTransaction::Completion completion) {
        completions.push_back(std::move(completion));
    };

    auto twice = std::make_shared<SWBlockTransaction>(keep);
    twice->begin();
    completions.back()(true);
    completions.back()(false);
    EXPECT_TRUE(twice->isComplete());
    EXPECT_FALSE(twice->isFailed());
    EXPECT_FALSE(TestEnvironment::logs().recordsContaining("second call").empty());

    auto parent = std::make_shared<InterruptibleTransaction>();
    auto interrupted = std::make_shared<SWBlockTransaction>(keep);
    parent->addChildTransaction(interrupted);
    parent->begin();
    parent->interruptWithReason("home");
    completions.back()(false);
    EXPECT_TRUE(interrupted->isInterrupted());
    EXPECT_FALSE(interrupted->isFailed());

    auto gone = std::make_shared<SWBlockTransaction>(keep);
    gone->begin();
    gone.reset();
    completions.back()(true);
}

TEST(SWBlockTransactionTests, TheBlockIsReleasedOnceCalled) {
    auto captured = std::make_shared<int>(0);
    std::weak_ptr<int> weakCaptured = captured;
    auto transaction = std::make_shared<SWBlockTransaction>(
        [captured = std::move(captured)](SWBlockTransaction::Completion completion) { completion(true); });
    EXPECT_FALSE(weakCaptured.expired());
    transaction->begin();
    EXPECT_TRUE(weakCaptured.expired());
}

TEST(SWBlockTransactionTests, TheDebugNameShowsInTheDescription) {
    auto named = std::make_shared<SWBlockTransaction>([](SWBlockTransaction::Completion) {}, "clean up");
    EXPECT_EQ(named->debugName(), "clean up");
    const std::string proem = named->_descriptionProem();
    EXPECT_EQ(named->succinctDescription(),
              proem.substr(0, proem.size() - 1) + "; state = idle; debugName = clean up>");
    EXPECT_THROW(SWBlockTransaction(SWBlockTransaction::Block()), InternalInconsistencyException);
}

} // namespace
