#include "toolkit/TKMotionEffects.h"

#include "toolkit/TKMotionEffect.h"
#include "toolkit/TKView.h"

#include "foundation/SingletonRegistry.h"

#include <algorithm>
#include <iterator>

std::shared_ptr<TKMotionEffects> TKMotionEffects::sharedInstance() {
    return SharedInstance<TKMotionEffects>::get([] { return std::make_shared<TKMotionEffects>(); });
}

void TKMotionEffects::addMotionEffectToView(const std::shared_ptr<TKMotionEffect>& effect,
                                            const std::shared_ptr<TKView>& view) {
    if (!effect || !view) {
        return;
    }
    _forgetGoneViews();
    ViewEffects& entry = _effectsByView[view.get()];
    entry.view = view;
    if (std::find(entry.effects.begin(), entry.effects.end(), effect) == entry.effects.end()) {
        entry.effects.push_back(effect);
    }
}

void TKMotionEffects::removeMotionEffectFromView(const std::shared_ptr<TKMotionEffect>& effect, const TKView& view) {
    const auto found = _effectsByView.find(&view);
    if (found == _effectsByView.end()) {
        return;
    }
    std::erase(found->second.effects, effect);
    if (found->second.effects.empty() || found->second.view.expired()) {
        _effectsByView.erase(found);
    }
}

std::vector<std::shared_ptr<TKMotionEffect>> TKMotionEffects::motionEffectsForView(const TKView& view) const {
    const auto found = _effectsByView.find(&view);
    if (found == _effectsByView.end() || found->second.view.expired()) {
        return {};
    }
    return found->second.effects;
}

void TKMotionEffects::_forgetGoneViews() {
    std::erase_if(_effectsByView, [](const auto& entry) { return entry.second.view.expired(); });
}
