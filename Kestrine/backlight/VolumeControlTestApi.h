/*
 * Forwards static calls to two private VolumeControl methods, which it reaches as a friend; the
 * instance is passed in, so nothing is kept here between calls.
 */
#pragma once

#include "backlight/VolumeControl.h"

// What tests reach inside VolumeControl.
class VolumeControlTestApi {
public:
    static decltype(auto) isCategoryAlwaysHidden(const VolumeControl& self, const std::string& category) {
        return self._isCategoryAlwaysHidden(category);
    }
    static decltype(auto) effectiveVolumeChanged(VolumeControl& self, const std::string& category,
                                                 float volume, const std::string& reason) {
        return self._effectiveVolumeChanged(category, volume, reason);
    }
};
