#include "base/KSColorHelpers.h"

#include "foundation/InternalInconsistencyException.h"
#include "graphics/TKColor.h"

#include <fmt/format.h>

std::shared_ptr<const TKColor> KSComposedColor(const std::shared_ptr<const TKColor>& top,
                                               const std::shared_ptr<const TKColor>& bottom,
                                               TKBlendMode blendMode) {
    if (blendMode != TKBlendMode::Normal) {
        RaiseInternalInconsistencyIn(
            fmt::format("KSComposedColor does not support blend mode {}. But you can add it!",
                        static_cast<int>(blendMode)),
            "KSComposedColor");
    }
    const auto clear = TKColor::clearColor();
    // Clear over clear (both alphas 0) comes out as transparent black rather
    // than a division by zero.
    return (top ? *top : *clear).colorByCompositingOverColor(bottom ? *bottom : *clear);
}

std::shared_ptr<const TKColor> KSAppBackgroundColorForStyle(bool opaque) {
    return opaque ? TKColor::blackColor() : nullptr;
}
