/*
 * Records and logs each migration request, then clears the key bag's recovery flag when the reason
 * is exactly the forced-recovery one.
 */
#include "kestrinefoundation/KSFDataMigrationHost.h"

#include "kestrinefoundation/KSFKeyBag.h"

#include "foundation/Logger.h"
#include "foundation/SingletonRegistry.h"

std::shared_ptr<KSFDataMigrationHost> KSFDataMigrationHost::sharedInstance() {
    return SharedInstance<KSFDataMigrationHost>::get([] { return std::make_shared<KSFDataMigrationHost>(); });
}

void KSFDataMigrationHost::performMigrationWithReason(const std::string& reason) {
    static Logger& log = Logger::forSubsystemCategory("com.orvane.kestrinefoundation", "DataMigration");
    log.log("Performing data migration (reason: %{public}@)", reason);
    _reasons.push_back(reason);
    if (reason == kForceDataRecoveryReason) {
        const auto keyBag = KSFKeyBag::sharedInstance();
        // This is a copy: changing it does nothing until setState puts the whole state back, with
        // its other fields as they were read.
        auto state = keyBag->state();
        state.recoveryRequired = false;
        keyBag->setState(state);
    }
}
