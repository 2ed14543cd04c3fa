#pragma once

#include "animations/KSUIAnimationStepping.h"

#include "foundation/Date.h"

#include <functional>
#include <memory>

class SWUIAnimationFactory;

// What drives one side of a sideways swap between application views: a
// stepped animation that runs once with a factory, reports its end to the
// completion, and can be taken down silently.
class KSDosidoAnimatorProtocol : public KSUIAnimationStepping {
public:
    using Completion = std::function<void(bool finished)>;

    // How long a plain swap lasts when nothing says otherwise.
    static constexpr TimeInterval kDefaultSwapDuration = 0.5;

    virtual void animateDosidoWithFactoryCompletion(const std::shared_ptr<SWUIAnimationFactory>& factory,
                                                    Completion completion) = 0;
    virtual void cancelDosido() = 0;
};
