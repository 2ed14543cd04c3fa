#pragma once

#include "foundation/Object.h"
#include "foundation/ObserverList.h"
#include "graphics/Geometry.h"
#include "welkin/WKDisplayManagerObserver.h"
#include "welkin/WKSDisplay.h"

#include <memory>
#include <vector>

// The displays of the device: the main display, always there, and a car
// display while one is connected. Tests and the control channel connect and
// disconnect the car display. Main thread only.
class WKDisplayManager final : public Object {
public:
    // Made on first use; its main display has the simulated device's screen
    // size (the main screen's when no profile gives one).
    static std::shared_ptr<WKDisplayManager> sharedInstance();
    static std::shared_ptr<WKDisplayManager> sharedInstanceIfExists();

    // A manager whose main display is `mainDisplaySize` points, portrait.
    explicit WKDisplayManager(const Size& mainDisplaySize);

    const std::shared_ptr<WKSDisplay>& mainDisplay() const { return _displays.front(); }
    // The main display first, then the others in the order they connected.
    std::vector<std::shared_ptr<WKSDisplay>> displays() const { return _displays; }

    void addObserver(const std::shared_ptr<WKDisplayManagerObserver>& observer);
    void removeObserver(const WKDisplayManagerObserver* observer);

    // Connects a car display of `size` points, telling the observers it will
    // connect and then that it did. Refused (nullptr, logged) while a car
    // display is connected or for a size that is not positive.
    std::shared_ptr<WKSDisplay> connectCarDisplay(const Size& size);
    // Disconnects a connected display other than the main one; anything else
    // is refused with a log line.
    void disconnectDisplay(const std::shared_ptr<WKSDisplay>& display);

private:
    std::vector<std::shared_ptr<WKSDisplay>> _displays;
    ObserverList<WKDisplayManagerObserver> _observers;
    // Each car display connected gets an identifier of its own.
    int _carDisplaysConnected = 0;
};
