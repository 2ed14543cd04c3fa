#include "kestrinefoundation/KSFLockOutController.h"

#include "kestrinefoundation/KSFUserAuthenticationController.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/FileManager.h"
#include "foundation/Logger.h"
#include "foundation/NotificationCenter.h"
#include "foundation/PropertyList.h"
#include "foundation/SingletonRegistry.h"

namespace {

constexpr std::string_view kFailedAttemptsKey = "FailedAttempts";
constexpr std::string_view kBlockStartKey = "BlockStart";
constexpr std::string_view kBlockDurationKey = "BlockDuration";

Logger& lockOutLog() {
    static Logger& logger = Logger::forSubsystemCategory("com.orvane.KestrineFoundation", "LockOut");
    return logger;
}

} // namespace

std::shared_ptr<KSFLockOutController> KSFLockOutController::sharedInstance() {
    KS_ASSERT_MAIN_THREAD();
    return SharedInstance<KSFLockOutController>::get([] { return std::make_shared<KSFLockOutController>(); });
}

std::shared_ptr<KSFLockOutController> KSFLockOutController::sharedInstanceIfExists() {
    return SharedInstance<KSFLockOutController>::ifExists();
}

std::string KSFLockOutController::stateFilePath() {
    return FileManager::join(FileManager::join(FileManager::libraryDirectory(), "Kestrine"), "DeviceLockOut.plist");
}

KSFLockOutController::KSFLockOutController() {
    _load();
}

bool KSFLockOutController::isLockedOut() const {
    const auto authentication = KSFUserAuthenticationController::sharedInstanceIfExists();
    return authentication && authentication->hasPasscodeSet() && !authentication->isAuthenticated();
}

void KSFLockOutController::_load() {
    const std::string path = stateFilePath();
    if (!FileManager::fileExists(path)) {
        return;
    }
    const PropertyList::ReadResult read = PropertyList::readFile(path);
    const Value& state = read.value;
    const Value& count = state[kFailedAttemptsKey];
    if (!read || !state.isDictionary() || !count.isInteger() || count.integerValue() < 0) {
        lockOutLog().error("Unreadable lock-out state (%{public}@); the next wrong passcode blocks",
                           read ? std::string("bad contents") : read.error->message);
        FileManager::moveAside(path);
        _failedAttempts = KSFDeviceBlockTimer::kAttemptsBeforeFirstBlock;
        _save();
        return;
    }
    _failedAttempts = static_cast<int>(count.integerValue());
    if (state[kBlockStartKey].isDate() && state[kBlockDurationKey].isNumber()) {
        _blockTimer.restore(state[kBlockStartKey].dateValue(), state[kBlockDurationKey].doubleValue());
    }
}

bool KSFLockOutController::_save() const {
    Value state = Value::Dictionary();
    state.set(std::string(kFailedAttemptsKey), _failedAttempts);
    if (const auto start = _blockTimer.startDate()) {
        state.set(std::string(kBlockStartKey), *start);
        state.set(std::string(kBlockDurationKey), *_blockTimer.duration());
    }
    if (const auto error = PropertyList::writeFile(state, stateFilePath(), PropertyList::Format::Binary)) {
        lockOutLog().error("Could not keep the lock-out state: %{public}@", error->message);
        return false;
    }
    return true;
}

void KSFLockOutController::_noteBlockedChangedFrom(bool wasBlocked) const {
    if (wasBlocked != isBlocked()) {
        lockOutLog().log("Device blocked: %d", isBlocked());
        NotificationCenter::defaultCenter()->post(std::string(KSFDeviceBlockStateDidChangeNotification));
    }
}

bool KSFLockOutController::noteFailedAttempt() {
    KS_ASSERT_MAIN_THREAD();
    const bool wasBlocked = isBlocked();
    ++_failedAttempts;
    if (const auto block = KSFDeviceBlockTimer::blockDurationAfterFailedAttempts(_failedAttempts)) {
        _blockTimer.start(*block);
    }
    lockOutLog().log("Failed passcode attempts: %d", _failedAttempts);
    const bool kept = _save();
    _noteBlockedChangedFrom(wasBlocked);
    return kept;
}

void KSFLockOutController::noteSuccessfulAttempt() {
    KS_ASSERT_MAIN_THREAD();
    if (_failedAttempts == 0 && !_blockTimer.startDate()) {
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
    _thermallyBlocked = blocked;
    _noteBlockedChangedFrom(wasBlocked);
}
