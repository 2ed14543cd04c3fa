#include "sillwork/SWTransaction.h"
#include "sillwork/SWTransactionBlockObserver.h"

#include "dispatch/DispatchQueue.h"
#include "dispatch/RunLoop.h"
#include "foundation/InternalInconsistencyException.h"
#include "foundation/Logger.h"
#include "harness/TestEnvironment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

using Journal = std::vector<std::string>;

// Writes every hook it hears into a shared journal as "<name>.<hook>".
class JournalTransaction : public SWTransaction {
public:
    JournalTransaction(std::string name, std::shared_ptr<Journal> journal)
        : name(std::move(name)), _journal(std::move(journal)) {}

    static std::string nameOf(const std::shared_ptr<SWTransaction>& transaction) {
        auto journaled = std::dynamic_pointer_cast<JournalTransaction>(transaction);
        return journaled ? journaled->name : "?";
    }

    void note(const std::string& entry) const { _journal->push_back(name + "." + entry); }

    std::string name;
    std::function<void(JournalTransaction&)> beginWork;
    std::function<void(JournalTransaction&, const std::shared_ptr<SWTransaction>&)> childDidComplete;
    bool canBeInterrupted = false;
    bool failsForChildren = true;

protected:
    void _willBegin() override { note("_willBegin"); }
    void _begin() override {
        note("_begin");
        if (beginWork) {
            beginWork(*this);
        }
    }
    void _willComplete() override {
        note(std::string("_willComplete") + (isComplete() ? " (complete)" : ""));
    }
    void _didComplete() override { note("_didComplete"); }
    void _willFailWithReason(const std::string& reason) override {
        note("_willFailWithReason(" + reason + ")" + (isFailed() ? " (failed)" : ""));
    }
    bool _canBeInterrupted() const override { return canBeInterrupted; }
    void _willInterruptWithReason(const std::string& reason) override {
        note("_willInterruptWithReason(" + reason + ")");
    }
    void _didInterruptWithReason(const std::string& reason) override {
        note("_didInterruptWithReason(" + reason + ")");
    }
    bool _shouldFailForChildTransaction(const std::shared_ptr<SWTransaction>& child) const override {
        note("_shouldFailForChildTransaction(" + nameOf(child) + ")");
        return failsForChildren;
    }
    void _childTransactionDidComplete(const std::shared_ptr<SWTransaction>& child) override {
        note("_childTransactionDidComplete(" + nameOf(child) + ")");
        if (childDidComplete) {
            childDidComplete(*this, child);
        }
    }
    void _willAddChildTransaction(const std::shared_ptr<SWTransaction>& child) override {
        note("_willAddChildTransaction(" + nameOf(child) + ")");
    }

private:
    std::shared_ptr<Journal> _journal;
};

class JournalObserver : public SWTransactionObserver {
public:
    JournalObserver(std::string name, std::shared_ptr<Journal> journal)
        : _name(std::move(name)), _journal(std::move(journal)) {}

    void transactionDidBegin(const std::shared_ptr<SWTransaction>& transaction) override {
        _journal->push_back(_name + ".didBegin(" + JournalTransaction::nameOf(transaction) + ")");
    }
    void transactionDidComplete(const std::shared_ptr<SWTransaction>& transaction) override {
        _journal->push_back(_name + ".didComplete(" + JournalTransaction::nameOf(transaction) +
                            (transaction->isComplete() ? ", complete" : "") + ")");
    }

private:
    std::string _name;
    std::shared_ptr<Journal> _journal;
};

class SWTransactionTests : public testing::Test {
protected:
    std::shared_ptr<JournalTransaction> make(const std::string& name) {
        return std::make_shared<JournalTransaction>(name, journal);
    }
    // Records the completion flag in the journal as "<name>.completion(YES|NO)".
    void recordCompletion(const std::shared_ptr<JournalTransaction>& transaction) {
        transaction->setCompletionBlock([journal = journal, name = transaction->name](bool succeeded) {
            journal->push_back(name + ".completion(" + (succeeded ? "YES" : "NO") + ")");
        });
    }
    Journal entriesOf(const std::string& name) const {
        Journal entries;
        for (const std::string& entry : *journal) {
            if (entry.rfind(name + ".", 0) == 0) {
                entries.push_back(entry);
            }
        }
        return entries;
    }
    std::ptrdiff_t indexOf(const std::string& entry) const {
        return std::find(journal->begin(), journal->end(), entry) - journal->begin();
    }
    int countOf(const std::string& entry) const {
        return static_cast<int>(std::count(journal->begin(), journal->end(), entry));
    }

    std::shared_ptr<Journal> journal = std::make_shared<Journal>();
};

// Life cycle and observers

TEST_F(SWTransactionTests, BeginRunsTheHooksAndTellsObserversInOrderAndCompletesWithoutWork) {
    auto transaction = make("T");
    auto first = std::make_shared<JournalObserver>("A", journal);
    auto second = std::make_shared<JournalObserver>("B", journal);
    transaction->addObserver(first);
    transaction->addObserver(second);
    transaction->addObserver(first);
    recordCompletion(transaction);
    EXPECT_FALSE(transaction->hasStarted());
    EXPECT_FALSE(transaction->isRunning());

    transaction->begin();

    EXPECT_EQ(*journal, (Journal{"T._willBegin", "A.didBegin(T)", "B.didBegin(T)", "T._begin",
                                 "T._willComplete", "A.didComplete(T, complete)",
                                 "B.didComplete(T, complete)", "T.completion(YES)", "T._didComplete"}));
    EXPECT_TRUE(transaction->hasStarted());
    EXPECT_FALSE(transaction->isRunning());
    EXPECT_TRUE(transaction->isComplete());
    EXPECT_FALSE(transaction->isFailed());
    EXPECT_FALSE(transaction->isInterrupted());
    EXPECT_EQ(transaction->error(), nullptr);
}

