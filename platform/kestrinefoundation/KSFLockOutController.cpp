/*
 * Loads the kept count and block on construction, checks them against the count recorded in the
 * security preferences, and writes both places again on each change. An attempt runs through
 * noteAttemptWillBeJudged, which keeps the outcome of a wrong passcode in advance, and then
 * noteFailedAttempt or noteSuccessfulAttempt, which settles it. Every write goes through _keep,
 * whose order of writes _load relies on. Two delayed main-queue blocks rewrite a running block's
 * remainder and retry a failed write. Methods that may change isBlocked read it first, then pass
 * the old answer to _noteBlockedChangedFrom.
 */
#include "kestrinefoundation/KSFLockOutController.h"

#include "kestrinefoundation/KSFUserAuthenticationController.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/Clock.h"
#include "foundation/FileManager.h"
#include "foundation/Logger.h"
#include "foundation/NotificationCenter.h"
#include "foundation/PropertyList.h"
#include "foundation/SingletonRegistry.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <utility>

namespace {

constexpr std::string_view kFailedAttemptsKey = "FailedAttempts";
constexpr std::string_view kBlockStartKey = "BlockStart";
constexpr std::string_view kBlockDurationKey = "BlockDuration";
constexpr std::string_view kBlockRemainderKey = "BlockRemainder";

// The first count that blocks.
constexpr int kFirstBlockingCount = KSFDeviceBlockTimer::kAttemptsBeforeFirstBlock + 1;

Logger& lockOutLog() {
    static Logger& logger = Logger::forSubsystemCategory("com.orvane.KestrineFoundation", "LockOut");
    return logger;
}

// The count a state stands for: a block without end stands for at least the
// wrong passcodes that make one, whoever set it.
std::int64_t recordedCount(int failedAttempts, bool blockedWithoutEnd) {
    // An owner's block set after 0 wrong passcodes is recorded as kAttemptsBeforePermanentBlock +
    // 1, so a state file that later lacks the block falls short of the record. A count already
    // above that stays as it is.
    return blockedWithoutEnd ? std::max(failedAttempts, KSFDeviceBlockTimer::kAttemptsBeforePermanentBlock + 1)
                             : failedAttempts;
}

// A count as it is stored: a whole number from 0 to the largest int.
std::optional<int> countFrom(const Value& value) {
    // The range is checked before the cast to int, which would otherwise change a larger number
    // into some other count.
    if (!value.isInteger() || value.isUnsignedInteger() || value.integerValue() < 0 ||
        value.integerValue() > std::numeric_limits<int>::max()) {
        return std::nullopt;
    }
    return static_cast<int>(value.integerValue());
}

std::optional<TimeInterval> finiteNumberFrom(const Value& value) {
    // NaN and the infinities count as absent, since comparing or subtracting them would give no
    // usable block time.
    if (!value.isNumber() || !std::isfinite(value.doubleValue())) {
        return std::nullopt;
    }
    return value.doubleValue();
}

} // namespace

std::shared_ptr<KSFLockOutController> KSFLockOutController::sharedInstance() {
    KS_ASSERT_MAIN_THREAD();
    return SharedInstance<KSFLockOutController>::get([] {
        auto controller = std::make_shared<KSFLockOutController>();
        // Scheduling takes a weak reference to the controller, which needs an owning shared_ptr,
        // so it waits until make_shared has returned and can't be done in the constructor.
        controller->_scheduleRemainderRefresh();
        return controller;
    });
}

std::shared_ptr<KSFLockOutController> KSFLockOutController::sharedInstanceIfExists() {
    return SharedInstance<KSFLockOutController>::ifExists();
}

std::string KSFLockOutController::stateFilePath() {
    return FileManager::join(FileManager::join(FileManager::libraryDirectory(), "Kestrine"), "DeviceLockOut.plist");
}

KSFLockOutController::KSFLockOutController() : _securityDefaults(std::make_shared<KSSecurityDefaults>()) {
    _load();
}

bool KSFLockOutController::isLockedOut() const {
    // Asks only for an existing authentication controller; while there is none the device doesn't
    // count as locked out.
    const auto authentication = KSFUserAuthenticationController::sharedInstanceIfExists();
    return authentication && authentication->hasPasscodeSet() && !authentication->isAuthenticated();
}

