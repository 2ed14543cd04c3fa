/*
 * Takes a unit of work through beginning, waiting and ending, and links such units into a graph of
 * parents and children. A transaction completes normally once _begin() has returned, its
 * milestones are gone and the completion of each child has been handled; failure and interruption
 * end it sooner. Satisfied or removed milestones and finished children lead to _updateState, which
 * begins children and then tests for completion. _complete reports to the parents, whose own state
 * may then move on. _isEnding, set before the ending hooks run, keeps a second ending from
 * starting. Parents hold children strongly, while children point back with raw pointers.
 */
#include "sillwork/SWTransaction.h"

#include "sillwork/SWTransactionBlockObserver.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/InternalInconsistencyException.h"
#include "foundation/Logger.h"

#include <algorithm>
#include <utility>

namespace {

Logger& SWLogTransaction() {
    static Logger& logger = Logger::forSubsystemCategory("com.orvane.sillwork", "Transaction");
    return logger;
}

constexpr TimeInterval kDefaultWatchdogTimeout = 10.0;

std::string_view nameOfPolicy(SWTransactionSchedulingPolicy policy) {
    return policy == SWTransactionSchedulingPolicy::Serial ? "serial" : "concurrent";
}

} // namespace

SWTransactionError::SWTransactionError(SWTransactionErrorCode code, std::string reason, std::string details,
                                       std::shared_ptr<const SWTransactionError> precipitatingError)
    : _code(code), _reason(std::move(reason)), _details(std::move(details)),
      _precipitatingError(std::move(precipitatingError)) {}

std::string SWTransactionError::description() const {
    SWDescriptionBuilder builder(this);
    builder.appendStringWithName(_code == SWTransactionErrorCode::Failed ? "failed" : "interrupted", "code");
    builder.appendStringWithName(_reason, "reason");
    if (!_details.empty()) {
        builder.appendStringWithName(_details, "description");
    }
    // The cause prints its own cause in turn, so a failure passed up through several parents shows
    // the whole chain, nested.
    if (_precipitatingError) {
        builder.appendStringWithName(_precipitatingError->description(), "precipitatingError");
    }
    return builder.build();
}

// While one is alive, _updateState only notes that it is wanted; the code that
// made the deferral checks the state itself once it is done.
class SWTransaction::StateUpdateDeferral {
public:
    // A count and not a flag, because deferrals nest. evaluateMilestoneWithEvaluator holds one
    // while satisfyMilestone takes a second, so the count goes 1, 2, 1, 0 and only the outermost
    // _updateState acts.
    explicit StateUpdateDeferral(SWTransaction& transaction) : _transaction(transaction) {
        ++_transaction._stateUpdateDeferrals;
    }
    ~StateUpdateDeferral() { --_transaction._stateUpdateDeferrals; }
    StateUpdateDeferral(const StateUpdateDeferral&) = delete;
    StateUpdateDeferral& operator=(const StateUpdateDeferral&) = delete;

private:
    // A plain reference: the transaction must outlive the deferral, which is why the methods that
    // can lose their last owner in a callback take _retainSelf() first.
    SWTransaction& _transaction;
};

SWTransaction::SWTransaction() = default;

// No parent can still list this transaction here, since a parent owns the children it lists. Only
// the links downwards need undoing.
SWTransaction::~SWTransaction() {
    // Children may outlive this parent (others hold them too): they forget it.
    for (const ChildLink& link : _childLinks) {
        // Without this, a child that completes later would follow a pointer to a destroyed parent
        // in _complete.
        std::erase(link.transaction->_parents, this);
    }
}

// Life cycle

void SWTransaction::begin() {
    KS_ASSERT_MAIN_THREAD();
    // _isEnding is tested as well because a transaction can end without having begun, by
    // failWithReason or through a parent that ends.
    if (_hasStarted || _isEnding) {
        _logRefusal("begin", _isEnding ? _whyEnded() : "it has already begun");
        return;
    }
    KS_ASSERT(!weak_from_this().expired(), "a transaction must be held by a std::shared_ptr");
    _beginNow();
}