TEST_F(SWTransactionTests, ObserversAreHeldWeaklyAndToldInTheOrderAdded) {
    auto transaction = make("T");
    auto first = std::make_shared<JournalObserver>("A", journal);
    auto removed = std::make_shared<JournalObserver>("B", journal);
    auto gone = std::make_shared<JournalObserver>("C", journal);
    auto last = std::make_shared<JournalObserver>("D", journal);
    for (const auto& observer : {first, removed, gone, last}) {
        transaction->addObserver(observer);
    }
    transaction->removeObserver(removed.get());
    gone.reset();

    std::vector<SWTransactionObserver*> enumerated;
    transaction->enumerateObserversWithBlock(
        [&](SWTransactionObserver& observer) { enumerated.push_back(&observer); });
    EXPECT_EQ(enumerated, (std::vector<SWTransactionObserver*>{first.get(), last.get()}));

    transaction->begin();
    EXPECT_EQ(entriesOf("A"), (Journal{"A.didBegin(T)", "A.didComplete(T, complete)"}));
    EXPECT_TRUE(entriesOf("B").empty());
    EXPECT_EQ(entriesOf("D"), (Journal{"D.didBegin(T)", "D.didComplete(T, complete)"}));
}

TEST_F(SWTransactionTests, ABlockObserverRunsEachStagesBlocksInOrderAndIsKeptByTheTransaction) {
    auto transaction = make("T");
    transaction->addMilestone("work");
    transaction->registerBlockObserver([journal = journal](SWTransactionBlockObserver& observer) {
        observer.addTransactionWillBeginBlock([journal](const auto& t) {
            journal->push_back("willBegin(" + JournalTransaction::nameOf(t) + ")");
        });
        observer.addTransactionDidBeginBlock([journal](const auto&) { journal->push_back("didBegin 1"); });
        observer.addTransactionDidBeginBlock([journal](const auto&) { journal->push_back("didBegin 2"); });
        observer.addTransactionDidCompleteBlock([journal](const auto& t) {
            journal->push_back(std::string("didComplete") + (t->isFailed() ? " (failed)" : ""));
        });
    });

    transaction->begin();
    transaction->failWithReason("no");

    EXPECT_EQ(*journal, (Journal{"willBegin(T)", "T._willBegin", "didBegin 1", "didBegin 2", "T._begin",
                                 "T._willFailWithReason(no)", "T._willComplete",
                                 "didComplete (failed)", "T._didComplete"}));
}

TEST_F(SWTransactionTests, BeginTwiceAndBeginAfterCompletionAreRefused) {
    auto transaction = make("T");
    transaction->addMilestone("work");
    transaction->begin();
    transaction->begin();
    transaction->satisfyMilestone("work");
    transaction->begin();
    EXPECT_EQ(countOf("T._willBegin"), 1);
    EXPECT_EQ(countOf("T._willComplete"), 1);
    EXPECT_EQ(TestEnvironment::logs().recordsContaining("Ignoring begin").size(), 2u);
}

TEST_F(SWTransactionTests, ACompletionBlockSetAfterCompletionIsRefused) {
    auto transaction = make("T");
    transaction->begin();
    recordCompletion(transaction);
    EXPECT_EQ(countOf("T.completion(YES)"), 0);
    EXPECT_FALSE(TestEnvironment::logs().recordsContaining("Ignoring setCompletionBlock").empty());
}

// Milestones

struct MilestoneCase {
    const char* name;
    std::function<void(SWTransaction&)> beforeBegin;
    std::function<void(SWTransaction&)> afterBegin;
    bool completeAfterBegin;
    bool completeAtEnd;
    std::vector<std::string> pendingAtEnd;
};

