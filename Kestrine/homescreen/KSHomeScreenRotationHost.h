#pragma once

#include "graphics/InterfaceOrientation.h"

#include <memory>
#include <optional>
#include <string>

class TKView;

// How the shell's interface stands and turns, as the home screen follows it;
// the shell registers it when it starts. The answers come from the shell's
// application object: without one there is no orientation and nothing turns.
class KSHomeScreenRotationHost {
public:
    virtual ~KSHomeScreenRotationHost() = default;

    virtual std::optional<TKInterfaceOrientation> activeInterfaceOrientation() = 0;
    // Alerts' windows over the home screen left out.
    virtual std::optional<TKInterfaceOrientation> activeInterfaceOrientationWithoutConsideringAlerts() = 0;
    virtual double windowRotationDuration() = 0;
    // Turns `view` (a window's root view) to `orientation`.
    virtual void rotateViewToOrientation(const std::shared_ptr<TKView>& view, TKInterfaceOrientation orientation) = 0;
    // Tells the shell that its interface now stands in `orientation`, turning
    // over `duration` seconds.
    virtual void noteInterfaceOrientationChangedDurationLogMessage(TKInterfaceOrientation orientation, double duration,
                                                                   const std::string& logMessage) = 0;
};
