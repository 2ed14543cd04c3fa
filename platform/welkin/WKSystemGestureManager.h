#pragma once

#include "foundation/Object.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

class TKGestureRecognizer;
class TKWindow;
class WKSDisplay;

// The scene host's system gestures: the recognizers the system application
// installs on each display, above every scene of that display, so that they
// see the display's touches before any application does (the toolkit's
// dispatcher gives them the touches of the display's screen, measured in the
// display's system-gesture window: TKEventDispatcher). Those of the main
// display are also offered every press of the device's buttons. A singleton of the
// registry; main thread only.
class WKSystemGestureManager final : public Object {
public:
    static std::shared_ptr<WKSystemGestureManager> sharedInstance();
    static std::shared_ptr<WKSystemGestureManager> sharedInstanceIfExists();

    // Adding one already on the display, or removing one that is not, does nothing.
    void addGestureRecognizerToDisplay(const std::shared_ptr<TKGestureRecognizer>& recognizer,
                                       const std::shared_ptr<WKSDisplay>& display);
    void removeGestureRecognizerFromDisplay(const std::shared_ptr<TKGestureRecognizer>& recognizer,
                                            const std::shared_ptr<WKSDisplay>& display);
    // The recognizers on the display, in the order they were added.
    std::vector<std::shared_ptr<TKGestureRecognizer>>
    gestureRecognizersForDisplay(const std::shared_ptr<WKSDisplay>& display) const;
    // The window the display's system gestures measure in: hidden, filling
    // the display's screen in its fixed (portrait) coordinates. nullptr for
    // a display that is not connected.
    std::shared_ptr<TKWindow> windowForSystemGesturesForDisplay(const std::shared_ptr<WKSDisplay>& display);

private:
    // By display identifier.
    std::map<std::string, std::vector<std::shared_ptr<TKGestureRecognizer>>> _recognizersByDisplay;
    std::map<std::string, std::shared_ptr<TKWindow>> _windowsByDisplay;
};