void SWTransaction::_beginNow() {
    // Keeps the transaction alive if a callback drops the last outside reference. Each callback
    // below may also end the transaction, so _isEnding is tested after each one; going on would
    // start the work of a transaction that is already over.
    const auto self = _retainSelf();
    _observers.notify(&SWTransactionObserver::transactionWillBegin, self);
    if (_isEnding) {
        return;
    }
    _willBegin();
    if (_isEnding) {
        return;
    }
    _hasStarted = true;
    _noteStep("Began");
    _observers.notify(&SWTransactionObserver::transactionDidBegin, self);
    if (_isEnding) {
        return;
    }
    {
        StateUpdateDeferral deferral(*this);
        _begin();
    }
    // Until this is set _updateState returns at once, so milestones added and satisfied inside
    // _begin() cannot complete the transaction early. The call below makes the first real check:
    // with no milestones and no children, the transaction completes on the spot.
    _hasFinishedBegin = true;
    _updateState();
}

void SWTransaction::_beginIfParentsAllow() {
    if (_hasStarted || _isEnding) {
        return;
    }
    // A child with several parents waits for all of them. all_of is true for an empty list, so the
    // test below keeps a root, or a child removed from its last parent, from beginning by itself.
    const bool parentsAllow =
        std::all_of(_parents.begin(), _parents.end(),
                    [this](const SWTransaction* parent) { return parent->_allowsChildToBegin(*this); });
    if (!_parents.empty() && parentsAllow) {
        _beginNow();
    }
}

bool SWTransaction::_allowsChildToBegin(const SWTransaction& child) const {
    const ChildLink* link = _linkForChild(&child);
    if (!link || !_hasFinishedBegin || _isEnding) {
        return false;
    }
    // A concurrent child needs only the parent's begin to have finished; a serial one also waits
    // until the parent has no milestones left. Serial children do not wait for one another.
    return link->schedulingPolicy != SWTransactionSchedulingPolicy::Serial || _isOwnWorkDone();
}

bool SWTransaction::_isOwnWorkDone() const {
    return _hasFinishedBegin && _milestones.empty();
}

// Asks whether this parent has dealt with the completion, not whether the child is complete. A
// child is marked complete before its parents are told, and in that gap this transaction must not
// complete without having weighed a failure. With no children the answer is true.
bool SWTransaction::_hasHandledEveryChild() const {
    return std::all_of(_childLinks.begin(), _childLinks.end(),
                       [](const ChildLink& link) { return link.completionHandled; });
}

void SWTransaction::_updateState() {
    if (!_hasFinishedBegin || _isEnding) {
        return;
    }
    if (_stateUpdateDeferrals > 0) {
        _needsStateUpdate = true;
        return;
    }
    const auto self = _retainSelf();
    {
        // Beginning a child may complete it, and so change what this
        // transaction waits for: go round until nothing more changes.
        StateUpdateDeferral deferral(*this);
        do {
            // Cleared before the pass, so that a request made during it starts another. Say a
            // concurrent child completes at once and the hook for it removes the last milestone:
            // the nested _updateState sets the flag, and the second pass begins a serial child
            // that the first had to skip.
            _needsStateUpdate = false;
            // childTransactions() returns a copy, so callbacks may add or remove children without
            // disturbing the loop.
            for (const auto& child : childTransactions()) {
                if (_isEnding) {
                    return;
                }
                child->_beginIfParentsAllow();
            }
        } while (_needsStateUpdate && !_isEnding);
    }
    // The passes may have added milestones or children, so the conditions are read afresh.
    if (!_isEnding && _isOwnWorkDone() && _hasHandledEveryChild()) {
        _complete();
    }
}

