#pragma once

#include "settings/KSRootSettings.h"

// What tests reach inside KSRootSettings.
class KSRootSettingsTestApi {
public:
    static decltype(auto) hasPreviousSettings(const KSRootSettings& self) { return self._hasPreviousSettings(); }
};
