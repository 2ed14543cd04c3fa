#include "toolkit/TKExclusiveTouch.h"

#include "toolkit/TKView.h"

#include <map>
#include <memory>

namespace {

// The views that take exclusive touch, by address; an entry whose view has
// gone never matches a later view at the same address.
std::map<const TKView*, std::weak_ptr<const TKView>>& exclusiveViews() {
    static std::map<const TKView*, std::weak_ptr<const TKView>> views;
    return views;
}

} // namespace

void TKViewSetExclusiveTouch(TKView& view, bool exclusive) {
    auto& views = exclusiveViews();
    std::erase_if(views, [](const auto& entry) { return entry.second.expired(); });
    if (exclusive)
        views[&view] = view.sharedFromThis<const TKView>();
    else
        views.erase(&view);
}

bool TKViewIsExclusiveTouch(const TKView& view) {
    const auto& views = exclusiveViews();
    const auto found = views.find(&view);
    if (found == views.end())
        return false;
    const auto held = found->second.lock();
    return held && held.get() == &view;
}