void KSFLockOutController::_load() {
    // The record is read first because each branch below depends on it: the same missing or
    // unreadable file is handled differently once wrong passcodes are recorded.
    _recordedFailedAttempts = _securityDefaults->recordedFailedPasscodeAttempts();
    const bool attemptsRecorded = _recordedFailedAttempts != 0;
    const std::string path = stateFilePath();
    if (!FileManager::fileExists(path)) {
        // Neither file nor record is the state of a fresh device, so the count stays 0 and nothing
        // is written.
        if (attemptsRecorded) {
            _blockForUntrustedStateBecause("the lock-out state is gone");
        }
        return;
    }
    const PropertyList::ReadResult read = PropertyList::readFile(path, StoredFileKind::LockOutState);
    const Value& state = read.value;
    if (!read || !state.isDictionary() || !state[kFailedAttemptsKey].isInteger()) {
        // Moving the file aside frees its path for the new state saved on either branch below.
        FileManager::moveAside(path);
        const std::string problem = read ? std::string("bad contents") : read.error->message;
        if (attemptsRecorded) {
            _blockForUntrustedStateBecause("the lock-out state is unreadable (" + problem + ")");
            return;
        }
        lockOutLog().error("Unreadable lock-out state (%{public}@); the next wrong passcode blocks", problem);
        // One more wrong passcode brings this to kFirstBlockingCount.
        _failedAttempts = KSFDeviceBlockTimer::kAttemptsBeforeFirstBlock;
        _save();
        return;
    }
    const std::optional<int> count = countFrom(state[kFailedAttemptsKey]);
    if (!count) {
        FileManager::moveAside(path);
        _blockForUntrustedStateBecause("the lock-out state's count " + state[kFailedAttemptsKey].description() +
                                       " is out of range");
        return;
    }
    const std::optional<TimeInterval> duration = finiteNumberFrom(state[kBlockDurationKey]);
    const bool blockedWithoutEnd = duration && *duration < 0;
    // Only a file that stands for less than the record is refused: a file count of 3 against a
    // record of 5 blocks as after 5. A file that stands for more is accepted, because _keep can be
    // cut off after writing the file and before raising the record. A block without end is
    // compared by the raised count that was recorded for it.
    if (recordedCount(*count, blockedWithoutEnd) < _recordedFailedAttempts) {
        _blockForUntrustedStateBecause("the lock-out state counts " + std::to_string(*count) + " wrong passcodes, " +
                                       std::to_string(_recordedFailedAttempts) + " were recorded");
        return;
    }
    _failedAttempts = *count;
    // The count decides how long a timed block is; the file says only when it
    // began and what was left of it.
    const std::optional<TimeInterval> block =
        blockedWithoutEnd ? -1.0 : KSFDeviceBlockTimer::blockDurationAfterFailedAttempts(_failedAttempts);
    if (block) {
        const Value& start = state[kBlockStartKey];
        // Without a stored start date the block counts as begun now; a remainder that is missing
        // or not finite is passed on as nothing.
        _blockTimer.restore(start.isDate() ? start.dateValue() : Clock::current().now(), *block,
                            finiteNumberFrom(state[kBlockRemainderKey]));
    }
    // Brings the record level with an accepted file. With 5 in the file and 4 recorded, this save
    // raises the record to 5.
    if (recordedCount(_failedAttempts, _blockTimer.isPermanent()) != _recordedFailedAttempts) {
        _save();
    }
}

void KSFLockOutController::_blockForUntrustedStateBecause(const std::string& reason) {
    // The lower bound makes sure the count is one that blocks: a record of 1 becomes
    // kFirstBlockingCount, while a larger record keeps its value up to the largest int.
    _failedAttempts = static_cast<int>(std::clamp<std::int64_t>(_recordedFailedAttempts, kFirstBlockingCount,
                                                                std::numeric_limits<int>::max()));
    // The duration is dereferenced unchecked, which relies on every count from kFirstBlockingCount
    // up having one.
    _blockTimer.start(*KSFDeviceBlockTimer::blockDurationAfterFailedAttempts(_failedAttempts));
    lockOutLog().fault("%{public}@ after wrong passcodes were recorded; blocked as after %d", reason, _failedAttempts);
    _save();
}

bool KSFLockOutController::_save() {
    // _keep answers an error text, so an empty optional means success.
    if (const std::optional<std::string> error = _keep(_failedAttempts, _blockTimer)) {
        lockOutLog().error("Could not keep the lock-out state: %{public}@", *error);
        return false;
    }
    return true;
}

