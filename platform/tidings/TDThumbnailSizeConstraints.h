#pragma once

#include <cstdint>

// How the bulletin server renders an attachment's thumbnail: a constraint
// type (1 fixed height, 2 fixed size, 4 fixed shorter side) and its values,
// in points, at `thumbnailScale`.
struct TDThumbnailSizeConstraints {
    std::int64_t constraintType = 0;
    float fixedWidth = 0;
    float fixedHeight = 0;
    float fixedDimension = 0;
    float minAspectRatio = 0;
    float maxAspectRatio = 0;
    float thumbnailScale = 1;

    bool operator==(const TDThumbnailSizeConstraints&) const = default;
};
