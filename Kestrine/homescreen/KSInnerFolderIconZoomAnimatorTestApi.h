/*
 * Forwards to the offset and scale calculation of KSInnerFolderIconZoomAnimator and keeps no
 * state.
 */
#pragma once

#include "homescreen/KSFolderIconZoomAnimator.h"

// What tests reach inside KSInnerFolderIconZoomAnimator.
class KSInnerFolderIconZoomAnimatorTestApi {
public:
    // decltype(auto) passes on the member's return type unchanged; offset and scale go through as
    // references, so writes by the member reach the caller.
    static decltype(auto) calculateZoomedOffsetScaleForIconWithView(const KSInnerFolderIconZoomAnimator& self,
                                                                    Point& offset, Point& scale,
                                                                    const std::shared_ptr<KSIcon>& icon,
                                                                    const std::shared_ptr<KSIconView>& view) {
        return self._calculateZoomedOffsetScaleForIconWithView(offset, scale, icon, view);
    }
};
