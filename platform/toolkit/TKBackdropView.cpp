/*
 * Keeps the blur, tint and group of a backdrop view. Settings reach the view through
 * applySettings, either at once or as interpolated steps toward a target, which transitionComplete
 * then makes the new input settings. Views with the same group name share one group object, found
 * by name in a registry. The group points back at its views with plain pointers, so a view must
 * take itself off the list before it dies.
 */
#include "toolkit/TKBackdropView.h"

#include "foundation/SingletonRegistry.h"
#include "graphics/TKColor.h"
#include "toolkit/TKBackdropViewSettings.h"
#include "toolkit/TKWindow.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace {

// The groups by name, while a backdrop holds them; a registry singleton, so
// that each test starts with none.
struct GroupsByName {
    // Weak, so a group dies with its last backdrop, though its entry stays until the next lookup
    // clears it.
    std::map<std::string, std::weak_ptr<TKBackdropGroup>> groups;

    static std::shared_ptr<GroupsByName> shared() {
        return SharedInstance<GroupsByName>::get([] { return std::make_shared<GroupsByName>(); });
    }
};

// Whether the view is drawn: in a window, and neither it nor any view above
// it, the window included, hidden or fully transparent.
bool isDrawn(const TKBackdropView& backdrop) {
    const auto hides = [](const TKView& view) { return view.isHidden() || view.alpha() <= 0; };
    if (!backdrop.window() || hides(backdrop)) {
        return false;
    }
    for (std::shared_ptr<TKView> view = backdrop.superview(); view; view = view->superview()) {
        if (hides(*view)) {
            return false;
        }
    }
    return true;
}

} // namespace

std::shared_ptr<TKBackdropGroup> TKBackdropGroup::named(const std::string& name) {
    const std::shared_ptr<GroupsByName> byName = GroupsByName::shared();
    std::map<std::string, std::weak_ptr<TKBackdropGroup>>& groups = byName->groups;
    // Dropping expired entries on each lookup keeps the map from growing with names that are no
    // longer held.
    std::erase_if(groups, [](const auto& entry) { return entry.second.expired(); });
    std::weak_ptr<TKBackdropGroup>& known = groups[name];
    std::shared_ptr<TKBackdropGroup> group = known.lock();
    if (!group) {
        group = std::make_shared<TKBackdropGroup>(name);
        known = group;
    }
    return group;
}

// The asking backdrop is told apart by address, so the answer is false when it is alone in its
// group.
bool TKBackdropGroup::hasAnotherDrawn(const TKBackdropView& backdrop) const {
    return std::ranges::any_of(_backdrops,
                               [&](const TKBackdropView* other) { return other != &backdrop && isDrawn(*other); });
}

TKBackdropView::TKBackdropView() : TKBackdropView(Rect{}) {}

TKBackdropView::TKBackdropView(const Rect& frame)
    : TKView(frame), _inputSettings(TKBackdropViewSettings::make()) {}

TKBackdropView::~TKBackdropView() { _leaveGroup(); }

const std::string& TKBackdropView::groupName() const {
    static const std::string none;
    return _group ? _group->name() : none;
}

void TKBackdropView::setGroupName(const std::string& name) {
    // Returning early keeps the view's place in its group's list and spares a redraw.
    if (name == groupName()) {
        return;
    }
    _leaveGroup();
    if (!name.empty()) {
        _group = TKBackdropGroup::named(name);
        _group->_backdrops.push_back(this);
    }
    layer()->_drawingDidChange();
}

void TKBackdropView::_leaveGroup() {
    if (_group) {
        // The view goes off the list before the pointer is reset, because the reset may destroy
        // the group.
        std::erase(_group->_backdrops, this);
        _group = nullptr;
    }
}

void TKBackdropView::transitionToSettings(std::shared_ptr<const TKBackdropViewSettings> settings) {
    if (!settings) {
        return;
    }
    // Dropping the target of an unfinished transition keeps a later transitionComplete from
    // bringing it back.
    _transitionTargetSettings = nullptr;
    _inputSettings = std::move(settings);
    applySettings(_inputSettings);
}

void TKBackdropView::transitionIncrementallyToSettingsWeighting(std::shared_ptr<const TKBackdropViewSettings> settings,
                                                               double weighting) {
    if (!settings) {
        return;
    }
    // Each step mixes from the unchanged input settings, not from the step before, so the
    // weighting is a position: blur 10 toward 20 at 0.5 gives 15 however many steps came earlier.
    _transitionTargetSettings = std::move(settings);
    const bool wasApplying = _applyingTransition;
    // While the flag is up, applySettings leaves _appliedScale alone. The earlier value is put
    // back afterwards, so a flag raised through setApplyingTransition outlasts the step.
    _applyingTransition = true;
    applySettings(TKBackdropViewSettings::interpolated(*_inputSettings, *_transitionTargetSettings, weighting));
    _applyingTransition = wasApplying;
}

void TKBackdropView::transitionComplete() {
    if (_transitionTargetSettings) {
        _inputSettings = std::move(_transitionTargetSettings);
        _transitionTargetSettings = nullptr;
    }
    _applyingTransition = false;
}

void TKBackdropView::applySettings(const std::shared_ptr<const TKBackdropViewSettings>& settings) {
    settings->applyToBackdropView(*this);
    if (!_applyingTransition) {
        _appliedScale = settings->scale;
    }
}

void TKBackdropView::setBlurRadius(double radius) {
    // NaN and infinite radii become 0 as well; std::max alone would let infinity through.
    _blurRadius = std::isfinite(radius) ? std::max(radius, 0.0) : 0;
    layer()->_drawingDidChange();
}

void TKBackdropView::setTintColor(std::shared_ptr<const TKColor> color) {
    _tintColor = std::move(color);
    layer()->_drawingDidChange();
}