std::optional<std::string> KSFLockOutController::_keep(int count, const KSFDeviceBlockTimer& block) {
    Value state = Value::Dictionary();
    state.set(std::string(kFailedAttemptsKey), count);
    // Without a block only the count is written, and _load then takes its block from the count
    // alone.
    if (const auto start = block.startDate()) {
        state.set(std::string(kBlockStartKey), *start);
        // A negative duration is stored as it is; _load recognises a block without end by that
        // sign.
        state.set(std::string(kBlockDurationKey), *block.duration());
        state.set(std::string(kBlockRemainderKey), block.remaining());
    }
    const PropertyList::WriteResult written = PropertyList::write(state, PropertyList::Format::Binary);
    if (!written) {
        return written.error->message;
    }
    // A larger count is recorded after the state is written and a smaller one
    // before, so that a process ended between the two writes leaves a record
    // no larger than what the state stands for.
    const std::int64_t record = recordedCount(count, block.isPermanent());
    // The member changes together with the preference, since later calls compare against the
    // member to choose the order of writes.
    const auto keepRecord = [&] {
        _securityDefaults->setRecordedFailedPasscodeAttempts(record);
        _recordedFailedAttempts = record;
    };
    // Going from 4 to 5, a stop between the writes leaves file 5 and record 4; going from 5 to 0,
    // it leaves file 5 and record 0. _load accepts both. The opposite order could leave a file
    // below its record, which _load answers with a block.
    const bool lowersRecord = record < _recordedFailedAttempts;
    if (lowersRecord) {
        keepRecord();
    }
    const std::string path = stateFilePath();
    if (std::optional<std::string> error = FileManager::writeAtomically(path, written.bytes)) {
        // A full disk has no room for a new file, but the state fits where the
        // last one lies.
        if (!FileManager::isPlainFile(path)) {
            return error;
        }
        if (const std::optional<std::string> inPlace = FileManager::rewriteInPlace(path, written.bytes)) {
            return *error + "; " + *inPlace;
        }
        lockOutLog().log("The lock-out state is written over the last one (%{public}@)", *error);
    }
    // An unchanged record isn't written again, so the refresh each minute normally touches only
    // the state file.
    if (!lowersRecord && record != _recordedFailedAttempts) {
        keepRecord();
    }
    return std::nullopt;
}

void KSFLockOutController::_scheduleRemainderRefresh() {
    // At most one refresh is pending, and a block without end needs none because nothing of it
    // runs down.
    if (_remainderRefreshScheduled || _blockTimer.isPermanent() || !_blockTimer.isRunning()) {
        return;
    }
    _remainderRefreshScheduled = true;
    const std::weak_ptr<KSFLockOutController> weakSelf = sharedFromThis<KSFLockOutController>();
    // With 90 seconds left the refreshes fall after 60 and then 30 seconds, so the last one meets
    // the end of the block. The weak reference keeps a pending refresh from holding the controller
    // alive.
    DispatchQueue::main()->after(std::min(kRemainderRefreshInterval, _blockTimer.remaining()), [weakSelf] {
        const auto self = weakSelf.lock();
        if (!self) {
            return;
        }
        // Cleared before scheduling again, or the guard there would end the chain.
        self->_remainderRefreshScheduled = false;
        // The block may have been cancelled since this was scheduled; then there is no remainder
        // to keep.
        if (self->_blockTimer.startDate()) {
            self->_save();
            // The last refresh falls when the block runs out: those who show
            // it or refuse an unlock for it hear that it is over.
            if (!self->_blockTimer.isRunning()) {
                // The timer was blocking until now, hence true. If heat or uncountable attempts
                // still block the device, isBlocked hasn't changed and nothing is posted.
                self->_noteBlockedChangedFrom(true);
            }
        }
        self->_scheduleRemainderRefresh();
    });
}

// Compares the combined answer, so a second cause that starts or ends while another still blocks
// posts nothing.
void KSFLockOutController::_noteBlockedChangedFrom(bool wasBlocked) const {
    if (wasBlocked != isBlocked()) {
        lockOutLog().log("Device blocked: %d", isBlocked());
        NotificationCenter::defaultCenter()->post(std::string(KSFDeviceBlockStateDidChangeNotification));
    }
}

