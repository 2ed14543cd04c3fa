#pragma once

#include "sillwork/SWDescriptionProviding.h"
#include "sillwork/SWTransactionAuditHistory.h"
#include "sillwork/SWTransactionObserver.h"
#include "sillwork/SWWatchdogProviding.h"

#include "foundation/Date.h"
#include "foundation/Object.h"
#include "foundation/ObserverList.h"
#include "foundation/Value.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class SWTransactionBlockObserver;
class DispatchQueue;
class Logger;

// When a child transaction may begin, as far as one of its parents is concerned.
enum class SWTransactionSchedulingPolicy : std::uint64_t {
    // The child begins when its parent begins (right after the parent's _begin).
    Concurrent = 0,
    // The child begins once its parent's own work is done: the parent's
    // _begin has returned and none of its milestones is pending.
    Serial = 1,
};

// Why a transaction did not succeed.
enum class SWTransactionErrorCode { Failed = 1, Interrupted = 2 };

// The error of a transaction that failed or was interrupted.
class SWTransactionError final : public Object {
public:
    SWTransactionError(SWTransactionErrorCode code, std::string reason, std::string details,
                       std::shared_ptr<const SWTransactionError> precipitatingError);

    SWTransactionErrorCode code() const { return _code; }
    // The reason given to failWithReason or interruptWithReason.
    const std::string& localizedFailureReason() const { return _reason; }
    // The longer description given with the failure, or the reason when none was.
    const std::string& localizedDescription() const { return _details.empty() ? _reason : _details; }
    // For a failure caused by a failed child: the child's error.
    const std::shared_ptr<const SWTransactionError>& precipitatingError() const {
        return _precipitatingError;
    }

    std::string description() const override;

private:
    SWTransactionErrorCode _code;
    std::string _reason;
    std::string _details;
    std::shared_ptr<const SWTransactionError> _precipitatingError;
};

// A unit of work that completes once: the base of every transaction of the
// system. Subclasses do their work in the hooks below; callers begin a
// transaction, observe it, and read how it ended.
//
// Life cycle. begin() runs _willBegin, marks the transaction started
// (hasStarted, isRunning), tells the observers transactionDidBegin, then runs
// _begin (the subclass's own work; the base's does nothing). When _begin has
// returned, the children that their parents allow (below) begin, in the order
// they were added.
//
// Completion rule. A running transaction completes normally once its own work
// is done (its _begin has returned and no milestone is pending) and every child
// has completed. The rule is checked when _begin returns, when a milestone is
// satisfied or removed, and when a child completes or is removed; so a
// transaction without milestones or children completes inside begin(). A
// transaction with milestones pending keeps running until they are satisfied
// or removed; a subclass whose work is asynchronous adds a milestone for it.
//
// Completion, on every path (normal, failed, interrupted): _willComplete, then
// isComplete becomes YES and pending milestones and their listeners are
// dropped, then the observers hear transactionDidComplete in the order they
// were added, then the completion block runs once with the success flag (YES
// when neither failed nor interrupted), then _didComplete, then each parent
// hears of it (_childTransactionDidComplete).
//
// Children. addChildTransactionWithSchedulingPolicy links a child, which the
// parent holds strongly; the parent completes only after the child. A
// transaction may be the child of several parents: it begins when every one
// of them allows it (each by the policy it was added with; a parent allows
// nothing before its _begin has returned, or once it is completing). Whoever
// calls begin() on a child directly begins it at once. A child added to a
// running parent begins as soon as its parents allow it; a child added while
// the parent is inside its _begin waits for _begin to return. Removing a child
// unlinks it without stopping it: the parent stops waiting for it, and a child
// left without parents is never begun by them.
//
// Failure. failWithReason runs _willFailWithReason, sets isFailed and error,
// interrupts every child that has not completed (begun or not, and also one
// shared with other parents: a failed transaction ends at once, and it still
// hears _childTransactionDidComplete for each), then completes. A child that fails fails each of
// its parents with the child's reason (and its error as the precipitating
// error), unless the parent's _shouldFailForChildTransaction answers NO; the
// parent first hears _childTransactionDidComplete, and its normal completion
// waits until that decision is made, so a failure never turns into a success.
// A failure before begin ends the transaction without it ever beginning.
//
// Interruption. interruptWithReason is refused (logged) unless
// isInterruptible: running, not completing, and _canBeInterrupted answers YES
// (the base answers NO). It runs _willInterruptWithReason, sets isInterrupted
// and error, interrupts every child that has not completed (without asking
// them), runs _didInterruptWithReason and completes. An interrupted child does
// not fail its parents.
//
// Once completing, a transaction ignores further failures, interruptions,
// milestones and children (logged).
//
// Milestones are named conditions of the transaction's own work. Adding a
// name that is pending does nothing; milestones may be added before begin.
// Satisfying one runs its listeners (in the order they were registered) and
// then checks the completion rule; removing one drops its listeners unrun.
//
// Ownership. A transaction is held by std::shared_ptr (begin() asserts it); it
// does not keep itself alive: whoever begins a root transaction holds it until
// it completes. A parent holds its children; a child only points back to its
// parents, and a parent that goes away unlinks itself (a child waiting on it
// then waits on its other parents, but is not begun by that). Milestones and
// children may be added from a subclass's constructor. A transaction holds
// itself only while one of its own calls runs, so an owner may drop it from a
// completion callback. A running transaction that is dropped never completes:
// it goes without any callback.
//
// Diagnostics. With the audit history on, every life-cycle step above and
// every _addAuditHistoryItem is recorded with the time of the platform clock.
// Each life-cycle step is also logged, at debug level, to every debug log
// category added with _addDebugLogCategory.
//
// Everything is main thread only; queue() is the main queue.
class SWTransaction : public Object, public SWDescriptionProviding, public SWWatchdogProviding {
public:
    using CompletionBlock = std::function<void(bool succeeded)>;

