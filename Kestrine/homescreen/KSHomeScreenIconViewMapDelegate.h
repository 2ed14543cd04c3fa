#pragma once

#include "icons/KSIconViewMapDelegate.h"

#include <cstddef>
#include <memory>
#include <typeindex>
#include <vector>

class KSIconController;
class KSWindow;

// What the home screen's icon view maps are told: which view shows an icon
// and where, how many views are made ahead of need after a layout, how many
// are kept for reuse (those of the icons and labels, and of the badges, which
// share one map across the shell) and the window they wait in. Icons of
// pages, the dock and folder pages get the quick-action recognizer. Owned by
// the icon controller; main thread only.
class KSHomeScreenIconViewMapDelegate final : public KSIconViewMapDelegate {
public:
    // `icons` owns this and outlives it.
    explicit KSHomeScreenIconViewMapDelegate(KSIconController& icons);
    KSHomeScreenIconViewMapDelegate(const KSHomeScreenIconViewMapDelegate&) = delete;
    KSHomeScreenIconViewMapDelegate& operator=(const KSHomeScreenIconViewMapDelegate&) = delete;

    KSViewClass iconViewClassForIconLocation(const KSIcon& icon, KSIconLocation location) override;
    KSIconLocation viewMapLocationForIcon(KSIconViewMap& map, const KSIcon& icon) override;
    std::vector<KSViewClass> viewMapShouldPrepareViewsOfClasses(KSIconViewMap& map) override;
    std::size_t viewMapNumberOfViewsToPrepareOfClass(KSIconViewMap& map, std::type_index viewClass) override;
    std::size_t viewMapMaxRecycledViewsOfClass(KSReusableViewMap& map, std::type_index viewClass) override;
    std::shared_ptr<KSWindow> windowForRecycledViewsInViewMap(KSReusableViewMap& map) override;
    void viewMapConfigureIconView(KSIconViewMap& map, KSIconView& iconView) override;
    void viewMapWillRecycleView(KSReusableViewMap& map, const std::shared_ptr<TKView>& view) override;

private:
    KSIconController& _icons;
    // The dock, three root pages and a folder page: the most icon views the
    // home screen shows at once.
    const std::size_t _maxIconViewsInHierarchy;
};
