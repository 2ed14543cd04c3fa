#include "settings/KSPrototypeController.h"

#include "core/KSDefaults.h"
#include "core/KSTracePointSink.h"
#include "dispatch/DispatchQueue.h"
#include "foundation/SingletonRegistry.h"

std::shared_ptr<KSPrototypeController> KSPrototypeController::sharedInstance() {
    KS_ASSERT_MAIN_THREAD();
    return SharedInstance<KSPrototypeController>::get([] {
        KSTracePoint(0x2B843018);
        auto controller = std::make_shared<KSPrototypeController>();
        KSTracePoint(0x2B84301C);
        return controller;
    });
}

std::shared_ptr<KSPrototypeController> KSPrototypeController::sharedInstanceIfExists() {
    return SharedInstance<KSPrototypeController>::ifExists();
}

KSPrototypeController::KSPrototypeController()
    : _prototypingDefaults(KSDefaults::localDefaults()->prototypingDefaults()) {}

void KSPrototypeController::migrateSettings() {
    sharedInstance()->_prototypingDefaults->setPrototypeSettingsNeedsMigration(true);
}