// Normal completion, failure and interruption all end here, and the order matters. _isEnding comes
// before the hook, so that nothing the hook does can enter here again. _isComplete comes before
// the observers and the completion block, so that they see a finished transaction. The parents
// come last, after this transaction's own callbacks have run.
void SWTransaction::_complete() {
    const auto self = _retainSelf();
    _isEnding = true;
    _willComplete();
    _isComplete = true;
    _milestones.clear();
    // Listeners for milestones that were never satisfied are dropped without being run.
    _milestoneListeners.clear();
    const bool succeeded = !_isFailed && !_isInterrupted;
    _noteStep(succeeded ? "Completed" : _isFailed ? "Completed (failed)" : "Completed (interrupted)");
    _observers.notify(&SWTransactionObserver::transactionDidComplete, self);
    // Taken out of the member before the call, so the block runs at most once and what it captured
    // is released soon after.
    if (auto completionBlock = std::exchange(_completionBlock, nullptr)) {
        completionBlock(succeeded);
    }
    _didComplete();
    // A parent's callbacks may drop another parent: hold them all first.
    std::vector<std::shared_ptr<SWTransaction>> parents;
    for (SWTransaction* parent : _parents) {
        // Null for a parent that is already being destroyed, which is then passed over.
        if (auto heldParent = parent->_retainSelf()) {
            parents.push_back(std::move(heldParent));
        }
    }
    // One parent's callback may unlink the child from a parent later in this list.
    // _childDidComplete looks the link up again and does nothing when it is gone.
    for (const auto& parent : parents) {
        parent->_childDidComplete(self);
    }
}

void SWTransaction::setCompletionBlock(CompletionBlock completionBlock) {
    KS_ASSERT_MAIN_THREAD();
    // Tests _isComplete and not _isEnding: a block set as late as _willComplete() is still picked
    // up by _complete.
    if (_isComplete) {
        _logRefusal("setCompletionBlock", "it has completed, so the block would never run");
        return;
    }
    _completionBlock = std::move(completionBlock);
}

// Observers

void SWTransaction::addObserver(const std::shared_ptr<SWTransactionObserver>& observer) {
    KS_ASSERT_MAIN_THREAD();
    _observers.add(observer);
}

void SWTransaction::removeObserver(const SWTransactionObserver* observer) {
    KS_ASSERT_MAIN_THREAD();
    _observers.remove(observer);
}

void SWTransaction::registerBlockObserver(const std::function<void(SWTransactionBlockObserver&)>& block) {
    KS_PARAMETER_ASSERT(block != nullptr);
    auto observer = std::make_shared<SWTransactionBlockObserver>();
    // Keeps the observer alive with the transaction, as the caller's block is given only a
    // reference to it.
    _blockObservers.push_back(observer);
    addObserver(observer);
    block(*observer);
}

void SWTransaction::enumerateObserversWithBlock(
    const std::function<void(SWTransactionObserver&)>& block) const {
    KS_ASSERT_MAIN_THREAD();
    KS_PARAMETER_ASSERT(block != nullptr);
    _observers.enumerate(block);
}

// Milestones

void SWTransaction::addMilestone(const std::string& milestone) {
    KS_ASSERT_MAIN_THREAD();
    KS_PARAMETER_ASSERT(!milestone.empty());
    if (_isEnding) {
        _logRefusal("addMilestone", _whyEnded());
        return;
    }
    // Pending milestones form a set, so one satisfyMilestone is enough however often the name was
    // added. A name that was satisfied earlier may be added again and is then waited for anew.
    if (isWaitingForMilestone(milestone)) {
        return;
    }
    _milestones.push_back(milestone);
    _noteStep("Added milestone: " + milestone);
}

void SWTransaction::addMilestones(const std::vector<std::string>& milestones) {
    for (const std::string& milestone : milestones) {
        addMilestone(milestone);
    }
}

bool SWTransaction::_eraseMilestone(const std::string& milestone) {
    const auto position = std::find(_milestones.begin(), _milestones.end(), milestone);
    if (position == _milestones.end()) {
        return false;
    }
    _milestones.erase(position);
    return true;
}

bool SWTransaction::removeMilestone(const std::string& milestone) {
    return removeMilestones({milestone});
}