    SWTransaction();
    ~SWTransaction() override;
    SWTransaction(const SWTransaction&) = delete;
    SWTransaction& operator=(const SWTransaction&) = delete;

    // Begins the transaction; refused (logged) once it has begun or completed.
    void begin();
    bool hasStarted() const { return _hasStarted; }
    // Begun and not yet complete.
    bool isRunning() const { return _hasStarted && !_isComplete; }
    bool isComplete() const { return _isComplete; }
    bool isFailed() const { return _isFailed; }
    bool isInterrupted() const { return _isInterrupted; }
    // nullptr unless the transaction failed or was interrupted.
    const std::shared_ptr<const SWTransactionError>& error() const { return _error; }

    // Runs once, at completion (see above). Set once the transaction has
    // completed, it is refused (logged): it would never run.
    void setCompletionBlock(CompletionBlock completionBlock);

    void addObserver(const std::shared_ptr<SWTransactionObserver>& observer);
    void removeObserver(const SWTransactionObserver* observer);
    // Calls `block` with each observer, in the order they were added.
    void enumerateObserversWithBlock(const std::function<void(SWTransactionObserver&)>& block) const;
    // Makes an observer of blocks, which the transaction keeps until it is
    // destroyed, and hands it to `block` to add its will-begin, did-begin and
    // did-complete blocks.
    void registerBlockObserver(const std::function<void(SWTransactionBlockObserver&)>& block);

    // Milestones (names must not be empty).
    void addMilestone(const std::string& milestone);
    void addMilestones(const std::vector<std::string>& milestones);
    // Answer whether they removed a pending milestone (the second: any of them).
    bool removeMilestone(const std::string& milestone);
    bool removeMilestones(const std::vector<std::string>& milestones);
    void removeAllMilestones();
    // Nothing happens unless the milestone is pending.
    void satisfyMilestone(const std::string& milestone);
    // Asks `evaluator` only while the milestone is pending, and satisfies the
    // milestone when it answers YES. The evaluator may change the transaction's
    // milestones; the completion rule is checked after it has answered.
    void evaluateMilestoneWithEvaluator(const std::string& milestone, const std::function<bool()>& evaluator);
    // `block` runs when the milestone is satisfied, or at once when it is not pending.
    void listenForSatisfiedMilestoneWithBlock(const std::string& milestone, std::function<void()> block);
    bool isWaitingForMilestone(const std::string& milestone) const;
    // The pending milestones, in the order they were added.
    const std::vector<std::string>& milestones() const { return _milestones; }

    // Children (see above). Adding the same child again does nothing; adding
    // the transaction itself or one of its ancestors is a programming error;
    // adding one that has already completed counts as its completion now.
    void addChildTransaction(const std::shared_ptr<SWTransaction>& child);
    void addChildTransactionWithSchedulingPolicy(const std::shared_ptr<SWTransaction>& child,
                                                 SWTransactionSchedulingPolicy schedulingPolicy);
    void removeChildTransaction(const std::shared_ptr<SWTransaction>& child);
    // In the order they were added, completed ones included.
    std::vector<std::shared_ptr<SWTransaction>> childTransactions() const;
    // No parent holds it as a child.
    bool isRootTransaction() const;

    void failWithReason(const std::string& reason);
    bool isInterruptible() const;
    void interruptWithReason(const std::string& reason);
    // Interrupts with the reason "interrupted".
    void interrupt();

    void setAuditHistoryEnabled(bool enabled);
    bool isAuditHistoryEnabled() const { return _auditHistory.has_value(); }
    // nullptr while the audit history is off; turning it off drops it.
    const SWTransactionAuditHistory* auditHistory() const {
        return _auditHistory ? &*_auditHistory : nullptr;
    }
    // Recorded only while the audit history is on.
    void _addAuditHistoryItem(std::string item);
    // Adding the same category again does nothing.
    void _addDebugLogCategory(const Logger& category);
    const std::vector<const Logger*>& debugLogCategories() const { return _debugLogCategories; }