TEST_F(SWTransactionTests, MilestonesHoldCompletionUntilSatisfiedOrRemoved) {
    const auto nothing = [](SWTransaction&) {};
    const MilestoneCase cases[] = {
        {"no milestone", nothing, nothing, true, true, {}},
        {"one pending", [](SWTransaction& t) { t.addMilestone("m"); }, nothing, false, false, {"m"}},
        {"added twice is one milestone",
         [](SWTransaction& t) {
             t.addMilestones({"m", "m"});
             t.addMilestone("m");
         },
         [](SWTransaction& t) { t.satisfyMilestone("m"); },
         false,
         true,
         {}},
        {"one of two satisfied",
         [](SWTransaction& t) {
             t.addMilestones({"m", "n"});
         },
         [](SWTransaction& t) { t.satisfyMilestone("m"); },
         false,
         false,
         {"n"}},
        {"satisfied before begin",
         [](SWTransaction& t) {
             t.addMilestone("m");
             t.satisfyMilestone("m");
         },
         nothing,
         true,
         true,
         {}},
        {"satisfying another name",
         [](SWTransaction& t) { t.addMilestone("m"); },
         [](SWTransaction& t) { t.satisfyMilestone("other"); },
         false,
         false,
         {"m"}},
        {"removed",
         [](SWTransaction& t) { t.addMilestone("m"); },
         [](SWTransaction& t) { t.removeMilestone("m"); },
         false,
         true,
         {}},
        {"removed among unknown names",
         [](SWTransaction& t) {
             t.addMilestones({"m", "n"});
         },
         [](SWTransaction& t) {
             t.removeMilestones({"n", "unknown", "m"});
         },
         false,
         true,
         {}},
        {"all removed",
         [](SWTransaction& t) {
             t.addMilestones({"m", "n", "o"});
         },
         [](SWTransaction& t) { t.removeAllMilestones(); },
         false,
         true,
         {}},
        {"evaluated YES",
         [](SWTransaction& t) { t.addMilestone("m"); },
         [](SWTransaction& t) { t.evaluateMilestoneWithEvaluator("m", [] { return true; }); },
         false,
         true,
         {}},
        {"evaluated NO",
         [](SWTransaction& t) { t.addMilestone("m"); },
         [](SWTransaction& t) { t.evaluateMilestoneWithEvaluator("m", [] { return false; }); },
         false,
         false,
         {"m"}},
        {"evaluator adds the next milestone before answering YES",
         [](SWTransaction& t) { t.addMilestone("m"); },
         [](SWTransaction& t) {
             t.evaluateMilestoneWithEvaluator("m", [&t] {
                 t.addMilestone("next");
                 return true;
             });
         },
         false,
         false,
         {"next"}},
        {"added after begin", nothing, [](SWTransaction& t) { t.addMilestone("late"); }, true, true, {}},
    };
    for (const MilestoneCase& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        auto transaction = make("T");
        testCase.beforeBegin(*transaction);
        transaction->begin();
        EXPECT_EQ(transaction->isComplete(), testCase.completeAfterBegin);
        testCase.afterBegin(*transaction);
        EXPECT_EQ(transaction->isComplete(), testCase.completeAtEnd);
        EXPECT_EQ(transaction->milestones(), testCase.pendingAtEnd);
        EXPECT_EQ(countOf("T._willComplete"), testCase.completeAtEnd ? 1 : 0);
        journal->clear();
    }
}

TEST_F(SWTransactionTests, RemovingMilestonesAnswersWhetherItRemovedOne) {
    auto transaction = make("T");
    transaction->addMilestones({"m", "n"});
    EXPECT_TRUE(transaction->isWaitingForMilestone("m"));
    EXPECT_TRUE(transaction->removeMilestone("m"));
    EXPECT_FALSE(transaction->removeMilestone("m"));
    EXPECT_FALSE(transaction->isWaitingForMilestone("m"));
    EXPECT_FALSE(transaction->removeMilestones({"m", "unknown"}));
    EXPECT_TRUE(transaction->removeMilestones({"unknown", "n"}));
}

TEST_F(SWTransactionTests, AnEvaluatorIsAskedOnlyWhileItsMilestoneIsPending) {
    auto transaction = make("T");
    int asked = 0;
    const auto evaluator = [&] {
        ++asked;
        return false;
    };
    transaction->evaluateMilestoneWithEvaluator("m", evaluator);
    transaction->addMilestone("m");
    transaction->evaluateMilestoneWithEvaluator("m", evaluator);
    transaction->satisfyMilestone("m");
    transaction->evaluateMilestoneWithEvaluator("m", evaluator);
    EXPECT_EQ(asked, 1);
}

TEST_F(SWTransactionTests, ListenersRunWhenTheirMilestoneIsSatisfiedBeforeTheTransactionCompletes) {
    auto transaction = make("T");
    transaction->addMilestones({"m", "removed", "unsatisfied"});
    transaction->begin();
    auto dropped = std::make_shared<int>(0);
    transaction->listenForSatisfiedMilestoneWithBlock("m", [&] { transaction->note("first(m)"); });
    transaction->listenForSatisfiedMilestoneWithBlock("m", [&] { transaction->note("second(m)"); });
    transaction->listenForSatisfiedMilestoneWithBlock("removed",
                                                      [&] { transaction->note("heard(removed)"); });
    transaction->listenForSatisfiedMilestoneWithBlock("unsatisfied", [dropped] { ++*dropped; });
    transaction->listenForSatisfiedMilestoneWithBlock("not pending", [&] { transaction->note("at once"); });
    EXPECT_EQ(entriesOf("T").back(), "T.at once");

    transaction->removeMilestone("removed");
    transaction->removeMilestone("unsatisfied");
    transaction->satisfyMilestone("m");
    EXPECT_EQ(entriesOf("T"), (Journal{"T._willBegin", "T._begin", "T.at once", "T.first(m)", "T.second(m)",
                                       "T._willComplete", "T._didComplete"}));
    EXPECT_EQ(*dropped, 0);
    EXPECT_EQ(dropped.use_count(), 1);
}

TEST_F(SWTransactionTests, ACompletedTransactionIgnoresNewMilestones) {
    auto transaction = make("T");
    transaction->begin();
    transaction->addMilestone("late");
    EXPECT_FALSE(transaction->isWaitingForMilestone("late"));
    EXPECT_FALSE(TestEnvironment::logs().recordsContaining("Ignoring addMilestone").empty());
}

// Children

