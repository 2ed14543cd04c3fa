#include "scenes/KSWindowHideRequest.h"

#include "foundation/LogFormat.h"

#include <utility>

std::shared_ptr<KSWindowHideRequest>
KSWindowHideRequest::hideRequestWithWindowLevelRangeReason(KSWindowLevelRange range, std::string reason) {
    return std::make_shared<KSWindowHideRequest>(range, std::move(reason));
}

KSWindowHideRequest::KSWindowHideRequest(KSWindowLevelRange range, std::string reason)
    : _windowLevelRange(range), _reason(std::move(reason)) {}

KSWindowLevelRange KSWindowHideRequest::windowLevelRange() const {
    std::lock_guard lock(_mutex);
    return _windowLevelRange;
}

void KSWindowHideRequest::setWindowLevelRange(KSWindowLevelRange range) {
    std::lock_guard lock(_mutex);
    _windowLevelRange = range;
}

std::string KSWindowHideRequest::reason() const {
    std::lock_guard lock(_mutex);
    return _reason;
}

void KSWindowHideRequest::setReason(std::string reason) {
    std::lock_guard lock(_mutex);
    _reason = std::move(reason);
}

std::string KSWindowHideRequest::description() const {
    return LogFormat::format("<KSWindowHideRequest: range = %@; reason = %@>",
                             {windowLevelRange().description(), reason()});
}
