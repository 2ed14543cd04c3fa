#include "core/KSDataRecoveryController.h"

#include "analytics/AnalyticsCounters.h"
#include "kestrinefoundation/KSFDataMigrationHost.h"
#include "kestrinefoundation/KSFKeyBag.h"

KSDataRecoveryController::KSDataRecoveryController() : KSDataRecoveryController(KSFKeyBag::sharedInstance()) {}

KSDataRecoveryController::KSDataRecoveryController(std::shared_ptr<KSFKeyBag> keyBag) : _keyBag(std::move(keyBag)) {
    if (_keyBag->state().recoveryEnabled) {
        AnalyticsCounters::sharedInstance()->setValueForScalarKey("com.orvane.kestrine.recovery.enabled", 1);
    }
}

bool KSDataRecoveryController::dataRecoveryRequired() const {
    return _keyBag->state().recoveryRequired;
}

void KSDataRecoveryController::performDataRecovery() {
    KSFDataMigrationHost::sharedInstance()->performMigrationWithReason(KSFDataMigrationHost::kForceDataRecoveryReason);
}
