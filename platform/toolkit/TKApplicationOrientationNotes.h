#pragma once

#include "foundation/Object.h"
#include "graphics/InterfaceOrientation.h"

#include <memory>

// What the toolkit keeps of the application's active interface orientation:
// the application tells it before and after the orientation changes, and
// the toolkit's own interface that follows it (the software keyboard) turns
// with the change. A registry singleton; main thread only.
class TKApplicationOrientationNotes final : public Object {
public:
    static std::shared_ptr<TKApplicationOrientationNotes> sharedInstance();

    // The application is about to change to `orientation`.
    void noteActiveInterfaceOrientationWillChangeToOrientation(TKInterfaceOrientation orientation);
    // The change is done; what follows the orientation turns over
    // `duration` seconds (at once for 0).
    void noteActiveInterfaceOrientationDidChangeToOrientationWillAnimateWithDurationFromOrientation(
        TKInterfaceOrientation orientation, double duration, TKInterfaceOrientation fromOrientation);

    // Between the two notes of a change, and the orientation it goes to.
    bool isChangingOrientation() const { return _changing; }
    TKInterfaceOrientation pendingOrientation() const { return _pendingOrientation; }
    TKInterfaceOrientation activeInterfaceOrientation() const { return _activeInterfaceOrientation; }
    TKInterfaceOrientation lastFromOrientation() const { return _lastFromOrientation; }
    double lastRotationDuration() const { return _lastRotationDuration; }

private:
    bool _changing = false;
    TKInterfaceOrientation _pendingOrientation = TKInterfaceOrientation::Portrait;
    TKInterfaceOrientation _activeInterfaceOrientation = TKInterfaceOrientation::Portrait;
    TKInterfaceOrientation _lastFromOrientation = TKInterfaceOrientation::Portrait;
    double _lastRotationDuration = 0;
};
