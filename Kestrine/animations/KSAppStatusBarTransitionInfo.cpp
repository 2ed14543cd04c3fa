#include "animations/KSAppStatusBarTransitionInfo.h"

#include "graphics/TKColor.h"
#include "toolkit/TKStatusBarStyleRequest.h"

#include <fmt/format.h>

namespace {

std::string transitionKindName(KSAppStatusBarTransitionKind kind) {
    switch (kind) {
    case KSAppStatusBarTransitionKind::None:
        return "none";
    case KSAppStatusBarTransitionKind::FadeIn:
        return "fade-in";
    case KSAppStatusBarTransitionKind::FadeOut:
        return "fade-out";
    case KSAppStatusBarTransitionKind::Persist:
        return "persist";
    case KSAppStatusBarTransitionKind::Slide:
        return "slide";
    }
    return fmt::format("({})", static_cast<std::int64_t>(kind));
}

// Two requests ask for the same bar: both absent, or alike in every field.
bool sameStyleRequest(const std::shared_ptr<const TKStatusBarStyleRequest>& a,
                      const std::shared_ptr<const TKStatusBarStyleRequest>& b) {
    if (!a || !b) {
        return !a && !b;
    }
    return a->style() == b->style() && a->isLegacy() == b->isLegacy() &&
           a->legibilityStyle() == b->legibilityStyle() && ObjectsEqual(a->foregroundColor(), b->foregroundColor());
}

std::string describedOrNull(const std::shared_ptr<const TKStatusBarStyleRequest>& request) {
    return KSStatusBarStyleRequestDescription(request).value_or("(null)");
}

} // namespace

std::optional<std::string>
KSStatusBarStyleRequestDescription(const std::shared_ptr<const TKStatusBarStyleRequest>& request) {
    if (!request) {
        return std::nullopt;
    }
    const auto& color = request->foregroundColor();
    return fmt::format("<{}:{} style={} legacy={} legibility={} fgColor={}>", request->className(),
                       static_cast<const void*>(request.get()), request->style(), request->isLegacy() ? 1 : 0,
                       request->legibilityStyle(), color ? color->description() : "(null)");
}

std::string KSAppStatusBarTransitionInfo::description() const {
    const int start = static_cast<int>(startOrientation);
    const int end = static_cast<int>(endOrientation);
    const std::string orientation = start == end ? fmt::format("{}", start) : fmt::format("{} -> {}", start, end);
    const std::string styleRequest =
        sameStyleRequest(startStyleRequest, endStyleRequest)
            ? describedOrNull(startStyleRequest)
            : fmt::format("{} -> {}", describedOrNull(startStyleRequest), describedOrNull(endStyleRequest));
    return fmt::format("<KSAppStatusBarTransitionInfo:{} transition={} {} orientation={} : styleRequest={}>",
                       static_cast<const void*>(this), transitionKindName(transitionKind),
                       zoomOther ? "(zoomOther) :" : ":", orientation, styleRequest);
}