struct PolicyCase {
    SWTransactionSchedulingPolicy policy;
    bool parentHasMilestone;
    bool childBegunAfterParentBegins;
};

TEST_F(SWTransactionTests, ChildrenBeginByTheirSchedulingPolicyAndTheParentCompletesAfterThem) {
    const PolicyCase cases[] = {
        {SWTransactionSchedulingPolicy::Concurrent, false, true},
        {SWTransactionSchedulingPolicy::Concurrent, true, true},
        {SWTransactionSchedulingPolicy::Serial, false, true},
        {SWTransactionSchedulingPolicy::Serial, true, false},
    };
    for (const PolicyCase& testCase : cases) {
        SCOPED_TRACE(testing::Message() << "policy " << static_cast<int>(testCase.policy)
                                        << ", parent milestone " << testCase.parentHasMilestone);
        auto parent = make("P");
        auto child = make("C");
        child->addMilestone("child work");
        parent->addChildTransactionWithSchedulingPolicy(child, testCase.policy);
        if (testCase.parentHasMilestone) {
            parent->addMilestone("parent work");
        }

        parent->begin();
        EXPECT_EQ(child->hasStarted(), testCase.childBegunAfterParentBegins);
        if (child->hasStarted()) {
            // The child begins with its parent, once the parent's _begin has returned.
            EXPECT_LT(indexOf("P._begin"), indexOf("C._willBegin"));
        }
        parent->satisfyMilestone("parent work");
        EXPECT_TRUE(child->hasStarted());
        EXPECT_FALSE(parent->isComplete());

        child->satisfyMilestone("child work");
        EXPECT_TRUE(parent->isComplete());
        EXPECT_EQ(entriesOf("P"),
                  (Journal{"P._willAddChildTransaction(C)", "P._willBegin", "P._begin",
                           "P._childTransactionDidComplete(C)", "P._willComplete", "P._didComplete"}));
        journal->clear();
    }
}

TEST_F(SWTransactionTests, ChildrenAddedDuringBeginWaitForBeginToReturnAndLaterOnesBeginAtOnce) {
    auto parent = make("P");
    auto early = make("Early");
    auto late = make("Late");
    late->addMilestone("work");
    parent->addMilestone("parent work");
    parent->beginWork = [&](JournalTransaction& self) {
        self.addChildTransaction(early);
        self.note("added");
    };
    parent->begin();
    EXPECT_EQ(*journal, (Journal{"P._willBegin", "P._begin", "P._willAddChildTransaction(Early)", "P.added",
                                 "Early._willBegin", "Early._begin", "Early._willComplete",
                                 "Early._didComplete", "P._childTransactionDidComplete(Early)"}));

    parent->addChildTransactionWithSchedulingPolicy(late, SWTransactionSchedulingPolicy::Serial);
    EXPECT_FALSE(late->hasStarted());
    parent->satisfyMilestone("parent work");
    EXPECT_TRUE(late->hasStarted());
    EXPECT_FALSE(parent->isComplete());
    late->satisfyMilestone("work");
    EXPECT_TRUE(parent->isComplete());
    EXPECT_EQ(parent->childTransactions(), (std::vector<std::shared_ptr<SWTransaction>>{early, late}));
}

TEST_F(SWTransactionTests, AParentHearsOfItsChildBeforeItMayComplete) {
    auto parent = make("P");
    auto child = make("C");
    parent->addMilestone("waiting for C");
    child->addMilestone("work");
    child->setCompletionBlock([&parent](bool) { parent->satisfyMilestone("waiting for C"); });
    parent->addChildTransaction(child);
    parent->begin();
    journal->clear();

    child->satisfyMilestone("work");
    EXPECT_EQ(*journal, (Journal{"C._willComplete", "C._didComplete", "P._childTransactionDidComplete(C)",
                                 "P._willComplete", "P._didComplete"}));
}

TEST_F(SWTransactionTests, AChildOfTwoParentsBeginsWhenBothAllowItAndBothWaitForIt) {
    auto first = make("A");
    auto second = make("B");
    auto child = make("C");
    child->addMilestone("work");
    second->addMilestone("B work");
    first->addChildTransaction(child);
    second->addChildTransactionWithSchedulingPolicy(child, SWTransactionSchedulingPolicy::Serial);
    EXPECT_FALSE(child->isRootTransaction());
    EXPECT_TRUE(first->isRootTransaction());

    first->begin();
    EXPECT_FALSE(child->hasStarted());
    second->begin();
    EXPECT_FALSE(child->hasStarted());
    second->satisfyMilestone("B work");
    EXPECT_TRUE(child->hasStarted());
    EXPECT_EQ(countOf("C._willBegin"), 1);

    EXPECT_FALSE(first->isComplete());
    EXPECT_FALSE(second->isComplete());
    child->satisfyMilestone("work");
    EXPECT_TRUE(first->isComplete());
    EXPECT_TRUE(second->isComplete());
    EXPECT_EQ(countOf("A._childTransactionDidComplete(C)"), 1);
    EXPECT_EQ(countOf("B._childTransactionDidComplete(C)"), 1);
}

