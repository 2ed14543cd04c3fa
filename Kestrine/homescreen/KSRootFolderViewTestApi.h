/*
 * Static forwarders that pass a call on to an underscore-prefixed const method of the given view
 * and keep no state. Through decltype(auto) the result has exactly the type that method declares,
 * a reference included.
 */
#pragma once

#include "homescreen/KSRootFolderView.h"

// What tests reach inside KSRootFolderView.
class KSRootFolderViewTestApi {
public:
    static decltype(auto) scrollViewFrameForDockEdge(const KSRootFolderView& self, std::uint64_t edge) {
        return self._scrollViewFrameForDockEdge(edge);
    }
    static decltype(auto) pullDownSearchVisibilityProgress(const KSRootFolderView& self) {
        return self._pullDownSearchVisibilityProgress();
    }
    static decltype(auto) searchableTodayViewVisibilityProgress(const KSRootFolderView& self) {
        return self._searchableTodayViewVisibilityProgress();
    }
    static decltype(auto) searchableTodayViewDockOffscreenProgress(const KSRootFolderView& self) {
        return self._searchableTodayViewDockOffscreenProgress();
    }
};
