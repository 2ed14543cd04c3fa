/*
 * Answers the touch's own location in the view; the recognizer has no influence.
 */
#include "base/KSSystemGestureLocationForTouch.h"

#include "toolkit/TKTouch.h"

Point KSSystemGestureLocationForTouch(const TKGestureRecognizer&, const TKTouch& touch,
                                      const std::shared_ptr<TKView>& view) {
    return touch.locationInView(view);
}
