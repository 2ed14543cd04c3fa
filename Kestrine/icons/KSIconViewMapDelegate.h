#pragma once

#include "icons/KSIcon.h"
#include "icons/KSReusableViewMap.h"
#include "icons/KSReusableViewMapDelegate.h"

#include <cstddef>
#include <typeindex>
#include <vector>

class KSIconView;
class KSIconViewMap;

// Tells an icon view map which view shows an icon, where, and how many views
// it makes ahead of need.
class KSIconViewMapDelegate : public KSReusableViewMapDelegate {
public:
    // The class of the view that shows `icon` at `location`.
    virtual KSViewClass iconViewClassForIconLocation(const KSIcon& icon, KSIconLocation location) = 0;
    virtual KSIconLocation viewMapLocationForIcon(KSIconViewMap& map, const KSIcon& icon) = 0;
    // The classes of which views are made ahead of need after each layout of
    // the model, in order; none by default.
    virtual std::vector<KSViewClass> viewMapShouldPrepareViewsOfClasses(KSIconViewMap& map) {
        (void)map;
        return {};
    }
    virtual std::size_t viewMapNumberOfViewsToPrepareOfClass(KSIconViewMap& map, std::type_index viewClass) {
        (void)map;
        (void)viewClass;
        return 0;
    }
    // Called for every view the map makes ready for an icon.
    virtual void viewMapConfigureIconView(KSIconViewMap& map, KSIconView& iconView) {
        (void)map;
        (void)iconView;
    }
};