bool SWTransaction::removeMilestones(const std::vector<std::string>& milestones) {
    KS_ASSERT_MAIN_THREAD();
    bool removed = false;
    for (const std::string& milestone : milestones) {
        if (_eraseMilestone(milestone)) {
            removed = true;
            // Removing is not satisfying: the listeners for this milestone are discarded unrun,
            // whereas satisfyMilestone calls them.
            std::erase_if(_milestoneListeners,
                          [&](const auto& listener) { return listener.first == milestone; });
            _noteStep("Removed milestone: " + milestone);
        }
    }
    if (removed) {
        _updateState();
    }
    return removed;
}

void SWTransaction::removeAllMilestones() {
    // Passes a copy, because removeMilestones erases from _milestones while it walks its argument.
    removeMilestones(std::vector(_milestones));
}

void SWTransaction::satisfyMilestone(const std::string& milestone) {
    KS_ASSERT_MAIN_THREAD();
    // Satisfying a milestone that is not pending does nothing, so a repeated call does not run
    // listeners again.
    if (!_eraseMilestone(milestone)) {
        return;
    }
    const auto self = _retainSelf();
    _noteStep("Satisfied milestone: " + milestone);
    {
        // Say A and B are pending and the first of two listeners for A satisfies B. Without the
        // deferral the transaction could complete before the second listener had run.
        StateUpdateDeferral deferral(*this);
        std::vector<std::function<void()>> listeners;
        std::erase_if(_milestoneListeners, [&](auto& listener) {
            if (listener.first != milestone) {
                return false;
            }
            listeners.push_back(std::move(listener.second));
            return true;
        });
        // These were taken out of _milestoneListeners beforehand, since a listener may register
        // another and so change that list.
        for (const auto& listener : listeners) {
            listener();
        }
    }
    _updateState();
}

void SWTransaction::evaluateMilestoneWithEvaluator(const std::string& milestone,
                                                   const std::function<bool()>& evaluator) {
    KS_ASSERT_MAIN_THREAD();
    KS_PARAMETER_ASSERT(evaluator != nullptr);
    if (!isWaitingForMilestone(milestone)) {
        return;
    }
    const auto self = _retainSelf();
    {
        StateUpdateDeferral deferral(*this);
        // The evaluator may itself satisfy or remove the milestone; satisfyMilestone then finds
        // nothing to erase and returns.
        if (evaluator()) {
            satisfyMilestone(milestone);
        }
    }
    _updateState();
}

void SWTransaction::listenForSatisfiedMilestoneWithBlock(const std::string& milestone,
                                                         std::function<void()> block) {
    KS_ASSERT_MAIN_THREAD();
    KS_PARAMETER_ASSERT(block != nullptr);
    // A milestone that is not pending counts as satisfied, even if it was removed or never added,
    // and the block runs before this method returns. The milestone must therefore be added before
    // anyone listens for it.
    if (!isWaitingForMilestone(milestone)) {
        block();
        return;
    }
    _milestoneListeners.emplace_back(milestone, std::move(block));
}

bool SWTransaction::isWaitingForMilestone(const std::string& milestone) const {
    return std::find(_milestones.begin(), _milestones.end(), milestone) != _milestones.end();
}

// Children

void SWTransaction::addChildTransaction(const std::shared_ptr<SWTransaction>& child) {
    addChildTransactionWithSchedulingPolicy(child, SWTransactionSchedulingPolicy::Concurrent);
}

void SWTransaction::addChildTransactionWithSchedulingPolicy(const std::shared_ptr<SWTransaction>& child,
                                                            SWTransactionSchedulingPolicy schedulingPolicy) {
    KS_ASSERT_MAIN_THREAD();
    KS_PARAMETER_ASSERT(child != nullptr);
    KS_PARAMETER_ASSERT(child.get() != this);
    // If the child were already above this transaction, each would wait for the other to complete,
    // and the climb in _hasAncestor could go round without end.
    KS_PARAMETER_ASSERT(!_hasAncestor(*child));
    if (_isEnding) {
        _logRefusal("addChildTransaction", _whyEnded());
        return;
    }
    // A repeated add keeps the first link and its policy: a child added as concurrent and then as
    // serial stays concurrent.
    if (_linkForChild(child.get())) {
        return;
    }
    const auto self = _retainSelf();
    _willAddChildTransaction(child);
    // The hook may have ended this transaction, and a child linked after that would not be begun
    // or interrupted by it.
    if (_isEnding) {
        return;
    }
    _childLinks.push_back(ChildLink{child, schedulingPolicy});
    child->_parents.push_back(this);
    _noteStep("Added child transaction (" + std::string(nameOfPolicy(schedulingPolicy)) +
              "): " + child->_descriptionProem());
    // A child that is already complete will not report again, so it is handled here; a failed one
    // can fail this transaction even before it has begun. If begin has not finished, other
    // children wait for the first _updateState.
    if (child->_isComplete) {
        _childDidComplete(child);
    } else if (_hasFinishedBegin) {
        child->_beginIfParentsAllow();
    }
}

