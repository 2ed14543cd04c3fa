#include "toolkit/TKFocusSystem.h"

#include "dispatch/DispatchQueue.h"
#include "toolkit/TKScreen.h"
#include "toolkit/TKView.h"
#include "toolkit/TKViewDelegate.h"
#include "toolkit/TKWindow.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <utility>

namespace {

std::map<const TKScreen*, std::weak_ptr<TKFocusSystem>>& systems() {
    static std::map<const TKScreen*, std::weak_ptr<TKFocusSystem>> map;
    return map;
}

TKFocusItem* itemOf(const std::shared_ptr<TKView>& view) { return dynamic_cast<TKFocusItem*>(view.get()); }

bool isShownIn(const std::shared_ptr<TKView>& view, const std::shared_ptr<TKWindow>& window) {
    for (std::shared_ptr<TKView> v = view; v; v = v->superview()) {
        if (v->isHidden() || v->alpha() <= 0)
            return false;
        if (v == window)
            return true;
    }
    return false;
}

void collect(const std::shared_ptr<TKView>& view, std::vector<std::shared_ptr<TKView>>& into) {
    if (view->isHidden())
        return;
    if (itemOf(view))
        into.push_back(view);
    for (const auto& subview : view->subviews())
        collect(subview, into);
}

Point centreIn(const std::shared_ptr<TKView>& view, const std::shared_ptr<TKWindow>& window) {
    const Rect frame = view->convertRectToView(view->bounds(), window);
    return {frame.midX(), frame.midY()};
}

} // namespace

std::shared_ptr<TKFocusSystem> TKFocusSystem::focusSystemForScreen(const std::shared_ptr<TKScreen>& screen) {
    if (!screen)
        return nullptr;
    auto& map = systems();
    if (auto existing = map[screen.get()].lock())
        return existing;
    auto system = std::make_shared<TKFocusSystem>(screen);
    map[screen.get()] = system;
    return system;
}

void TKFocusSystem::setNeedsFocusUpdate() {
    if (_needsUpdate)
        return;
    _needsUpdate = true;
    const std::weak_ptr<TKFocusSystem> weakSelf = sharedFromThis<TKFocusSystem>();
    DispatchQueue::main()->async([weakSelf] {
        if (const auto self = weakSelf.lock())
            self->updateFocusIfNeeded();
    });
}

void TKFocusSystem::setNeedsFocusUpdateToPreferredView() {
    _updateToPreferredView = true;
    setNeedsFocusUpdate();
}

void TKFocusSystem::setFocusWindow(const std::shared_ptr<TKWindow>& window) {
    if (window == _focusWindow.lock())
        return;
    _focusWindow = window;
    setNeedsFocusUpdate();
}

bool TKFocusSystem::_canFocus(const std::shared_ptr<TKView>& view) const {
    const auto window = focusWindow();
    const auto item = view ? itemOf(view) : nullptr;
    return item && window && item->canBecomeFocused() && isShownIn(view, window);
}

TKFocusEnvironment* TKFocusSystem::_environment() const {
    const auto window = focusWindow();
    return window ? dynamic_cast<TKFocusEnvironment*>(window->rootViewController().get()) : nullptr;
}

std::shared_ptr<TKView> TKFocusSystem::_preferredView() const {
    const auto environment = _environment();
    auto preferred = environment ? environment->preferredFocusedView() : nullptr;
    return _canFocus(preferred) ? preferred : nullptr;
}

std::vector<std::shared_ptr<TKView>> TKFocusSystem::focusableViews() const {
    const auto window = focusWindow();
    std::vector<std::shared_ptr<TKView>> views;
    if (!window)
        return views;
    collect(window, views);
    std::erase_if(views, [this](const std::shared_ptr<TKView>& view) { return !_canFocus(view); });
    std::stable_sort(views.begin(), views.end(), [&window](const auto& a, const auto& b) {
        const Point pa = centreIn(a, window);
        const Point pb = centreIn(b, window);
        if (std::round(pa.y) != std::round(pb.y))
            return pa.y < pb.y;
        return pa.x < pb.x;
    });
    return views;
}

void TKFocusSystem::_focusView(const std::shared_ptr<TKView>& view) {
    const auto previous = focusedView();
    if (view == previous)
        return;
    _focusedView = view;
    if (previous) {
        if (const auto item = itemOf(previous))
            item->didUpdateFocus(false);
    }
    if (view)
        itemOf(view)->didUpdateFocus(true);
    if (const auto environment = _environment())
        environment->didUpdateFocusToView(view);
}

void TKFocusSystem::updateFocusIfNeeded() {
    if (!_needsUpdate)
        return;
    _needsUpdate = false;
    const bool toPreferred = std::exchange(_updateToPreferredView, false);
    if (const auto preferred = _preferredView(); preferred && (toPreferred || !_canFocus(focusedView()))) {
        _focusView(preferred);
        return;
    }
    if (_canFocus(focusedView()))
        return;
    const auto views = focusableViews();
    _focusView(views.empty() ? nullptr : views.front());
}

bool TKFocusSystem::moveFocusInHeading(TKFocusHeading heading) {
    updateFocusIfNeeded();
    const auto window = focusWindow();
    const auto views = focusableViews();
    const auto current = focusedView();
    if (!window || views.empty())
        return false;
    if (!current || !_canFocus(current)) {
        const auto preferred = _preferredView();
        _focusView(preferred ? preferred : views.front());
        return true;
    }
    const auto at = std::find(views.begin(), views.end(), current);
    switch (heading) {
    case TKFocusHeading::Next:
        if (at == views.end() || at + 1 == views.end())
            return false;
        _focusView(*(at + 1));
        return true;
    case TKFocusHeading::Previous:
        if (at == views.begin() || at == views.end())
            return false;
        _focusView(*(at - 1));
        return true;
    default:
        break;
    }
    // A nudge: the nearest item whose centre lies that way.
    const Point from = centreIn(current, window);
    std::shared_ptr<TKView> best;
    double bestDistance = std::numeric_limits<double>::infinity();
    for (const auto& view : views) {
        if (view == current)
            continue;
        const Point to = centreIn(view, window);
        const double dx = to.x - from.x;
        const double dy = to.y - from.y;
        // Within the quarter that faces that way; diagonals belong to neither side.
        const bool ahead = (heading == TKFocusHeading::Up && dy < 0 && std::abs(dy) > std::abs(dx)) ||
                           (heading == TKFocusHeading::Down && dy > 0 && std::abs(dy) > std::abs(dx)) ||
                           (heading == TKFocusHeading::Left && dx < 0 && std::abs(dx) > std::abs(dy)) ||
                           (heading == TKFocusHeading::Right && dx > 0 && std::abs(dx) > std::abs(dy));
        const double distance = std::hypot(dx, dy);
        if (ahead && distance < bestDistance) {
            best = view;
            bestDistance = distance;
        }
    }
    if (!best)
        return false;
    _focusView(best);
    return true;
}

bool TKFocusSystem::selectFocusedItem() {
    updateFocusIfNeeded();
    const auto view = focusedView();
    return view && _canFocus(view) && itemOf(view)->selectFocusedItem();
}
