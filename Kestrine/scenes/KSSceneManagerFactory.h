#pragma once

#include <memory>

class KSPolicyAggregator;
class KSSceneManager;
class TKScreen;
class WKSDisplay;

// The parts of a display's scene manager that the areas above the scenes
// make: the car display's own manager, and each display's capability policy,
// made when a manager first asks for it. The shell registers it when it
// starts (the shell's tests before each test); without one a car display
// gets the base's manager and a policy is a programming error.
class KSSceneManagerFactory {
public:
    virtual ~KSSceneManagerFactory() = default;

    virtual std::shared_ptr<KSSceneManager> newCarDisplaySceneManager(std::shared_ptr<WKSDisplay> display,
                                                                      std::shared_ptr<TKScreen> screen) = 0;
    virtual std::shared_ptr<KSPolicyAggregator>
    newPolicyAggregatorForDisplay(const std::shared_ptr<WKSDisplay>& display) = 0;
};
