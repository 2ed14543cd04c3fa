#include "car/KSCorvidLockOutViewController.h"

KSCorvidLockOutViewController::KSCorvidLockOutViewController(
    std::shared_ptr<KSCorvidSessionConfiguring> configuration)
    : _configuration(std::move(configuration)) {}

void KSCorvidLockOutViewController::setLockOutModeAnimated(std::int64_t mode, bool animated) {
    _lockOutMode = mode;
    _lastChangeAnimated = animated;
}