void SWTransaction::removeChildTransaction(const std::shared_ptr<SWTransaction>& child) {
    KS_ASSERT_MAIN_THREAD();
    if (!child || !_linkForChild(child.get())) {
        return;
    }
    const auto self = _retainSelf();
    std::erase_if(_childLinks, [&](const ChildLink& link) { return link.transaction == child; });
    std::erase(child->_parents, this);
    _noteStep("Removed child transaction: " + child->_descriptionProem());
    // Once unlinked, neither side waits for the other: the child may begin if its remaining
    // parents allow it, and this transaction may complete if it was waiting for this child alone.
    child->_beginIfParentsAllow();
    _updateState();
}

void SWTransaction::_childDidComplete(const std::shared_ptr<SWTransaction>& child) {
    ChildLink* link = _linkForChild(child.get());
    if (_isComplete || !link || link->completionHandled) {
        return;
    }
    // Marked before the hooks run, because one completion can arrive twice. If an observer of a
    // completing child adds it to a new parent, that add handles the completion, and the child's
    // own loop over its parents then reports it again. The link pointer must not be used below
    // this line, as a hook that adds or removes children can move the elements of _childLinks.
    link->completionHandled = true;
    const auto self = _retainSelf();
    bool shouldFail = false;
    {
        // A hook that removes the last milestone must not let this transaction
        // complete normally before the child's failure has been weighed.
        StateUpdateDeferral deferral(*this);
        _noteStep("Child transaction completed: " + child->_descriptionProem());
        _childTransactionDidComplete(child);
        // An interrupted child does not count as failed here; it merely stops being waited for.
        shouldFail = child->isFailed() && !_isEnding && _shouldFailForChildTransaction(child);
    }
    if (shouldFail) {
        // The child's reason becomes this transaction's reason and its error becomes the cause. A
        // grandchild that fails with "timeout" thus hands that reason up level by level, for as
        // long as each parent agrees to fail.
        _failWithReasonDescriptionPrecipitatingError(
            child->error()->localizedFailureReason(),
            "Child transaction failed: " + child->_descriptionProem(), child->error());
    } else {
        _updateState();
    }
}

std::vector<std::shared_ptr<SWTransaction>> SWTransaction::childTransactions() const {
    std::vector<std::shared_ptr<SWTransaction>> children;
    children.reserve(_childLinks.size());
    for (const ChildLink& link : _childLinks) {
        children.push_back(link.transaction);
    }
    return children;
}

bool SWTransaction::isRootTransaction() const {
    return _parents.empty();
}

SWTransaction::ChildLink* SWTransaction::_linkForChild(const SWTransaction* child) {
    auto position = std::find_if(_childLinks.begin(), _childLinks.end(),
                                 [child](const ChildLink& link) { return link.transaction.get() == child; });
    return position == _childLinks.end() ? nullptr : &*position;
}

const SWTransaction::ChildLink* SWTransaction::_linkForChild(const SWTransaction* child) const {
    return const_cast<SWTransaction*>(this)->_linkForChild(child);
}

bool SWTransaction::_hasAncestor(const SWTransaction& candidate) const {
    return std::any_of(_parents.begin(), _parents.end(), [&](const SWTransaction* parent) {
        return parent == &candidate || parent->_hasAncestor(candidate);
    });
}

// Failure and interruption

void SWTransaction::failWithReason(const std::string& reason) {
    _failWithReasonDescriptionPrecipitatingError(reason, {}, nullptr);
}

