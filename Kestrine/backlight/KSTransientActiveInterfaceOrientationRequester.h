#pragma once

#include "foundation/Object.h"
#include "graphics/InterfaceOrientation.h"

#include <string>

// One entry of the application object's stack of transient active interface
// orientations: while it is the top entry, the shell reports its orientation
// as the active one. Made only by Kestrine::pushTransientActiveInterfaceOrientationForReason.
class KSTransientActiveInterfaceOrientationRequester final : public Object {
public:
    // A reason is required.
    KSTransientActiveInterfaceOrientationRequester(TKInterfaceOrientation orientation, std::string reason);

    TKInterfaceOrientation orientation() const { return _orientation; }
    const std::string& reason() const { return _reason; }

private:
    const TKInterfaceOrientation _orientation;
    const std::string _reason;
};
