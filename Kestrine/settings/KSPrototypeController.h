#pragma once

#include "foundation/Object.h"

#include <memory>

class KSPrototypingDefaults;

// Owns the tunable settings tree, its archive and the settings window. So far
// it carries what start-up needs: its creation and the migration request that
// the build migration makes. A registry singleton; main thread only.
class KSPrototypeController final : public Object {
public:
    // Made on first use, between the trace points 0x2B843018 and 0x2B84301C.
    static std::shared_ptr<KSPrototypeController> sharedInstance();
    static std::shared_ptr<KSPrototypeController> sharedInstanceIfExists();

    // Marks the settings archive for migration (prototypeSettingsNeedsMigration
    // of the prototyping preferences), through the shared instance, made if
    // needed; the archive is migrated the next time the controller is made.
    static void migrateSettings();

    KSPrototypeController();

private:
    std::shared_ptr<KSPrototypingDefaults> _prototypingDefaults;
};