void SWTransaction::_failWithReasonDescriptionPrecipitatingError(
    const std::string& reason, const std::string& details,
    std::shared_ptr<const SWTransactionError> precipitatingError) {
    KS_ASSERT_MAIN_THREAD();
    if (_isEnding) {
        _logRefusal("failWithReason", _whyEnded());
        return;
    }
    const auto self = _retainSelf();
    // Set before the hook, so that the hook cannot start a second ending; _isFailed follows it, so
    // the hook still sees the transaction as not yet failed.
    _isEnding = true;
    _willFailWithReason(reason);
    _isFailed = true;
    _error = std::make_shared<const SWTransactionError>(SWTransactionErrorCode::Failed, reason, details,
                                                        std::move(precipitatingError));
    _noteStep("Failed: " + reason);
    SWLogTransaction().info("%{public}@ failed: %{public}@", _descriptionProem(), reason);
    // Each interrupted child reports back through _childDidComplete, where _updateState returns
    // because _isEnding is set. The transaction therefore completes once, by the call below.
    _interruptChildrenWithReason(reason);
    _complete();
}

bool SWTransaction::isInterruptible() const {
    return isRunning() && !_isEnding && _canBeInterrupted();
}

void SWTransaction::interruptWithReason(const std::string& reason) {
    KS_ASSERT_MAIN_THREAD();
    if (!isInterruptible()) {
        _noteStep("Refused interruption: " + reason);
        _logRefusal("interruptWithReason", "it is not interruptible now");
        return;
    }
    _interruptNow(reason);
}

void SWTransaction::interrupt() {
    interruptWithReason("interrupted");
}

// Does not ask whether interruption is allowed; interruptWithReason does that first. A parent that
// ends comes here directly, so a child that refuses interruption, or has not begun, still ends
// with it.
void SWTransaction::_interruptNow(const std::string& reason) {
    const auto self = _retainSelf();
    _isEnding = true;
    _willInterruptWithReason(reason);
    _isInterrupted = true;
    _error = std::make_shared<const SWTransactionError>(SWTransactionErrorCode::Interrupted, reason,
                                                        std::string(), nullptr);
    _noteStep("Interrupted: " + reason);
    // The children are told between the two hooks, so _willInterruptWithReason() runs before they
    // are interrupted and _didInterruptWithReason() after.
    _interruptChildrenWithReason(reason);
    _didInterruptWithReason(reason);
    _complete();
}

void SWTransaction::_interruptChildrenWithReason(const std::string& reason) {
    // Walks a copy, as callbacks may change the links, and tests each child at its turn, since
    // interrupting one may already have ended the next. A child shared with another parent is
    // interrupted too.
    for (const auto& child : childTransactions()) {
        if (!child->_isEnding) {
            child->_interruptNow(reason);
        }
    }
}

// Diagnostics

void SWTransaction::setAuditHistoryEnabled(bool enabled) {
    KS_ASSERT_MAIN_THREAD();
    // Disabling discards the recorded items, while enabling a history that is already on keeps
    // them.
    if (!enabled) {
        _auditHistory.reset();
    } else if (!_auditHistory) {
        _auditHistory.emplace();
    }
}

void SWTransaction::_addAuditHistoryItem(std::string item) {
    KS_ASSERT_MAIN_THREAD();
    if (_auditHistory) {
        _auditHistory->addItem(std::move(item));
    }
}

void SWTransaction::_addDebugLogCategory(const Logger& category) {
    KS_ASSERT_MAIN_THREAD();
    // Compared by address, since the list stores pointers; the logger must outlive the
    // transaction.
    if (std::find(_debugLogCategories.begin(), _debugLogCategories.end(), &category) ==
        _debugLogCategories.end()) {
        _debugLogCategories.push_back(&category);
    }
}

void SWTransaction::_noteStep(const std::string& step) {
    if (_auditHistory) {
        _auditHistory->addItem(step);
    }
    for (const Logger* category : _debugLogCategories) {
        category->debug("%{public}@ %{public}@", _descriptionProem(), step);
    }
}