TEST_F(SWTransactionTests, RemovingTheParentThatHoldsAChildBackLetsItBeginAndTheParentComplete) {
    auto first = make("A");
    auto holder = make("B");
    auto child = make("C");
    child->addMilestone("work");
    first->addChildTransaction(child);
    holder->addChildTransaction(child);
    first->begin();
    EXPECT_FALSE(child->hasStarted());

    holder->removeChildTransaction(child);
    EXPECT_TRUE(child->hasStarted());
    holder->begin();
    EXPECT_TRUE(holder->isComplete());
    first->removeChildTransaction(child);
    EXPECT_TRUE(first->isComplete());
    EXPECT_TRUE(child->isRootTransaction());
    EXPECT_TRUE(child->isRunning());
}

TEST_F(SWTransactionTests, AChildLeftWithoutParentsIsNotBegun) {
    auto parent = make("P");
    auto child = make("C");
    parent->addMilestone("work");
    parent->addChildTransactionWithSchedulingPolicy(child, SWTransactionSchedulingPolicy::Serial);
    parent->begin();
    parent->removeChildTransaction(child);
    parent->satisfyMilestone("work");
    EXPECT_TRUE(parent->isComplete());
    EXPECT_FALSE(child->hasStarted());
}

TEST_F(SWTransactionTests, AddingAnAlreadyCompletedChildCountsAsItsCompletion) {
    auto parent = make("P");
    parent->addMilestone("work");
    parent->begin();
    auto succeeded = make("Done");
    succeeded->begin();
    parent->addChildTransaction(succeeded);
    EXPECT_EQ(countOf("P._childTransactionDidComplete(Done)"), 1);
    EXPECT_FALSE(parent->isFailed());

    auto failed = make("Failed");
    failed->failWithReason("gone before it began");
    parent->addChildTransaction(failed);
    EXPECT_TRUE(parent->isFailed());
    EXPECT_EQ(parent->error()->localizedFailureReason(), "gone before it began");
}

TEST_F(SWTransactionTests, ChildMisuseIsRefused) {
    auto parent = make("P");
    auto child = make("C");
    auto grandchild = make("G");
    parent->addChildTransaction(child);
    child->addChildTransaction(grandchild);
    EXPECT_THROW(parent->addChildTransaction(parent), InternalInconsistencyException);
    EXPECT_THROW(grandchild->addChildTransaction(parent), InternalInconsistencyException);
    EXPECT_THROW(parent->addChildTransaction(nullptr), InternalInconsistencyException);

    parent->addChildTransaction(child);
    EXPECT_EQ(countOf("P._willAddChildTransaction(C)"), 1);

    parent->begin();
    ASSERT_TRUE(parent->isComplete());
    auto late = make("Late");
    parent->addChildTransaction(late);
    EXPECT_EQ(parent->childTransactions().size(), 1u);
    EXPECT_FALSE(late->hasStarted());
    EXPECT_FALSE(TestEnvironment::logs().recordsContaining("Ignoring addChildTransaction").empty());
}

// Failure

struct FailurePropagationCase {
    const char* name;
    bool parentFailsForChild;
};

TEST_F(SWTransactionTests, AFailedChildFailsItsParentsUnlessTheyOptOut) {
    const FailurePropagationCase cases[] = {{"propagated", true}, {"opted out", false}};
    for (const FailurePropagationCase& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        auto root = make("Root");
        auto parent = make("P");
        auto failing = make("F");
        auto sibling = make("S");
        parent->failsForChildren = testCase.parentFailsForChild;
        failing->addMilestone("work");
        sibling->addMilestone("work");
        root->addChildTransaction(parent);
        parent->addChildTransaction(failing);
        parent->addChildTransaction(sibling);
        recordCompletion(root);
        recordCompletion(parent);
        root->begin();

        failing->failWithReason("boom");
        EXPECT_EQ(countOf("P._shouldFailForChildTransaction(F)"), 1);
        if (testCase.parentFailsForChild) {
            ASSERT_TRUE(parent->isFailed());
            EXPECT_EQ(parent->error()->code(), SWTransactionErrorCode::Failed);
            EXPECT_EQ(parent->error()->localizedFailureReason(), "boom");
            EXPECT_EQ(parent->error()->precipitatingError(), failing->error());
            EXPECT_TRUE(sibling->isInterrupted());
            EXPECT_TRUE(root->isFailed());
            EXPECT_EQ(root->error()->precipitatingError(), parent->error());
            EXPECT_EQ(countOf("P.completion(NO)"), 1);
            EXPECT_EQ(countOf("Root.completion(NO)"), 1);
        } else {
            EXPECT_FALSE(parent->isFailed());
            EXPECT_TRUE(parent->isRunning());
            EXPECT_TRUE(sibling->isRunning());
            sibling->satisfyMilestone("work");
            EXPECT_EQ(countOf("P.completion(YES)"), 1);
            EXPECT_EQ(countOf("Root.completion(YES)"), 1);
        }
        journal->clear();
    }
}

