#pragma once

#include <cstdint>
#include <functional>
#include <memory>

class KSUIPluginViewController;
class SWUIAnimationFactory;

// What the assistant asks of the car screen that shows its view: the car
// screen controller adopts it, and tells the assistant of the view's
// appearance through the "CorvidVeska..." notifications.
class KSAssistantCorvidPresenting {
public:
    virtual ~KSAssistantCorvidPresenting() = default;

    // Shows (true) the plug-in's view controller in the car's assistant
    // window; answers whether it is shown.
    virtual bool
    presentVeskaViewController(bool present,
                               const std::shared_ptr<KSUIPluginViewController>& viewController) = 0;
    // Takes the view away (animation 0: none); the completion runs once it is gone.
    virtual void
    dismissVeskaWithAnimationFactoryCompletion(std::int64_t animation,
                                               const std::shared_ptr<SWUIAnimationFactory>& factory,
                                               std::function<void()> completion) = 0;
};
