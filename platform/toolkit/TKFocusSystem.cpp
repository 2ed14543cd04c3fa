/*
 * Settles which view of a window has the focus and moves it from there. Requests set a flag;
 * updateFocusIfNeeded, run from the main queue or called directly, clears it and picks a view. A
 * movement settles a pending update first, then sorts the possible stops into reading order, trims
 * them to a focus container and takes a neighbour or the nearest centre. Both ways end in
 * _focusView, which tells the views and the root view controller. Window and focused view are held
 * weakly, so they are checked again at each use.
 */
#include "toolkit/TKFocusSystem.h"

#include "dispatch/DispatchQueue.h"
#include "toolkit/TKFocusContainerGuide.h"
#include "toolkit/TKFocusGuide.h"
#include "toolkit/TKLinearFocusOrdering.h"
#include "toolkit/TKScreen.h"
#include "toolkit/TKScrollView.h"
#include "toolkit/TKView.h"
#include "toolkit/TKViewDelegate.h"
#include "toolkit/TKWindow.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <utility>

namespace {

// The entries keep no system alive. A live system holds its screen, so an entry that still locks
// cannot belong to an earlier screen at the same address.
std::map<const TKScreen*, std::weak_ptr<TKFocusSystem>>& systems() {
    static std::map<const TKScreen*, std::weak_ptr<TKFocusSystem>> map;
    return map;
}

TKFocusItem* itemOf(const std::shared_ptr<TKView>& view) { return dynamic_cast<TKFocusItem*>(view.get()); }

// Climbs from the view to the window, testing the window's own visibility too. A view that never
// reaches the window, or no view, is not shown.
bool isShownIn(const std::shared_ptr<TKView>& view, const std::shared_ptr<TKWindow>& window) {
    for (std::shared_ptr<TKView> v = view; v; v = v->superview()) {
        if (v->isHidden() || v->alpha() <= 0)
            return false;
        if (v == window)
            return true;
    }
    return false;
}

// Whether some of the view shows in the window: inside the window's bounds
// and those of every ancestor that clips.
bool isOnScreen(const std::shared_ptr<TKView>& view, const std::shared_ptr<TKWindow>& window) {
    // Starts from the whole view and cuts it down by each clipping ancestor. The loop leaves the
    // window out because its bounds are applied at the end whether it clips or not.
    Rect visible = view->convertRectToView(view->bounds(), window);
    for (std::shared_ptr<TKView> v = view->superview(); v && v != window; v = v->superview()) {
        if (v->clipsToBounds())
            visible = visible.intersection(v->convertRectToView(v->bounds(), window));
    }
    return !visible.intersection(window->bounds()).isEmpty();
}

// Every view that is not hidden, with its subviews, front to back of the tree.
void collect(const std::shared_ptr<TKView>& view, std::vector<std::shared_ptr<TKView>>& into) {
    // Hiding cuts off the whole subtree; views of zero alpha are still collected and fall to
    // isShownIn later.
    if (view->isHidden())
        return;
    into.push_back(view);
    for (const auto& subview : view->subviews())
        collect(subview, into);
}

Point centreOf(const Rect& frame) {
    return {frame.midX(), frame.midY()};
}

// Rows from the top, each from the leading edge.
bool readsBefore(const Point& a, const Point& b) {
    // Rounding keeps tiny offsets from splitting a row: centres at y 100.2 and 100.4 share row 100
    // and go by x, while 100.4 and 100.6 fall in rows 100 and 101.
    if (std::round(a.y) != std::round(b.y))
        return a.y < b.y;
    return a.x < b.x;
}

} // namespace

// A place a movement can land: an item, or a focus guide of `owner` that
// hands the focus to `target`. The frame is in the focus window's coordinates.
struct TKFocusSystem::Stop {
    std::shared_ptr<TKView> target;
    Rect frame;
    bool guide = false;
    // Set only for guides, and only compared by address, to tell whose container a guide belongs
    // to.
    const TKView* owner = nullptr;
};

std::shared_ptr<TKFocusSystem> TKFocusSystem::focusSystemForScreen(const std::shared_ptr<TKScreen>& screen) {
    if (!screen)
        return nullptr;
    auto& map = systems();
    // Indexing adds an empty entry for a new screen, which fails to lock just as a system that has
    // gone does; both lead to a new system, which the caller must hold.
    if (auto existing = map[screen.get()].lock())
        return existing;
    auto system = std::make_shared<TKFocusSystem>(screen);
    map[screen.get()] = system;
    return system;
}

