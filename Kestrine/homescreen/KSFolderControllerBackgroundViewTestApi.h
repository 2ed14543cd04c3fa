/*
 * Static forwarders that let tests call the private effect calculations of a const background
 * view; decltype(auto) hands each result on with exactly the type the private method returns.
 */
#pragma once

#include "homescreen/KSFolderControllerBackgroundView.h"

// What tests reach inside KSFolderControllerBackgroundView.
class KSFolderControllerBackgroundViewTestApi {
public:
    static decltype(auto) effectScale(const KSFolderControllerBackgroundView& self) {
        return self._effectScale();
    }
    static decltype(auto) blurEffect(const KSFolderControllerBackgroundView& self) {
        return self._blurEffect();
    }
    static decltype(auto) effectiveEmptyEffect(const KSFolderControllerBackgroundView& self) {
        return self._effectiveEmptyEffect();
    }
};
