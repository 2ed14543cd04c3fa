/*
 * Counts signals up to a fixed number and passes each accepted one to a handler on a queue. One
 * mutex guards the count, the failed flag and the handler, and signals are queued while it is
 * held, so the queue receives them in the order they were counted. Completion and failure exclude
 * each other, and whichever comes first ends the deliveries.
 */
#include "sillwork/SWBlockSentinel.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/InternalInconsistencyException.h"
#include "foundation/Logger.h"

namespace {

Logger& SWLogBlockSentinel() {
    static Logger& logger = Logger::forSubsystemCategory("com.orvane.sillwork", "BlockSentinel");
    return logger;
}

} // namespace

SWBlockSentinel::SWBlockSentinel(std::size_t signalCount, std::shared_ptr<DispatchQueue> queue,
                                 SignalHandler signalHandler)
    : _signalCount(signalCount), _queue(std::move(queue)), _signalHandler(std::move(signalHandler)) {
    // With a count of 0 the sentinel would be complete from the start and its handler would never
    // run.
    KS_PARAMETER_ASSERT(signalCount > 0);
    // The members are checked because the parameters have already been moved from.
    KS_PARAMETER_ASSERT(_queue != nullptr);
    KS_PARAMETER_ASSERT(_signalHandler != nullptr);
}

SWBlockSentinel::~SWBlockSentinel() {
    std::lock_guard lock(_mutex);
    if (_receivedCount < _signalCount && !_failed) {
        SWLogBlockSentinel().error("Sentinel dropped with %zu of %zu signals: giving up", _receivedCount,
                                   _signalCount);
        _failed = true;
        // The queued work owns the handler and the signal and does not refer to the sentinel, so
        // it can run after the sentinel is gone.
        _deliverSignalLocked(Signal{Value(), false, true});
    }
}

void SWBlockSentinel::signalWithContext(Value context) {
    std::lock_guard lock(_mutex);
    if (_failed) {
        SWLogBlockSentinel().debug("Ignoring a signal of a sentinel that was given up");
        return;
    }
    if (_receivedCount == _signalCount) {
        SWLogBlockSentinel().error("Ignoring a signal beyond the %zu expected", _signalCount);
        return;
    }
    // Counted before the comparison below: of 2 expected signals the first is delivered with
    // isComplete false, the second with true, and a third is turned away above.
    ++_receivedCount;
    _deliverSignalLocked(Signal{std::move(context), _receivedCount == _signalCount, false});
}

void SWBlockSentinel::giveUp() {
    std::lock_guard lock(_mutex);
    if (_failed || _receivedCount == _signalCount) {
        return;
    }
    _failed = true;
    _deliverSignalLocked(Signal{Value(), false, true});
}

bool SWBlockSentinel::isComplete() const {
    std::lock_guard lock(_mutex);
    return _receivedCount == _signalCount;
}

bool SWBlockSentinel::isFailed() const {
    std::lock_guard lock(_mutex);
    return _failed;
}

void SWBlockSentinel::_deliverSignalLocked(Signal signal) {
    // A copy, because the member is still needed for later signals. The last signal clears the
    // member, leaving the queued work to release what the handler captured.
    SignalHandler handler = _signalHandler;
    if (signal.isComplete || signal.isFailed) {
        _signalHandler = nullptr;
    }
    _queue->async([handler = std::move(handler), signal = std::move(signal)] { handler(signal); });
}

SWDescriptionBuilder SWBlockSentinel::succinctDescriptionBuilder() const {
    std::lock_guard lock(_mutex);
    SWDescriptionBuilder builder(this);
    builder.appendUnsignedIntegerWithName(_receivedCount, "signals");
    builder.appendUnsignedIntegerWithName(_signalCount, "expected");
    // Compared directly, since isComplete() would lock the mutex already held here.
    builder.appendBoolWithNameIfEqualTo(_receivedCount == _signalCount, "complete", true);
    builder.appendBoolWithNameIfEqualTo(_failed, "failed", true);
    return builder;
}
