#pragma once

#include "foundation/Date.h"

#include <cstdint>
#include <memory>

class TKAnimationFactory;

// How a status bar animates a change of its style or of its visibility: the
// duration and delay in seconds, the view-animation curve (shifted into the
// options' curve field when the animation runs) and, optionally, the factory
// whose animations replace the plain curve. A value record.
struct TKStatusBarAnimationParameters {
    static constexpr TimeInterval kDefaultDuration = 0.3;

    TimeInterval duration = kDefaultDuration;
    TimeInterval delay = 0;
    std::int64_t curve = 0;
    std::shared_ptr<const TKAnimationFactory> animationFactory;

    // The toolkit's defaults: 0.3 s, no delay, ease in and out, no factory.
    static TKStatusBarAnimationParameters defaultParameters() { return {}; }
};