TEST_F(SWTransactionTests, FailingInterruptsTheChildrenThenCompletes) {
    auto parent = make("P");
    auto running = make("Running");
    auto waiting = make("Waiting");
    running->addMilestone("work");
    parent->addMilestone("work");
    parent->addChildTransaction(running);
    parent->addChildTransactionWithSchedulingPolicy(waiting, SWTransactionSchedulingPolicy::Serial);
    recordCompletion(parent);
    parent->begin();
    journal->clear();

    parent->failWithReason("broken");
    EXPECT_EQ(*journal, (Journal{"P._willFailWithReason(broken)", "Running._willInterruptWithReason(broken)",
                                 "Running._didInterruptWithReason(broken)", "Running._willComplete",
                                 "Running._didComplete", "P._childTransactionDidComplete(Running)",
                                 "Waiting._willInterruptWithReason(broken)",
                                 "Waiting._didInterruptWithReason(broken)", "Waiting._willComplete",
                                 "Waiting._didComplete", "P._childTransactionDidComplete(Waiting)",
                                 "P._willComplete", "P.completion(NO)", "P._didComplete"}));
    EXPECT_FALSE(waiting->hasStarted());
    EXPECT_TRUE(parent->isFailed());
    EXPECT_FALSE(parent->isInterrupted());
    EXPECT_TRUE(parent->milestones().empty());

    parent->failWithReason("again");
    parent->interruptWithReason("again");
    EXPECT_EQ(parent->error()->localizedFailureReason(), "broken");
}

TEST_F(SWTransactionTests, AFailedChildStillFailsAParentWhoseHookRemovesItsLastMilestone) {
    auto parent = make("P");
    auto child = make("C");
    child->addMilestone("work");
    parent->addMilestone("waiting for C");
    parent->childDidComplete = [](JournalTransaction& self, const std::shared_ptr<SWTransaction>&) {
        self.removeMilestone("waiting for C");
    };
    parent->addChildTransaction(child);
    recordCompletion(parent);
    parent->begin();

    child->failWithReason("boom");
    EXPECT_TRUE(parent->isFailed());
    EXPECT_EQ(countOf("P.completion(NO)"), 1);
    EXPECT_EQ(countOf("P.completion(YES)"), 0);
}

// Interruption

TEST_F(SWTransactionTests, InterruptionIsRefusedUnlessTheTransactionCanBeInterruptedNow) {
    auto transaction = make("T");
    transaction->canBeInterrupted = true;
    transaction->addMilestone("work");
    EXPECT_FALSE(transaction->isInterruptible());

    transaction->begin();
    EXPECT_TRUE(transaction->isInterruptible());
    transaction->canBeInterrupted = false;
    EXPECT_FALSE(transaction->isInterruptible());
    transaction->interruptWithReason("now");
    EXPECT_TRUE(transaction->isRunning());
    EXPECT_FALSE(transaction->isInterrupted());
    EXPECT_FALSE(TestEnvironment::logs().recordsContaining("Ignoring interruptWithReason").empty());

    transaction->canBeInterrupted = true;
    transaction->satisfyMilestone("work");
    EXPECT_FALSE(transaction->isInterruptible());
}

TEST_F(SWTransactionTests, InterruptionInterruptsTheChildrenBetweenItsHooks) {
    auto parent = make("P");
    auto running = make("Running");
    auto waiting = make("Waiting");
    parent->canBeInterrupted = true;
    parent->addMilestone("work");
    running->addMilestone("work");
    parent->addChildTransaction(running);
    parent->addChildTransactionWithSchedulingPolicy(waiting, SWTransactionSchedulingPolicy::Serial);
    recordCompletion(parent);
    parent->begin();
    journal->clear();

    parent->interruptWithReason("home");
    EXPECT_EQ(
        *journal,
        (Journal{"P._willInterruptWithReason(home)", "Running._willInterruptWithReason(home)",
                 "Running._didInterruptWithReason(home)", "Running._willComplete", "Running._didComplete",
                 "P._childTransactionDidComplete(Running)", "Waiting._willInterruptWithReason(home)",
                 "Waiting._didInterruptWithReason(home)", "Waiting._willComplete", "Waiting._didComplete",
                 "P._childTransactionDidComplete(Waiting)", "P._didInterruptWithReason(home)",
                 "P._willComplete", "P.completion(NO)", "P._didComplete"}));
    EXPECT_TRUE(parent->isInterrupted());
    EXPECT_FALSE(parent->isFailed());
    EXPECT_EQ(parent->error()->code(), SWTransactionErrorCode::Interrupted);
    EXPECT_EQ(parent->error()->localizedFailureReason(), "home");
    EXPECT_TRUE(running->isInterrupted());
}

TEST_F(SWTransactionTests, AnInterruptedChildDoesNotFailItsParent) {
    auto parent = make("P");
    auto child = make("C");
    child->canBeInterrupted = true;
    child->addMilestone("work");
    parent->addChildTransaction(child);
    recordCompletion(parent);
    parent->begin();
    child->interruptWithReason("not needed");
    EXPECT_EQ(countOf("P._shouldFailForChildTransaction(C)"), 0);
    EXPECT_EQ(countOf("P.completion(YES)"), 1);
}

// Every path through completion

struct CompletionPathCase {
    const char* name;
    std::function<void(JournalTransaction& transaction, JournalTransaction& parent)> act;
    bool succeeded;
    bool failed;
    bool interrupted;
};

