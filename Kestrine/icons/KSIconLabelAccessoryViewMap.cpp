/*
 * Hands out label accessory views by type, pairing each supported type with a view class and the
 * factory that makes it. The shared map has its delegate set up on every access, not just the
 * first.
 */
#include "icons/KSIconLabelAccessoryViewMap.h"

#include "icons/KSModelsHost.h"
#include "icons/KSIconLabelAccessoryView.h"

#include "foundation/SingletonRegistry.h"

KSIconLabelAccessoryViewMap& KSIconLabelAccessoryViewMap::homescreenMap() {
    auto& map = *SharedInstance<KSIconLabelAccessoryViewMap>::get([] { return std::make_shared<KSIconLabelAccessoryViewMap>(); });
    // The home-screen controller decides how many dots wait for reuse, once it exists.
    KSAdoptHomeScreenAccessoryViewMapDelegate(map);
    return map;
}

Size KSIconLabelAccessoryViewMap::labelAccessoryViewSizeForType(std::int64_t) {
    return Size{8, 8};
}

std::shared_ptr<KSIconLabelAccessoryView> KSIconLabelAccessoryViewMap::viewForLabelAccessoryType(std::int64_t type) {
    // The null pointer only carries the class into the template; it is never dereferenced.
    const auto classOf = []<class View>(View*) {
        return KSViewClass{typeid(View), [] { return KSIconLabelAccessoryView::make<View>(); }};
    };
    switch (type) {
    case 1:
        // The downcast holds because the factory given for this class makes a subclass of
        // KSIconLabelAccessoryView.
        return std::static_pointer_cast<KSIconLabelAccessoryView>(
            viewOfClass(classOf(static_cast<KSIconRecentlyUpdatedLabelAccessoryView*>(nullptr))));
    case 2:
        return std::static_pointer_cast<KSIconLabelAccessoryView>(
            viewOfClass(classOf(static_cast<KSIconBetaLabelAccessoryView*>(nullptr))));
    default:
        return nullptr;
    }
}
