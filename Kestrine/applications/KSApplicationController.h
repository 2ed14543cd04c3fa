#pragma once

#include "foundation/Object.h"

#include <memory>

// The shell's registry of installed applications and their runtime state.
//
// So far it carries what start-up needs: the two snapshot flags that the
// build migration sets before the registry exists (the registry reads them
// when it loads its applications), and the wait for pending uninstalls before
// the process exits. A registry singleton; main thread only.
class KSApplicationController final : public Object {
public:
    static std::shared_ptr<KSApplicationController> sharedInstance();
    static std::shared_ptr<KSApplicationController> sharedInstanceIfExists();

    // Process-wide flags, NO until set; the test harness clears them with the singletons.
    static void _setClearSystemAppSnapshotsWhenLoaded(bool clear);
    static bool _clearSystemAppSnapshotsWhenLoaded();
    static void _setClearAllLegacySnapshotsWhenLoaded(bool clear);
    static bool _clearAllLegacySnapshotsWhenLoaded();

    // Returns once every uninstall the registry started has finished; the
    // registry starts none yet, so it returns at once.
    void waitForUninstallsToComplete();
};
