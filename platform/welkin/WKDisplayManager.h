#pragma once

#include "foundation/Object.h"
#include "foundation/ObserverList.h"
#include "graphics/Geometry.h"
#include "welkin/WKDisplayManagerObserver.h"
#include "welkin/WKSDisplay.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

class TKScreen;

// The displays of the device: the main display, always there, and a car
// display while one is connected. Tests and the control channel connect and
// disconnect the car display. Each display has its screen in the toolkit,
// where windows show on it and the renderer draws it: the main display the
// main screen, a car display a screen of its own while it is connected.
// Main thread only.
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
    // The connected car display; nullptr when there is none.
    std::shared_ptr<WKSDisplay> carDisplay() const;
    // The toolkit's screen of a connected display (also while its observers
    // hear that it will connect); nullptr for any other.
    std::shared_ptr<TKScreen> screenForDisplay(const std::shared_ptr<WKSDisplay>& display) const;

    void addObserver(const std::shared_ptr<WKDisplayManagerObserver>& observer);
    void removeObserver(const WKDisplayManagerObserver* observer);

    // Connects a car display of `size` points, telling the observers it will
    // connect and then that it did; its screen (at kCarDisplayScale) is added
    // to the toolkit's screens before they hear of it. Refused (nullptr,
    // logged) while a car display is connected or for a size that is not
    // positive.
    std::shared_ptr<WKSDisplay> connectCarDisplay(const Size& size);
    // Connects a display of another kind than the main or the car one (an
    // external screen, a process's display, the media-output or the music
    // display) of `size` points, owned by the process `processIdentifier`
    // (0: none), telling the observers as for a car display; its screen, at
    // scale 1, joins the toolkit's. Refused (nullptr, logged) for the main
    // or the car kind and for a size that is not positive.
    std::shared_ptr<WKSDisplay> connectDisplayOfTypeSizeProcessIdentifier(WKSDisplayType type, const Size& size,
                                                                          std::int32_t processIdentifier);
    // The connected display's mode changed: posts TKScreenModeDidChangeNotification
    // with its screen; refused with a log line for a display without one.
    void noteModeDidChangeForDisplay(const std::shared_ptr<WKSDisplay>& display);
    // Disconnects a connected display other than the main one, and takes its
    // screen out of the toolkit's; anything else is refused with a log line.
    void disconnectDisplay(const std::shared_ptr<WKSDisplay>& display);

    // A car's head unit shows one pixel per point.
    static constexpr double kCarDisplayScale = 1;

private:
    // Adds the display and its screen, telling the observers.
    void _connectDisplayWithScreen(std::shared_ptr<WKSDisplay> display, std::shared_ptr<TKScreen> screen);

    std::vector<std::shared_ptr<WKSDisplay>> _displays;
    // The screens of the connected displays other than the main one, by identifier.
    std::map<std::string, std::shared_ptr<TKScreen>> _screens;
    ObserverList<WKDisplayManagerObserver> _observers;
    // Each car display connected gets an identifier of its own.
    int _carDisplaysConnected = 0;
    int _otherDisplaysConnected = 0;
};