    // The watchdog-provider role: a watchdog that fired asks the transaction
    // whether to report it. The base answers YES while it is running, else NO
    // with "Transaction has not begun" or "Transaction is complete".
    bool shouldWatchdog(std::string* reason) const override;
    // The base gives 10 seconds; transactions that are expected to take
    // longer give their own.
    TimeInterval watchdogTimeout() const override;

    // Where the transaction's work runs: always the main queue.
    const std::shared_ptr<DispatchQueue>& queue() const;

    // "<ClassName: 0x...>", for compact log lines.
    virtual std::string _descriptionProem() const;
    // Named values appended to the description, by key; empty for none.
    virtual Value::Dictionary _customizedDescriptionProperties() const;

    // Succinct: the proem, "state" (idle, running or complete), "failed" and
    // "interrupted" when YES, the error's "reason", the customized properties.
    // Multi-line adds a body with "milestones", "childTransactions" (each
    // described in full) and the "auditHistory" lines, each when not empty.
    std::string description() const override { return descriptionWithMultilinePrefix({}); }
    SWDescriptionBuilder succinctDescriptionBuilder() const override;
    SWDescriptionBuilder
    descriptionBuilderWithMultilinePrefix(std::string_view multilinePrefix) const override;

protected:
    // Hooks. The base's do nothing (and answer as noted), so an override may
    // call the base's at any point.
    virtual void _willBegin();
    virtual void _begin();
    virtual void _willComplete();
    virtual void _didComplete();
    // Before isFailed is set.
    virtual void _willFailWithReason(const std::string& reason);
    // NO.
    virtual bool _canBeInterrupted() const;
    // Before isInterrupted is set and the children are interrupted.
    virtual void _willInterruptWithReason(const std::string& reason);
    // After the children were interrupted, before completion.
    virtual void _didInterruptWithReason(const std::string& reason);
    // YES: a failed child fails this transaction.
    virtual bool _shouldFailForChildTransaction(const std::shared_ptr<SWTransaction>& child) const;
    virtual void _childTransactionDidComplete(const std::shared_ptr<SWTransaction>& child);
    // Before the child is linked.
    virtual void _willAddChildTransaction(const std::shared_ptr<SWTransaction>& child);

    // Fails with a reason, a longer description (may be empty) and the error
    // that caused the failure (may be nullptr); failWithReason gives neither.
    void _failWithReasonDescriptionPrecipitatingError(
        const std::string& reason, const std::string& details,
        std::shared_ptr<const SWTransactionError> precipitatingError);

private:
    struct ChildLink {
        std::shared_ptr<SWTransaction> transaction;
        SWTransactionSchedulingPolicy schedulingPolicy;
        // The parent has handled the child's completion (hook, failure decision).
        bool completionHandled = false;
    };
    // Holds back the completion rule while a hook or an evaluator runs.
    class StateUpdateDeferral;

    // nullptr while the transaction is not yet held by a shared_ptr (in a constructor).
    std::shared_ptr<SWTransaction> _retainSelf();
    void _beginNow();
    void _beginIfParentsAllow();
    bool _allowsChildToBegin(const SWTransaction& child) const;
    bool _isOwnWorkDone() const;
    bool _hasHandledEveryChild() const;
    void _updateState();
    void _childDidComplete(const std::shared_ptr<SWTransaction>& child);
    void _interruptNow(const std::string& reason);
    void _interruptChildrenWithReason(const std::string& reason);
    void _complete();
    bool _eraseMilestone(const std::string& milestone);
    ChildLink* _linkForChild(const SWTransaction* child);
    const ChildLink* _linkForChild(const SWTransaction* child) const;
    bool _hasAncestor(const SWTransaction& candidate) const;
    // Records a life-cycle step in the audit history and the debug log categories.
    void _noteStep(const std::string& step);
    // Logs, in the library's transaction category, a call the transaction refused.
    void _logRefusal(std::string_view call, std::string_view reason) const;
    // Why a transaction that is ending refuses: "it has completed" or "it is completing".
    std::string_view _whyEnded() const;

    bool _hasStarted = false;
    bool _hasFinishedBegin = false;
    // Completion is under way (set before _willFailWithReason,
    // _willInterruptWithReason or _willComplete) or done.
    bool _isEnding = false;
    bool _isComplete = false;
    bool _isFailed = false;
    bool _isInterrupted = false;
    std::shared_ptr<const SWTransactionError> _error;
    CompletionBlock _completionBlock;
    ObserverList<SWTransactionObserver> _observers;
    std::vector<std::shared_ptr<SWTransactionBlockObserver>> _blockObservers;
    std::vector<std::string> _milestones;
    std::vector<std::pair<std::string, std::function<void()>>> _milestoneListeners;
    std::vector<ChildLink> _childLinks;
    // Each parent unlinks itself when it goes, so these are always alive.
    std::vector<SWTransaction*> _parents;
    int _stateUpdateDeferrals = 0;
    bool _needsStateUpdate = false;
    std::optional<SWTransactionAuditHistory> _auditHistory;
    std::vector<const Logger*> _debugLogCategories;
};
