#include "icons/KSIconView.h"

#include "icons/KSIconImageFormat.h"

namespace {

constexpr int kDefaultIconFormat = 2;
constexpr double kLabelWidthOverhang = 27;

} // namespace

int KSIconView::_defaultIconFormat() {
    return kDefaultIconFormat;
}

Size KSIconView::defaultIconImageSize() {
    return KSIconImageSizeForFormat(_defaultIconFormat());
}

Size KSIconView::defaultVisibleIconImageSize() {
    return KSIconImageVisibleSizeForFormat(_defaultIconFormat());
}

Rect KSIconView::_rectForLayoutMetric(std::int32_t metric) {
    const Rect visible = KSIconImageVisibleBoundsForFormat(_defaultIconFormat());
    switch (metric) {
    case kLayoutMetricImageViewFrame:
        return {{-visible.origin.x, -visible.origin.y}, defaultIconImageSize()};
    case kLayoutMetricVisibleImageFrame:
        return {{0, 0}, visible.size};
    default:
        return {};
    }
}

Rect KSIconView::defaultIconImageFrame() {
    return _rectForLayoutMetric(kLayoutMetricVisibleImageFrame);
}

Point KSIconView::defaultIconImageCenter() {
    const Rect frame = defaultIconImageFrame();
    return {frame.midX(), frame.midY()};
}

double KSIconView::_labelHeight() {
    return KSDeviceIsTablet() ? 17 : 14;
}

Size KSIconView::defaultIconSize() {
    const Size visible = defaultVisibleIconImageSize();
    return {visible.width, visible.height + _labelHeight()};
}

Size KSIconView::maxLabelSize() {
    return {defaultIconSize().width + kLabelWidthOverhang, KSDeviceIsTablet() ? 22.0 : 19.0};
}