void TKFocusSystem::setNeedsFocusUpdate() {
    if (_needsUpdate)
        return;
    // Further requests before the update share this one queued block. If the update is run
    // directly first, the block finds the flag clear and does nothing.
    _needsUpdate = true;
    const std::weak_ptr<TKFocusSystem> weakSelf = sharedFromThis<TKFocusSystem>();
    DispatchQueue::main()->async([weakSelf] {
        if (const auto self = weakSelf.lock())
            self->updateFocusIfNeeded();
    });
}

void TKFocusSystem::setNeedsFocusUpdateToPreferredView() {
    // Set before the request, which returns early when an update is already pending; that pending
    // update then goes to the preferred view.
    _updateToPreferredView = true;
    setNeedsFocusUpdate();
}

void TKFocusSystem::setFocusWindow(const std::shared_ptr<TKWindow>& window) {
    if (window == _focusWindow.lock())
        return;
    _focusWindow = window;
    setNeedsFocusUpdate();
}

// Accepts no view, so a focused view that has gone simply cannot keep the focus. Being off screen
// does not matter here: scrolled-out items pass, and _stops does that test.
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
    std::vector<std::shared_ptr<TKView>> views;
    for (const auto& stop : _stops(nullptr)) {
        if (!stop.guide)
            views.push_back(stop.target);
    }
    return views;
}

std::vector<TKFocusSystem::Stop> TKFocusSystem::_stops(const std::shared_ptr<TKView>& current) const {
    const auto window = focusWindow();
    std::vector<Stop> stops;
    if (!window)
        return stops;
    std::vector<std::shared_ptr<TKView>> views;
    collect(window, views);
    for (const auto& view : views) {
        // The current view stays a stop even when scrolled out of sight, since a movement needs it
        // as its starting point.
        if (view == current || (_canFocus(view) && isOnScreen(view, window)))
            stops.push_back({view, view->convertRectToView(view->bounds(), window)});
        // Tested again because a view that is no focus item can still own guides. The guide's
        // owner must be on screen, but the view it hands the focus to need not be.
        if (!isShownIn(view, window) || !isOnScreen(view, window))
            continue;
        for (const auto& layoutGuide : view->layoutGuides()) {
            const auto guide = std::dynamic_pointer_cast<TKFocusGuide>(layoutGuide);
            if (!guide || !guide->isEnabled())
                continue;
            for (const auto& environment : guide->preferredFocusEnvironments()) {
                if (_canFocus(environment)) {
                    // A guide that would hand the focus back to where it is leads nowhere.
                    if (environment != current)
                        stops.push_back({environment, view->convertRectToView(guide->layoutFrame(), window),
                                         true, view.get()});
                    // The first environment that can take the focus decides: if it is the current
                    // view, the guide gives no stop and later environments are not tried.
                    break;
                }
            }
        }
    }
    // Stable, so stops with equal centres keep tree order, a view before its subviews.
    std::stable_sort(stops.begin(), stops.end(), [](const Stop& a, const Stop& b) {
        return readsBefore(centreOf(a.frame), centreOf(b.frame));
    });
    return stops;
}

void TKFocusSystem::_keepInContainer(std::vector<Stop>& stops, const std::shared_ptr<TKView>& current,
                                     TKFocusHeading heading) const {
    const auto window = focusWindow();
    const Point centre = centreOf(current->convertRectToView(current->bounds(), window));
    // Searches outwards, so the innermost container around the current view's centre decides.
    // Guides of the window itself are not looked at.
    for (std::shared_ptr<TKView> view = current->superview(); view && view != window;
         view = view->superview()) {
        for (const auto& layoutGuide : view->layoutGuides()) {
            if (!std::dynamic_pointer_cast<TKFocusContainerGuide>(layoutGuide))
                continue;
            const Rect container = view->convertRectToView(layoutGuide->layoutFrame(), window);
            if (!container.containsPoint(centre))
                continue;
            const auto owner = dynamic_cast<const TKFocusContainerOwner*>(view.get());
            // An owner that lets the heading through ends the search; containers further out are
            // not asked.
            if (!owner || owner->_allowsFocusToLeaveViaHeading(heading))
                return;
            // The current view is kept because moveFocusInHeading must find it in the list. The
            // owner's guides stay wherever they lie.
            std::erase_if(stops, [&](const Stop& stop) {
                if (stop.guide)
                    return stop.owner != view.get();
                return stop.target != current && !(stop.target->isDescendantOfView(view) &&
                                                   container.containsPoint(centreOf(stop.frame)));
            });
            return;
        }
    }
}

