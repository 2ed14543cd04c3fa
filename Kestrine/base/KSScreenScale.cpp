#include "base/KSScreenScale.h"

#include "foundation/InternalInconsistencyException.h"
#include "foundation/SingletonRegistry.h"
#include "toolkit/TKLayer.h"
#include "toolkit/TKScreen.h"

#include <cmath>
#include <fmt/format.h>

namespace {

constexpr double kUninitializedScreenScale = -1.0;

// A registry singleton, so that each test starts from a process whose scale
// is not known yet.
struct KSScreenScaleState {
    double screenScale = kUninitializedScreenScale;
};

std::shared_ptr<KSScreenScaleState> screenScaleState() {
    return SharedInstance<KSScreenScaleState>::get([] { return std::make_shared<KSScreenScaleState>(); });
}

} // namespace

void KSCacheMainScreenScale() {
    screenScaleState()->screenScale = TKScreen::mainScreen()->scale();
}

bool KSScreenScaleIsKnown() { return screenScaleState()->screenScale != kUninitializedScreenScale; }

double KSScreenScale() {
    const double scale = screenScaleState()->screenScale;
    if (scale == kUninitializedScreenScale) {
        RaiseInternalInconsistencyIn("Reading screen scale static before it has been initialized",
                                     "KSScreenScale");
    }
    return scale;
}

Point KSScaledPoint(const Point& point) {
    const double scale = KSScreenScale();
    return {point.x * scale, point.y * scale};
}

Size KSScaledSize(const Size& size) {
    const double scale = KSScreenScale();
    return {size.width * scale, size.height * scale};
}

std::string KSScaleSuffixForScale(double scale) {
    if (scale > 1.0 && scale <= 3.0) {
        return fmt::format("@{}x", std::lround(scale));
    }
    return "";
}

void KSSetShouldRasterizeLayer(const std::shared_ptr<TKLayer>& layer, bool shouldRasterize) {
    const double scale = KSScreenScale();
    if (!layer) {
        return;
    }
    layer->setRasterizationScale(scale);
    layer->setShouldRasterize(shouldRasterize);
}
