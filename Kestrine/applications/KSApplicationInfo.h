#pragma once

#include "welkin/WKApplicationInfo.h"
#include "welkin/WKApplicationLibrary.h"

// The shell's record of an installed application: the scene host's
// application library makes every record as one of these once the shell
// names this class (its application class's _applicationInfoClass hook). The
// shell's own info keys are read here as they come to be needed.
class KSApplicationInfo final : public WKApplicationInfo {
public:
    explicit KSApplicationInfo(const ApplicationProfile& profile);

    // Makes the library's records KSApplicationInfo objects.
    static WKApplicationLibrary::ApplicationInfoFactory factory();
};