void TKFocusSystem::_focusView(const std::shared_ptr<TKView>& view) {
    const auto previous = focusedView();
    if (view == previous)
        return;
    // Stored before the callbacks, so they already see the new focus. A view passed here must be a
    // focus item, as its cast is used unchecked.
    _focusedView = view;
    if (previous) {
        if (const auto item = itemOf(previous))
            item->didUpdateFocus(false);
    }
    if (view) {
        itemOf(view)->didUpdateFocus(true);
        _scrollToShow(view);
    }
    if (const auto environment = _environment())
        environment->didUpdateFocusToView(view);
}

void TKFocusSystem::_scrollToShow(const std::shared_ptr<TKView>& view) {
    for (std::shared_ptr<TKView> v = view->superview(); v; v = v->superview()) {
        if (const auto scrollView = std::dynamic_pointer_cast<TKScrollView>(v))
            scrollView->scrollRectToVisibleAnimated(view->convertRectToView(view->bounds(), scrollView),
                                                    true);
    }
}

void TKFocusSystem::updateFocusIfNeeded() {
    if (!_needsUpdate)
        return;
    // Cleared before any callback runs, so a request made from one queues a fresh update. The wish
    // for the preferred view lasts for one update, even if that view cannot take the focus.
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
    const auto current = focusedView();
    // The focused view may have lost its place without an update being asked for; the movement is
    // then spent on giving the focus to a view.
    if (!current || !_canFocus(current)) {
        const auto views = focusableViews();
        if (views.empty())
            return false;
        const auto preferred = _preferredView();
        _focusView(preferred ? preferred : views.front());
        return true;
    }
    auto stops = _stops(current);
    _keepInContainer(stops, current, heading);
    const auto at = std::find_if(stops.begin(), stops.end(), [&current](const Stop& stop) {
        return !stop.guide && stop.target == current;
    });
    if (at == stops.end())
        return false;
    // A window that reverses its linear focus turns next and previous around.
    if (const auto* ordering = dynamic_cast<const TKLinearFocusOrdering*>(current->window().get());
        ordering && ordering->_reversesLinearFocusWrapping()) {
        // The container was asked about the heading as given; only the step in the list is turned
        // around.
        heading = heading == TKFocusHeading::Next       ? TKFocusHeading::Previous
                  : heading == TKFocusHeading::Previous ? TKFocusHeading::Next
                                                        : heading;
    }
    switch (heading) {
    case TKFocusHeading::Next:
        if (at + 1 == stops.end())
            return false;
        _focusView((at + 1)->target);
        return true;
    case TKFocusHeading::Previous:
        if (at == stops.begin())
            return false;
        _focusView((at - 1)->target);
        return true;
    default:
        break;
    }
    // A nudge: the nearest stop whose centre lies that way.
    const Point from = centreOf(at->frame);
    const Stop* best = nullptr;
    double bestDistance = std::numeric_limits<double>::infinity();
    for (const auto& stop : stops) {
        if (&stop == &*at)
            continue;
        const Point to = centreOf(stop.frame);
        // From (100, 100), a stop at (130, 40) gives dx 30 and dy -60, so it lies Up at about 67;
        // one at (160, 40) gives 60 and -60, a diagonal no heading reaches.
        const double dx = to.x - from.x;
        const double dy = to.y - from.y;
        // Within the quarter that faces that way; diagonals belong to neither side.
        const bool ahead = (heading == TKFocusHeading::Up && dy < 0 && std::abs(dy) > std::abs(dx)) ||
                           (heading == TKFocusHeading::Down && dy > 0 && std::abs(dy) > std::abs(dx)) ||
                           (heading == TKFocusHeading::Left && dx < 0 && std::abs(dx) > std::abs(dy)) ||
                           (heading == TKFocusHeading::Right && dx > 0 && std::abs(dx) > std::abs(dy));
        const double distance = std::hypot(dx, dy);
        // On equal distances the earlier stop in reading order wins.
        if (ahead && distance < bestDistance) {
            best = &stop;
            bestDistance = distance;
        }
    }
    if (!best)
        return false;
    _focusView(best->target);
    return true;
}

bool TKFocusSystem::selectFocusedItem() {
    // Settles a pending update first, so the button reaches the view that should have the focus
    // now.
    updateFocusIfNeeded();
    const auto view = focusedView();
    return view && _canFocus(view) && itemOf(view)->selectFocusedItem();
}
