/*
 * Forwards to four underscore-named members of the transaction, passing arguments and results
 * through unchanged, so a test sees exactly what the transaction itself works out.
 */
#pragma once

#include "multitasking/KSAppResizeGestureWorkspaceTransaction.h"

// What tests reach inside KSAppResizeGestureWorkspaceTransaction.
class KSAppResizeGestureWorkspaceTransactionTestApi {
public:
    // `decltype(auto)` hands back precisely what the member returns, reference or value, so the
    // return type is not repeated here and follows the member when that changes.
    static decltype(auto)
    isResizeGestureInSpeculativeResizeRegionForLocation(const KSAppResizeGestureWorkspaceTransaction& self,
                                                        double location) {
        return self._isResizeGestureInSpeculativeResizeRegionForLocation(location);
    }
    static decltype(auto) resizeGestureRegionForLocation(const KSAppResizeGestureWorkspaceTransaction& self,
                                                         double location) {
        return self._resizeGestureRegionForLocation(location);
    }
    static decltype(auto)
    rubberBandOffsetForOffsetMaxOffsetMinOffsetRangeOutside(double offset, double maxOffset, double minOffset,
                                                            double range, bool* outside) {
        // Called through the class rather than an instance, so no transaction is needed. `outside`
        // goes on as it came, so the member alone decides how the pointer is used.
        return KSAppResizeGestureWorkspaceTransaction::
            _rubberBandOffsetForOffsetMaxOffsetMinOffsetRangeOutside(offset, maxOffset, minOffset, range,
                                                                     outside);
    }
    static decltype(auto)
    sideAppWidthForResizeGestureRegion(const KSAppResizeGestureWorkspaceTransaction& self,
                                       KSResizeGestureRegion region) {
        return self._sideAppWidthForResizeGestureRegion(region);
    }
};
