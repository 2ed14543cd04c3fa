#pragma once

#include "icons/KSReusableViewMap.h"

// The recycler of the badge views shown on the home screen's icons.
class KSIconAccessoryViewMap final : public KSReusableViewMap {
public:
    using KSReusableViewMap::KSReusableViewMap;

    // Made once, on first use.
    static KSIconAccessoryViewMap& homescreenMap();
};
