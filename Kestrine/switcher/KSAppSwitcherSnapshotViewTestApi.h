/*
 * Passes calls on to two underscore members of the snapshot view, so that tests can start its
 * crossfade and read its orientation transform; decltype(auto) hands back each result exactly as
 * returned, references included.
 */
#pragma once

#include "switcher/KSAppSwitcherSnapshotView.h"

// What tests reach inside KSAppSwitcherSnapshotView.
class KSAppSwitcherSnapshotViewTestApi {
public:
    static decltype(auto)
    crossfadeToNewSnapshotImage(KSAppSwitcherSnapshotView& self, const std::shared_ptr<TKImage>& image,
                                const std::shared_ptr<KSAppSwitcherSnapshotView::Context>& context) {
        return self._crossfadeToNewSnapshotImage(image, context);
    }
    static decltype(auto) transformOrientation(const KSAppSwitcherSnapshotView& self) {
        return self._transformOrientation();
    }
};