TEST_F(SWTransactionTests, WillCompleteRunsOnceOnEveryPathAndTheFlagTellsSuccess) {
    const CompletionPathCase cases[] = {
        {"normal", [](JournalTransaction& t, JournalTransaction&) { t.satisfyMilestone("work"); }, true,
         false, false},
        {"failed", [](JournalTransaction& t, JournalTransaction&) { t.failWithReason("x"); }, false, true,
         false},
        {"interrupted", [](JournalTransaction& t, JournalTransaction&) { t.interruptWithReason("x"); }, false,
         false, true},
        {"parent failed", [](JournalTransaction&, JournalTransaction& p) { p.failWithReason("x"); }, false,
         false, true},
        {"parent interrupted", [](JournalTransaction&, JournalTransaction& p) { p.interruptWithReason("x"); },
         false, false, true},
        {"failed by its own child",
         [](JournalTransaction& t, JournalTransaction&) {
             t.childTransactions().front()->failWithReason("x");
         },
         false, true, false},
    };
    for (const CompletionPathCase& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        auto parent = make("P");
        auto transaction = make("T");
        auto grandchild = make("G");
        auto observer = std::make_shared<JournalObserver>("O", journal);
        parent->canBeInterrupted = true;
        transaction->canBeInterrupted = true;
        transaction->addMilestone("work");
        grandchild->addMilestone("work");
        transaction->addChildTransactionWithSchedulingPolicy(grandchild,
                                                             SWTransactionSchedulingPolicy::Concurrent);
        parent->addChildTransaction(transaction);
        transaction->addObserver(observer);
        recordCompletion(transaction);
        parent->begin();
        if (testCase.succeeded) {
            grandchild->satisfyMilestone("work");
        }

        testCase.act(*transaction, *parent);
        EXPECT_TRUE(transaction->isComplete());
        EXPECT_EQ(countOf("T._willComplete"), 1);
        EXPECT_EQ(countOf("O.didComplete(T, complete)"), 1);
        EXPECT_EQ(countOf(std::string("T.completion(") + (testCase.succeeded ? "YES" : "NO") + ")"), 1);
        EXPECT_EQ(countOf(std::string("T.completion(") + (testCase.succeeded ? "NO" : "YES") + ")"), 0);
        EXPECT_EQ(transaction->isFailed(), testCase.failed);
        EXPECT_EQ(transaction->isInterrupted(), testCase.interrupted);
        EXPECT_EQ(transaction->error() == nullptr, testCase.succeeded);
        journal->clear();
    }
}

TEST_F(SWTransactionTests, AFailureBeforeBeginEndsTheTransactionWithoutBeginning) {
    auto transaction = make("T");
    auto observer = std::make_shared<JournalObserver>("O", journal);
    transaction->addObserver(observer);
    recordCompletion(transaction);
    transaction->failWithReason("Scene was destroyed");
    transaction->begin();
    EXPECT_EQ(*journal, (Journal{"T._willFailWithReason(Scene was destroyed)", "T._willComplete",
                                 "O.didComplete(T, complete)", "T.completion(NO)", "T._didComplete"}));
    EXPECT_FALSE(transaction->hasStarted());
    EXPECT_TRUE(transaction->isFailed());
}

TEST_F(SWTransactionTests, AFailureDuringBeginCompletesAtOnceAndBeginStopsThere) {
    auto transaction = make("T");
    transaction->beginWork = [](JournalTransaction& self) {
        self.addMilestone("activation");
        self.failWithReason("Activation failed - app exited");
        self.note("after failing");
    };
    transaction->begin();
    EXPECT_EQ(*journal,
              (Journal{"T._willBegin", "T._begin", "T._willFailWithReason(Activation failed - app exited)",
                       "T._willComplete", "T._didComplete", "T.after failing"}));
    EXPECT_TRUE(transaction->isFailed());
}

// Diagnostics

TEST_F(SWTransactionTests, TheAuditHistoryRecordsStepsAndItemsWithTheClockTime) {
    auto transaction = make("T");
    transaction->_addAuditHistoryItem("before it was on");
    EXPECT_FALSE(transaction->isAuditHistoryEnabled());
    EXPECT_EQ(transaction->auditHistory(), nullptr);

    transaction->setAuditHistoryEnabled(true);
    transaction->addMilestone("m");
    transaction->begin();
    RunLoop::advance(1.5);
    transaction->_addAuditHistoryItem("Stepping animations in view: <TKView>");
    auto child = make("C");
    transaction->addChildTransactionWithSchedulingPolicy(child, SWTransactionSchedulingPolicy::Serial);
    RunLoop::advance(0.25);
    transaction->satisfyMilestone("m");

    ASSERT_NE(transaction->auditHistory(), nullptr);
    const std::string proem = child->_descriptionProem();
    EXPECT_EQ(transaction->auditHistory()->description(),
              "2027-01-01 00:00:00 +0000 Added milestone: m\n"
              "2027-01-01 00:00:00 +0000 Began\n"
              "2027-01-01 00:00:01.500 +0000 Stepping animations in view: <TKView>\n"
              "2027-01-01 00:00:01.500 +0000 Added child transaction (serial): " +
                  proem +
                  "\n"
                  "2027-01-01 00:00:01.750 +0000 Satisfied milestone: m\n"
                  "2027-01-01 00:00:01.750 +0000 Child transaction completed: " +
                  proem +
                  "\n"
                  "2027-01-01 00:00:01.750 +0000 Completed");

    transaction->setAuditHistoryEnabled(false);
    EXPECT_EQ(transaction->auditHistory(), nullptr);
}

