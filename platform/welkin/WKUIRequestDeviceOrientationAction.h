#pragma once

#include "welkin/WKSAction.h"

#include "graphics/InterfaceOrientation.h"

// A client asks the host to turn the device to an orientation (a testing aid
// of internal builds); it expects no answer.
class WKUIRequestDeviceOrientationAction : public WKSAction {
public:
    WKUIRequestDeviceOrientationAction(bool shouldChangeOrientation,
                                       TKInterfaceOrientation requestedOrientation)
        : _shouldChangeOrientation(shouldChangeOrientation), _requestedOrientation(requestedOrientation) {}

    bool shouldChangeOrientation() const { return _shouldChangeOrientation; }
    TKInterfaceOrientation requestedOrientation() const { return _requestedOrientation; }

private:
    const bool _shouldChangeOrientation;
    const TKInterfaceOrientation _requestedOrientation;
};
