#pragma once

#include "icons/KSIcon.h"
#include "icons/KSReusableViewMap.h"

#include <optional>

// The recycler of the badge views shown on the home screen's icons.
class KSIconAccessoryViewMap final : public KSReusableViewMap {
public:
    using KSReusableViewMap::KSReusableViewMap;

    // Made once, on first use.
    static KSIconAccessoryViewMap& homescreenMap();
    // The badge view class when the icon shows a badge at the location, else none.
    static std::optional<KSViewClass> accessoryViewClassForIconLocation(const KSIcon& icon, KSIconLocation location);
};
