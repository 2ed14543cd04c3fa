/*
 * Collects the layer's animation keys that the caller also listed, in the layer's order, reports
 * them through `update`, then removes just those.
 */
#include "base/KSViewAnimationRemoval.h"

#include "toolkit/TKLayer.h"
#include "toolkit/TKView.h"

#include <algorithm>

void ks_removeAnimationsForKeysUpdate(
    const std::shared_ptr<TKView>& view, const std::vector<std::string>& keys,
    const std::function<void(const std::vector<std::string>& removed)>& update) {
    // With no view there is no layer to ask, so `update` is not called either.
    if (!view) {
        return;
    }
    const auto& layer = view->layer();
    std::vector<std::string> removed;
    for (const auto& key : layer->animationKeys()) {
        if (std::find(keys.begin(), keys.end(), key) != keys.end()) {
            removed.push_back(key);
        }
    }
    // The view takes what is shown before the animations go.
    if (!removed.empty() && update) {
        update(removed);
    }
    for (const auto& key : removed) {
        layer->removeAnimationForKey(key);
    }
}
