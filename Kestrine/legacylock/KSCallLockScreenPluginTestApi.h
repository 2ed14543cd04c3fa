/*
 * Forwards to the plug-in's private style choice, which its friend declaration opens to this
 * class.
 */
#pragma once

#include "legacylock/KSCallLockScreenPlugin.h"

// What tests reach inside KSCallLockScreenPlugin.
class KSCallLockScreenPluginTestApi {
public:
    static decltype(auto) effectivePresentationStyle(const KSCallLockScreenPlugin& self) {
        return self._effectivePresentationStyle();
    }
};