bool KSFLockOutController::noteAttemptWillBeJudged() {
    KS_ASSERT_MAIN_THREAD();
    // At the largest int the count stays put, as adding one would overflow.
    const int count =
        _failedAttempts < std::numeric_limits<int>::max() ? _failedAttempts + 1 : _failedAttempts;
    // The block is started on a copy; the members keep their old values until the passcode has
    // been judged.
    KSFDeviceBlockTimer block = _blockTimer;
    if (const auto duration = KSFDeviceBlockTimer::blockDurationAfterFailedAttempts(count)) {
        block.start(*duration);
    }
    if (std::optional<std::string> error = _keep(count, block)) {
        // Read before the reason is set, because the reason itself makes isBlocked true.
        const bool wasBlocked = isBlocked();
        _attemptsUncountableReason = "the lock-out state cannot be kept: " + *error;
        lockOutLog().fault("Passcode attempts cannot be counted (%{public}@); each is refused until they can",
                           *_attemptsUncountableReason);
        _scheduleUncountableRetry();
        _noteBlockedChangedFrom(wasBlocked);
        return false;
    }
    // Tells the note that follows that the kept state is one attempt ahead of the members.
    _attemptBeingJudged = true;
    return true;
}

void KSFLockOutController::_scheduleUncountableRetry() {
    if (_uncountableRetryScheduled) {
        return;
    }
    _uncountableRetryScheduled = true;
    const std::weak_ptr<KSFLockOutController> weakSelf = sharedFromThis<KSFLockOutController>();
    DispatchQueue::main()->after(kUncountableRetryInterval, [weakSelf] {
        const auto self = weakSelf.lock();
        if (!self) {
            return;
        }
        self->_uncountableRetryScheduled = false;
        if (!self->_attemptsUncountableReason) {
            return;
        }
        // An answer here is an error, so the retry goes round again. What is kept is the present
        // count, as the refused attempt was never judged.
        if (self->_keep(self->_failedAttempts, self->_blockTimer)) {
            self->_scheduleUncountableRetry();
            return;
        }
        const bool wasBlocked = self->isBlocked();
        self->_attemptsUncountableReason.reset();
        lockOutLog().log("Passcode attempts can be counted again");
        self->_noteBlockedChangedFrom(wasBlocked);
    });
}

bool KSFLockOutController::noteFailedAttempt() {
    KS_ASSERT_MAIN_THREAD();
    const bool wasBlocked = isBlocked();
    // Read and cleared in one step, so the flag covers only this attempt.
    const bool keptBefore = std::exchange(_attemptBeingJudged, false);
    if (_failedAttempts < std::numeric_limits<int>::max()) {
        ++_failedAttempts;
    }
    if (const auto block = KSFDeviceBlockTimer::blockDurationAfterFailedAttempts(_failedAttempts)) {
        _blockTimer.start(*block);
    }
    lockOutLog().log("Failed passcode attempts: %d", _failedAttempts);
    // _save stands first so that it runs in either case. If it fails, the state kept before the
    // judgement already holds this count and its block, and the attempt still counts as kept.
    const bool kept = _save() || keptBefore;
    _scheduleRemainderRefresh();
    _noteBlockedChangedFrom(wasBlocked);
    return kept;
}

void KSFLockOutController::noteSuccessfulAttempt() {
    KS_ASSERT_MAIN_THREAD();
    // What was kept before the judgement counts the attempt as wrong, and must go.
    if (!std::exchange(_attemptBeingJudged, false) && _failedAttempts == 0 && !_blockTimer.startDate()) {
        return;
    }
    const bool wasBlocked = isBlocked();
    _failedAttempts = 0;
    _blockTimer.cancel();
    _save();
    _noteBlockedChangedFrom(wasBlocked);
}

void KSFLockOutController::setBlocked(bool blocked) {
    KS_ASSERT_MAIN_THREAD();
    const bool wasBlocked = isBlocked();
    if (blocked) {
        // The count of wrong passcodes stays as it was; _keep records the higher number such a
        // block stands for.
        _blockTimer.start(-1);
    } else {
        _failedAttempts = 0;
        _blockTimer.cancel();
    }
    _save();
    _noteBlockedChangedFrom(wasBlocked);
}

void KSFLockOutController::setThermallyBlocked(bool blocked) {
    KS_ASSERT_MAIN_THREAD();
    const bool wasBlocked = isBlocked();
    // Held in memory only: heat changes neither the count nor the block timer, so nothing is
    // saved.
    _thermallyBlocked = blocked;
    _noteBlockedChangedFrom(wasBlocked);
}
