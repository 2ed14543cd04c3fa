#pragma once

#include <cstddef>
#include <memory>
#include <typeindex>

class KSReusableViewMap;
class KSWindow;
class TKView;

// Decides how many views of each class a reusable view map keeps and where they wait.
class KSReusableViewMapDelegate {
public:
    virtual ~KSReusableViewMapDelegate() = default;
    virtual std::size_t viewMapMaxRecycledViewsOfClass(KSReusableViewMap& map, std::type_index viewClass) = 0;
    virtual std::shared_ptr<KSWindow> windowForRecycledViewsInViewMap(KSReusableViewMap& map) = 0;
    virtual void viewMapWillRecycleView(KSReusableViewMap& map, const std::shared_ptr<TKView>& view) {
        (void)map;
        (void)view;
    }
};
