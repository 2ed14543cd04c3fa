#include "lock/KSCardfoldPrearmRecognizer.h"

#include "base/KSLog.h"
#include "lock/KSBiometricEventLogger.h"

#include "dispatch/DispatchQueue.h"
#include "foundation/InternalInconsistencyException.h"
#include "foundation/NotificationCenter.h"
#include "sillwork/SWTimer.h"
#include "toolkit/TKAccessibilitySettings.h"

#include "cardfold/CDLegacyLog.h"

#include <algorithm>

namespace {

// Every line goes to the pre-arm log and to the pass library's own.
template <class... Arguments> void logPrearm(std::string_view format, const Arguments&... arguments) {
    KSLogLockScreenTesselCardfoldPreArm().info(format, arguments...);
    CDLegacyLog(format, arguments...);
}

} // namespace

std::optional<std::string> KSCardfoldPrearmFailureReasonDescription(std::uint64_t reason) {
    switch (reason) {
    case 0:
        return "Timeout";
    case 1:
        return "SinglePress";
    default:
        return std::nullopt;
    }
}

KSCardfoldPrearmRecognizer::KSCardfoldPrearmRecognizer(
    const std::shared_ptr<KSCardfoldPrearmRecognizerDelegate>& delegate)
    : _delegate(delegate), _timeout(_computeDoubleTapTimeout()) {}

KSCardfoldPrearmRecognizer::~KSCardfoldPrearmRecognizer() {
    if (!_invalidated && _timer) {
        logPrearm("Deallocated while active");
        _invalidateForFailureReason(KSCardfoldPrearmFailureReason::Timeout);
    }
}

double KSCardfoldPrearmRecognizer::_computeDoubleTapTimeout() {
    const auto accessibility = TKAccessibilitySettings::sharedInstance();
    double timeout = accessibility->homeClickSpeed();
    if (!accessibility->tripleClickOptions().empty()) {
        timeout *= 2;
    }
    return std::max(timeout, kMinimumTimeout);
}

void KSCardfoldPrearmRecognizer::startRecognizing() {
    KS_ASSERT(!_invalidated, "Cannot start recognizing an invalidated recognizer.");
    logPrearm("Beginning recognition with timeout: %f", _timeout);
    const std::weak_ptr<KSCardfoldPrearmRecognizer> weakSelf = sharedFromThis<KSCardfoldPrearmRecognizer>();
    _timer = std::make_shared<SWTimer>("KSCardfoldPrearmRecognizer");
    _timer->scheduleWithFireIntervalQueueHandler(_timeout, DispatchQueue::main(), [weakSelf](SWTimer&) {
        if (const auto self = weakSelf.lock()) {
            self->_invalidateForFailureReason(KSCardfoldPrearmFailureReason::Timeout);
        }
    });
}

void KSCardfoldPrearmRecognizer::menuButtonSinglePress() {
    logPrearm("SinglePressReceived (timer active? %d)", _timer != nullptr);
    if (_timer) {
        _invalidateForFailureReason(KSCardfoldPrearmFailureReason::SinglePress);
    }
}

void KSCardfoldPrearmRecognizer::menuButtonDoublePress() {
    logPrearm("DoublePressReceived (timer active? %d)", _timer != nullptr);
    if (_timer) {
        logPrearm("Recognized");
        NotificationCenter::defaultCenter()->post(
            std::string(KSBiometricEventTimestampNotificationPrearmMatch));
        _invalidateForSuccess();
    }
}

void KSCardfoldPrearmRecognizer::invalidate() {
    logPrearm("Invalidated by caller");
    _invalidate();
}

void KSCardfoldPrearmRecognizer::_invalidateForFailureReason(KSCardfoldPrearmFailureReason reason) {
    logPrearm(
        "Failed for %{public}@",
        KSCardfoldPrearmFailureReasonDescription(static_cast<std::uint64_t>(reason)).value_or(""));
    _invalidate();
    if (const auto delegate = _delegate.lock()) {
        delegate->cardfoldPrearmRecognizerDidFailToRecognizeForReason(*this, reason);
    }
}

void KSCardfoldPrearmRecognizer::_invalidateForSuccess() {
    _invalidate();
    if (const auto delegate = _delegate.lock()) {
        delegate->cardfoldPrearmRecognizerDidRecognize(*this);
    }
}

void KSCardfoldPrearmRecognizer::_invalidate() {
    if (_invalidated) {
        return;
    }
    _invalidated = true;
    if (_timer) {
        _timer->cancel();
        _timer = nullptr;
    }
}
