#pragma once

#include <memory>

class KSMainDisplaySceneLayoutViewController;
class KSPolicyAggregator;
class KSProximityDetectionRequesting;
class KSSceneLayoutGestures;
class KSSceneManager;
class TKScreen;
class WKSDisplay;

// The parts of a display's scene manager that the areas above the scenes
// make: the car display's own manager, each display's capability policy,
// made when a manager first asks for it, and for the main display the
// side-by-side layout's gestures and the proximity sensor face contact asks.
// The shell registers it when it starts (the shell's tests before each
// test); without one a car display gets the base's manager, a policy is a
// programming error, and the main display has neither gestures nor sensor.
class KSSceneManagerFactory {
public:
    virtual ~KSSceneManagerFactory() = default;

    virtual std::shared_ptr<KSSceneManager> newCarDisplaySceneManager(std::shared_ptr<WKSDisplay> display,
                                                                      std::shared_ptr<TKScreen> screen) = 0;
    virtual std::shared_ptr<KSPolicyAggregator>
    newPolicyAggregatorForDisplay(const std::shared_ptr<WKSDisplay>& display) = 0;
    // Multitasking's gestures, made as the main display's layout view
    // controller loads its view on a device that offers side applications.
    virtual std::shared_ptr<KSSceneLayoutGestures>
    newSceneLayoutGesturesForController(const std::shared_ptr<KSMainDisplaySceneLayoutViewController>& controller) = 0;
    // The backlight's proximity sensor, asked as the main display's scene manager is made.
    virtual std::shared_ptr<KSProximityDetectionRequesting> proximityDetection() = 0;
};
