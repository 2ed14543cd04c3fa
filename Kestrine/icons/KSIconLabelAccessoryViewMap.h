#pragma once

#include "icons/KSReusableViewMap.h"

#include "graphics/Geometry.h"

#include <cstdint>
#include <memory>

class KSIconLabelAccessoryView;

// The recycler of the label accessory views of the home screen's icons.
class KSIconLabelAccessoryViewMap final : public KSReusableViewMap {
public:
    using KSReusableViewMap::KSReusableViewMap;

    // Made once, on first use; the home-screen controller is its delegate.
    static KSIconLabelAccessoryViewMap& homescreenMap();
    // 8 x 8 points, whatever the type.
    static Size labelAccessoryViewSizeForType(std::int64_t type);
    // A view of the type's class (1 recently updated, 2 beta); none for any other type.
    std::shared_ptr<KSIconLabelAccessoryView> viewForLabelAccessoryType(std::int64_t type);
};
