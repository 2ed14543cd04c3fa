/*
 * Forwards an outside tap from tests to the folder view's private handler, reached through that
 * class's friend declaration.
 */
#pragma once

#include "homescreen/KSFloatyFolderView.h"

// What tests reach inside KSFloatyFolderView.
class KSFloatyFolderViewTestApi {
public:
    static decltype(auto) handleOutsideTapAtLocation(KSFloatyFolderView& self,
                                                     const Point& locationInScrollView) {
        return self._handleOutsideTapAtLocation(locationInScrollView);
    }
};
