#pragma once

#include "graphics/InterfaceOrientation.h"

#include "foundation/Object.h"

#include <memory>
#include <string>

class WKSDisplay;

// A scene of the host: a place on a display where an application shows its
// interface. The shell's own scene is made at launch, before the application
// object, with the identifier WKSystemAppBundleID(). Main thread only.
class WKScene : public Object {
public:
    // `display` must be given.
    WKScene(std::string identifier, std::shared_ptr<WKSDisplay> display, TKInterfaceOrientation interfaceOrientation);

    const std::string& identifier() const { return _identifier; }
    const std::shared_ptr<WKSDisplay>& display() const { return _display; }
    // The orientation the scene's interface is shown in.
    TKInterfaceOrientation interfaceOrientation() const { return _interfaceOrientation; }

    // A scene is valid from its making until it is invalidated, for good.
    bool isValid() const { return _valid; }
    void invalidate();

    // "<WKScene: 0x...; identifier = com.orvane.kestrine; display = Main; interfaceOrientation = 1; valid = YES>"
    std::string description() const override;

private:
    std::string _identifier;
    std::shared_ptr<WKSDisplay> _display;
    TKInterfaceOrientation _interfaceOrientation;
    bool _valid = true;
};