TEST_F(SWTransactionTests, StepsAreLoggedAtDebugLevelToEachDebugLogCategoryOnce) {
    Logger& category = Logger::forSubsystemCategory("com.orvane.test", "Transactions");
    auto transaction = make("T");
    transaction->_addDebugLogCategory(category);
    transaction->_addDebugLogCategory(category);
    EXPECT_EQ(transaction->debugLogCategories(), (std::vector<const Logger*>{&category}));
    transaction->addMilestone("m");
    transaction->begin();
    transaction->failWithReason("boom");

    const std::string proem = transaction->_descriptionProem();
    std::vector<std::string> messages;
    for (const LogRecord& record :
         TestEnvironment::logs().recordsInCategory("com.orvane.test", "Transactions")) {
        EXPECT_EQ(record.level, LogLevel::Debug);
        messages.push_back(record.message);
    }
    EXPECT_EQ(messages, (std::vector<std::string>{proem + " Added milestone: m", proem + " Began",
                                                  proem + " Failed: boom", proem + " Completed (failed)"}));
}

class DescribedTransaction : public SWTransaction {
public:
    Value::Dictionary _customizedDescriptionProperties() const override {
        if (!isRootTransaction()) {
            return {};
        }
        return {{"Request", Value("ActivateApplication = com.orvane.mail")}};
    }
};

TEST_F(SWTransactionTests, TheDescriptionShowsStateCustomizedPropertiesMilestonesAndChildren) {
    auto root = std::make_shared<DescribedTransaction>();
    auto child = std::make_shared<DescribedTransaction>();
    child->addMilestone("child work");
    root->addMilestone("work");
    root->addChildTransaction(child);

    const std::string rootProem = root->_descriptionProem();
    const std::string childProem = child->_descriptionProem();
    EXPECT_EQ(rootProem.rfind("<DescribedTransaction: 0x", 0), 0u);
    const auto opening = [](const std::string& proem) { return proem.substr(0, proem.size() - 1); };
    EXPECT_EQ(root->succinctDescription(),
              opening(rootProem) + "; state = idle; Request = ActivateApplication = com.orvane.mail>");

    root->begin();
    EXPECT_EQ(root->description(),
              opening(rootProem) +
                  "; state = running; Request = ActivateApplication = com.orvane.mail> {\n"
                  "    milestones = [\n"
                  "        work;\n"
                  "    ];\n"
                  "    childTransactions = [\n"
                  "        " +
                  opening(childProem) +
                  "; state = running> {\n"
                  "            milestones = [\n"
                  "                child work;\n"
                  "            ];\n"
                  "        };\n"
                  "    ];\n"
                  "}");

    child->failWithReason("boom");
    EXPECT_EQ(child->succinctDescription(),
              opening(childProem) + "; state = complete; failed = YES; reason = boom>");
}

TEST_F(SWTransactionTests, AsWatchdogProviderItAsksToBeReportedOnlyWhileRunning) {
    auto transaction = make("T");
    std::string reason;
    EXPECT_FALSE(transaction->shouldWatchdog(&reason));
    EXPECT_EQ(reason, "Transaction has not begun");
    transaction->addMilestone("work");
    transaction->begin();
    EXPECT_TRUE(transaction->shouldWatchdog(nullptr));
    transaction->satisfyMilestone("work");
    EXPECT_FALSE(transaction->shouldWatchdog(nullptr));
    EXPECT_FALSE(transaction->shouldWatchdog(&reason));
    EXPECT_EQ(reason, "Transaction is complete");
    EXPECT_EQ(transaction->watchdogTimeout(), 10.0);
    EXPECT_EQ(transaction->queue(), DispatchQueue::main());
}

// Ownership

TEST_F(SWTransactionTests, AnOwnerMayDropTheTransactionFromItsCompletionBlock) {
    // The set is the only owner, as for background activations in flight.
    std::set<std::shared_ptr<SWTransaction>> running;
    std::weak_ptr<JournalTransaction> weakTransaction;
    {
        auto transaction = make("T");
        weakTransaction = transaction;
        transaction->addMilestone("work");
        transaction->setCompletionBlock(
            [&running, weakTransaction](bool) { running.erase(weakTransaction.lock()); });
        running.insert(transaction);
        transaction->begin();
    }
    JournalTransaction* unowned = weakTransaction.lock().get();
    unowned->satisfyMilestone("work");
    EXPECT_TRUE(running.empty());
    EXPECT_TRUE(weakTransaction.expired());
    EXPECT_EQ(countOf("T._didComplete"), 1);
}

TEST_F(SWTransactionTests, AChildForgetsAParentThatGoesAway) {
    auto child = make("C");
    auto parent = make("P");
    parent->addChildTransaction(child);
    EXPECT_FALSE(child->isRootTransaction());
    parent.reset();
    EXPECT_TRUE(child->isRootTransaction());
    child->begin();
    EXPECT_TRUE(child->isComplete());
}

// A subclass that builds its children in its constructor, before any
// shared_ptr holds it.
class GroupTransaction : public SWTransaction {
public:
    explicit GroupTransaction(std::shared_ptr<SWTransaction> step) {
        addMilestone("group work");
        addChildTransactionWithSchedulingPolicy(std::move(step), SWTransactionSchedulingPolicy::Serial);
    }
};

TEST_F(SWTransactionTests, ChildrenMayBeAddedInAConstructor) {
    auto step = make("Step");
    auto group = std::make_shared<GroupTransaction>(step);
    EXPECT_FALSE(step->isRootTransaction());
    group->begin();
    EXPECT_FALSE(step->hasStarted());
    group->satisfyMilestone("group work");
    EXPECT_TRUE(step->isComplete());
    EXPECT_TRUE(group->isComplete());
}

} // namespace