std::string_view SWTransaction::_whyEnded() const {
    return _isComplete ? "it has completed" : "it is completing";
}

void SWTransaction::_logRefusal(std::string_view call, std::string_view reason) const {
    SWLogTransaction().log("Ignoring %{public}@ on %{public}@: %{public}@", call, _descriptionProem(),
                           reason);
}

bool SWTransaction::shouldWatchdog(std::string* reason) const {
    if (isRunning()) {
        return true;
    }
    // The reason is written only along with a false answer, and the pointer may be null.
    if (reason) {
        *reason = _hasStarted ? "Transaction is complete" : "Transaction has not begun";
    }
    return false;
}

TimeInterval SWTransaction::watchdogTimeout() const {
    return kDefaultWatchdogTimeout;
}

const std::shared_ptr<DispatchQueue>& SWTransaction::queue() const {
    return DispatchQueue::main();
}

// Gives null when no std::shared_ptr owns the transaction or when its destruction has started.
std::shared_ptr<SWTransaction> SWTransaction::_retainSelf() {
    return std::static_pointer_cast<SWTransaction>(weak_from_this().lock());
}

// Description

std::string SWTransaction::_descriptionProem() const {
    return SWDescriptionBuilder(this).build();
}

Value::Dictionary SWTransaction::_customizedDescriptionProperties() const {
    return {};
}

SWDescriptionBuilder SWTransaction::succinctDescriptionBuilder() const {
    SWDescriptionBuilder builder(this);
    // While the ending hooks run this still reads "running", or "idle" if the transaction never
    // began, because only _isComplete turns it to "complete".
    builder.appendStringWithName(_isComplete ? "complete" : _hasStarted ? "running" : "idle", "state");
    builder.appendBoolWithNameIfEqualTo(_isFailed, "failed", true);
    builder.appendBoolWithNameIfEqualTo(_isInterrupted, "interrupted", true);
    if (_error) {
        builder.appendStringWithName(_error->localizedFailureReason(), "reason");
    }
    for (const auto& [name, value] : _customizedDescriptionProperties()) {
        builder.appendObjectWithName(value, name);
    }
    return builder;
}

SWDescriptionBuilder
SWTransaction::descriptionBuilderWithMultilinePrefix(std::string_view multilinePrefix) const {
    SWDescriptionBuilder builder = succinctDescriptionBuilder();
    builder.appendBodySectionWithNameMultilinePrefixBlock({}, multilinePrefix, [&] {
        Value::Array milestones(_milestones.begin(), _milestones.end());
        builder.appendArraySectionWithNameSkipIfEmpty(milestones, "milestones", true);
        builder.appendArraySectionWithNameSkipIfEmpty(childTransactions(), "childTransactions", true);
        if (_auditHistory) {
            Value::Array lines;
            for (const auto& item : _auditHistory->items()) {
                lines.emplace_back(item.description());
            }
            builder.appendArraySectionWithNameSkipIfEmpty(lines, "auditHistory", true);
        }
    });
    return builder;
}

// Hooks

void SWTransaction::_willBegin() {}
// A subclass whose work goes on after _begin() returns must add a milestone before returning;
// otherwise nothing but its children holds back completion.
void SWTransaction::_begin() {}
void SWTransaction::_willComplete() {}
void SWTransaction::_didComplete() {}
void SWTransaction::_willFailWithReason(const std::string&) {}
// The base refuses, so interruptWithReason has an effect only on a subclass that overrides this.
bool SWTransaction::_canBeInterrupted() const {
    return false;
}
void SWTransaction::_willInterruptWithReason(const std::string&) {}
void SWTransaction::_didInterruptWithReason(const std::string&) {}
// An override that answers false lets the parent carry on after a failed child as after any
// finished one.
bool SWTransaction::_shouldFailForChildTransaction(const std::shared_ptr<SWTransaction>&) const {
    return true;
}
void SWTransaction::_childTransactionDidComplete(const std::shared_ptr<SWTransaction>&) {}
void SWTransaction::_willAddChildTransaction(const std::shared_ptr<SWTransaction>&) {}
