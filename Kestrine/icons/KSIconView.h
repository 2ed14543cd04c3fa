#pragma once

#include "graphics/Geometry.h"

#include <cstdint>

// The class-level metrics of the icon view: every icon view is laid out from
// its default image format, and its default icon size, image frame and label
// size follow from that format's metrics.
class KSIconView {
public:
    // The layout metrics that _rectForLayoutMetric answers.
    static constexpr std::int32_t kLayoutMetricImageViewFrame = 0;
    static constexpr std::int32_t kLayoutMetricVisibleImageFrame = 1;

    // Format 2.
    static int _defaultIconFormat();
    static Size defaultIconImageSize();
    static Size defaultVisibleIconImageSize();
    // The image view's frame: the default format's image placed so that its
    // visible part starts at the origin. The visible image's frame: the
    // visible part at the origin. Any other metric: the zero rect.
    static Rect _rectForLayoutMetric(std::int32_t metric);
    static Rect defaultIconImageFrame();
    static Point defaultIconImageCenter();
    // 17 on a tablet, 14 otherwise.
    static double _labelHeight();
    // The visible image with the label below it.
    static Size defaultIconSize();
    static Size maxLabelSize();
};
